/*
 * Turns the stored font record into a QFont and back. ToQFont takes the style hint from the family
 * nibble, then weight, style flags and quality, and last the size: a negative lfHeight is used
 * directly as the em size, zero gives the default, and a positive cell height is matched by
 * estimating the em size from the face's cell-to-em ratio and then stepping with real metrics. A
 * non-zero lfWidth then becomes a stretch measured against the face's natural average width.
 * FromQFont starts from `base` and overwrites only the fields Qt knows.
 */
#include "render/FontMapping.h"

#include "render/PixelRounding.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vormica::render {

namespace {

// Family bits of lfPitchAndFamily (high nibble) and the fixed-pitch bit.
constexpr uint8_t kFamilyMask = 0xF0;
constexpr uint8_t kFamilyRoman = 0x10;
constexpr uint8_t kFamilySwiss = 0x20;
constexpr uint8_t kFamilyModern = 0x30;
constexpr uint8_t kFamilyScript = 0x40;
constexpr uint8_t kFamilyDecorative = 0x50;
constexpr uint8_t kFixedPitch = 0x01;
constexpr uint8_t kNonAntialiasedQuality = 3;

// Cell height (ascent + descent) per pixel of em for the face, measured at a
// size large enough for the ratio to be stable.
qreal CellPerEm(const QFont &font)
{
    constexpr int kReferencePixels = 1000;
    QFont reference(font);
    reference.setPixelSize(kReferencePixels);
    const QFontMetricsF metrics(reference);
    const qreal cell = metrics.ascent() + metrics.descent();
    // A face reporting no ascent or descent gives 1.0, so the division in EmForCellHeight never
    // divides by zero.
    return cell > 0 ? cell / kReferencePixels : 1.0;
}

// The font is taken by value so that setting the pixel size leaves the caller's font alone; these
// are the integer metrics Qt uses once that size is set.
int CellHeightAt(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The largest em size whose cell does not exceed `cellHeight`, at least 1.
int EmForCellHeight(const QFont &font, int cellHeight)
{
    // For example, a cell of 40 and a ratio of 1.15 give a guess of about 34.8, which is then
    // checked against the real cell height.
    const double guess = static_cast<double>(cellHeight) / CellPerEm(font);
    int em = std::clamp(RoundToPixel(guess), 1, kMaxTextPixelHeight);
    // Rounding of the face's metrics may put the guess a little off either
    // way; a few steps settle it (and bound the work for an odd face).
    constexpr int kMaxSteps = 4;
    // Shrinks while the cell is too tall. If it shrank, the next loop stops at once because em + 1
    // was just found too tall, so at most eight metric queries are made.
    for (int step = 0; step < kMaxSteps && em > 1 && CellHeightAt(font, em) > cellHeight; ++step)
        --em;
    for (int step = 0;
         step < kMaxSteps && em < kMaxTextPixelHeight && CellHeightAt(font, em + 1) <= cellHeight; ++step)
        ++em;
    return em;
}

} // namespace

QString FaceName(const LogFont &logFont)
{
    int length = 0;
    // Stops at the first zero unit or after all 32, so an unterminated name keeps all 32 units.
    while (length < LogFont::kFaceNameUnits && logFont.lfFaceName[static_cast<std::size_t>(length)] != 0)
        ++length;
    return QString::fromUtf16(logFont.lfFaceName.data(), length);
}

void SetFaceName(LogFont &logFont, const QString &face)
{
    // All 32 units are cleared and at most 31 are written, so a terminator always follows the
    // name.
    logFont.lfFaceName.fill(0);
    const int length = std::min<int>(static_cast<int>(face.size()), LogFont::kFaceNameUnits - 1);
    for (int i = 0; i < length; ++i)
        logFont.lfFaceName[static_cast<std::size_t>(i)] = face.at(i).unicode();
}

QFont ToQFont(const LogFont &logFont)
{
    QFont font;
    font.setFamilies(QStringList{FaceName(logFont)});

    // Only the high nibble counts; 0 and any nibble above 0x50 leave Qt's default hint.
    switch (logFont.lfPitchAndFamily & kFamilyMask) {
    case kFamilyRoman:
        font.setStyleHint(QFont::Serif);
        break;
    case kFamilySwiss:
        font.setStyleHint(QFont::SansSerif);
        break;
    case kFamilyModern:
        font.setStyleHint(QFont::TypeWriter);
        break;
    case kFamilyScript:
        font.setStyleHint(QFont::Cursive);
        break;
    case kFamilyDecorative:
        font.setStyleHint(QFont::Decorative);
        break;
    default:
        break;
    }
    if (logFont.lfPitchAndFamily & kFixedPitch)
        font.setFixedPitch(true);

    // Any other value is clamped into 1..1000, so a negative weight becomes 1.
    const int weight = logFont.lfWeight == 0 ? 400 : std::clamp(logFont.lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    if (logFont.lfQuality == kNonAntialiasedQuality)
        font.setStyleStrategy(QFont::NoAntialias);

    // Work in 64 bits: lfHeight may be INT_MIN in a damaged file.
    const int64_t height = logFont.lfHeight;
    int em;
    if (height < 0)
        em = static_cast<int>(std::min<int64_t>(-height, kMaxTextPixelHeight));
    else if (height == 0)
        em = kDefaultCharacterHeight;
    else
        em = EmForCellHeight(font, static_cast<int>(std::min<int64_t>(height, INT32_MAX)));
    font.setPixelSize(std::max(em, 1));

    if (logFont.lfWidth != 0) {
        const qreal natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0) {
            const double wanted = std::fabs(static_cast<double>(logFont.lfWidth));
            // The stretch is a percentage, and the sign of lfWidth is ignored: a wanted width of
            // 12 against a natural 10 gives 120.
            font.setStretch(std::clamp(RoundToPixel(100.0 * wanted / natural), 1, 4000));
        }
    }
    return font;
}

LogFont FromQFont(const QFont &font, const LogFont &base, int logicalDpi)
{
    LogFont record = base;
    int em = font.pixelSize();
    // A font sized in points reports no pixel size; 12 points at 96 dpi become 16 pixels, and a
    // point size of 0 or less falls back to 12.
    if (em <= 0) {
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
        em = RoundToPixel(points * logicalDpi / 72.0);
    }
    // Always written as a character height, so ToQFont reads it back without a cell search;
    // lfWidth is reset, so stretch does not carry back.
    record.lfHeight = -std::clamp(em, 1, kMaxTextPixelHeight);
    record.lfWidth = 0;
    record.lfWeight = std::clamp(static_cast<int>(font.weight()), 1, 1000);
    record.lfItalic = font.italic() ? 1 : 0;
    record.lfUnderline = font.underline() ? 1 : 0;
    record.lfStrikeOut = font.strikeOut() ? 1 : 0;
    const QStringList families = font.families();
    SetFaceName(record, families.isEmpty() ? font.family() : families.first());
    return record;
}

} // namespace vormica::render
