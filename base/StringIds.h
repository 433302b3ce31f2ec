#pragma once

// Ids of the user-interface strings the code asks for through
// LoadLocalizedString. The program's own strings are 105, 128 and 32771 to
// 32896; the framework's prompts and messages lie from 57344 up. A command's
// status-bar prompt uses the command id itself (base/CommandIds.h).

namespace vormica::base::str {

// One-line description of the program (--help, desktop entry).
inline constexpr int kAppDescription = 105;
// Document template: seven fields separated by "\n" (title, default name,
// new-document name, filter name, extension, type id, type name).
inline constexpr int kDocTemplate = 128;
// Shown when start-up cannot initialise the platform; no table holds it.
inline constexpr int kStartupFailed = 100;

// Menu captions
inline constexpr int kMenuFile = 32801;
inline constexpr int kMenuEdit = 32802;
inline constexpr int kMenuView = 32803;
inline constexpr int kMenuImage = 32804;
inline constexpr int kMenuHelp = 32805;

// Menu items
inline constexpr int kItemNew = 32806;
inline constexpr int kItemOpen = 32807;
inline constexpr int kItemSave = 32808;
inline constexpr int kItemSaveAs = 32809;
inline constexpr int kItemImportImage = 32810;
inline constexpr int kItemPageSetup = 32811;
inline constexpr int kItemPrint = 32812;
inline constexpr int kItemPrintSetup = 32813; // exists, not shown in the menu
inline constexpr int kItemPrintPreview = 32814;
inline constexpr int kItemExit = 32815;
inline constexpr int kItemUndo = 32816;
inline constexpr int kItemAddText = 32818;
inline constexpr int kItemBackgroundColor = 32819;
inline constexpr int kItemPreviewSkin = 32820;
inline constexpr int kItemToolbar = 32821;
inline constexpr int kItemStatusBar = 32822;
inline constexpr int kItemZoom = 32823;
inline constexpr int kItemDefaultPosition = 32824;
inline constexpr int kItemRotate = 32825;
inline constexpr int kItemScale = 32826;
inline constexpr int kItemAbout = 32827;
inline constexpr int kItemHelpContents = 32828;
inline constexpr int kItemRedo = 32884;
inline constexpr int kItemRecentFile = 33304; // "Recent File", greyed while the list is empty

// New skin wizard and the case and paper dialog
inline constexpr int kWizardTitle = 32850;
inline constexpr int kWhichCase = 32851;
inline constexpr int kWhichPaper = 32852;
inline constexpr int kSelectImage = 32853;
inline constexpr int kWizardFont = 32855;
inline constexpr int kWizardText = 32856;
inline constexpr int kWizardSample = 32857;
inline constexpr int kPageSetupTitle = 32888;

// Add text dialog
inline constexpr int kAddTextTitle = 32862;
inline constexpr int kAddTextTag = 32863; // check box, also on wizard page 3
inline constexpr int kAddTextFont = 32864;
inline constexpr int kAddTextSample = 32865;

// Rotate, scale and zoom dialogs
inline constexpr int kRotateTitle = 32866;
inline constexpr int kRotate0 = 32867;
inline constexpr int kRotate90 = 32868;
inline constexpr int kRotate180 = 32869;
inline constexpr int kRotate270 = 32870;
inline constexpr int kRotateCustom = 32871;
inline constexpr int kScaleTitle = 32872;
inline constexpr int kScaleHorizontal = 32873;
inline constexpr int kScaleVertical = 32874;
inline constexpr int kZoomTitle = 32875;
inline constexpr int kZoomCustom = 32876;
inline constexpr int kDegrees = 32885;

// Files, About box, printing, messages
inline constexpr int kPictureFilter = 32877;    // "Supported types (*.bmp; *.jpg; *.png)|..."
inline constexpr int kImportImageTitle = 32841; // "Import Image"
inline constexpr int kPictureTypes = 32842;     // "Supported types (%1)", the readable extensions
inline constexpr int kHelpWindowTitle = 32843;  // "Brevant Duzev Help"
inline constexpr int kTextColour = 32844;       // "Text Color...", Add Text and wizard page 3
inline constexpr int kNotAPicture = 32845;      // "%1 is not a picture this program can read."
inline constexpr int kPictureTooLarge = 32846;  // "%1 is too large: %2 megapixels, at most %3."
inline constexpr int kPictureDamaged = 32847;   // "%1 is damaged or incomplete and cannot be read."
inline constexpr int kRecoverQuestion = 32848;  // asked when a recovery file is found
inline constexpr int kRecover = 32849;          // "Recover"
inline constexpr int kDiscard = 32858;          // "Discard"
inline constexpr int kVersionLine = 32878;
inline constexpr int kAboutTitle = 32886;
inline constexpr int kLegalNotice = 32887;
inline constexpr int kImageMissing = 32889;
inline constexpr int kPictureNotShown = 33305; // "%1": the design file, "%2": the reason
inline constexpr int kPictureNotImported = 33306; // "%1": the picture file, "%2": the reason
inline constexpr int kPrintDocName = 32890;
inline constexpr int kOk = 32894;
inline constexpr int kCancel = 32896;

// Case models of the user's own (the editor, the lists, the messages)
inline constexpr int kItemCaseModels = 33001;
inline constexpr int kCaseModelsTitle = 33002;
inline constexpr int kOwnModelName = 33003;     // "%1 (own model)"
inline constexpr int kOwnModelsRefused = 33004; // "%1": file, "%2": reason
inline constexpr int kOwnModelFallback = 33005; // "%1": the model shown instead
inline constexpr int kCaseModelNew = 33006;
inline constexpr int kCaseModelEdit = 33007;
inline constexpr int kCaseModelDuplicate = 33008;
inline constexpr int kCaseModelDelete = 33009;
inline constexpr int kCaseModelImport = 33010;
inline constexpr int kCaseModelExport = 33011;
inline constexpr int kCaseModelName = 33012;
inline constexpr int kCaseModelWidth = 33013;
inline constexpr int kCaseModelHeight = 33014;
inline constexpr int kCaseModelCornerRadius = 33015;
inline constexpr int kCaseModelCutOuts = 33016;
inline constexpr int kCaseModelAddCircle = 33017;
inline constexpr int kCaseModelAddRoundedRect = 33018;
inline constexpr int kCaseModelRemoveCutOut = 33019;
inline constexpr int kCaseModelImportOutline = 33020;
inline constexpr int kCutOutCircle = 33021;
inline constexpr int kCutOutRoundedRect = 33022;
inline constexpr int kCutOutColumns = 33023; // column titles separated by "|"
inline constexpr int kReasonNameEmpty = 33024;
inline constexpr int kReasonNotANumber = 33025;
inline constexpr int kReasonNotPositive = 33026;
inline constexpr int kReasonOver500 = 33027;
inline constexpr int kReasonNoPaperHolds = 33028;
inline constexpr int kReasonRadiusTooLarge = 33029;
inline constexpr int kReasonRadiusNegative = 33030;
inline constexpr int kReasonCutOutOutside = 33031;  // "%1": the cut-out's number
inline constexpr int kReasonCutOutsOverlap = 33032; // "%1": the cut-out's number
inline constexpr int kReasonCutOutNoSize = 33033;   // "%1": the cut-out's number
inline constexpr int kReasonTooManyPoints = 33034;
inline constexpr int kReasonOutlineDegenerate = 33035;
inline constexpr int kOutlineNotSvg = 33037;        // "%1": the file
inline constexpr int kOutlineNoClosedShape = 33038; // "%1": the file
inline constexpr int kOutlineDegenerate = 33039;    // "%1": the file
inline constexpr int kCaseModelFilter = 33040;      // "Name|*.xml|...||"
inline constexpr int kOutlineFilter = 33041;        // "Name|*.svg|...||"
inline constexpr int kOwnModelsNotSaved = 33042;    // "%1": file, "%2": reason
inline constexpr int kCaseModelAskDelete = 33043;   // "%1": the model's name
inline constexpr int kCaseModelNoneInFile = 33044;  // "%1": the file
inline constexpr int kCaseModelNewName = 33045;
inline constexpr int kCaseModelPreview = 33046;
inline constexpr int kCaseModelClose = 33047;

// Printing that fits: the cut line, the outline test, calibration, resolution
inline constexpr int kItemExportCutLine = 33210;
inline constexpr int kItemPrintOutlineTest = 33211;
inline constexpr int kItemPrinterCalibration = 33212;
inline constexpr int kAskSavePdfInstead = 33213;
inline constexpr int kPdfFilter = 33214;            // "Name|*.pdf|...||"
inline constexpr int kOutputNotWritten = 33215;     // "%1": the file, "%2": the reason
inline constexpr int kPrintRegistrationMarks = 33216;
inline constexpr int kPrintSkinOptions = 33217;     // the print dialog's options tab
inline constexpr int kCalibrationTitle = 33220;
inline constexpr int kCalibrationHowTo = 33221;
inline constexpr int kCalibrationPrinter = 33222;
inline constexpr int kCalibrationPrintPage = 33223;
inline constexpr int kCalibrationHorizontal = 33224; // "%1": the scale's length in mm
inline constexpr int kCalibrationVertical = 33225;   // "%1": the scale's length in mm
inline constexpr int kCalibrationLeft = 33226;
inline constexpr int kCalibrationTop = 33227;
inline constexpr int kCalibrationExpected = 33228;   // "%1": a length in mm
inline constexpr int kCalibrationReset = 33229;
inline constexpr int kCalibrationNoPrinter = 33230;
inline constexpr int kCalibrationImplausible = 33231;
inline constexpr int kPictureResolution = 33240;     // "%1": pixels per inch
inline constexpr int kPictureResolutionLow = 33241;  // "%1": pixels per inch, "%2": the limit
inline constexpr int kPictureResolutionFine = 33242; // "%1": pixels per inch

// Framework strings
inline constexpr int kIdleMessage = 57345; // "For Help, press F1"
inline constexpr int kOpenTitle = 61440;
inline constexpr int kSaveAsTitle = 61441;
inline constexpr int kAllFilesFilter = 61442;
inline constexpr int kUntitled = 61443;
inline constexpr int kFailedToOpenDoc = 61697;      // "Failed to open document."
inline constexpr int kFailedToSaveDoc = 61698;      // "Failed to save document."
inline constexpr int kAskToSave = 61699;            // "Save changes to %1?"
inline constexpr int kEnterNumber = 61713;          // "Please enter a number."
inline constexpr int kEnterNumberRange = 61715;     // "Please enter a number between %1 and %2."
inline constexpr int kUnexpectedFileFormat = 61728; // "Unexpected file format."

// Undo history, zoom and the selection readout
inline constexpr int kItemUndoHistory = 33101;
inline constexpr int kItemZoomToFit = 33103;
inline constexpr int kItemActualSize = 33105;
inline constexpr int kUndoNamed = 33110; // "&Undo %1": %1 the step's name
inline constexpr int kRedoNamed = 33111; // "&Redo %1"
inline constexpr int kStepMove = 33120;  // the name of a move by mouse or keys
inline constexpr int kStepDeletePicture = 33124;
inline constexpr int kStepDeleteText = 33125;
inline constexpr int kZoomLevel = 33130;        // "Zoom %1%"
inline constexpr int kSelectionReadout = 33131; // x, y, width, height in mm, angle in degrees
inline constexpr int kHistoryStart = 33132;     // the history's first line: the design as opened

} // namespace vormica::base::str
