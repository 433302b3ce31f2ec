#pragma once

// Command ids sent by the menus, the toolbar and the accelerators. The
// framework's standard commands keep their traditional values; the program's
// own commands lie from 32771 to 32883. The status-bar prompt of a command is
// the string whose id equals the command id.

namespace vormica::base::cmd {

// File
inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kClose = 57602;
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintDirect = 57608; // print without the dialog (shell print requests)
inline constexpr int kPrintPreview = 57609;
inline constexpr int kExit = 57665;
inline constexpr int kImportImage = 32771;
inline constexpr int kImportImageAlt = 32788; // second id, same handler
inline constexpr int kPageSetup = 32782;
// The recent-file list's entries, most recent first; their prompt is the file's path.
inline constexpr int kRecentFile1 = 33300;
inline constexpr int kRecentFile2 = 33301;
inline constexpr int kRecentFile3 = 33302;
inline constexpr int kRecentFile4 = 33303;
inline constexpr int kExportCutLine = 33200;      // the outline as an SVG for a cutting plotter
inline constexpr int kPrintOutlineTest = 33201;   // only the cut line, on plain paper
inline constexpr int kPrinterCalibration = 33202; // the calibration page and its measurements

// Edit
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 32883;
inline constexpr int kAddText = 32774;
inline constexpr int kAddTextAlt = 32787; // second id, same handler
inline constexpr int kBackgroundColor = 32775;
inline constexpr int kUndoHistory = 33100;

// View
inline constexpr int kPreviewSkin = 32785;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kZoom = 32778;
inline constexpr int kZoomIn = 32881;  // toolbar only
inline constexpr int kZoomOut = 32882; // toolbar only
inline constexpr int kZoomToFit = 33102;
inline constexpr int kActualSize = 33104;

// Image
inline constexpr int kDefaultPosition = 32779;
inline constexpr int kDefaultPositionAlt = 32786; // second id, same handler
inline constexpr int kRotate = 32780;
inline constexpr int kScale = 32781;
inline constexpr int kCaseModels = 33000; // the user's own case models

// Help
inline constexpr int kAbout = 57664;
inline constexpr int kHelpContents = 32783;

} // namespace vormica::base::cmd
