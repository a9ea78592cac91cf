#pragma once
// The language pack: one language file, looked up with a default for every text, and the window
// operations that export a window's texts into the file and apply them back. Also the translator
// base and the process-wide registry of translators by component class name.
#include "platform/IniFile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class TTranslator;

// A class reference for translators: makes a new instance and knows its ancestry, so that
// TClassTypeList::Remove can drop a class and its descendants.
class TTranslatableClass {
public:
    using Factory = std::unique_ptr<TTranslator> (*)();
    TTranslatableClass(const char* className, const TTranslatableClass* parent, Factory factory)
        : m_className(className), m_parent(parent), m_factory(factory) {}

    const char* ClassName() const { return m_className; }
    const TTranslatableClass* ClassParent() const { return m_parent; }
    // True when this is ancestor or one of its descendants.
    bool InheritsFrom(const TTranslatableClass* ancestor) const;
    // A new instance; the base class has no factory and makes a plain TTranslator.
    std::unique_ptr<TTranslator> Create() const;

private:
    const char* m_className;
    const TTranslatableClass* m_parent;
    Factory m_factory;
};

// Abstract translator: moves the texts of one kind of component between it and a language file.
class TTranslator {
public:
    virtual ~TTranslator() = default;
    // Both raise EAbstractError unless a translator overrides them.
    virtual void ApplyLanguage(QObject* Component, platform::IniFile* Ficheiro, bool Frame);
    virtual void GetContent(QObject* Component, platform::IniFile* Ficheiro, bool Frame);

    static const TTranslatableClass* StaticClass();
};

// Declares the class reference of a translator T derived from Base: T::StaticClass().
#define QV_TRANSLATOR_CLASS(T, Base)                                                                         \
public:                                                                                                      \
    static const TTranslatableClass* StaticClass() {                                                         \
        static const TTranslatableClass cls(#T, Base::StaticClass(), []() -> std::unique_ptr<TTranslator> {  \
            return std::make_unique<T>();                                                                    \
        });                                                                                                  \
        return &cls;                                                                                         \
    }

struct TClassType {
    const TTranslatableClass* TranslatableClass;
    QString TypeClassName;
};

class TClassTypeList {
public:
    TClassTypeList() = default;
    ~TClassTypeList();
    TClassTypeList(const TClassTypeList&) = delete;
    TClassTypeList& operator=(const TClassTypeList&) = delete;

    void Add(const QString& AClassName, const TTranslatableClass* AClass);
    // The class registered last under exactly this name (case-sensitive), or nullptr.
    const TTranslatableClass* FindClassType(const QString& AClassName) const;
    // Drops every entry whose class is AClass or a descendant; nullptr drops nothing.
    void Remove(const TTranslatableClass* AClass);
    void Clear();
    int Count() const { return m_items.size(); }
    const TClassType& Item(int index) const { return *m_items.at(index); }

private:
    QList<TClassType*> m_items; // owned
};

// The process-wide registry, made on first use and released at process end.
TClassTypeList* ClassTypeList();
// Empties and releases the process-wide registry (the end-of-run step; also for tests).
void ReleaseClassTypeList();

class TLanguagePack {
public:
    TLanguagePack() = default;
    ~TLanguagePack() = default;

    void LoadFromFile(const QString& FileName);
    platform::IniFile* File() const { return FIniFile.get(); }

    QString Get(const QString& Section, const QString& msg, const QString& Default) const;
    QString Get(const QString& msg, const QString& Default) const;
    QString GetCaption(const QString& WindowName) const;
    QString _(const QString& Mensagem) const;
    QString TranslateExp(const QString& Exp) const;

    // Window operations: a window is a TForm or TDataModule of the component model.
    void ApplyNewLanguage(QObject* Window);
    void GetWindowContent(QObject* Window, bool IncludeSQL);
    QString TranslateComponent(QObject* Window, QObject* Component);

private:
    std::unique_ptr<platform::IniFile> FIniFile;
};
