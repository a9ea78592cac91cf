#include "localization/LanguagePacks.h"

#include "platform/Errors.h"

#include <cstdlib>

// ---- class references ----

bool TTranslatableClass::InheritsFrom(const TTranslatableClass* ancestor) const {
    if (!ancestor)
        return false;
    for (const TTranslatableClass* cls = this; cls; cls = cls->m_parent) {
        if (cls == ancestor)
            return true;
    }
    return false;
}

std::unique_ptr<TTranslator> TTranslatableClass::Create() const {
    return m_factory ? m_factory() : std::make_unique<TTranslator>();
}

// ---- translator base ----

void TTranslator::ApplyLanguage(QObject*, platform::IniFile*, bool) {
    throw platform::EAbstractError(QStringLiteral("Abstract Error"));
}

void TTranslator::GetContent(QObject*, platform::IniFile*, bool) {
    throw platform::EAbstractError(QStringLiteral("Abstract Error"));
}

const TTranslatableClass* TTranslator::StaticClass() {
    static const TTranslatableClass cls("TTranslator", nullptr, nullptr);
    return &cls;
}

// ---- registry ----

TClassTypeList::~TClassTypeList() {
    Clear();
}

void TClassTypeList::Add(const QString& AClassName, const TTranslatableClass* AClass) {
    // A name without a class could never make a translator; it is not kept.
    if (!AClass)
        return;
    m_items.append(new TClassType{AClass, AClassName});
}

const TTranslatableClass* TClassTypeList::FindClassType(const QString& AClassName) const {
    // Backwards, so that the latest registration of a name answers.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (m_items[i]->TypeClassName == AClassName)
            return m_items[i]->TranslatableClass;
    }
    return nullptr;
}

void TClassTypeList::Remove(const TTranslatableClass* AClass) {
    if (!AClass)
        return;
    // Backwards, so that deleting an entry does not skip the one after it.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (m_items[i]->TranslatableClass->InheritsFrom(AClass)) {
            delete m_items[i];
            m_items.removeAt(i);
        }
    }
}

void TClassTypeList::Clear() {
    qDeleteAll(m_items);
    m_items.clear();
}

namespace {

TClassTypeList* g_classTypeList = nullptr;
bool g_releaseAtExitPending = false;

void releaseAtExit() {
    g_releaseAtExitPending = false;
    ReleaseClassTypeList();
}

} // namespace

TClassTypeList* ClassTypeList() {
    if (!g_classTypeList) {
        g_classTypeList = new TClassTypeList;
        // Registered at the first use, which comes from the translators' own start-up code: the
        // exit handlers then run after the translators have removed their classes.
        if (!g_releaseAtExitPending) {
            g_releaseAtExitPending = true;
            std::atexit(releaseAtExit);
        }
    }
    return g_classTypeList;
}

void ReleaseClassTypeList() {
    if (!g_classTypeList)
        return;
    TClassTypeList* list = g_classTypeList;
    list->Clear();
    g_classTypeList = nullptr;
    delete list;
}

// ---- language pack ----

void TLanguagePack::LoadFromFile(const QString& FileName) {
    FIniFile = std::make_unique<platform::IniFile>(FileName);
}

QString TLanguagePack::Get(const QString& Section, const QString& msg, const QString& Default) const {
    if (!FIniFile)
        return Default;
    return FIniFile->readString(Section, msg, Default);
}

QString TLanguagePack::Get(const QString& msg, const QString& Default) const {
    return Get(QStringLiteral("Global"), msg, Default);
}

QString TLanguagePack::GetCaption(const QString& WindowName) const {
    return Get(WindowName, QStringLiteral("Caption"), QString());
}

QString TLanguagePack::_(const QString& Mensagem) const {
    return Get(QStringLiteral("Messages"), Mensagem, Mensagem);
}

QString TLanguagePack::TranslateExp(const QString& Exp) const {
    return Get(QStringLiteral("Exp"), Exp, Exp);
}
