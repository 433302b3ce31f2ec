#pragma once

#include "catalogue/CatalogueRecords.h"
#include "catalogue/XmlDocument.h"
#include "render/OutlineShape.h"
#include "render/Placement.h"

#include <QSizeF>
#include <QString>

#include <vector>

namespace vormica::catalogue {

// The catalogue of case models, papers and default placements, read once from
// "vmdata.dat" and read-only afterwards.
//
// Safe access: every lookup checks its indices and never reads outside a list.
// An index (case, paper, workspace, transformation) that names no entry is
// refused, never clamped, and the lookup gives its neutral value: empty text,
// a paper size of 0, the default Placement (angle 0, scale 1, centre 0, 0), an
// empty outline. A transformation that lacks its "scale", "rotate" or
// "translate" keeps the default for those fields. Callers tell a refused index
// apart with HasCase, HasPaper and HasTransformation, and a model without an
// outline by an empty OutlinePoints.
//
// Only the first paper list, the first polygon list and its first polygon of a
// case model are ever used.
class Catalogue {
public:
    static constexpr int kOutlineTransformation = 0;
    static constexpr int kPictureTransformation = 1;
    static constexpr int kTextTransformation = 2;
    // A paper's skin raster is made whole for printing: a catalogue with a
    // larger paper is refused when it is read.
    static constexpr int64_t kMaxPaperPixels = 100'000'000;
    static constexpr int kMaxPaperSide = 65000;

    Catalogue() = default;
    Catalogue(const Catalogue &) = delete;
    Catalogue &operator=(const Catalogue &) = delete;

    // True when the file was parsed, its "brevantskins" root found and every
    // paper's skin raster is within kMaxPaperPixels and kMaxPaperSide; on
    // failure Document() holds the error record and the catalogue has no cases.
    bool Load(const QString &path);
    // Adds the user's own case models after those of the loaded catalogue,
    // read as hardened as the shipped file. Missing file: none, and true. A
    // file that is refused leaves the catalogue as it was and false, with the
    // reason in UserDocument().errorReason. Needs the shipped catalogue
    // loaded first, so the user's models always follow its models.
    bool LoadUserModels(const QString &path);
    // Empties the parsed trees; the records stay until destruction.
    void Release();

    int CaseCount() const;
    // The catalogue's own models come first; the user's follow.
    int ShippedCaseCount() const { return cases.Count(); }
    bool IsUserModel(int caseIndex) const { return caseIndex >= cases.Count() && HasCase(caseIndex); }
    bool HasCase(int caseIndex) const;
    // Papers of the case model's first paper list; 0 for a refused case.
    int PaperCount(int caseIndex) const;
    bool HasPaper(int caseIndex, int paperIndex) const;
    bool HasTransformation(int caseIndex, int workspaceIndex, int transformationIndex) const;

    QString CaseName(int caseIndex, int lcid) const;
    QString PaperName(int caseIndex, int paperIndex, int lcid) const;
    // Skin raster size in pixels of the paper; 0 for a refused index.
    float PaperWidth(int caseIndex, int paperIndex) const;
    float PaperLength(int caseIndex, int paperIndex) const;
    // The printed skin's width in mm on the paper; 0 where the catalogue gives
    // none or no plausible one (the printer's printable width is used then).
    double PaperPrintWidthMm(int caseIndex, int paperIndex) const;
    // The sheet as it goes through the printer, in mm; empty where the
    // catalogue gives none, or one the printed width does not fit on.
    QSizeF PaperPageSizeMm(int caseIndex, int paperIndex) const;
    // angle from the first rotate, scale from the first scale, centre from the
    // first translate of the transformation.
    render::Placement TransformationPlacement(int caseIndex, int workspaceIndex,
                                              int transformationIndex) const;
    // The coordinates of the first polygon of the case model's first polygon
    // list, x into u and y into v; empty when the model has none.
    std::vector<render::OutlinePoint> OutlinePoints(int caseIndex) const;

    // Record access, null where the Parts' lookups would read outside a list.
    const CaseModel *Case(int caseIndex) const;
    const PaperList *FirstPaperList(int caseIndex) const;
    const Workspace *WorkspaceAt(int caseIndex, int workspaceIndex) const;
    const Polygon *FirstPolygon(int caseIndex) const;
    const PaperSize *Paper(int caseIndex, int paperIndex) const;

    const XmlDocument &Document() const { return document; }
    const XmlDocument &UserDocument() const { return userDocument; }

private:
    XmlDocument document;
    CaseList cases;
    XmlDocument userDocument;
    CaseList userCases;
};

} // namespace vormica::catalogue
