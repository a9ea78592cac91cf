#pragma once
// Small value kinds of fonts, alignment and number formats that components publish as properties.
// This is the one meta-object namespace of platform: further published enums belong here too.
#include <QFlags>
#include <QObject>

namespace platform {
Q_NAMESPACE

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
Q_ENUM_NS(TFloatFormat)

enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

} // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::TFontStyles)
