#include "station/Look.h"

#include <QCoreApplication>
#include <QFile>
#include <fontconfig/fontconfig.h>

namespace {

bool g_loaded = false;

// Runs as the application object is made, before the platform reads its fonts: the machine's own
// configuration (FONTCONFIG_FILE or fonts.conf) plus the station's additions become fontconfig's current
// configuration, for this process only.
void loadStationFonts() {
    QFile file(QStringLiteral(":/resources/fonts.conf"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray xml = file.readAll();
    FcConfig* config = FcConfigCreate();
    if (!config)
        return;
    const bool ok =
        FcConfigParseAndLoad(config, nullptr, FcTrue) &&
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue) &&
        FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
    FcConfigDestroy(config); // the current configuration holds its own reference
    g_loaded = ok;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(loadStationFonts)

bool stationFontsLoaded() {
    return g_loaded;
}

QFont stationFont(int pixelSize, bool bold, bool italic) {
    QFont font(QStringLiteral("Tahoma"));
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
