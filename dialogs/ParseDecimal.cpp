/*
 * Reads a typed angle digit by digit in float arithmetic, reading no further than character
 * position 8. Empty or unexpected text gives the caller's fallback value.
 */
#include "dialogs/ParseDecimal.h"

namespace vormica::dialogs {

float ParseDecimal(const QString &text, float fallback)
{
    constexpr qsizetype kLastPosition = 8;
    const bool negative = text.startsWith(u'-');
    const qsizetype start = negative ? 1 : 0;

    float value = 0.0f;
    float factor = 10.0f;
    bool fractional = false;
    float result = 0.0f;
    bool stopped = false;
    for (qsizetype pos = start; pos <= kLastPosition; ++pos) {
        if (pos >= text.size()) {
            // Example: "-" alone stops at the start and gives -fallback, while "12" runs out after
            // two digits and gives 12.
            result = pos == start ? fallback : value;
            stopped = true;
            break;
        }
        const char16_t c = text.at(pos).unicode();
        if (c == u'.') {
            fractional = true;
            factor = 0.1f;
        } else if (c >= u'0' && c <= u'9') {
            const float digit = static_cast<float>(c - u'0');
            if (fractional) {
                value += digit * factor;
                factor *= 0.1f;
            } else {
                value = value * 10.0f + digit;
            }
        } else {
            // Any other character throws away the digits read so far: "12x" gives fallback, not
            // 12.
            result = fallback;
            stopped = true;
            break;
        }
    }
    if (!stopped)
        result = value;
    return negative ? -result : result;
}

} // namespace vormica::dialogs
