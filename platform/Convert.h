#pragma once
// Text to number as the settings, language files and grid setup strings write numbers, and a floating
// point number back to text as the data-access layer shows one.
#include <QLocale>
#include <QString>
#include <optional>

namespace platform {

// Optional sign, decimal digits or hex after "$" or "0x"; blanks around the number are allowed. nullopt
// for anything else or a number outside the signed 32-bit range (hex may fill all 32 bits).
std::optional<int> parseInteger(const QString& raw);
// The same; throws EConvertError "'text' is not a valid integer value".
int StrToInt(const QString& text);

// FloatToStr: at most 15 significant digits, no trailing zeros, the locale's decimal separator and no
// group separator ("0,3" for 0.1 + 0.2, "1,33333333333333"). From 10^15 on and below 0.00001 the
// exponent form, "1,5E20" and "1E-6"; NaN and infinity as "NAN", "INF" and "-INF".
QString FloatToStr(double value, const QLocale& locale = QLocale());

} // namespace platform
