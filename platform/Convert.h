#pragma once
// Text to number as the settings, language files and grid setup strings write numbers.
#include <QString>
#include <optional>

namespace platform {

// Optional sign, decimal digits or hex after "$" or "0x"; blanks around the number are allowed. nullopt
// for anything else or a number outside the signed 32-bit range (hex may fill all 32 bits).
std::optional<int> parseInteger(const QString& raw);
// The same; throws EConvertError "'text' is not a valid integer value".
int StrToInt(const QString& text);

} // namespace platform
