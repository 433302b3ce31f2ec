#pragma once

#include "catalogue/CaseModelMeasures.h"
#include "render/OutlineShape.h"

#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vormica::catalogue {

// A paper of the shipped catalogue: the printable width it assumes and its
// names in every catalogue language.
struct PaperStock {
    double printWidthMm = 0.0;
    std::vector<std::pair<qint32, QString>> names;
};

struct GeneratedPaper {
    const PaperStock *stock = nullptr;
    int width = 0;  // skin raster pixels
    int length = 0; // skin raster pixels
};

// A case model as the catalogue file holds it, worked out from a measures.
struct GeneratedModel {
    double widthMm = 0.0;
    double heightMm = 0.0;
    QSizeF boxMm;
    double mmPerUnit = 0.0;
    // Box fractions as written to the file: four decimals.
    std::vector<render::OutlinePoint> points;
    std::vector<GeneratedPaper> papers;
    QPointF picture; // world units, one decimal
    QPointF text;
};

// Turns a user's measurements into a catalogue model that prints at the real
// size, with the arithmetic resources/data/make_catalogue.py applies to the
// shipped models (resources/data/README.md explains it): the case fills
// `kFill` of the 795 x 463 outline box, one world unit is box width / 795 mm,
// and each paper's raster is as many world units wide as its printable width
// holds.
class CaseModelGenerator {
public:
    static constexpr double kFill = 0.92;
    static constexpr double kPrintRatio = 0.566176;
    static constexpr double kMaxSideMm = 500.0;
    static constexpr double kMinSideMm = 1.0;
    static constexpr int kMinPoints = 20;
    static constexpr int kMaxPoints = 200;
    // Where the text tag starts, in fractions of the case: lower right.
    static constexpr double kTextAcross = 0.75;
    static constexpr double kTextDown = 0.8;

    // The catalogue languages, in the order names are written.
    static const std::vector<qint32> &Languages();
    // letter, A4, vinyl sheet, photo 13 x 18, photo 10 x 15.
    static const std::vector<PaperStock> &ShippedPapers();

    // The outline box in mm for a case of w x h mm filling `fill` of it.
    static QSizeF OutlineBoxMm(double widthMm, double heightMm, double fill);
    // Width and length in pixels of the skin raster for a printable width at
    // that scale; none when the outline box does not fit it.
    static std::optional<QSize> PaperPixels(double printWidthMm, double mmPerUnit);
    // World units of a point in mm from the case's top-left, the case centred in its box.
    static QPointF WorldPoint(QPointF mm, double widthMm, double heightMm, QSizeF boxMm);

    // Corners (x, y, rounding radius) in mm walked around a shape, each rounded
    // as the catalogue script rounds them; none when a rounding does not fit
    // its edges.
    struct Corner {
        double x = 0.0;
        double y = 0.0;
        double r = 0.0;
    };
    static std::optional<std::vector<QPointF>> Fillet(const std::vector<Corner> &corners);

    // The first reason the measures cannot become a model, or an Ok problem.
    static MeasuresProblem Check(const CaseModelMeasures &measures);
    // The outline in mm: the rounded rectangle or the traced ring, each hole
    // joined to it by a cut of no width so one polygon holds them all.
    // Empty when Check refuses the measures.
    static std::vector<QPointF> OutlineMm(const CaseModelMeasures &measures);
    static std::optional<GeneratedModel> Generate(const CaseModelMeasures &measures);

    // The signed area of a closed ring, positive when it turns clockwise on a
    // page whose y runs down.
    static double SignedArea(const std::vector<QPointF> &ring);

    // The decimal text the catalogue writes: at most `places` decimals, no
    // trailing zeros, "0" for negative zero.
    static QString Number(double value, int places);
};

} // namespace vormica::catalogue
