#pragma once

#include "output/SkinSource.h"
#include "render/WorldRect.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

namespace vormica::catalogue {
class Catalogue;
}
namespace vormica::document {
class CVormicaDoc;
struct SkinDesign;
}

namespace vormica::output {

// Where every skin raster is centred, printed, previewed or exported:
// world (0, 0), wherever the window is scrolled.
inline constexpr render::WorldPoint kSkinCentre{0.0f, 0.0f};

// The view's state that preparing a design for output reads and, when it
// applies a pending case and paper, sets as the first drawing would: the text
// tag then shows when the design has one. A caller without a view starts from
// the defaults.
struct OutputState {
    bool textShown = false;
    bool caseApplied = false;
};

// Prepares an opened design for output, for the view's printing and for the
// command-line outputs alike: waits for the whole picture behind a first
// look (document::CompleteDesignPicture), applies a pending case and paper
// (document::ApplyPendingCaseAndPaper) and composes the full-size skin raster
// around `centre` (document::ComposeSkinRaster). A null image when the
// catalogue has no paper for the design or the raster cannot be made.
QImage PrepareForOutput(document::SkinDesign &design, const catalogue::Catalogue &catalogue,
                        render::WorldPoint centre, OutputState &state);

// The paper a design is printed on, as the catalogue gives it: the printed
// skin's width and the sheet's size in mm, 0 and empty where it says nothing.
struct OutputPaper {
    double skinWidthMm = 0.0;
    QSizeF pageSizeMm;
};
OutputPaper PaperOf(const document::SkinDesign &design, const catalogue::Catalogue &catalogue);

// Below this many picture pixels per printed inch a photo prints soft.
inline constexpr double kSoftPrintPpi = 150.0;

// The picture's pixels per inch on the printed page, at its scale on the
// design's paper: the lower of the two directions. 0 without a picture or
// without a printed width for the paper.
double PicturePrintResolution(const document::SkinDesign &design, const catalogue::Catalogue &catalogue);

// Why the design's picture would be missing from its output: picture bytes
// that give no picture. Empty when nothing would be missing.
QString MissingPictureReason(const document::SkinDesign &design);

// What the command line can ask of an output besides its target.
struct OutputOptions {
    // Output a design whose picture cannot be decoded without the picture.
    bool skipUnreadablePicture = false;
    // Pages and cut lines carry the three registration marks.
    bool registrationMarks = false;
    // An exported PNG is the skin as printed at this resolution; 0: the skin raster.
    int dotsPerInch = 0;
};

// A design opened for output with the catalogue it is printed from.
struct LoadedDesign {
    LoadedDesign();
    ~LoadedDesign();
    LoadedDesign(const LoadedDesign &) = delete;
    LoadedDesign &operator=(const LoadedDesign &) = delete;

    std::unique_ptr<document::CVormicaDoc> doc;
    std::unique_ptr<catalogue::Catalogue> catalogue;
    QImage raster; // the skin raster
    OutputPaper paper;
    OutputState state;
    // The skin as the pages compose it, valid while this lives.
    SkinSource Source() const;
};

// The first half of every command-line output: opens `designPath` and the
// installed catalogue and prepares the skin raster. False when it cannot be
// made, with the reason added to `errors` ("SUBJECT: MESSAGE", one a line); a
// picture that cannot be decoded is one unless `options` skip it.
bool LoadDesignForOutput(const QString &designPath, const OutputOptions &options, QString *errors,
                         LoadedDesign &loaded);

// Adds "SUBJECT: MESSAGE" and a new line to `errors` when there is one.
void ReportProblem(QString *errors, const QString &subject, const QString &message);

} // namespace vormica::output
