/*
 * Turns a case's measures into one outline polygon in millimetres, and then into a model scaled to
 * a fixed outline box, with the paper rasters that can print it. Check walks the measures in a
 * fixed order and reports only the first problem it finds. OutlineMm runs Check again, then builds
 * the outer ring (a traced outline, or a rectangle rounded by Fillet), densifies it to kMinPoints
 * and bridges each cut-out into it as a hole, topmost first. Generate maps that polygon into box
 * fractions, asks PaperPixels for a raster for each shipped paper, and places the picture and the
 * text in world units through WorldPoint. The paper list is a function-local static built once,
 * and the model keeps pointers into it.
 */
#include "catalogue/CaseModelGenerator.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vormica::catalogue {

namespace {

// Size of the outline box in its own units. Every box keeps this width-to-height ratio, and a
// raster has one pixel per unit across the print width.
constexpr double kBoxW = render::OutlineShape::kBoxWidth;
constexpr double kBoxH = render::OutlineShape::kBoxHeight;
// Points closer than this (mm) are one point.
constexpr double kSamePointMm = 1e-6;
// A raster whose length misses the print ratio by more than this moves by a pixel or two.
constexpr double kRatioTolerance = 0.0005;

double Degrees(double d)
{
    return d * std::numbers::pi / 180.0;
}

// The angle step of a rounding: finer for larger radii, as the script does.
double ArcStep(double r)
{
    // For example, r = 10 falls in the 8 to 20 band and gets 15°, so a full circle of that radius
    // takes 24 segments.
    return Degrees(r >= 20 ? 9 : r >= 8 ? 15 : r >= 3 ? 22.5 : 45);
}

bool Finite(double v)
{
    return std::isfinite(v);
}

std::vector<QPointF> CircleRing(const CutOut &c)
{
    const double r = c.Diameter() / 2;
    const QPointF centre(c.x + r, c.y + r);
    // The 1e-9 stops an exact division from rounding up. For example, r = 2 gives a 45° step and
    // exactly 8 segments, not 9; no circle gets fewer than 8.
    const int segments = std::max(8, int(std::ceil(2 * std::numbers::pi / ArcStep(r) - 1e-9)));
    std::vector<QPointF> ring;
    for (int k = 0; k < segments; ++k) {
        // The ring starts at the point with the smallest y, which is the top, because y grows
        // downward in millimetre space (WorldPoint flips it). With increasing angles, the shoelace
        // sum comes out positive.
        const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * k / segments;
        ring.emplace_back(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    }
    return ring;
}

std::optional<std::vector<QPointF>> RoundedRectRing(double x, double y, double w, double h, double r)
{
    // The corners run in the same turning order as CircleRing, so both rings have positive signed
    // area. With r = 0 the ring is the bare four corners; the result is nullopt when r does not
    // fit the sides.
    return CaseModelGenerator::Fillet({{x, y, r}, {x + w, y, r}, {x + w, y + h, r}, {x, y + h, r}});
}

std::optional<std::vector<QPointF>> CutOutRing(const CutOut &c)
{
    // c.x and c.y are the top-left of the shape's box, so a circle's centre lies one radius right
    // of and below them.
    if (c.shape == CutOut::Shape::Circle)
        return CircleRing(c);
    return RoundedRectRing(c.x, c.y, c.width, c.height, c.cornerRadius);
}

std::optional<std::vector<QPointF>> OuterRing(const CaseModelMeasures &measures)
{
    // A traced outline is used exactly as given; only the generated rectangle is rounded.
    if (!measures.tracedOutlineMm.empty())
        return measures.tracedOutlineMm;
    return RoundedRectRing(0, 0, measures.widthMm, measures.heightMm, measures.cornerRadiusMm);
}

// Splits the longest edges until the ring has `count` points, so even a sharp
// rectangle has as many points as the catalogue asks for.
void Densify(std::vector<QPointF> &ring, size_t count)
{
    // Stops when the ring has fewer than 2 points. Ties go to the first edge found. For example, a
    // 100×50 rectangle asked for 6 points splits the first 100 mm edge, then the other one, which
    // is now the longest.
    while (ring.size() < count && ring.size() >= 2) {
        size_t longest = 0;
        double best = -1;
        for (size_t i = 0; i < ring.size(); ++i) {
            const QPointF d = ring[(i + 1) % ring.size()] - ring[i];
            const double len = std::hypot(d.x(), d.y());
            if (len > best) {
                best = len;
                longest = i;
            }
        }
        const QPointF mid = (ring[longest] + ring[(longest + 1) % ring.size()]) / 2;
        // When the longest edge is the closing edge from the last point to the first, the midpoint
        // is appended at the end, which is still between those two points.
        ring.insert(ring.begin() + qsizetype(longest) + 1, mid);
    }
}

// Joins `hole` to `polygon` by a cut straight up from the hole's top point to
// the nearest edge above it, so the cut crosses nothing. The hole is walked
// against the polygon's direction, so the winding fill leaves it empty.
bool Bridge(std::vector<QPointF> &polygon, std::vector<QPointF> hole)
{
    // Both rings have positive area when built here, so the hole is normally reversed. Opposite
    // windings let the nonzero fill cancel inside the hole.
    if ((CaseModelGenerator::SignedArea(polygon) > 0) == (CaseModelGenerator::SignedArea(hole) > 0))
        std::reverse(hole.begin(), hole.end());
    // The smallest y is the top. Ties go to the leftmost point, so the choice is the same on every
    // run.
    const auto top = std::min_element(hole.begin(), hole.end(), [](const QPointF &a, const QPointF &b) {
        return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
    });
    std::rotate(hole.begin(), top, hole.end());
    const QPointF t = hole.front();

    size_t edge = polygon.size();
    double bestY = -1e300;
    QPointF hit;
    // Looks for the edge crossed by the vertical line at t.x that lies closest above t. Edges that
    // are already part of the polygon, earlier slits included, can be hit.
    for (size_t i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[(i + 1) % polygon.size()];
        // Vertical edges, including the slits of earlier bridges, have no single crossing height
        // and are skipped. This also avoids dividing by zero below.
        if (a.x() == b.x())
            continue;
        const double lo = std::min(a.x(), b.x());
        const double hi = std::max(a.x(), b.x());
        if (t.x() < lo || t.x() > hi)
            continue;
        const double y = a.y() + (b.y() - a.y()) * (t.x() - a.x()) / (b.x() - a.x());
        // Only crossings strictly above t count, and the largest such y is the nearest one.
        if (y < t.y() && y > bestY) {
            bestY = y;
            edge = i;
            hit = QPointF(t.x(), y);
        }
    }
    // Nothing lies above the hole, so it cannot be joined; OutlineMm then gives up on the whole
    // outline.
    if (edge == polygon.size())
        return false;
    std::vector<QPointF> cut;
    const QPointF a = polygon[edge];
    const QPointF b = polygon[(edge + 1) % polygon.size()];
    // A hit within kSamePointMm of an edge end reuses that vertex instead of adding a
    // near-duplicate point.
    const bool atA = std::hypot(hit.x() - a.x(), hit.y() - a.y()) <= kSamePointMm;
    const bool atB = std::hypot(hit.x() - b.x(), hit.y() - b.y()) <= kSamePointMm;
    const QPointF anchor = atA ? a : atB ? b : hit;
    if (!atA && !atB)
        cut.push_back(anchor);
    // The cut reads hit, hole from t around, t again, hit again. Inserted between a and b, it
    // turns the polygon into a, hit, h0 to hk, h0, hit, b: a zero-width slit out and back.
    cut.insert(cut.end(), hole.begin(), hole.end());
    cut.push_back(t);
    cut.push_back(anchor);
    // With the hit on b, the cut starts after b and comes back to it.
    const size_t at = atB ? edge + 2 : edge + 1;
    polygon.insert(polygon.begin() + qsizetype(std::min(at, polygon.size())), cut.begin(), cut.end());
    return true;
}

QRectF Bounds(const std::vector<QPointF> &ring)
{
    return QPolygonF(QList<QPointF>(ring.begin(), ring.end())).boundingRect();
}

MeasuresProblem Problem(MeasuresProblem::Field field, MeasuresProblem::Reason reason, int cutOut = -1)
{
    MeasuresProblem p;
    p.field = field;
    p.reason = reason;
    // -1 ties the problem to no cut-out.
    p.cutOutIndex = cutOut;
    return p;
}

MeasuresProblem CheckSide(double mm, MeasuresProblem::Field field)
{
    using R = MeasuresProblem::Reason;
    // The checks run in this order, so a NaN side reports SizeNotANumber, not one of the range
    // reasons. An empty problem means all three checks passed.
    if (!Finite(mm))
        return Problem(field, R::SizeNotANumber);
    if (mm < CaseModelGenerator::kMinSideMm)
        return Problem(field, R::SizeNotPositive);
    if (mm > CaseModelGenerator::kMaxSideMm)
        return Problem(field, R::SizeTooLarge);
    return {};
}

double Round(double v, int places)
{
    // nearbyint uses the current rounding mode. For example, Round(1.23456, 4) scales to 12345.6,
    // rounds to 12346 and returns 1.2346.
    const double f = std::pow(10.0, places);
    return std::nearbyint(v * f) / f;
}

} // namespace

double CaseModelGenerator::SignedArea(const std::vector<QPointF> &ring)
{
    // Shoelace sum. For example, the ring (0,0), (w,0), (w,h), (0,h) gives w·h, and the reversed
    // ring gives -w·h. An empty ring gives 0.
    double area = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const QPointF &a = ring[i];
        const QPointF &b = ring[(i + 1) % ring.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area / 2;
}

const std::vector<qint32> &CaseModelGenerator::Languages()
{
    // Built once on first call. Each row in ShippedPapers names a text for each of these ids, in
    // this order.
    static const std::vector<qint32> lcids = {0x0405, 0x0406, 0x0407, 0x0408, 0x0409, 0x040A, 0x040B,
                                              0x040C, 0x040E, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414,
                                              0x0415, 0x0419, 0x041D, 0x0804, 0x0404, 0x0816};
    return lcids;
}

const std::vector<PaperStock> &CaseModelGenerator::ShippedPapers()
{
    // The names and printable widths of resources/data/make_catalogue.py; a
    // test holds them to the shipped catalogue.
    static const std::vector<PaperStock> papers = [] {
        struct Row {
            double printWidth;
            std::vector<std::pair<qint32, const char16_t *>> names;
        };
        // The rows are ordered widest print first; Check relies on front() being the widest paper.
        const std::vector<Row> rows = {
            {203.2,
             {
                 {0x0405, u"US Letter (8,5 × 11 palců)"},   {0x0406, u"US Letter (8,5 × 11 tommer)"},
                 {0x0407, u"US Letter (8,5 × 11 Zoll)"},    {0x0408, u"US Letter (8,5 × 11 ίντσες)"},
                 {0x0409, u"US Letter (8.5 × 11 in)"},      {0x040A, u"Carta EE. UU. (8,5 × 11 in)"},
                 {0x040B, u"US Letter (8,5 × 11 tuumaa)"},  {0x040C, u"Lettre US (8,5 × 11 po)"},
                 {0x040E, u"US Letter (8,5 × 11 hüvelyk)"}, {0x0410, u"Lettera USA (8,5 × 11 pollici)"},
                 {0x0411, u"USレター (8.5 × 11 インチ)"},   {0x0412, u"US 레터 (8.5 × 11인치)"},
                 {0x0413, u"US Letter (8,5 × 11 inch)"},    {0x0414, u"US Letter (8,5 × 11 tommer)"},
                 {0x0415, u"US Letter (8,5 × 11 cala)"},    {0x0419, u"US Letter (8,5 × 11 дюймов)"},
                 {0x041D, u"US Letter (8,5 × 11 tum)"},     {0x0804, u"美国信纸 (8.5 × 11 英寸)"},
                 {0x0404, u"美國信紙 (8.5 × 11 英吋)"},     {0x0816, u"Carta EUA (8,5 × 11 pol.)"},
             }},
            {201.6,
             {
                 {0x0405, u"A4 (210 × 297 mm)"},   {0x0406, u"A4 (210 × 297 mm)"},
                 {0x0407, u"A4 (210 × 297 mm)"},   {0x0408, u"A4 (210 × 297 χιλ.)"},
                 {0x0409, u"A4 (210 × 297 mm)"},   {0x040A, u"A4 (210 × 297 mm)"},
                 {0x040B, u"A4 (210 × 297 mm)"},   {0x040C, u"A4 (210 × 297 mm)"},
                 {0x040E, u"A4 (210 × 297 mm)"},   {0x0410, u"A4 (210 × 297 mm)"},
                 {0x0411, u"A4 (210 × 297 mm)"},   {0x0412, u"A4 (210 × 297mm)"},
                 {0x0413, u"A4 (210 × 297 mm)"},   {0x0414, u"A4 (210 × 297 mm)"},
                 {0x0415, u"A4 (210 × 297 mm)"},   {0x0419, u"A4 (210 × 297 мм)"},
                 {0x041D, u"A4 (210 × 297 mm)"},   {0x0804, u"A4 (210 × 297 毫米)"},
                 {0x0404, u"A4 (210 × 297 公釐)"}, {0x0816, u"A4 (210 × 297 mm)"},
             }},
            {200.0,
             {
                 {0x0405, u"Samolepicí vinylová fólie, A4"},
                 {0x0406, u"Selvklæbende vinylark, A4"},
                 {0x0407, u"Vinyl-Klebefolie, A4"},
                 {0x0408, u"Αυτοκόλλητο φύλλο βινυλίου, A4"},
                 {0x0409, u"Vinyl sticker sheet, A4"},
                 {0x040A, u"Hoja de vinilo adhesivo, A4"},
                 {0x040B, u"Tarravinyyliarkki, A4"},
                 {0x040C, u"Feuille vinyle adhésive, A4"},
                 {0x040E, u"Öntapadós vinilfólia, A4"},
                 {0x0410, u"Foglio di vinile adesivo, A4"},
                 {0x0411, u"ビニールステッカー用紙 A4"},
                 {0x0412, u"비닐 스티커 용지 A4"},
                 {0x0413, u"Vinyl stickervel, A4"},
                 {0x0414, u"Selvklebende vinylark, A4"},
                 {0x0415, u"Arkusz samoprzylepnej folii winylowej, A4"},
                 {0x0419, u"Самоклеящаяся виниловая плёнка, A4"},
                 {0x041D, u"Självhäftande vinylark, A4"},
                 {0x0804, u"乙烯基贴纸 A4"},
                 {0x0404, u"乙烯基貼紙 A4"},
                 {0x0816, u"Folha de vinil autocolante, A4"},
             }},
            {172.0,
             {
                 {0x0405, u"Fotopapír 13 × 18 cm, na šířku"},
                 {0x0406, u"Fotopapir 13 × 18 cm, liggende"},
                 {0x0407, u"Fotopapier 13 × 18 cm, quer"},
                 {0x0408, u"Φωτογραφικό χαρτί 13 × 18 εκ., οριζόντιο"},
                 {0x0409, u"Photo paper 13 × 18 cm, landscape"},
                 {0x040A, u"Papel fotográfico 13 × 18 cm, horizontal"},
                 {0x040B, u"Valokuvapaperi 13 × 18 cm, vaaka"},
                 {0x040C, u"Papier photo 13 × 18 cm, paysage"},
                 {0x040E, u"Fotópapír 13 × 18 cm, fekvő"},
                 {0x0410, u"Carta fotografica 13 × 18 cm, orizzontale"},
                 {0x0411, u"写真用紙 13 × 18 cm 横"},
                 {0x0412, u"사진 용지 13 × 18cm 가로"},
                 {0x0413, u"Fotopapier 13 × 18 cm, liggend"},
                 {0x0414, u"Fotopapir 13 × 18 cm, liggende"},
                 {0x0415, u"Papier fotograficzny 13 × 18 cm, poziomo"},
                 {0x0419, u"Фотобумага 13 × 18 см, альбомная"},
                 {0x041D, u"Fotopapper 13 × 18 cm, liggande"},
                 {0x0804, u"相纸 13 × 18 厘米 横向"},
                 {0x0404, u"相紙 13 × 18 公分 橫向"},
                 {0x0816, u"Papel fotográfico 13 × 18 cm, horizontal"},
             }},
            {146.0,
             {
                 {0x0405, u"Fotopapír 10 × 15 cm, na šířku"},
                 {0x0406, u"Fotopapir 10 × 15 cm, liggende"},
                 {0x0407, u"Fotopapier 10 × 15 cm, quer"},
                 {0x0408, u"Φωτογραφικό χαρτί 10 × 15 εκ., οριζόντιο"},
                 {0x0409, u"Photo paper 10 × 15 cm, landscape"},
                 {0x040A, u"Papel fotográfico 10 × 15 cm, horizontal"},
                 {0x040B, u"Valokuvapaperi 10 × 15 cm, vaaka"},
                 {0x040C, u"Papier photo 10 × 15 cm, paysage"},
                 {0x040E, u"Fotópapír 10 × 15 cm, fekvő"},
                 {0x0410, u"Carta fotografica 10 × 15 cm, orizzontale"},
                 {0x0411, u"写真用紙 10 × 15 cm 横"},
                 {0x0412, u"사진 용지 10 × 15cm 가로"},
                 {0x0413, u"Fotopapier 10 × 15 cm, liggend"},
                 {0x0414, u"Fotopapir 10 × 15 cm, liggende"},
                 {0x0415, u"Papier fotograficzny 10 × 15 cm, poziomo"},
                 {0x0419, u"Фотобумага 10 × 15 см, альбомная"},
                 {0x041D, u"Fotopapper 10 × 15 cm, liggande"},
                 {0x0804, u"相纸 10 × 15 厘米 横向"},
                 {0x0404, u"相紙 10 × 15 公分 橫向"},
                 {0x0816, u"Papel fotográfico 10 × 15 cm, horizontal"},
             }},
        };
        // The vector is static and never changed after this, so pointers to its entries, as
        // Generate stores, stay valid.
        std::vector<PaperStock> out;
        for (const Row &row : rows) {
            PaperStock stock;
            stock.printWidthMm = row.printWidth;
            for (const auto &[lcid, text] : row.names)
                stock.names.emplace_back(lcid, QString::fromUtf16(text));
            out.push_back(std::move(stock));
        }
        return out;
    }();
    return papers;
}

QSizeF CaseModelGenerator::OutlineBoxMm(double widthMm, double heightMm, double fill)
{
    // The box keeps the kBoxW:kBoxH ratio, and the case takes at most a `fill` share of either
    // side. For example, with a 2:1 box and fill 0.8, a 100×80 case needs 125 wide or 200 for its
    // height, so the box is 200×100.
    const double boxW = std::max(widthMm / fill, heightMm / fill * kBoxW / kBoxH);
    return {boxW, boxW * kBoxH / kBoxW};
}

std::optional<QSize> CaseModelGenerator::PaperPixels(double printWidthMm, double mmPerUnit)
{
    // Rejects a zero, negative or NaN scale, and a width that overflows to infinity.
    if (!(mmPerUnit > 0) || !Finite(printWidthMm / mmPerUnit))
        return std::nullopt;
    // nearbyint rounds halves to even, as the script's round() does.
    const double ideal = std::nearbyint(printWidthMm / mmPerUnit);
    // Tries the ideal width first, then one and two pixels either way, and keeps the first width
    // whose rounded length holds the print ratio within kRatioTolerance.
    for (int dw : {0, -1, 1, -2, 2}) {
        const double width = ideal + dw;
        const double length = std::nearbyint(width * kPrintRatio);
        if (std::abs(length / width / kPrintRatio - 1) <= kRatioTolerance) {
            // The first width that matches the ratio decides. If it cannot hold the outline box at
            // one pixel per unit, or exceeds 1e6 so that int would not hold it, no other width is
            // tried.
            if (width < kBoxW || length < kBoxH || width > 1e6)
                return std::nullopt;
            return QSize(int(width), int(length));
        }
    }
    return std::nullopt;
}

QPointF CaseModelGenerator::WorldPoint(QPointF mm, double widthMm, double heightMm, QSizeF boxMm)
{
    // k is millimetres per box unit. The offsets centre the case in the box before the y axis is
    // flipped to point up.
    const double k = boxMm.width() / kBoxW;
    const double offX = (boxMm.width() - widthMm) / 2;
    const double offY = (boxMm.height() - heightMm) / 2;
    // For example, the case centre (w/2, h/2) becomes boxW/2 across the box, which is kBoxW/2
    // units, so it maps to world (0, 0).
    return {(mm.x() + offX) / k - kBoxW / 2, kBoxH / 2 - (mm.y() + offY) / k};
}

std::optional<std::vector<QPointF>> CaseModelGenerator::Fillet(const std::vector<Corner> &points)
{
    struct Rounded {
        QPointF p;
        double r, half, t;
        QPointF u1, u2;
    };
    // Each corner is rounded with its own radius; a radius of zero or less keeps the corner sharp.
    const size_t n = points.size();
    if (n < 3)
        return std::nullopt;
    std::vector<Rounded> corners;
    for (size_t i = 0; i < n; ++i) {
        const Corner &c = points[i];
        const Corner &prev = points[(i + n - 1) % n];
        const Corner &next = points[(i + 1) % n];
        const QPointF d1(prev.x - c.x, prev.y - c.y);
        const QPointF d2(next.x - c.x, next.y - c.y);
        const double l1 = std::hypot(d1.x(), d1.y());
        const double l2 = std::hypot(d2.x(), d2.y());
        // Two consecutive equal points leave an edge with no direction, so the ring is refused.
        if (!(l1 > 0) || !(l2 > 0))
            return std::nullopt;
        const QPointF u1 = d1 / l1;
        const QPointF u2 = d2 / l2;
        // half is half the angle between the two edges at this corner: 45° for a right angle.
        const double half = std::acos(std::clamp(u1.x() * u2.x() + u1.y() * u2.y(), -1.0, 1.0)) / 2;
        // Edges that fold back onto each other leave no room for an arc.
        if (c.r > 0 && !(half > 1e-9))
            return std::nullopt;
        // t is how far the arc's tangent points lie from the corner along each edge. For a right
        // angle, tan 45° = 1, so t = r.
        const double t = c.r > 0 ? c.r / std::tan(half) : 0.0;
        corners.push_back({QPointF(c.x, c.y), c.r, half, t, u1, u2});
    }
    // Each edge must leave room for the roundings at both of its ends.
    for (size_t i = 0; i < n; ++i) {
        const Rounded &a = corners[i];
        const Rounded &b = corners[(i + 1) % n];
        const QPointF d = b.p - a.p;
        // For example, a 10 mm edge between two right-angled corners allows r = 5 at both ends (5
        // + 5 = 10), but not r = 6.
        if (a.t + b.t > std::hypot(d.x(), d.y()) + 1e-9)
            return std::nullopt;
    }
    std::vector<QPointF> out;
    for (const Rounded &c : corners) {
        if (c.r <= 0) {
            out.push_back(c.p);
            continue;
        }
        // The arc's centre lies on the bisector of the corner, r / sin(half) from the corner
        // point, so it is r from both edges.
        const QPointF bis = c.u1 + c.u2;
        const double bl = std::hypot(bis.x(), bis.y());
        const double dist = c.r / std::sin(c.half);
        const QPointF o = c.p + bis / bl * dist;
        const QPointF s1 = c.p + c.u1 * c.t - o;
        const QPointF s2 = c.p + c.u2 * c.t - o;
        const double a1 = std::atan2(s1.y(), s1.x());
        // Brings the span into [-π, π], so the arc takes the short way between the two tangent
        // points.
        double span = std::atan2(s2.y(), s2.x()) - a1;
        while (span > std::numbers::pi)
            span -= 2 * std::numbers::pi;
        while (span < -std::numbers::pi)
            span += 2 * std::numbers::pi;
        // For example, a right-angled corner with r = 10 spans 90° in 15° steps: 6 segments and 7
        // points, both tangent points included.
        const int segs = std::max(1, int(std::ceil(std::abs(span) / ArcStep(c.r) - 1e-9)));
        for (int k = 0; k <= segs; ++k) {
            const double a = a1 + span * k / segs;
            out.emplace_back(o.x() + c.r * std::cos(a), o.y() + c.r * std::sin(a));
        }
    }
    // Roundings that meet exactly leave the same point twice.
    std::vector<QPointF> cleaned;
    for (const QPointF &p : out) {
        if (cleaned.empty() ||
            std::hypot(p.x() - cleaned.back().x(), p.y() - cleaned.back().y()) > kSamePointMm)
            cleaned.push_back(p);
    }
    if (cleaned.size() > 1 && std::hypot(cleaned.front().x() - cleaned.back().x(),
                                         cleaned.front().y() - cleaned.back().y()) <= kSamePointMm)
        cleaned.pop_back();
    return cleaned;
}

MeasuresProblem CaseModelGenerator::Check(const CaseModelMeasures &measures)
{
    using F = MeasuresProblem::Field;
    using R = MeasuresProblem::Reason;
    // Only the first problem found is returned, in this order: name, sides, corner radius, paper,
    // outline, then cut-outs one by one and the point budget.
    if (measures.name.trimmed().isEmpty())
        return Problem(F::Name, R::NameEmpty);
    if (MeasuresProblem p = CheckSide(measures.widthMm, F::Width); !p.Ok())
        return p;
    if (MeasuresProblem p = CheckSide(measures.heightMm, F::Height); !p.Ok())
        return p;
    if (!Finite(measures.cornerRadiusMm))
        return Problem(F::CornerRadius, R::SizeNotANumber);
    if (measures.cornerRadiusMm < 0)
        return Problem(F::CornerRadius, R::RadiusNegative);
    if (measures.cornerRadiusMm > std::min(measures.widthMm, measures.heightMm) / 2)
        return Problem(F::CornerRadius, R::RadiusTooLarge);
    // The widest paper must hold the outline box.
    const double mmPerUnit = OutlineBoxMm(measures.widthMm, measures.heightMm, kFill).width() / kBoxW;
    if (!PaperPixels(ShippedPapers().front().printWidthMm, mmPerUnit))
        return Problem(measures.widthMm / measures.heightMm >= kBoxW / kBoxH ? F::Width : F::Height,
                       R::NoPaperHolds);

    for (const QPointF &p : measures.tracedOutlineMm) {
        // A traced outline spans the case's size from its top-left corner.
        constexpr double kSlack = 0.01;
        // Allows 0.01 mm of rounding outside the case's rectangle.
        if (!Finite(p.x()) || !Finite(p.y()) || p.x() < -kSlack || p.y() < -kSlack ||
            p.x() > measures.widthMm + kSlack || p.y() > measures.heightMm + kSlack)
            return Problem(F::Outline, R::OutlineDegenerate);
    }
    const std::optional<std::vector<QPointF>> outer = OuterRing(measures);
    // A case covers a good part of its own box; a sliver or a line is no case.
    constexpr double kMinCover = 0.1;
    // For example, a 100×50 case needs an outline of at least 500 mm², in either winding.
    if (!outer || outer->size() < 3 ||
        std::abs(SignedArea(*outer)) < kMinCover * measures.widthMm * measures.heightMm)
        return Problem(F::Outline, R::OutlineDegenerate);
    const QPolygonF outerPolygon(QList<QPointF>(outer->begin(), outer->end()));
    std::vector<QRectF> taken;
    // Densify raises the outer ring to kMinPoints, so the budget starts from whichever count is
    // larger.
    size_t points = std::max(outer->size(), size_t(kMinPoints));
    for (size_t i = 0; i < measures.cutOuts.size(); ++i) {
        const CutOut &c = measures.cutOuts[i];
        const int index = int(i);
        // A circle is checked through BoxHeight, while the radius test below uses height, and only
        // for rounded rectangles.
        for (double v : {c.x, c.y, c.width, c.BoxHeight(), c.cornerRadius}) {
            if (!Finite(v))
                return Problem(F::CutOuts, R::SizeNotANumber, index);
        }
        if (c.width <= 0 || c.BoxHeight() <= 0)
            return Problem(F::CutOuts, R::CutOutTooSmall, index);
        if (c.cornerRadius < 0)
            return Problem(F::CutOuts, R::RadiusNegative, index);
        if (c.shape == CutOut::Shape::RoundedRect && c.cornerRadius > std::min(c.width, c.height) / 2)
            return Problem(F::CutOuts, R::RadiusTooLarge, index);
        const std::optional<std::vector<QPointF>> ring = CutOutRing(c);
        // Fillet refuses a radius that does not fit the edges even when the half-side rule holds,
        // so that case is reported as RadiusTooLarge too.
        if (!ring)
            return Problem(F::CutOuts, R::RadiusTooLarge, index);
        for (const QPointF &p : *ring) {
            // Only the ring's vertices are tested against the outer polygon.
            if (!outerPolygon.containsPoint(p, Qt::OddEvenFill))
                return Problem(F::CutOuts, R::CutOutOutside, index);
        }
        // Overlap is judged on bounding boxes, so two round cut-outs whose boxes overlap are
        // refused even if the shapes do not touch.
        const QRectF box(c.x, c.y, c.width, c.BoxHeight());
        for (const QRectF &other : taken) {
            if (other.intersects(box))
                return Problem(F::CutOuts, R::CutOutsOverlap, index);
        }
        taken.push_back(box);
        // Bridge adds at most three points beyond the hole: the new hit point, t again and the hit
        // again.
        points += ring->size() + 3;
    }
    if (points > size_t(kMaxPoints))
        return Problem(measures.cutOuts.empty() ? F::Outline : F::CutOuts, R::TooManyPoints);
    return {};
}

std::vector<QPointF> CaseModelGenerator::OutlineMm(const CaseModelMeasures &measures)
{
    // Any problem gives an empty outline; callers that need the reason call Check themselves.
    if (!Check(measures).Ok())
        return {};
    // Check has already built this ring and every cut-out ring without failure, so the
    // dereferences here and below find values.
    std::vector<QPointF> polygon = *OuterRing(measures);
    Densify(polygon, size_t(kMinPoints));
    // Holes are joined top first, so each cut ends on the outline or a hole above.
    std::vector<std::vector<QPointF>> holes;
    for (const CutOut &c : measures.cutOuts)
        holes.push_back(*CutOutRing(c));
    std::sort(holes.begin(), holes.end(),
              [](const auto &a, const auto &b) { return Bounds(a).top() < Bounds(b).top(); });
    for (const std::vector<QPointF> &hole : holes) {
        // A hole with no edge above its top point leaves no outline at all.
        if (!Bridge(polygon, hole))
            return {};
    }
    // Densify or a bridge can leave more points than the budget allows.
    if (polygon.size() > size_t(kMaxPoints))
        return {};
    return polygon;
}

std::optional<GeneratedModel> CaseModelGenerator::Generate(const CaseModelMeasures &measures)
{
    // An empty outline means the measures failed Check or a bridge failed.
    const std::vector<QPointF> outline = OutlineMm(measures);
    if (outline.empty())
        return std::nullopt;
    GeneratedModel model;
    model.widthMm = measures.widthMm;
    model.heightMm = measures.heightMm;
    model.boxMm = OutlineBoxMm(measures.widthMm, measures.heightMm, kFill);
    model.mmPerUnit = model.boxMm.width() / kBoxW;
    const double offX = (model.boxMm.width() - measures.widthMm) / 2;
    const double offY = (model.boxMm.height() - measures.heightMm) / 2;
    // Points become fractions of the box, with y still growing downward, rounded to 4 places
    // (1/10000 of the box).
    for (const QPointF &p : outline) {
        model.points.push_back({float(Round((p.x() + offX) / model.boxMm.width(), 4)),
                                float(Round((p.y() + offY) / model.boxMm.height(), 4))});
    }
    // Keeps every shipped paper that yields a raster at this scale; each entry points into the
    // static list.
    for (const PaperStock &stock : ShippedPapers()) {
        if (const std::optional<QSize> pixels = PaperPixels(stock.printWidthMm, model.mmPerUnit))
            model.papers.push_back({&stock, pixels->width(), pixels->height()});
    }
    if (model.papers.empty())
        return std::nullopt;
    // The picture sits at the case centre, which WorldPoint maps to (0, 0). The text is placed at
    // the kTextAcross and kTextDown fractions of the case, and both are rounded to 0.1 unit.
    const QPointF centre = WorldPoint({measures.widthMm / 2, measures.heightMm / 2}, measures.widthMm,
                                      measures.heightMm, model.boxMm);
    const QPointF text = WorldPoint({measures.widthMm * kTextAcross, measures.heightMm * kTextDown},
                                    measures.widthMm, measures.heightMm, model.boxMm);
    model.picture = {Round(centre.x(), 1), Round(centre.y(), 1)};
    model.text = {Round(text.x(), 1), Round(text.y(), 1)};
    return model;
}

QString CaseModelGenerator::Number(double value, int places)
{
    // Trailing zeros are stripped only after a decimal point, so 100 keeps its zeros. For example,
    // Number(2.5, 3) goes from "2.500" to "2.5".
    QString s = QString::number(value, 'f', places);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // Number(-0.0001, 2) gives "-0.00", which strips to "-0" and then returns "0".
    if (s == u"-0" || s.isEmpty())
        return QStringLiteral("0");
    return s;
}

} // namespace vormica::catalogue
