/*
 * Formats floats for the edit boxes and reads them back with a range check. ReadFloat converts the
 * locale's decimal separator to a point, checks the text against a strict pattern, converts it in
 * the C locale, then checks the bounds. ExchangeFloat applies this to a line edit and reports any
 * refusal.
 */
#include "dialogs/FloatExchange.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace vormica::dialogs {

QString FormatFloat(float value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(value), 'g', 6);
}

FloatReading ReadFloat(const QString &text, float min, float max)
{
    // Decimal only: no "inf", "nan", hexadecimal or group separators. The
    // locale's decimal separator reads as a point; a point always does.
    static const QRegularExpression kNumber(
        QStringLiteral(R"(^[ \t]*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)[ \t]*$)"));
    QString normalised = text;
    const QString separator = QLocale().decimalPoint();
    if (separator != QLatin1String("."))
        normalised.replace(separator, QLatin1String("."));
    const QRegularExpressionMatch match = kNumber.match(normalised);
    bool ok = false;
    double number = 0.0;
    if (match.hasMatch())
        number = QLocale::c().toDouble(match.capturedView(1), &ok);
    if (!ok && match.hasMatch()) {
        // Too large for a double: still a number, just out of range.
        ok = true;
        // Example: "1e999" matches the pattern but overflows a double, so it becomes infinity and
        // gets the range message instead of the number message.
        number = match.capturedView(1).startsWith(u'-') ? -HUGE_VAL : HUGE_VAL;
    }
    if (!ok)
        return {std::nullopt, base::LoadLocalizedString(base::str::kEnterNumber)};

    const float value = static_cast<float>(number);
    // The bounds are inclusive and compared after narrowing to float.
    if (!(value >= min && value <= max)) {
        return {
            std::nullopt,
            base::LoadLocalizedString(base::str::kEnterNumberRange).arg(FormatFloat(min), FormatFloat(max))};
    }
    return {value, QString()};
}

bool ExchangeFloat(QLineEdit *edit, float &member, float min, float max,
                   const std::function<void(const QString &)> &report, bool rangeMessageOnly)
{
    const FloatReading reading = ReadFloat(edit->text(), min, max);
    if (reading.value) {
        member = *reading.value;
        return true;
    }
    if (report) {
        // The range message takes the place of the reading's own message. Either is shown only
        // when a report callback is given.
        report(rangeMessageOnly ? base::LoadLocalizedString(base::str::kEnterNumberRange)
                                      .arg(FormatFloat(min), FormatFloat(max))
                                : reading.refusal);
    }
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
}

} // namespace vormica::dialogs
