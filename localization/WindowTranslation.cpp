// The window operations of the language pack: apply a language file to a window, export a window's texts
// into it, and translate one component. A window's section is its Name; components are visited in the
// order of the window's component list (its owned components), whatever widget holds them on screen.
// Nothing is caught: the first error ends the operation with what was set or written so far kept.
#include "localization/LanguagePacks.h"

#include "platform/Component.h"
#include "widgets/DBGrid.h"

namespace {

using platform::IniFile;

const QString kFramePrefix = QStringLiteral("Frame_");

std::unique_ptr<TTranslator> translatorFor(const QObject* component) {
    const TTranslatableClass* cls = ClassTypeList()->FindClassType(platform::className(component));
    return cls ? cls->Create() : nullptr;
}

bool isFrame(const QObject* component) {
    return platform::isKindOf(component, "TFrame");
}
bool isForm(const QObject* component) {
    return platform::isKindOf(component, "TForm");
}

// The property that holds a component's text: "Caption", else "Text", else none. A fill band's
// Caption is an object: it is neither read, written nor returned.
const char* textProperty(const QObject* component) {
    if (platform::hasProperty(component, "Caption"))
        return platform::isKindOf(component, "TLMDFill") ? nullptr : "Caption";
    if (platform::hasProperty(component, "Text"))
        return "Text";
    return nullptr;
}

// Reads the text under key with the current text as default and assigns it back, changed or not.
void readText(IniFile& file, const QString& section, const QString& key, QObject* component,
              const char* property) {
    const QString current = platform::readTextProperty(component, property);
    platform::writeTextProperty(component, property, file.readString(section, key, current));
}

void writeText(IniFile& file, const QString& section, const QString& key, const QObject* component,
               const char* property) {
    file.writeString(section, key, platform::readTextProperty(component, property));
}

// The component's own text (Caption or Text), read or written under key.
void applyOwnText(IniFile& file, const QString& section, const QString& key, QObject* component) {
    if (const char* property = textProperty(component))
        readText(file, section, key, component, property);
}

void exportOwnText(IniFile& file, const QString& section, const QString& key, const QObject* component) {
    if (const char* property = textProperty(component))
        writeText(file, section, key, component, property);
}

// One level only: a frame inside the frame is handled as one of its components.
void applyFrame(IniFile& file, const QString& section, const QObject* frame) {
    for (QObject* sub : platform::components(frame)) {
        if (auto translator = translatorFor(sub))
            translator->ApplyLanguage(sub, &file, true);
        else
            applyOwnText(file, section, kFramePrefix + sub->objectName(), sub);
    }
}

void exportFrame(IniFile& file, const QString& section, const QObject* frame) {
    for (QObject* sub : platform::components(frame)) {
        if (auto translator = translatorFor(sub))
            translator->GetContent(sub, &file, true);
        else
            exportOwnText(file, section, kFramePrefix + sub->objectName(), sub);
    }
}

void exportItems(IniFile& file, const QString& section, const QObject* component) {
    const QStringList items = component->property("Items").toStringList();
    for (int i = 0; i < items.size(); ++i)
        file.writeString(section, component->objectName() + QLatin1Char('_') + QString::number(i),
                         items.at(i));
}

void exportGridTitles(IniFile& file, const QString& section, const QObject* component) {
    const auto* grid = qobject_cast<const TDBGrid*>(component);
    if (grid == nullptr)
        return;
    const TDBGridColumns& columns = grid->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        file.writeString(section, component->objectName() + QLatin1Char('_') + QString::number(i),
                         columns[i].Title().Caption());
}

} // namespace

void TLanguagePack::ApplyNewLanguage(QObject* Window) {
    if (!FIniFile || Window == nullptr)
        return;
    IniFile& file = *FIniFile;
    const QString section = Window->objectName();
    if (isForm(Window))
        readText(file, section, QStringLiteral("Caption"), Window, "Caption");

    const QList<QObject*> owned = platform::components(Window);
    for (QObject* component : owned) {
        if (isFrame(component))
            applyFrame(file, section, component);
        if (auto translator = translatorFor(component))
            translator->ApplyLanguage(component, &file, false);
        else
            applyOwnText(file, section, component->objectName(), component);
    }

    for (QObject* component : owned) {
        if (!platform::hasProperty(component, "SQL"))
            continue;
        if (auto translator = translatorFor(component))
            translator->ApplyLanguage(component, &file, false);
    }
}

void TLanguagePack::GetWindowContent(QObject* Window, bool IncludeSQL) {
    if (!FIniFile || Window == nullptr)
        return;
    IniFile& file = *FIniFile;
    const QString section = Window->objectName();
    if (isForm(Window))
        writeText(file, section, QStringLiteral("Caption"), Window, "Caption");

    const QList<QObject*> owned = platform::components(Window);
    for (QObject* component : owned) {
        if (isFrame(component))
            exportFrame(file, section, component);
        // These kinds are exported here even when their class has a translator: the keys are the ones
        // their translators read back.
        if (platform::isKindOf(component, "TListBox") || platform::isKindOf(component, "TComboBox"))
            exportItems(file, section, component);
        else if (platform::isKindOf(component, "TDBGrid"))
            exportGridTitles(file, section, component);
        else if (auto translator = translatorFor(component))
            translator->GetContent(component, &file, false);
        else
            exportOwnText(file, section, component->objectName(), component);
    }

    if (!IncludeSQL)
        return;
    for (QObject* component : owned) {
        if (!platform::hasProperty(component, "SQL"))
            continue;
        if (auto translator = translatorFor(component))
            translator->GetContent(component, &file, false);
    }
}

QString TLanguagePack::TranslateComponent(QObject* Window, QObject* Component) {
    if (Component == nullptr)
        return QString();
    const QString section = Window ? Window->objectName() : QString();
    if (FIniFile && isFrame(Component))
        applyFrame(*FIniFile, section, Component);

    if (const TTranslatableClass* cls = ClassTypeList()->FindClassType(platform::className(Component))) {
        if (FIniFile)
            cls->Create()->ApplyLanguage(Component, FIniFile.get(), false);
        return QString();
    }
    const char* property = textProperty(Component);
    if (property == nullptr)
        return QString();
    const QString current = platform::readTextProperty(Component, property);
    return FIniFile ? FIniFile->readString(section, Component->objectName(), current) : current;
}
