#pragma once

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

namespace vormica::dialogs {

// How the Rotate, Scale and Zoom dialogs show and read single-precision
// numbers in their edit boxes, in the form of the user's locale (the default
// QLocale that the language selection sets).

// 6 significant digits, as "%g" writes them ("100", "0.5", "1e+06"), with the
// locale's decimal separator ("0,5" in German) and no group separators.
QString FormatFloat(float value);

struct FloatReading {
    std::optional<float> value; // empty when refused
    QString refusal;            // the message for the user when refused
};

// A decimal number with optional sign, decimal separator (the locale's, or a
// point) and exponent, spaces or tabs around it, between `min` and `max` inclusive. Anything else is refused
// with "Please enter a number." (61713) or "Please enter a number between %1 and %2." (61715, the bounds
// written as FormatFloat writes them).
FloatReading ReadFloat(const QString &text, float min, float max);

// Reads `edit` into `member`. A refused value leaves `member` unchanged, tells
// the user through `report`, and puts the focus back into the box with its
// text selected. Returns whether the value was taken.
// With `rangeMessageOnly`, what is not a number gets the range message too.
bool ExchangeFloat(QLineEdit *edit, float &member, float min, float max,
                   const std::function<void(const QString &)> &report, bool rangeMessageOnly = false);

} // namespace vormica::dialogs
