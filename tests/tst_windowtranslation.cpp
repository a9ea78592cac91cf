// Window export and translation against real language files on disk: the keys a window exports and their
// order, applying edited texts back, read-only files, failures part-way, and single components.
#include "localization/LanguagePacks.h"
#include "platform/Component.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "widgets/DBGrid.h"
#include "widgets/LMDControls.h"
#include "widgets/PictureWidgets.h"
#include "widgets/StdCtrls.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace platform;

// ---- test component kinds and their translators ----

// A label whose text the registry hands to a translator: it keeps a hint beside its caption.
class TTaggedLabel : public TLabel {
    Q_OBJECT
    Q_PROPERTY(QString Hint MEMBER hint)
public:
    using TLabel::TLabel;
    // Read and written only by THintTranslator under the key <name>_Hint. Because a registered
    // translator takes over the component, the caption set beside the hint is neither exported nor
    // applied.
    QString hint;
};

// A query-like component with an SQL text.
class TTestQuery : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString SQL MEMBER sql)
public:
    explicit TTestQuery(QObject* parent = nullptr) : QObject(parent) {}
    QString sql;
};

// Its Caption is a number: a language file text that is no number cannot go in.
class TNumberBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Caption MEMBER value)
public:
    using QWidget::QWidget;
    // Starts at 7 so a refused conversion can be seen: after numero=abc fails,
    // conversionErrorEndsApply expects the value still to be 7.
    int value = 7;
};

// Makes the language file read-only when its texts are exported, like a disk that stops taking writes.
class TWriteBlocker : public QObject {
    Q_OBJECT
public:
    // Has no texts of its own. Its translator's GetContent only changes the language file's
    // permissions, so the export's later writes fail.
    explicit TWriteBlocker(QObject* parent = nullptr) : QObject(parent) {}
};

// How often each translator's ApplyLanguage and GetContent ran. Tests use these counts to tell
// which pass reached a component and how many times.
struct Calls {
    int apply = 0;
    int content = 0;
};
// Keyed by the names "hint", "query" and "items". The blocker does not count. init() clears it
// before every test and data row, so counts never carry over.
static QHash<QString, Calls> g_calls; // by translator name

// A translator's section is the object name of the component's owner window, or an empty name when
// ownerWindow finds none. For interno inside the frame this gives the form "main", which is where
// its Frame_interno_Hint key is exported.
static QString section(QObject* component) {
    QObject* window = ownerWindow(component);
    return window ? window->objectName() : QString();
}
// The frame pass passes true, so a frame's components get keys like Frame_legenda. Outside a frame
// the key is the bare component name plus suffix.
static QString prefix(bool frame) {
    return frame ? QStringLiteral("Frame_") : QString();
}

// Both directions use the same key, <prefix><name>_Hint, in the owner window's section. The read
// falls back to the current hint, so a missing key or a missing file leaves it as it was.
class THintTranslator : public TTranslator {
    QV_TRANSLATOR_CLASS(THintTranslator, TTranslator)
    void ApplyLanguage(QObject* c, IniFile* f, bool frame) override {
        ++g_calls["hint"].apply;
        auto* label = qobject_cast<TTaggedLabel*>(c);
        label->hint = f->readString(section(c), prefix(frame) + c->objectName() + "_Hint", label->hint);
    }
    void GetContent(QObject* c, IniFile* f, bool frame) override {
        ++g_calls["hint"].content;
        auto* label = qobject_cast<TTaggedLabel*>(c);
        f->writeString(section(c), prefix(frame) + c->objectName() + "_Hint", label->hint);
    }
};

// Ignores the frame flag: the key is always <name>_SQL with no Frame_ prefix. Export and apply
// reach it once in the ordinary pass and once more when the SQL pass runs.
class TQueryTranslator : public TTranslator {
    QV_TRANSLATOR_CLASS(TQueryTranslator, TTranslator)
    void ApplyLanguage(QObject* c, IniFile* f, bool) override {
        ++g_calls["query"].apply;
        auto* q = qobject_cast<TTestQuery*>(c);
        q->sql = f->readString(section(c), c->objectName() + "_SQL", q->sql);
    }
    void GetContent(QObject* c, IniFile* f, bool) override {
        ++g_calls["query"].content;
        f->writeString(section(c), c->objectName() + "_SQL", qobject_cast<TTestQuery*>(c)->sql);
    }
};

// Reads list box items back the way the export writes them.
class TItemsTranslator : public TTranslator {
    // Registered for TListBox. Apply reads one key per existing item, <prefix><name>_<i>, so a
    // language file can change items but cannot add any.
    QV_TRANSLATOR_CLASS(TItemsTranslator, TTranslator)
    void ApplyLanguage(QObject* c, IniFile* f, bool frame) override {
        ++g_calls["items"].apply;
        auto* list = qobject_cast<TListBox*>(c);
        // The bound is the current item count. For vazia, which has no items, the loop reads
        // nothing, yet the call is still counted.
        for (int i = 0; i < list->ItemCount(); ++i)
            list->setItem(i, f->readString(section(c),
                                           prefix(frame) + c->objectName() + "_" + QString::number(i),
                                           list->Item(i)));
    }
    // Only counts. The export writes list box items itself, and the export test expects this never
    // to be called.
    void GetContent(QObject*, IniFile*, bool) override { ++g_calls["items"].content; }
};

// Leaves EN.lng at mode 0444 for the rest of the export. cleanup() sets it back to 0644 so the
// temporary directory can be removed.
class TBlockerTranslator : public TTranslator {
    QV_TRANSLATOR_CLASS(TBlockerTranslator, TTranslator)
    void ApplyLanguage(QObject*, IniFile*, bool) override {}
    void GetContent(QObject*, IniFile* f, bool) override {
        // QVERIFY can be used because GetContent returns void. A failed chmod fails the running
        // test instead of letting the export carry on unblocked.
        QVERIFY(::chmod(QFile::encodeName(f->fileName()).constData(), 0444) == 0);
    }
};

// ---- the windows under test ----

// The main-window-like form: components in creation order, some inside a panel, a frame with its own.
struct MainWindow {
    TForm form;
    // Owned by the form but the widget parent of titulo, codigo, grelha and ok. Their keys still
    // come in the order each was made with the form as owner, not grouped under the panel.
    TLMDSimplePanel* painel;
    TLMDSimpleLabel* titulo;
    // Its Caption is an object holding the text, not a string. The export writes no key for it,
    // and apply ignores a "fill" key.
    TLMDFill* fill;
    TEdit* codigo;
    TListBox* lista3;
    // Has no items, so it adds no keys to the export.
    TListBox* vazia;
    // No translator is registered for combo boxes. The export writes its items by index but not
    // its Text, while apply sets its Text from the plain <name> key.
    TComboBox* escolha;
    // Columns export their titles by index. The second column is set up with only a field name,
    // and that name is what gets exported (grelha_1=qtd). Apply leaves the titles alone.
    TDBGrid* grelha;
    TTaggedLabel* marca;
    // A frame owning its own components. Their keys come at the frame's place in the form's order
    // and carry the Frame_ prefix.
    TFrame* quadro;
    TLabel* legenda;
    TTaggedLabel* interno;
    TTestQuery* consulta;
    TButton* ok;

    // The creation order here is the owner order that exported() lists.
    // refusedWritePartWayKeepsEarlierKeys counts positions in this list from its end.
    MainWindow() {
        form.setObjectName("main");
        form.setCaption("Janela principal");
        painel = make<TLMDSimplePanel>(&form, &form, "painel");
        titulo = make<TLMDSimpleLabel>(painel, &form, "titulo");
        titulo->setCaption("Por favor passe o seu cartão");
        fill = make<TLMDFill>(&form, &form, "fill");
        fill->Caption()->setText("faixa");
        codigo = make<TEdit>(painel, &form, "codigo");
        codigo->setText("123");
        lista3 = make<TListBox>(&form, &form, "lista3");
        lista3->setItems({"um", "dois", "três"});
        vazia = make<TListBox>(&form, &form, "vazia");
        escolha = make<TComboBox>(&form, &form, "escolha");
        escolha->setItems({"A", "B"});
        escolha->setText("B");
        grelha = make<TDBGrid>(painel, &form, "grelha");
        grelha->Columns().Add("datahora", "Hora", 64);
        grelha->Columns().Add().setFieldName("qtd");
        marca = make<TTaggedLabel>(&form, &form, "marca");
        marca->setCaption("caption ignored");
        marca->hint = "dica";
        quadro = make<TFrame>(&form, &form, "quadro");
        legenda = make<TLabel>(quadro, quadro, "legenda");
        legenda->setCaption("Legenda");
        interno = make<TTaggedLabel>(quadro, quadro, "interno");
        interno->hint = "dentro";
        consulta = make<TTestQuery>(&form, &form, "consulta");
        consulta->sql = "select 1";
        ok = make<TButton>(painel, &form, "ok");
        ok->setCaption("OK");
    }

    // What the export of this window writes, in order.
    static QStringList exported() {
        // Lines expected in [main]: the form Caption first, then each component with text in owner
        // order. painel, fill, vazia, the frame itself and marca's caption write nothing. The list
        // is the same with or without the SQL pass, because that pass rewrites consulta_SQL where
        // it stands.
        return {"Caption=Janela principal",
                "titulo=Por favor passe o seu cartão",
                "codigo=123",
                "lista3_0=um",
                "lista3_1=dois",
                "lista3_2=três",
                "escolha_0=A",
                "escolha_1=B",
                "grelha_0=Hora",
                "grelha_1=qtd",
                "marca_Hint=dica",
                "Frame_legenda=Legenda",
                "Frame_interno_Hint=dentro",
                "consulta_SQL=select 1",
                "ok=OK"};
    }
};

class tst_WindowTranslation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt runs init and cleanup around every test function and every data row, so each gets a fresh
    // directory, pack and set of counts.
    void init();
    void cleanup();

    void exportWritesKeysInComponentOrder_data();
    void exportWritesKeysInComponentOrder();
    void exportOverwritesAndKeepsOtherKeys();
    void exportOfEmptyWindow_data();
    void exportOfEmptyWindow();
    void applyReadsEditedTexts();
    void applyRoundTripChangesNothing();
    void applyOfDataModule();
    void listDescendantsWithoutTranslator();
    void readOnlyFileRefusesExport();
    void refusedWritePartWayKeepsEarlierKeys();
    void conversionErrorEndsApply();
    void translateComponent_data();
    void translateComponent();
    void translateComponentRunsFramePass();

private:
    // One file, EN.lng, in a fresh temporary directory per test. It does not exist until a test
    // writes it or an export creates it.
    QString languageFile() const { return m_dir->filePath("EN.lng"); }
    void writeFile(const QString& text);
    QString fileText() const;
    QStringList sectionLines(const QString& name) const;

    // Made in init() and dropped in cleanup(). No file or pack state passes from one test to the
    // next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TLanguagePack> m_pack;
};

// A list box kind whose own class name has no translator.
class TMyListBox : public TListBox {
    Q_OBJECT
public:
    using TListBox::TListBox;
};
// Like TMyListBox, a subclass whose own class name is absent from the registry.
class TMyComboBox : public TComboBox {
    Q_OBJECT
public:
    using TComboBox::TComboBox;
};

// Registry keys are exact class names. listDescendantsWithoutTranslator shows that subclasses
// under other names find no translator.
void tst_WindowTranslation::initTestCase() {
    // Only this test's translators: the window operations must not depend on what else is registered.
    ReleaseClassTypeList();
    ClassTypeList()->Add("TTaggedLabel", THintTranslator::StaticClass());
    ClassTypeList()->Add("TTestQuery", TQueryTranslator::StaticClass());
    ClassTypeList()->Add("TListBox", TItemsTranslator::StaticClass());
    ClassTypeList()->Add("TWriteBlocker", TBlockerTranslator::StaticClass());
}

void tst_WindowTranslation::cleanupTestCase() {
    // Releases the registry so these test translators do not outlive the run.
    ReleaseClassTypeList();
}

void tst_WindowTranslation::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_pack = std::make_unique<TLanguagePack>();
    // Loads a file that does not exist yet. Tests rewrite the file afterwards and expect the next
    // export or apply to see the new text.
    m_pack->LoadFromFile(languageFile());
    g_calls.clear();
}

void tst_WindowTranslation::cleanup() {
    m_pack.reset();
    ::chmod(QFile::encodeName(languageFile()).constData(), 0644);
    m_dir.reset();
}

// Truncates, so each call replaces the whole file. The text goes out as UTF-8, the same encoding
// fileText reads back.
void tst_WindowTranslation::writeFile(const QString& text) {
    QFile f(languageFile());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

QString tst_WindowTranslation::fileText() const {
    QFile f(languageFile());
    // A missing file reads as empty text, which makes sectionLines return an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The non-blank lines of a section, as they stand in the file.
QStringList tst_WindowTranslation::sectionLines(const QString& name) const {
    QStringList lines;
    bool inside = false;
    for (QString line : fileText().split('\n')) {
        // Trimming drops surrounding spaces and a CR from CRLF endings, so lines compare exactly
        // with exported().
        line = line.trimmed();
        if (line.startsWith('[')) {
            // The header match ignores case, so [MAIN] counts as section main. A header with
            // another name ends collection, and a repeated header of the same name starts it
            // again.
            inside = line.compare("[" + name + "]", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inside && !line.isEmpty())
            lines << line;
    }
    return lines;
}

// The query translator runs once without the SQL pass and twice with it. The file lines are the
// same in both rows.
void tst_WindowTranslation::exportWritesKeysInComponentOrder_data() {
    QTest::addColumn<bool>("includeSQL");
    QTest::addColumn<int>("queryContentCalls");
    QTest::newRow("without SQL") << false << 1;
    QTest::newRow("with SQL") << true << 2;
}

void tst_WindowTranslation::exportWritesKeysInComponentOrder() {
    QFETCH(bool, includeSQL);
    QFETCH(int, queryContentCalls);
    MainWindow w;
    m_pack->GetWindowContent(&w.form, includeSQL);

    QCOMPARE(sectionLines("main"), MainWindow::exported());
    QCOMPARE(g_calls["query"].content, queryContentCalls);
    // The list box kind is exported here, never through its registered translator.
    QCOMPARE(g_calls["items"].content, 0);
    // Two: marca on the form and interno inside the frame, once each.
    QCOMPARE(g_calls["hint"].content, 2);
    // Export reads the window and changes nothing in it.
    QCOMPARE(w.fill->Caption()->Text(), QString("faixa"));
    QCOMPARE(w.marca->Caption(), QString("caption ignored"));
}

// The existing [MAIN] is the same section as main. Its ok key is overwritten where it stands and
// velha, which belongs to no component, is kept. New keys are appended after both, and [Global]
// keeps x=1.
void tst_WindowTranslation::exportOverwritesAndKeepsOtherKeys() {
    writeFile("[Global]\nx=1\n\n[MAIN]\nok=Aceitar\nvelha=de um componente que já não existe\n");
    MainWindow w;
    m_pack->GetWindowContent(&w.form, false);

    QStringList expected = MainWindow::exported();
    expected.removeAll("ok=OK");
    expected.prepend("velha=de um componente que já não existe");
    expected.prepend("ok=OK"); // changed in place
    QCOMPARE(sectionLines("main"), expected);
    QCOMPARE(sectionLines("Global"), QStringList{"x=1"});
}

// An empty form still writes its Caption. A data module writes no Caption key, so its section has
// no lines.
void tst_WindowTranslation::exportOfEmptyWindow_data() {
    QTest::addColumn<bool>("isForm");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("form") << true << QStringList{"Caption=Vazia"};
    QTest::newRow("data module") << false << QStringList{};
}

void tst_WindowTranslation::exportOfEmptyWindow() {
    QFETCH(bool, isForm);
    QFETCH(QStringList, expected);
    std::unique_ptr<QObject> window;
    if (isForm) {
        auto form = std::make_unique<TForm>();
        form->setCaption("Vazia");
        window = std::move(form);
    } else {
        window = std::make_unique<TDataModule>();
    }
    window->setObjectName("vazio");
    // The SQL pass is asked for, but with no components there is nothing for it to add.
    m_pack->GetWindowContent(window.get(), true);
    QCOMPARE(sectionLines("vazio"), expected);

    // The data module row only checks that apply gets through a Caption key. Only the form has a
    // caption to compare.
    writeFile("[vazio]\nCaption=Empty\n");
    m_pack->ApplyNewLanguage(window.get());
    if (isForm)
        QCOMPARE(static_cast<TForm*>(window.get())->Caption(), QString("Empty"));
}

void tst_WindowTranslation::applyReadsEditedTexts() {
    MainWindow w;
    m_pack->GetWindowContent(&w.form, false);
    // A translator edits the exported template.
    QString text = fileText();
    const QList<QPair<QString, QString>> edits = {
        {"Caption=Janela principal", "Caption=Main window"},
        {"titulo=Por favor passe o seu cartão", "titulo=Please swipe your card"},
        {"codigo=123", "codigo=456"},
        {"lista3_1=dois", "lista3_1=two"},
        {"marca_Hint=dica", "marca_Hint=hint"},
        {"Frame_legenda=Legenda", "Frame_legenda=Caption"},
        {"Frame_interno_Hint=dentro", "Frame_interno_Hint=inside"},
        {"consulta_SQL=select 1", "consulta_SQL=select 2"},
        {"ok=OK", "ok="},
    };
    for (const auto& [from, to] : edits) {
        // Edits work on the exported text, so each original line must be present. QVERIFY2 names
        // any line that is missing.
        QVERIFY2(text.contains(from), qPrintable(from));
        text.replace(from, to);
    }
    // The exported file has only [main], so these appended lines land in that section. The fill
    // key is ignored, and escolha=A sets the combo Text.
    text += "fill=should never be read\nescolha=A\n";
    writeFile(text);

    m_pack->ApplyNewLanguage(&w.form);

    QCOMPARE(w.form.Caption(), QString("Main window"));
    QCOMPARE(w.titulo->Caption(), QString("Please swipe your card"));
    QCOMPARE(w.codigo->text(), QString("456"));
    QCOMPARE(w.lista3->Items(), (QStringList{"um", "two", "três"}));
    QCOMPARE(w.marca->hint, QString("hint"));
    QCOMPARE(w.marca->Caption(), QString("caption ignored")); // its translator handles it, alone
    QCOMPARE(w.legenda->Caption(), QString("Caption"));
    QCOMPARE(w.interno->hint, QString("inside"));
    QCOMPARE(w.consulta->sql, QString("select 2"));
    QCOMPARE(w.ok->Caption(), QString()); // an empty value empties the text
    QCOMPARE(w.fill->Caption()->Text(), QString("faixa"));
    QCOMPARE(w.escolha->text(), QString("A")); // no translator: its Text under its Name
    QCOMPARE(w.grelha->Columns()[0].Title().Caption(), QString("Hora")); // no translator registered
    // The SQL pass applies the query's translator a second time; the hint translators run once each.
    QCOMPARE(g_calls["query"].apply, 2);
    QCOMPARE(g_calls["hint"].apply, 2);
    QCOMPARE(g_calls["items"].apply, 2); // both list boxes
}

// Exporting and then applying the same file must leave the file byte for byte as it was, and the
// window texts too.
void tst_WindowTranslation::applyRoundTripChangesNothing() {
    MainWindow w;
    m_pack->GetWindowContent(&w.form, false);
    const QString before = fileText();
    m_pack->ApplyNewLanguage(&w.form);
    QCOMPARE(fileText(), before); // applying never writes
    QCOMPARE(w.form.Caption(), QString("Janela principal"));
    QCOMPARE(w.titulo->Caption(), QString("Por favor passe o seu cartão"));
    QCOMPARE(w.lista3->Items(), (QStringList{"um", "dois", "três"}));
    QCOMPARE(w.escolha->text(), QString("B"));

    // Missing keys leave the texts as they are.
    writeFile("");
    m_pack->ApplyNewLanguage(&w.form);
    QCOMPARE(w.ok->Caption(), QString("OK"));
    QCOMPARE(w.codigo->text(), QString("123"));
}

void tst_WindowTranslation::applyOfDataModule() {
    TDataModule module;
    module.setObjectName("dados");
    // setOwner below makes the module own the edit without any widget parent. Owner order then
    // puts filtro before q in the export.
    TEdit edit; // a data module holds no widgets on screen; the edit is only owned by it
    edit.setObjectName("filtro");
    edit.setText("tudo");
    setOwner(&edit, &module);
    auto* query = make<TTestQuery>(&module, &module, "q");
    query->sql = "select *";

    m_pack->GetWindowContent(&module, false);
    QCOMPARE(sectionLines("dados"), (QStringList{"filtro=tudo", "q_SQL=select *"}));

    // The module has no caption, so the Caption key is passed over and apply goes on to the
    // components.
    writeFile("[dados]\nCaption=never\nfiltro=nada\nq_SQL=select 0\n");
    m_pack->ApplyNewLanguage(&module);
    QCOMPARE(edit.text(), QString("nada"));
    QCOMPARE(query->sql, QString("select 0"));
}

void tst_WindowTranslation::listDescendantsWithoutTranslator() {
    TForm form;
    form.setObjectName("f");
    // Both subclasses are still exported as a list box and a combo box, items by index. Apply
    // finds no translator for TMyListBox, so lb_0 is not read and the items count stays 0. An
    // empty form caption still writes "Caption=".
    auto* list = make<TMyListBox>(&form, &form, "lb");
    list->setItems({"a", "b"});
    auto* combo = make<TMyComboBox>(&form, &form, "cb");
    combo->setItems({"x", "y"});
    combo->setText("livre");

    m_pack->GetWindowContent(&form, false);
    QCOMPARE(sectionLines("f"), (QStringList{"Caption=", "lb_0=a", "lb_1=b", "cb_0=x", "cb_1=y"}));

    writeFile("[f]\nlb_0=A\ncb_0=X\ncb=Y\n");
    m_pack->ApplyNewLanguage(&form);
    QCOMPARE(list->Items(), (QStringList{"a", "b"})); // nothing to apply it with
    QCOMPARE(combo->Items(), (QStringList{"x", "y"}));
    QCOMPARE(combo->text(), QString("Y"));
    QCOMPARE(g_calls["items"].apply, 0);
}

void tst_WindowTranslation::readOnlyFileRefusesExport() {
    const QString before = "[Global]\nx=1\n";
    writeFile(before);
    // Makes the export raise EIniFileException naming the file. The file keeps its earlier bytes
    // exactly.
    QCOMPARE(::chmod(QFile::encodeName(languageFile()).constData(), 0444), 0);
    MainWindow w;
    try {
        m_pack->GetWindowContent(&w.form, false);
        QFAIL("no error raised");
    } catch (const EIniFileException& e) {
        QCOMPARE(e.message(), "Unable to write to " + languageFile());
    }
    QCOMPARE(fileText(), before);
}

void tst_WindowTranslation::refusedWritePartWayKeepsEarlierKeys() {
    MainWindow w;
    // The blocker sits after the frame: everything before it is written, nothing after it.
    TWriteBlocker* blocker = make<TWriteBlocker>(&w.form, &w.form, "bloqueio");
    // setOwner again re-adds each one at the end of the owner list. The order then ends blocker,
    // consulta, ok, which puts the blocker at size minus 3.
    setOwner(w.consulta, &w.form); // move the query and the button behind the blocker
    setOwner(w.ok, &w.form);
    QCOMPARE(components(&w.form).indexOf(blocker), components(&w.form).size() - 3);

    try {
        m_pack->GetWindowContent(&w.form, false);
        QFAIL("no error raised");
    } catch (const EIniFileException& e) {
        QCOMPARE(e.message(), "Unable to write to " + languageFile());
    }
    QStringList expected = MainWindow::exported();
    expected.removeAll("consulta_SQL=select 1");
    expected.removeAll("ok=OK");
    // Keys written before the blocker's GetContent stay in the file. The exception stops the
    // export before consulta and ok.
    QCOMPARE(sectionLines("main"), expected);
}

// Apply goes in owner order. primeiro changes, numero=abc raises EConvertError with the value left
// at 7, and ultimo is never reached. A later valid 42 converts, so the failure leaves nothing
// behind.
void tst_WindowTranslation::conversionErrorEndsApply() {
    TForm form;
    form.setObjectName("n");
    auto* first = make<TLabel>(&form, &form, "primeiro");
    auto* number = make<TNumberBox>(&form, &form, "numero");
    auto* last = make<TLabel>(&form, &form, "ultimo");
    first->setCaption("1");
    last->setCaption("3");

    writeFile("[n]\nprimeiro=one\nnumero=abc\nultimo=three\n");
    QVERIFY_THROWS_EXCEPTION(EConvertError, m_pack->ApplyNewLanguage(&form));
    QCOMPARE(first->Caption(), QString("one"));
    QCOMPARE(number->value, 7);
    QCOMPARE(last->Caption(), QString("3"));

    writeFile("[n]\nnumero=42\n");
    m_pack->ApplyNewLanguage(&form);
    QCOMPARE(number->value, 42);
}

// result is what TranslateComponent returns. textAfter is the component's Text or Caption
// afterwards. For titulo it returns Hello while the caption stays Portuguese. ok has no key, so
// its current text OK comes back. fill, painel and marca return empty even though keys exist for
// them.
void tst_WindowTranslation::translateComponent_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("textAfter"); // Caption or Text of the component afterwards

    QTest::newRow("caption") << "titulo"
                             << "Hello"
                             << "Por favor passe o seu cartão";
    QTest::newRow("text") << "codigo"
                          << "999"
                          << "123";
    QTest::newRow("missing key") << "ok"
                                 << "OK"
                                 << "OK";
    QTest::newRow("fill") << "fill"
                          << ""
                          << "";
    QTest::newRow("no text") << "painel"
                             << ""
                             << "";
    QTest::newRow("translator") << "marca"
                                << ""
                                << "caption ignored";
}

void tst_WindowTranslation::translateComponent() {
    QFETCH(QString, name);
    QFETCH(QString, result);
    QFETCH(QString, textAfter);
    writeFile("[main]\ntitulo=Hello\ncodigo=999\nfill=filled\npainel=panel\nmarca=m\nmarca_Hint=H\n");
    MainWindow w;
    QObject* component = w.form.findChild<QObject*>(name);
    QVERIFY(component);

    QCOMPARE(m_pack->TranslateComponent(&w.form, component), result);
    // Text is checked before Caption. fill is excluded because its Caption is an object, not text.
    if (hasProperty(component, "Text"))
        QCOMPARE(readTextProperty(component, "Text"), textAfter);
    else if (hasProperty(component, "Caption") && !isKindOf(component, "TLMDFill"))
        QCOMPARE(readTextProperty(component, "Caption"), textAfter);
    // Only the marca row runs a translator, which sets the hint from marca_Hint to H. Every other
    // row leaves "dica".
    QCOMPARE(w.marca->hint, QString(name == "marca" ? "H" : "dica"));
    QCOMPARE(w.fill->Caption()->Text(), QString("faixa"));
}

// Given a frame, TranslateComponent returns empty but applies the frame's components with Frame_
// keys from the passed window's section. legenda reads Frame_legenda from [outra], not the plain
// legenda key.
void tst_WindowTranslation::translateComponentRunsFramePass() {
    writeFile("[outra]\nFrame_legenda=Título\nFrame_interno_Hint=por dentro\nlegenda=not this\n");
    MainWindow w;
    TForm other; // the window only names the section
    other.setObjectName("outra");
    QCOMPARE(m_pack->TranslateComponent(&other, w.quadro), QString());
    QCOMPARE(w.legenda->Caption(), QString("Título"));
    // A translator picks its own section, the frame's form.
    QCOMPARE(w.interno->hint, QString("dentro"));
}

// Generates main, which creates the application object the widget components need and runs the
// slots in order.
QTEST_MAIN(tst_WindowTranslation)
#include "tst_windowtranslation.moc"
