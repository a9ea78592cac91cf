#pragma once
// The station's lettering: Tahoma in pixel sizes, so that the windows look the same whatever text size
// the desktop asks for. The program loads resources/fonts.conf into fontconfig as it starts, which gives
// Tahoma, Arial and Times New Roman Debian fonts of the same metrics (fonts-wine, fonts-liberation2), and
// bold Tahoma a true bold of nearly its widths (DejaVu Sans Condensed Bold, fonts-dejavu-extra).
#include <QFont>

QFont stationFont(int pixelSize, bool bold = true, bool italic = false);

// Whether the station's fontconfig additions were loaded (false when the file or fontconfig refused).
bool stationFontsLoaded();
