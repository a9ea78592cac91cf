// The language pack's lookups with their defaults, and the translator registry.
#include "localization/LanguagePacks.h"
#include "platform/Errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <typeinfo>

namespace {

// A translator whose ApplyLanguage bumps the shared counter, so createMakesTheRightKind can tell
// which override a created object reaches through a base pointer; GetContent does nothing.
class TAlpha : public TTranslator {
    // The macro gives the class its descriptor with TTranslator as parent, which inheritsFrom
    // checks through ClassParent and InheritsFrom.
    QV_TRANSLATOR_CLASS(TAlpha, TTranslator)
    void ApplyLanguage(QObject*, platform::IniFile*, bool) override { ++applied; }
    void GetContent(QObject*, platform::IniFile*, bool) override {}
    // Static inline, so TAlpha and TAlphaChild objects share one counter; it is never reset, so
    // tests compare against the value read just before the call, not against zero.
    static inline int applied = 0;
};

// Adds nothing of its own, so its ApplyLanguage is TAlpha's; it is there to test matching of
// descendants in Remove and InheritsFrom.
class TAlphaChild : public TAlpha {
    QV_TRANSLATOR_CLASS(TAlphaChild, TAlpha)
};

// Overrides nothing, so it reaches the abstract base.
class TBeta : public TTranslator {
    QV_TRANSLATOR_CLASS(TBeta, TTranslator)
};

// Maps the short names used in the data tables to class descriptors. Any other name, "none"
// included, gives nullptr, which the tables use both as the expected no-match answer and as a null
// class to register or remove.
const TTranslatableClass* classNamed(const QString& name) {
    if (name == "alpha")
        return TAlpha::StaticClass();
    if (name == "child")
        return TAlphaChild::StaticClass();
    if (name == "beta")
        return TBeta::StaticClass();
    if (name == "base")
        return TTranslator::StaticClass();
    return nullptr;
}

// "TListBox:alpha" entries into a registry.
void fill(TClassTypeList& list, const QStringList& entries) {
    // Entries are added in list order, which the "latest of two" row and the removal rows depend
    // on.
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(':');
        // parts[1] is the text after the first colon, so "TListBox:alpha" registers TAlpha under
        // the name "TListBox".
        list.Add(parts[0], classNamed(parts[1]));
    }
}

// Collects each item's TypeClassName in index order, so remove checks both which entries survive
// and their order.
QStringList names(const TClassTypeList& list) {
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.Item(i).TypeClassName;
    return out;
}

// Truncates, so the file written by init before every test replaces whatever an earlier test, such
// as longValueIsCut, left there.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // On failure QVERIFY returns only from this helper; the calling test records the failure and
    // goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// CRLF lines with accented text. Empty values sit next to filled ones, so a key that is present
// but empty can be told from a missing one, and the section spelled ConumptionList is used for a
// near-miss lookup.
const QByteArray LanguageFile = "[main]\r\n"
                                "Caption=Saída\r\n"
                                "Vazio=\r\n"
                                "Frame_lbl=Quadro\r\n"
                                "[Global]\r\n"
                                "Hello=Olá\r\n"
                                "[Messages]\r\n"
                                "Cartão inválido=Invalid card\r\n"
                                "Silêncio=\r\n"
                                "[Exp]\r\n"
                                "Total=Sum\r\n"
                                "[ConumptionList]\r\n"
                                "Hora=Time\r\n";

} // namespace

class TestLanguagePack : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so every lookup starts from the same
    // pt.lng.
    void init();

    void lookups_data();
    void lookups();
    void missingFileGivesDefaults_data();
    void missingFileGivesDefaults();
    void longValueIsCut();
    void secondFileReplacesFirst();
    void writtenTextIsReadAtOnce();

    void findClassType_data();
    void findClassType();
    void remove_data();
    void remove();
    void laterRegistrationAnswersUntilRemoved();
    void inheritsFrom();
    void createMakesTheRightKind();
    void baseOperationsAreAbstract();
    void processRegistry();

private:
    // Paths inside the temporary directory; the default name is the file that init writes.
    QString lng(const QString& name = QStringLiteral("pt.lng")) const { return m_dir.filePath(name); }
    // Lives as long as the test object, so files created by single tests, such as en.lng and
    // new.lng, stay until the run ends.
    QTemporaryDir m_dir;
};

void TestLanguagePack::init() {
    QVERIFY(m_dir.isValid());
    writeFile(lng(), LanguageFile);
}

// op: get3 (section, key, default), get2 (key, default), caption (window), msg, exp (text)
void TestLanguagePack::lookups_data() {
    // op selects the call in runLookup; a is the section or the only key, b the key for get3; def
    // is used only by get3 and get2.
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("expected");

    QTest::newRow("get3 present") << "get3"
                                  << "main"
                                  << "Caption"
                                  << "d"
                                  << "Saída";
    // Section and key are both matched without regard to case.
    QTest::newRow("get3 other case") << "get3"
                                     << "MAIN"
                                     << "caption"
                                     << "d"
                                     << "Saída";
    QTest::newRow("get3 frame key") << "get3"
                                    << "main"
                                    << "Frame_lbl"
                                    << "d"
                                    << "Quadro";
    // A key that is present with an empty value returns empty, not the default.
    QTest::newRow("get3 empty value") << "get3"
                                      << "main"
                                      << "Vazio"
                                      << "d"
                                      << "";
    QTest::newRow("get3 missing key") << "get3"
                                      << "main"
                                      << "Nada"
                                      << "d"
                                      << "d";
    QTest::newRow("get3 missing section") << "get3"
                                          << "numpad"
                                          << "Caption"
                                          << "d"
                                          << "d";
    // Section names must match letter for letter apart from case, so this lookup falls back to its
    // default.
    QTest::newRow("get3 one letter short") << "get3"
                                           << "ConsumptionList"
                                           << "Hora"
                                           << "Hora"
                                           << "Hora"; // only "ConumptionList" has it
    // The two-argument Get reads only the Global section.
    QTest::newRow("get2 from Global") << "get2"
                                      << "Hello"
                                      << ""
                                      << "d"
                                      << "Olá";
    // Caption exists only under main, so the Global-only lookup gives the default.
    QTest::newRow("get2 only elsewhere") << "get2"
                                         << "Caption"
                                         << ""
                                         << "d"
                                         << "d";
    // GetCaption uses the window name as section and reads its Caption key; "Main" finds "main".
    QTest::newRow("caption") << "caption"
                             << "Main"
                             << ""
                             << ""
                             << "Saída";
    // A window with no section gives empty text, since GetCaption takes no default.
    QTest::newRow("caption missing") << "caption"
                                     << "numpad"
                                     << ""
                                     << ""
                                     << "";
    // _ reads the Messages section and returns the key itself when it is missing.
    QTest::newRow("message") << "msg"
                             << "Cartão inválido"
                             << ""
                             << ""
                             << "Invalid card";
    QTest::newRow("message empty value") << "msg"
                                         << "Silêncio"
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("message missing") << "msg"
                                     << "Sem texto"
                                     << ""
                                     << ""
                                     << "Sem texto";
    // _ looks nowhere but Messages, so a key found only in Global comes back unchanged.
    QTest::newRow("message key from other section") << "msg"
                                                    << "Hello"
                                                    << ""
                                                    << ""
                                                    << "Hello";
    // TranslateExp reads the Exp section, matching the key without regard to case, and returns the
    // text unchanged when it is missing.
    QTest::newRow("expression") << "exp"
                                << "total"
                                << ""
                                << ""
                                << "Sum";
    QTest::newRow("expression missing") << "exp"
                                        << "Soma"
                                        << ""
                                        << ""
                                        << "Soma";
}

// Any op other than the four named ones falls through to TranslateExp.
static QString runLookup(const TLanguagePack& pack, const QString& op, const QString& a, const QString& b,
                         const QString& def) {
    if (op == "get3")
        return pack.Get(a, b, def);
    if (op == "get2")
        return pack.Get(a, def);
    if (op == "caption")
        return pack.GetCaption(a);
    if (op == "msg")
        return pack._(a);
    return pack.TranslateExp(a);
}

void TestLanguagePack::lookups() {
    QFETCH(QString, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, def);
    QFETCH(QString, expected);
    TLanguagePack pack;
    pack.LoadFromFile(lng());
    QCOMPARE(runLookup(pack, op, a, b, def), expected);
    // An unchanged size shows that loading and looking up wrote nothing to the file.
    QCOMPARE(QFile(lng()).size(), qint64(LanguageFile.size()));
}

void TestLanguagePack::missingFileGivesDefaults_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("expected");
    // Each default equals what pt.lng would give, so a pass shows the default coming through and
    // not a leftover value from some file.
    QTest::newRow("get3") << "get3"
                          << "main"
                          << "Caption"
                          << "Saída"
                          << "Saída";
    QTest::newRow("get2") << "get2"
                          << "Hello"
                          << ""
                          << "Olá"
                          << "Olá";
    QTest::newRow("caption") << "caption"
                             << "main"
                             << ""
                             << ""
                             << "";
    QTest::newRow("message") << "msg"
                             << "Cartão inválido"
                             << ""
                             << ""
                             << "Cartão inválido";
    QTest::newRow("expression") << "exp"
                                << "Total"
                                << ""
                                << ""
                                << "Total";
}

void TestLanguagePack::missingFileGivesDefaults() {
    QFETCH(QString, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, def);
    QFETCH(QString, expected);
    // This file is never created in the temporary directory.
    const QString missing = lng("xx.lng");
    TLanguagePack pack;
    QCOMPARE(runLookup(pack, op, a, b, def), expected); // no file loaded yet
    pack.LoadFromFile(missing);
    QCOMPARE(runLookup(pack, op, a, b, def), expected);
    // Loading a file that does not exist must not create it.
    QVERIFY(!QFile::exists(missing)); // lookups never write
}

void TestLanguagePack::longValueIsCut() {
    // 3000 characters are written, and the lookup returns the first 2047 of them.
    const QByteArray value(3000, 'x');
    writeFile(lng(), "[main]\r\nLong=" + value + "\r\n");
    TLanguagePack pack;
    pack.LoadFromFile(lng());
    QCOMPARE(pack.Get("main", "Long", {}), QString(2047, u'x'));
}

// LoadFromFile swaps the whole source: File() names the new file, and keys found only in the first
// file stop answering.
void TestLanguagePack::secondFileReplacesFirst() {
    writeFile(lng("en.lng"), "[main]\r\nCaption=Exit\r\n");
    TLanguagePack pack;
    pack.LoadFromFile(lng());
    QCOMPARE(pack.GetCaption("main"), QStringLiteral("Saída"));
    pack.LoadFromFile(lng("en.lng"));
    QCOMPARE(pack.File()->fileName(), lng("en.lng"));
    QCOMPARE(pack.GetCaption("main"), QStringLiteral("Exit"));
    QCOMPARE(pack.Get("Hello", "d"), QStringLiteral("d")); // only the first file has it
}

// new.lng does not exist when it is loaded; the value written through File() must be seen by
// GetCaption without a second LoadFromFile.
void TestLanguagePack::writtenTextIsReadAtOnce() {
    // An export writes through the pack's file; the next lookup must see it.
    const QString fresh = lng("new.lng");
    TLanguagePack pack;
    pack.LoadFromFile(fresh);
    pack.File()->writeString("numpad", "Caption", "Teclado");
    QCOMPARE(pack.GetCaption("numpad"), QStringLiteral("Teclado"));
}

void TestLanguagePack::findClassType_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("name");
    // expected is a name for classNamed; "none" stands for nullptr.
    QTest::addColumn<QString>("expected");
    const QStringList some = {"TListBox:alpha", "TComboBox:beta"};
    QTest::newRow("empty registry") << QStringList() << "TListBox"
                                    << "none";
    QTest::newRow("exact") << some << "TListBox"
                           << "alpha";
    // Unlike the pack's lookups, registry names match exactly: another case, a trailing blank or a
    // prefix finds nothing.
    QTest::newRow("other case") << some << "TLISTBOX"
                                << "none";
    QTest::newRow("blank after") << some << "TListBox "
                                 << "none";
    QTest::newRow("prefix") << some << "TListBo"
                            << "none";
    QTest::newRow("unregistered") << some << "TTreeView"
                                  << "none";
    // With two entries under one name, the one added later answers.
    QTest::newRow("latest of two") << QStringList{"TListBox:alpha", "TComboBox:beta", "TListBox:beta"}
                                   << "TListBox"
                                   << "beta";
    // Only the registered name is compared; that TAlphaChild descends from TAlpha does not make
    // its name match.
    QTest::newRow("base class name is no match") << QStringList{"TAlpha:alpha"} << "TAlphaChild"
                                                 << "none";
    // An Add with a null class keeps nothing, so the name finds nothing afterwards.
    QTest::newRow("nothing kept without class") << QStringList{"TListBox:none"} << "TListBox"
                                                << "none";
}

void TestLanguagePack::findClassType() {
    QFETCH(QStringList, entries);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    TClassTypeList list;
    fill(list, entries);
    QCOMPARE(list.FindClassType(name), classNamed(expected));
}

void TestLanguagePack::remove_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QStringList>("left");
    // TPage is registered with TAlphaChild, so removing TAlpha also drops it as a descendant.
    const QStringList mixed = {"TStringGrid:alpha", "TListBox:beta", "TAdvStringGrid:alpha", "TPage:child",
                               "TTree:beta"};
    QTest::newRow("class under two names")
        << QStringList{"TStringGrid:alpha", "TListBox:beta", "TAdvStringGrid:alpha"} << "alpha"
        << QStringList{"TListBox"};
    // Remove drops every entry whose class is the given one or descends from it, and keeps the
    // rest in their order.
    QTest::newRow("descendants too") << mixed << "alpha" << QStringList{"TListBox", "TTree"};
    QTest::newRow("descendant only") << mixed << "child"
                                     << QStringList{"TStringGrid", "TListBox", "TAdvStringGrid", "TTree"};
    // Every test class descends from TTranslator, so removing it empties the list.
    QTest::newRow("base empties it") << mixed << "base" << QStringList();
    // Three neighbouring entries are removed in a row, so each one right after a removed entry
    // must still be checked.
    QTest::newRow("adjacent entries")
        << QStringList{"A:beta", "B:beta", "C:beta", "D:alpha"} << "beta" << QStringList{"D"};
    // Removing a null class leaves every entry.
    QTest::newRow("no class") << mixed << "none"
                              << QStringList{"TStringGrid", "TListBox", "TAdvStringGrid", "TPage", "TTree"};
    QTest::newRow("not registered") << QStringList{"TListBox:beta"} << "alpha" << QStringList{"TListBox"};
}

void TestLanguagePack::remove() {
    QFETCH(QStringList, entries);
    QFETCH(QString, removed);
    QFETCH(QStringList, left);
    TClassTypeList list;
    fill(list, entries);
    list.Remove(classNamed(removed));
    QCOMPARE(names(list), left);
}

// The later entry hides the earlier one without replacing it: once it is removed, the earlier
// registration answers again.
void TestLanguagePack::laterRegistrationAnswersUntilRemoved() {
    TClassTypeList list;
    list.Add("TListBox", TAlpha::StaticClass());
    list.Add("TListBox", TBeta::StaticClass());
    QCOMPARE(list.FindClassType("TListBox"), TBeta::StaticClass());
    list.Remove(TBeta::StaticClass());
    QCOMPARE(list.FindClassType("TListBox"), TAlpha::StaticClass());
}

// InheritsFrom is true for the class itself and along the ClassParent chain, false towards a
// descendant, a sibling or nullptr; the base class has no parent.
void TestLanguagePack::inheritsFrom() {
    const TTranslatableClass* base = TTranslator::StaticClass();
    QVERIFY(TAlphaChild::StaticClass()->InheritsFrom(TAlpha::StaticClass()));
    QVERIFY(TAlphaChild::StaticClass()->InheritsFrom(base));
    QVERIFY(TAlpha::StaticClass()->InheritsFrom(TAlpha::StaticClass()));
    QVERIFY(!TAlpha::StaticClass()->InheritsFrom(TAlphaChild::StaticClass()));
    QVERIFY(!TBeta::StaticClass()->InheritsFrom(TAlpha::StaticClass()));
    QVERIFY(!TAlpha::StaticClass()->InheritsFrom(nullptr));
    QCOMPARE(base->ClassParent(), nullptr);
    QCOMPARE(TAlphaChild::StaticClass()->ClassParent(), TAlpha::StaticClass());
    // ClassName returns the first argument given to the macro.
    QCOMPARE(QString(TAlphaChild::StaticClass()->ClassName()), QStringLiteral("TAlphaChild"));
}

void TestLanguagePack::createMakesTheRightKind() {
    // Create builds an object of the descriptor's own class, here TAlphaChild, returned as an
    // owning base pointer.
    const std::unique_ptr<TTranslator> child = TAlphaChild::StaticClass()->Create();
    QCOMPARE(typeid(*child).name(), typeid(TAlphaChild).name());
    const int before = TAlpha::applied;
    // The call through the base pointer reaches the TAlpha override, which adds exactly one to the
    // counter.
    child->ApplyLanguage(nullptr, nullptr, false);
    QCOMPARE(TAlpha::applied, before + 1);

    // The base descriptor can create an object too; it is a plain TTranslator.
    const std::unique_ptr<TTranslator> plain = TTranslator::StaticClass()->Create();
    QCOMPARE(typeid(*plain).name(), typeid(TTranslator).name());
}

// For the base class and for one that overrides nothing, both operations throw EAbstractError for
// either frame value.
void TestLanguagePack::baseOperationsAreAbstract() {
    for (const TTranslatableClass* cls : {TTranslator::StaticClass(), TBeta::StaticClass()}) {
        const std::unique_ptr<TTranslator> t = cls->Create();
        QObject component;
        // Opened on pt.lng; the size check at the end shows that neither throwing call wrote to
        // it.
        platform::IniFile file(lng());
        for (bool frame : {false, true}) {
            QVERIFY_THROWS_EXCEPTION(platform::EAbstractError, t->ApplyLanguage(&component, &file, frame));
            QVERIFY_THROWS_EXCEPTION(platform::EAbstractError, t->GetContent(&component, &file, frame));
        }
        // Caught again here only to read the message text; the throw itself is already checked
        // above.
        try {
            t->GetContent(&component, &file, false);
        } catch (const platform::EAbstractError& e) {
            QCOMPARE(e.message(), QStringLiteral("Abstract Error"));
        }
    }
    QCOMPARE(QFile(lng()).size(), qint64(LanguageFile.size()));
}

// ClassTypeList returns the same process-wide list on each call until it is released.
void TestLanguagePack::processRegistry() {
    TClassTypeList* first = ClassTypeList();
    QCOMPARE(ClassTypeList(), first);
    first->Add("TListBox", TAlpha::StaticClass());
    QCOMPARE(ClassTypeList()->FindClassType("TListBox"), TAlpha::StaticClass());

    // After a release the next ClassTypeList call gives an empty list, so the TAlpha entry no
    // longer answers.
    ReleaseClassTypeList();
    ReleaseClassTypeList(); // a second release finds nothing to do
    QCOMPARE(ClassTypeList()->Count(), 0);
    QCOMPARE(ClassTypeList()->FindClassType("TListBox"), nullptr);
    // Left filled: the release at process end must cope with entries still in it.
    ClassTypeList()->Add("TListBox", TBeta::StaticClass());
}

// A QCoreApplication is enough, since no widgets are created.
QTEST_GUILESS_MAIN(TestLanguagePack)
#include "tst_languagepack.moc"
