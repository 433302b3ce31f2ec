/*
 * Shared first steps of every output, for printing from the view and for command-line export and
 * print alike. LoadDesignForOutput opens a design file and the merged catalogues and insists on a
 * decodable picture unless told to skip it. PrepareForOutput then completes the picture, applies a
 * pending case and paper and composes the skin raster, and PaperOf records the paper's skin width
 * and sheet size. The results live in a LoadedDesign, whose Source joins raster, document and
 * catalogue for the page writers. Problems are appended to one errors string as "SUBJECT: MESSAGE"
 * lines, and a false return stops the output.
 */
#include "output/DesignOutput.h"

#include "base/LanguageSelection.h"
#include "base/LocalizedStrings.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLocator.h"
#include "catalogue/UserCatalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/DesignMemory.h"
#include "document/SkinRaster.h"
#include "output/SkinPage.h"

#include <algorithm>
#include <cmath>

namespace vormica::output {

namespace {

// No string table holds these: they concern the command line and the
// installation, not a design.
constexpr char kNoCatalogue[] = "The case catalogue (vmdata.dat) could not be loaded.";
constexpr char kNoPaper[] = "The catalogue has no paper for this design.";
constexpr char kUndecodedPicture[] = "The picture cannot be decoded.";
constexpr char kSkipPictureHint[] = "Add --skip-unreadable-picture to output the design without it.";

} // namespace

QImage PrepareForOutput(document::SkinDesign &design, const catalogue::Catalogue &catalogue,
                        render::WorldPoint centre, OutputState &state)
{
    // Printed and exported at full resolution, never from a first look.
    document::CompleteDesignPicture(design, true);
    // The text-tag state is taken from the design only when a pending case is applied, as a first
    // drawing would take it. It stays set even when applying fails, and caseApplied records only
    // success.
    if (design.caseApplyPending) {
        state.textShown = design.hasTextTag;
        if (document::ApplyPendingCaseAndPaper(design, &catalogue))
            state.caseApplied = true;
    }
    return document::ComposeSkinRaster(design, catalogue, centre, state.textShown);
}

OutputPaper PaperOf(const document::SkinDesign &design, const catalogue::Catalogue &catalogue)
{
    return OutputPaper{catalogue.PaperPrintWidthMm(design.caseIndex, design.paperIndex),
                       catalogue.PaperPageSizeMm(design.caseIndex, design.paperIndex)};
}

double PicturePrintResolution(const document::SkinDesign &design, const catalogue::Catalogue &catalogue)
{
    const render::PlacedRaster &picture = design.picture;
    // Without decoded content, or with a zero-sized unrotated picture, there is no resolution to
    // give.
    if (!picture.hasContent || picture.unrotatedWidth <= 0 || picture.unrotatedHeight <= 0)
        return 0.0;
    const double widthMm = PaperOf(design, catalogue).skinWidthMm;
    const QSize raster = document::SkinRasterSize(design, catalogue);
    const double scaleX = std::abs(double(picture.placement.scaleX));
    const double scaleY = std::abs(double(picture.placement.scaleY));
    // The negated comparisons also turn a NaN scale into 0.
    if (widthMm <= 0.0 || raster.isEmpty() || !(scaleX > 0.0) || !(scaleY > 0.0))
        return 0.0;
    // One world unit is one raster pixel; the raster spans the skin on the page.
    constexpr double kMmPerInch = 25.4;
    // Counts raster pixels per inch of printed skin, then divides by how many raster pixels one
    // picture pixel covers. A 2000-pixel-wide raster on a 100 mm skin at scale 1 gives 25.4 × 2000
    // / 100 = 508 ppi; at scale 2 it gives 254.
    const double across = kMmPerInch * raster.width() / (scaleX * widthMm);
    const double down = kMmPerInch * raster.height() / (scaleY * widthMm * kSkinHeightPerWidth);
    // The lower direction decides, so a stretched picture reports its softer axis.
    return std::min(across, down);
}

QString MissingPictureReason(const document::SkinDesign &design)
{
    // Nothing is missing without picture bytes, or when those bytes decoded to a picture.
    if (!design.hasPictureBytes || design.pictureBytes.isEmpty() || design.picture.hasContent)
        return {};
    // The design's own decoding problem, when it recorded one, is more precise than the generic
    // text.
    if (!design.pictureProblem.isEmpty())
        return design.pictureProblem;
    return QString::fromLatin1(kUndecodedPicture);
}

LoadedDesign::LoadedDesign() = default;
LoadedDesign::~LoadedDesign() = default;

SkinSource LoadedDesign::Source() const
{
    // Gives an empty source when loading stopped before the raster was made.
    if (!doc || !catalogue || raster.isNull())
        return {};
    return SkinSource(raster, *doc, *catalogue, kSkinCentre, state.textShown);
}

bool LoadDesignForOutput(const QString &designPath, const OutputOptions &options, QString *errors,
                         LoadedDesign &loaded)
{
    // Document and catalogue are held by pointer, so the LoadedDesign, which cannot be copied,
    // keeps them at one address for as long as it lives.
    loaded.doc = std::make_unique<document::CVormicaDoc>();
    document::CVormicaDoc &doc = *loaded.doc;
    const document::FileResult opened = doc.OnOpenDocument(designPath);
    if (opened != document::FileResult::Ok) {
        ReportProblem(errors, designPath, base::LoadLocalizedString(document::FileResultStringId(opened)));
        return false;
    }
    // Whether the picture is missing is known once it is decoded whole.
    document::CompleteDesignPicture(doc, true);
    // The picture was just decoded in full rather than from its first look, so an empty reason
    // here means the picture will appear.
    const QString pictureMissing = MissingPictureReason(doc);
    if (!pictureMissing.isEmpty() && !options.skipUnreadablePicture) {
        ReportProblem(errors, designPath,
                      pictureMissing + QLatin1Char(' ') + QString::fromLatin1(kSkipPictureHint));
        return false;
    }

    loaded.catalogue = std::make_unique<catalogue::Catalogue>();
    catalogue::Catalogue &catalogue = *loaded.catalogue;
    QString ownModelsProblem;
    // A catalogue with no cases counts as not loaded. A problem with the user's own file carries
    // its own subject, so it is appended as it stands below and does not stop the output.
    if (!catalogue::LoadCatalogues(catalogue, catalogue::FindCatalogueFile(),
                                   catalogue::UserCatalogue::DefaultPath(), &ownModelsProblem) ||
        catalogue.CaseCount() == 0) {
        ReportProblem(errors, QString::fromLatin1(catalogue::kCatalogueFileName),
                      QString::fromLatin1(kNoCatalogue));
        return false;
    }
    // The user's own models: a refused file, or a design whose model is gone, is said once.
    if (!ownModelsProblem.isEmpty() && errors)
        *errors += ownModelsProblem + QLatin1Char('\n');
    // A notice that the design's own model is gone from the catalogue is reported but is not a
    // failure.
    if (const QString notice =
            catalogue::OwnModelFallbackNotice(catalogue, doc.caseIndex, int(base::GetSelectedLcid()));
        !notice.isEmpty())
        ReportProblem(errors, designPath, notice);

    loaded.raster = PrepareForOutput(doc, catalogue, kSkinCentre, loaded.state);
    // A null raster means the catalogue has no paper for the design or the raster could not be
    // made.
    if (loaded.raster.isNull()) {
        ReportProblem(errors, designPath, QString::fromLatin1(kNoPaper));
        return false;
    }
    loaded.paper = PaperOf(doc, catalogue);
    return true;
}

void ReportProblem(QString *errors, const QString &subject, const QString &message)
{
    if (errors)
        *errors += subject + QStringLiteral(": ") + message + QLatin1Char('\n');
}

} // namespace vormica::output
