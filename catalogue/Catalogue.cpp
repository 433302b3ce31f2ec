/*
 * Reads the shipped catalogue into `cases` and the user's models into `userCases`, and answers
 * lookups across both lists as one run of case indices. Load must succeed before LoadUserModels,
 * because the latter refuses to run while `cases` is empty. Each loader empties its own list first
 * and empties it again on any refusal: a parse failure, a missing "brevantskins" root, an
 * exhausted ReadBudget or a paper whose skin raster is too large. Each lookup goes through Case
 * and then a null-checked chain of At calls, so a refused index ends in null or a neutral value.
 */
#include "catalogue/Catalogue.h"

#include "catalogue/UserCatalogue.h"
#include "render/PixelRounding.h"

#include <QFileInfo>

#include <cmath>

namespace vormica::catalogue {

namespace {
// Why a paper's skin raster is too large to make, as the skin raster's size
// is taken from it (each side truncated); empty when it is not.
QString OversizedPaper(const PaperSize &paper)
{
    // Each side is truncated as the skin raster's size is taken. A side of 0 or less is not
    // reported here.
    const int64_t w = render::TruncateToInt(paper.width);
    const int64_t h = render::TruncateToInt(paper.length);
    if (w <= 0 || h <= 0)
        return {};
    // Both the per-side limit and the area limit apply. For example, 20000 x 6000 is within 65000
    // a side, but its 120,000,000 pixels exceed 100,000,000, so it is refused.
    if (w <= Catalogue::kMaxPaperSide && h <= Catalogue::kMaxPaperSide && w * h <= Catalogue::kMaxPaperPixels)
        return {};
    return QStringLiteral("%1 × %2 pixels, more than %3 megapixels or %4 pixels a side")
        .arg(w)
        .arg(h)
        .arg(Catalogue::kMaxPaperPixels / 1'000'000)
        .arg(Catalogue::kMaxPaperSide);
}

// Why one of `cases`' papers makes too large a skin raster; empty when none does.
template <typename CaseList> QString FirstOversizedPaper(const CaseList &cases)
{
    // The first oversized paper found wins. The paper and case numbers in the message count from 1
    // within this list, and the paper number starts again at 1 in each paper list.
    for (int c = 0; c < cases.Count(); ++c) {
        const CaseModel *model = cases.At(c);
        for (int l = 0; l < model->paperLists.Count(); ++l) {
            const PaperList *papers = model->paperLists.At(l);
            for (int p = 0; p < papers->papers.Count(); ++p) {
                const QString oversized = OversizedPaper(*papers->papers.At(p));
                if (!oversized.isEmpty())
                    return QStringLiteral("Paper %1 of case model %2 is %3.").arg(p + 1).arg(c + 1).arg(oversized);
            }
        }
    }
    return {};
}
} // namespace

bool Catalogue::Load(const QString &path)
{
    // Emptied first, so every failure below leaves the catalogue with no cases.
    cases.Resize(0);
    if (!document.Create())
        return false;
    if (!document.Load(path))
        return false;
    const QDomElement root = document.FindFirstElement(QStringLiteral("brevantskins"));
    if (root.isNull()) {
        document.errorReason = QStringLiteral("The file has no \"brevantskins\" element.");
        return false;
    }
    // The budget limits how many entries ReadFrom takes. `exhausted` means the read stopped
    // partway.
    ReadBudget budget;
    cases.ReadFrom(document, root, budget);
    if (budget.exhausted) {
        // A half-read catalogue is worse than none.
        cases.Resize(0);
        document.errorReason =
            QStringLiteral("The catalogue holds more than %1 entries.").arg(ReadBudget::kDefaultItems);
        return false;
    }
    // Checked after reading, so a catalogue that would need too large a raster for printing is
    // refused as a whole rather than failing later.
    if (const QString oversized = FirstOversizedPaper(cases); !oversized.isEmpty()) {
        cases.Resize(0);
        document.errorReason = oversized;
        return false;
    }
    return true;
}

bool Catalogue::LoadUserModels(const QString &path)
{
    // Emptied first, so a refused file leaves only the shipped models.
    userCases.Resize(0);
    if (cases.Count() == 0) {
        userDocument.errorReason = QStringLiteral("The catalogue itself is not loaded.");
        return false;
    }
    // A missing file is not an error: the catalogue then has no user models.
    if (!QFileInfo::exists(path))
        return true;
    // The measurements must make cases too, as the editor would save them.
    UserCatalogue measured;
    // The file must also pass the measurement reader, so its models are ones the editor could have
    // saved. That reader's reason is passed on unchanged.
    if (!measured.Load(path)) {
        userDocument.errorReason = measured.errorReason;
        return false;
    }
    if (!userDocument.Create() || !userDocument.Load(path))
        return false;
    const QDomElement root = userDocument.FindFirstElement(QStringLiteral("brevantskins"));
    if (root.isNull()) {
        userDocument.errorReason = QStringLiteral("The file has no \"brevantskins\" element.");
        return false;
    }
    ReadBudget budget;
    userCases.ReadFrom(userDocument, root, budget);
    // The parsed tree is dropped at once; only the records read into `userCases` are kept.
    userDocument.Reset();
    if (budget.exhausted) {
        userCases.Resize(0);
        userDocument.errorReason =
            QStringLiteral("The catalogue holds more than %1 entries.").arg(ReadBudget::kDefaultItems);
        return false;
    }
    if (const QString oversized = FirstOversizedPaper(userCases); !oversized.isEmpty()) {
        userCases.Resize(0);
        userDocument.errorReason = oversized;
        return false;
    }
    return true;
}

void Catalogue::Release()
{
    document.Reset();
    userDocument.Reset();
}

int Catalogue::CaseCount() const
{
    return cases.Count() + userCases.Count();
}

const CaseModel *Catalogue::Case(int caseIndex) const
{
    // Indices below the shipped count go to `cases`, and the rest are shifted into `userCases`.
    // With 12 shipped models, index 13 reads userCases.At(1). Out-of-range indices are left to At
    // to refuse.
    if (caseIndex < cases.Count())
        return cases.At(caseIndex);
    return userCases.At(caseIndex - cases.Count());
}

bool Catalogue::HasCase(int caseIndex) const
{
    return Case(caseIndex) != nullptr;
}

const PaperList *Catalogue::FirstPaperList(int caseIndex) const
{
    const CaseModel *model = Case(caseIndex);
    return model ? model->paperLists.At(0) : nullptr;
}

const Workspace *Catalogue::WorkspaceAt(int caseIndex, int workspaceIndex) const
{
    const CaseModel *model = Case(caseIndex);
    return model ? model->workspaces.At(workspaceIndex) : nullptr;
}

const Polygon *Catalogue::FirstPolygon(int caseIndex) const
{
    const CaseModel *model = Case(caseIndex);
    const PolygonList *polygons = model ? model->polygonLists.At(0) : nullptr;
    return polygons ? polygons->polygons.At(0) : nullptr;
}

const PaperSize *Catalogue::Paper(int caseIndex, int paperIndex) const
{
    const PaperList *papers = FirstPaperList(caseIndex);
    return papers ? papers->papers.At(paperIndex) : nullptr;
}

int Catalogue::PaperCount(int caseIndex) const
{
    const PaperList *papers = FirstPaperList(caseIndex);
    return papers ? papers->papers.Count() : 0;
}

bool Catalogue::HasPaper(int caseIndex, int paperIndex) const
{
    return Paper(caseIndex, paperIndex) != nullptr;
}

bool Catalogue::HasTransformation(int caseIndex, int workspaceIndex, int transformationIndex) const
{
    const Workspace *workspace = WorkspaceAt(caseIndex, workspaceIndex);
    return workspace && workspace->transformations.At(transformationIndex) != nullptr;
}

QString Catalogue::CaseName(int caseIndex, int lcid) const
{
    const CaseModel *model = Case(caseIndex);
    return model ? FindName(model->names, lcid) : QString();
}

QString Catalogue::PaperName(int caseIndex, int paperIndex, int lcid) const
{
    const PaperSize *paper = Paper(caseIndex, paperIndex);
    return paper ? FindName(paper->names, lcid) : QString();
}

float Catalogue::PaperWidth(int caseIndex, int paperIndex) const
{
    const PaperSize *paper = Paper(caseIndex, paperIndex);
    return paper ? paper->width : 0.0f;
}

float Catalogue::PaperLength(int caseIndex, int paperIndex) const
{
    const PaperSize *paper = Paper(caseIndex, paperIndex);
    return paper ? paper->length : 0.0f;
}

namespace {

// Sheets from a business card to a wide roll.
constexpr double kSmallestSheetMm = 10.0;
constexpr double kLargestSheetMm = 5000.0;

bool PlausibleLength(double mm)
{
    // Accepts 10 to 5000 mm. NaN and infinities fail `isfinite` before the range is compared.
    return std::isfinite(mm) && mm >= kSmallestSheetMm && mm <= kLargestSheetMm;
}

} // namespace

double Catalogue::PaperPrintWidthMm(int caseIndex, int paperIndex) const
{
    const PaperSize *paper = Paper(caseIndex, paperIndex);
    // An implausible width reads as 0, which callers take as "use the printer's printable width".
    return paper && PlausibleLength(paper->printWidthMm) ? paper->printWidthMm : 0.0;
}

QSizeF Catalogue::PaperPageSizeMm(int caseIndex, int paperIndex) const
{
    const PaperSize *paper = Paper(caseIndex, paperIndex);
    if (!paper || !PlausibleLength(paper->pageWidthMm) || !PlausibleLength(paper->pageHeightMm))
        return {};
    // The print width here is already 0 when it is implausible, so it only refuses a page when a
    // plausible width is wider than the page.
    if (PaperPrintWidthMm(caseIndex, paperIndex) > paper->pageWidthMm)
        return {};
    return QSizeF(paper->pageWidthMm, paper->pageHeightMm);
}

render::Placement Catalogue::TransformationPlacement(int caseIndex, int workspaceIndex,
                                                     int transformationIndex) const
{
    render::Placement placement;
    const Workspace *workspace = WorkspaceAt(caseIndex, workspaceIndex);
    const Transformation *t = workspace ? workspace->transformations.At(transformationIndex) : nullptr;
    // A missing workspace or transformation gives the default Placement untouched.
    if (!t)
        return placement;
    // Each part is optional, and only the first entry of each is read. A missing part leaves those
    // fields at their defaults.
    if (const RotateValue *rotate = t->rotates.At(0))
        placement.angle = rotate->value;
    if (const ScaleValue *scale = t->scales.At(0)) {
        placement.scaleX = scale->xval;
        placement.scaleY = scale->yval;
    }
    if (const TranslateValue *translate = t->translates.At(0)) {
        placement.x = translate->xval;
        placement.y = translate->yval;
    }
    return placement;
}

std::vector<render::OutlinePoint> Catalogue::OutlinePoints(int caseIndex) const
{
    std::vector<render::OutlinePoint> points;
    const Polygon *polygon = FirstPolygon(caseIndex);
    if (!polygon)
        return points;
    // Sized from the coordinate count, so the loop below does not reallocate.
    points.reserve(static_cast<size_t>(polygon->coords.Count()));
    for (int i = 0; i < polygon->coords.Count(); ++i) {
        const Coord *c = polygon->coords.At(i);
        points.push_back({c->x, c->y});
    }
    return points;
}

} // namespace vormica::catalogue
