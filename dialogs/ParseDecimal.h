#pragma once

#include <QString>

namespace vormica::dialogs {

// The Rotate dialog's forgiving reading of a typed angle, in single precision:
// an optional leading "-", then digits and points among the first nine
// characters (the sign counts); anything after them is ignored. Each point
// restarts the fraction at tenths, so "1.2.3" is 1.5. Empty text or any other
// character gives `fallback`, negated when the text starts with "-".
float ParseDecimal(const QString &text, float fallback);

} // namespace vormica::dialogs
