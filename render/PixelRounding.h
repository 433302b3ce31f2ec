#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vormica::render {

// The one conversion of a float to a pixel or integer value: add 0.5 and
// truncate toward zero, as the drawing code has always rounded. NaN gives 0 and
// values beyond the 32-bit range saturate, so no plain cast ever sees them.
inline int32_t RoundToPixel(double value)
{
    if (std::isnan(value))
        return 0;
    const double shifted = value + 0.5;
    if (shifted >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (shifted <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(shifted);
}

// Truncation toward zero with the same saturation, for the few places that
// convert without rounding.
inline int32_t TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace vormica::render
