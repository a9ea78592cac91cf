#include "station/Look.h"

#include <QCoreApplication>
#include <QFile>
#include <fontconfig/fontconfig.h>

namespace {

bool g_loaded = false;

const FcChar8* const Tahoma = reinterpret_cast<const FcChar8*>("Tahoma");

// The face fontconfig gives for request under config, after the configuration's rules; null for none.
FcPattern* bestFace(FcConfig* config, FcPattern* request) {
    FcConfigSubstitute(config, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    return FcFontMatch(config, request, &result);
}

bool hasFamily(const FcPattern* face, const FcChar8* name) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(family, name) == 0)
            return true;
    return false;
}

// Adds the font file to the program's fonts under Tahoma's name and foundry, as the style given.
void addAsTahoma(FcConfig* config, const FcChar8* file, const char* style, const FcChar8* foundry) {
    FcFontSet* before = FcConfigGetFonts(config, FcSetApplication);
    const int first = before ? before->nfont : 0;
    if (!FcConfigAppFontAddFile(config, file))
        return;
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    for (int i = first; fonts && i < fonts->nfont; ++i) {
        FcPattern* face = fonts->fonts[i];
        for (const char* name : {FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME,
                                 FC_FULLNAMELANG, FC_WIDTH, FC_FOUNDRY})
            FcPatternDel(face, name);
        FcPatternAddString(face, FC_FAMILY, Tahoma);
        FcPatternAddString(face, FC_FAMILYLANG, reinterpret_cast<const FcChar8*>("en"));
        FcPatternAddString(face, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
        FcPatternAddString(face, FC_STYLELANG, reinterpret_cast<const FcChar8*>("en"));
        // Tahoma's own width: a condensed face would otherwise be taken for a narrowed Tahoma.
        FcPatternAddInteger(face, FC_WIDTH, FC_WIDTH_NORMAL);
        // One foundry for the family, else Qt lists it twice ("Tahoma [PfEd]").
        if (foundry)
            FcPatternAddString(face, FC_FOUNDRY, foundry);
    }
}

// Qt picks a family's bold face itself, among the faces that carry the family's name, and draws the
// regular face thicker when there is none: a weight rule of fonts.conf never reaches it. So the face that
// the configuration names for bold Tahoma (upright and slanted) joins the program's fonts as Tahoma's own,
// beside Wine's regular Tahoma.
void addBoldTahoma(FcConfig* config) {
    FcPattern* regular = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, Tahoma, nullptr);
    if (!regular)
        return;
    FcPattern* regularFace = bestFace(config, regular);
    FcPatternDestroy(regular);
    // Without a regular Tahoma, an added bold face would serve regular text too.
    if (!regularFace || !hasFamily(regularFace, Tahoma)) {
        if (regularFace)
            FcPatternDestroy(regularFace);
        return;
    }
    FcChar8* foundry = nullptr;
    FcPatternGetString(regularFace, FC_FOUNDRY, 0, &foundry);
    for (const int slant : {FC_SLANT_ROMAN, FC_SLANT_ITALIC}) {
        FcPattern* request =
            FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, Tahoma, FC_WEIGHT, FcTypeInteger, FC_WEIGHT_BOLD,
                           FC_SLANT, FcTypeInteger, slant, nullptr);
        if (!request)
            break;
        FcPattern* face = bestFace(config, request);
        // Only a face of the family that the configuration puts first: without that rule (or the font's
        // package) Qt's thickened regular Tahoma is better than whatever fontconfig falls back to. A family
        // without a slanted bold leaves the slanting to Qt, as Tahoma itself does.
        FcChar8* wanted = nullptr;
        FcChar8* file = nullptr;
        int faceSlant = FC_SLANT_ROMAN;
        if (face && FcPatternGetString(request, FC_FAMILY, 0, &wanted) == FcResultMatch &&
            FcStrCmpIgnoreCase(wanted, Tahoma) != 0 && hasFamily(face, wanted) &&
            FcPatternGetInteger(face, FC_SLANT, 0, &faceSlant) == FcResultMatch &&
            (faceSlant == FC_SLANT_ROMAN) == (slant == FC_SLANT_ROMAN) &&
            FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch)
            addAsTahoma(config, file, slant == FC_SLANT_ROMAN ? "Bold" : "Bold Italic", foundry);
        if (face)
            FcPatternDestroy(face);
        FcPatternDestroy(request);
    }
    FcPatternDestroy(regularFace);
}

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
        FcConfigBuildFonts(config);
    if (ok)
        addBoldTahoma(config);
    const bool current = ok && FcConfigSetCurrent(config);
    FcConfigDestroy(config); // the current configuration holds its own reference
    g_loaded = current;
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
