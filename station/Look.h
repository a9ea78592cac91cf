#pragma once
// The station's lettering: Tahoma where the machine has it, in pixel sizes, so that the windows look the
// same whatever text size the desktop asks for.
#include <QFont>

inline QFont stationFont(int pixelSize, bool bold = true, bool italic = false) {
    QFont font(QStringLiteral("Tahoma"));
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
