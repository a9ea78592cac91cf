// The component translators against real language files: the keys and sections every kind exports, in
// order, for a component on a form, inside a frame, on a data module and without owner; edited texts
// applied back and seen on the widgets; the selection and shadow rules; failures part-way; bad files;
// the registry at start and stop; and the station's grid titles at start-up.
#include "components/ButtonList.h"
#include "components/ConsumptionGrid.h"
#include "localization/Translators.h"
#include "platform/Component.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "tests/support/StationFixture.h"
#include "widgets/AdvControls.h"
#include "widgets/AdvSmoothControls.h"
#include "widgets/AdvSmoothListBox.h"
#include "widgets/AdvSmoothPopup.h"
#include "widgets/AdvStringGrid.h"
#include "widgets/ComCtrls.h"
#include "widgets/DBAdvGrid.h"
#include "widgets/DBGrid.h"
#include "widgets/StdCtrls.h"
#include "widgets/SuiControls.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sys/stat.h>

using namespace platform;

namespace {

// Every text a model shows, a node before its children (the order a tree numbers its nodes).
void collect(const QAbstractItemModel* model, const QModelIndex& parent, QStringList& out) {
    // Pre-order walk of column 0: each row's text comes first, then its children's. For the tree
    // kind this gives A, A1, A2, B.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        out << index.data().toString();
        collect(model, index, out);
    }
}
QStringList modelTexts(const QAbstractItemModel* model) {
    QStringList out;
    collect(model, QModelIndex(), out);
    return out;
}
// One horizontal header text per model column.
QStringList headerTexts(const QAbstractItemModel* model) {
    QStringList out;
    for (int i = 0; i < model->columnCount(); ++i)
        out << model->headerData(i, Qt::Horizontal).toString();
    return out;
}
QStringList tabTexts(const QTabBar* bar) {
    QStringList out;
    for (int i = 0; i < bar->count(); ++i)
        out << bar->tabText(i);
    return out;
}
// The header row of a string grid: row 0 of every column that has a header text.
QStringList headerRow(const TAdvStringGrid* grid) {
    QStringList out;
    // Stops at the smaller of the column count and the header count, so five columns with three
    // header texts give three entries.
    for (int c = 0; c < qMin(grid->ColCount(), grid->ColumnHeaders().Count()); ++c)
        out << grid->Cells(c, 0);
    return out;
}
// Works for any control whose Items() holds captioned entries, so it serves both the smooth list
// and the smooth combo.
template <class L> QStringList smoothTexts(const L* list) {
    QStringList out;
    for (int i = 0; i < list->Items().Count(); ++i)
        out << list->Items()[i]->Caption();
    return out;
}

// One translated kind: how to make one with its design texts, its key suffixes with those texts in the
// order the translator visits them, and what the widget shows of them, in the same order.
struct Kind {
    // The class name as the registry knows it. everyKind checks that the built component reports
    // this name and that the registry maps it to translator.
    QString className;
    const TTranslatableClass* translator;
    // Builds the component with its design texts under a widget parent and a separate owner,
    // because the owner decides the language-file section.
    std::function<QObject*(QWidget* parent, QObject* owner, const QString& name)> make;
    // Runs parallel to texts, in the same order and with the same length. An empty suffix means
    // the key is the component's name alone.
    QStringList suffixes;
    QStringList texts;
    // Reads back what the widget shows, in suffix order, for comparison against texts or their
    // edited versions.
    std::function<QStringList(QObject*)> shown;
};

template <class T> T* as(QObject* c) {
    return qobject_cast<T*>(c);
}

// Rebuilt on every call. The order here is the order in which wholeWindowWithFrame creates
// components and expects their keys.
QList<Kind> kinds() {
    QList<Kind> k;
    k << Kind{"TTreeView",
              TTreeViewTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* tree = make<TTreeView>(p, o, n);
                  QTreeWidgetItem* a = tree->Items().Add(nullptr, "A");
                  tree->Items().Add(a, "A1");
                  tree->Items().Add(a, "A2");
                  tree->Items().Add(nullptr, "B");
                  tree->expandAll();
                  return tree;
              },
              {"_0", "_1", "_2", "_3"},
              {"A", "A1", "A2", "B"},
              [](QObject* c) { return modelTexts(as<TTreeView>(c)->model()); }};
    k << Kind{"TListView",
              TListViewTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* view = make<TListView>(p, o, n);
                  // Only the column captions get keys; the row's texts are not exported.
                  view->Columns().Add("Nome", 90);
                  view->Columns().Add("Idade", 50);
                  view->AddItem({"Ana", "30"});
                  return view;
              },
              {"_0", "_1"},
              {"Nome", "Idade"},
              [](QObject* c) { return headerTexts(as<TListView>(c)->model()); }};
    k << Kind{"TComboBox",
              TComboBoxTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* combo = make<TComboBox>(p, o, n);
                  combo->setItems({"Sim", "Não", "Talvez"});
                  return combo;
              },
              {"_0", "_1", "_2"},
              {"Sim", "Não", "Talvez"},
              [](QObject* c) { return modelTexts(as<TComboBox>(c)->model()); }};
    k << Kind{"TAdvComboBox",
              TAdvComboBoxTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* combo = make<TAdvComboBox>(p, o, n);
                  combo->setItems({"Norte", "Sul"});
                  return combo;
              },
              {"_0", "_1"},
              {"Norte", "Sul"},
              [](QObject* c) { return modelTexts(as<TAdvComboBox>(c)->model()); }};
    k << Kind{"TAdvPanel",
              TAdvPanelTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* panel = make<TAdvPanel>(p, o, n);
                  panel->Caption()->setText("Detalhes");
                  return panel;
              },
              {""},
              {"Detalhes"},
              [](QObject* c) { return QStringList{as<TAdvPanel>(c)->Caption()->Text()}; }};
    k << Kind{"TFolderDialog",
              TFolderDialogTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* dialog = make<TFolderDialog>(p, o, n);
                  dialog->setCaption("Escolher pasta");
                  dialog->setTitle("Pasta das cópias");
                  return dialog;
              },
              {"_Caption", "_Title"},
              {"Escolher pasta", "Pasta das cópias"},
              [](QObject* c) {
                  return QStringList{as<TFolderDialog>(c)->Caption(), as<TFolderDialog>(c)->Title()};
              }};
    k << Kind{"TAdvStringGrid",
              TAdvStringGridTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* grid = make<TAdvStringGrid>(p, o, n);
                  // There are five columns but three header texts, so only the three texts get
                  // keys. The cell set at column 1, row 1 is not exported.
                  grid->setColCount(5); // more columns than header texts: only the texts count
                  grid->setRowCount(3);
                  grid->ColumnHeaders().assign({"Código", "Nome", "Preço"});
                  grid->setCells(1, 1, "Água");
                  return grid;
              },
              {"_0", "_1", "_2"},
              {"Código", "Nome", "Preço"},
              [](QObject* c) { return headerRow(as<TAdvStringGrid>(c)); }};
    k << Kind{"TAdvSmoothLabel",
              TAdvSmoothLabelTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* label = make<TAdvSmoothLabel>(p, o, n);
                  label->Caption()->setText("Bem-vindo");
                  // The shadow's text has no key of its own; it follows the caption.
                  label->CaptionShadow()->setText("Bem-vindo");
                  return label;
              },
              {""},
              {"Bem-vindo"},
              [](QObject* c) { return QStringList{as<TAdvSmoothLabel>(c)->Caption()->Text()}; }};
    k << Kind{"TDBGrid",
              TDBGridTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* grid = make<TDBGrid>(p, o, n);
                  grid->Columns().Add("datahora", "Hora", 60);
                  // A column with no title shows its field name, and that name is exported as its
                  // text.
                  grid->Columns().Add().setFieldName("qtd"); // no title of its own: the field shows
                  return grid;
              },
              {"_0", "_1"},
              {"Hora", "qtd"},
              [](QObject* c) { return headerTexts(as<TDBGrid>(c)->model()); }};
    k << Kind{"TAdvSmoothListBox",
              TAdvSmoothListBoxTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* list = make<TAdvSmoothListBox>(p, o, n);
                  list->Items().Add("Entradas");
                  list->Items().Add("Saídas");
                  return list;
              },
              {"_0", "_1"},
              {"Entradas", "Saídas"},
              [](QObject* c) { return smoothTexts(as<TAdvSmoothListBox>(c)); }};
    k << Kind{"TAdvSmoothPopup",
              TAdvSmoothPopupTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* popup = make<TAdvSmoothPopup>(p, o, n);
                  popup->setHeaderCaption("Escolha");
                  return popup;
              },
              {""},
              {"Escolha"},
              [](QObject* c) { return QStringList{as<TAdvSmoothPopup>(c)->HeaderCaption()}; }};
    k << Kind{"TAdvSmoothPanel",
              TAdvSmoothPanelTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* panel = make<TAdvSmoothPanel>(p, o, n);
                  panel->Caption()->setText("Resumo");
                  return panel;
              },
              {""},
              {"Resumo"},
              [](QObject* c) { return QStringList{as<TAdvSmoothPanel>(c)->Caption()->Text()}; }};
    k << Kind{"TAdvSmoothSlider",
              TAdvSmoothSliderTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* slider = make<TAdvSmoothSlider>(p, o, n);
                  slider->AppearanceOn()->setCaption("Ligado");
                  slider->AppearanceOff()->setCaption("Desligado");
                  return slider;
              },
              {"_On", "_Off"},
              {"Ligado", "Desligado"},
              [](QObject* c) {
                  // what it shows on each side
                  auto* slider = as<TAdvSmoothSlider>(c);
                  // The state is saved and restored, so reading both captions leaves the slider as
                  // it was.
                  const bool state = slider->State();
                  slider->setState(true);
                  const QString on = slider->shownCaption();
                  slider->setState(false);
                  const QString off = slider->shownCaption();
                  slider->setState(state);
                  return QStringList{on, off};
              }};
    k << Kind{"TButtonList",
              TButtonListTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* list = make<TButtonList>(p, o, n);
                  list->setItems({"Mesa", "Balcão"});
                  return list;
              },
              {"_0", "_1"},
              {"Mesa", "Balcão"},
              [](QObject* c) { return as<TButtonList>(c)->Items(); }};
    k << Kind{"TPageControl",
              TPageControlTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* pages = make<TPageControl>(p, o, n);
                  pages->AddPage("Geral");
                  // The hidden page still takes key _1 and still appears in tabTexts.
                  pages->AddPage("Avançado")->setTabVisible(false); // hidden, still counted
                  pages->AddPage("Sobre");
                  return pages;
              },
              {"_0", "_1", "_2"},
              {"Geral", "Avançado", "Sobre"},
              [](QObject* c) { return tabTexts(as<TPageControl>(c)->tabBar()); }};
    k << Kind{"TsuiPageControl",
              TsuiPageControlTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* pages = make<TsuiPageControl>(p, o, n);
                  pages->AddPage("Cartões");
                  pages->AddPage("Consumos");
                  return pages;
              },
              {"_0", "_1"},
              {"Cartões", "Consumos"},
              [](QObject* c) { return tabTexts(as<TsuiPageControl>(c)->tabBar()); }};
    k << Kind{"TDBAdvGrid",
              TDBAdvGridTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* grid = make<TDBAdvGrid>(p, o, n);
                  grid->Columns().Add("nome", "Nome", 90);
                  grid->Columns().Add("preco", "Preço", 60);
                  // The inherited header list gets different texts so the test can show it is
                  // ignored; the keys come only from the column items.
                  grid->ColumnHeaders().assign({"x", "y"}); // inherited, not one of its texts
                  return grid;
              },
              {"_0", "_1"},
              {"Nome", "Preço"},
              [](QObject* c) {
                  auto* grid = as<TDBAdvGrid>(c);
                  return QStringList{grid->headerText(0), grid->headerText(1)};
              }};
    k << Kind{"TListBox",
              TListBoxTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* list = make<TListBox>(p, o, n);
                  list->setItems({"Um", "Dois", "Três"});
                  return list;
              },
              {"_0", "_1", "_2"},
              {"Um", "Dois", "Três"},
              [](QObject* c) { return modelTexts(as<TListBox>(c)->model()); }};
    k << Kind{"TAdvSmoothComboBox",
              TAdvSmoothComboBoxTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* combo = make<TAdvSmoothComboBox>(p, o, n);
                  combo->Items().Add("Pequeno");
                  combo->Items().Add("Médio");
                  combo->Items().Add("Grande");
                  return combo;
              },
              {"_0", "_1", "_2"},
              {"Pequeno", "Médio", "Grande"},
              [](QObject* c) { return smoothTexts(as<TAdvSmoothComboBox>(c)); }};
    k << Kind{"TQVConsumptionGrid",
              TQVConsumptionGridTranslator::StaticClass(),
              [](QWidget* p, QObject* o, const QString& n) {
                  auto* grid = make<TQVConsumptionGrid>(p, o, n);
                  grid->AddColumn(TColumnType(2), 150, "Artigo");
                  // This column is added with an empty title, yet it exports and shows "Qtd".
                  grid->AddColumn(TColumnType(3), 40, "");
                  return grid;
              },
              {"_0", "_1"},
              {"Artigo", "Qtd"},
              [](QObject* c) { return headerRow(as<TQVConsumptionGrid>(c)); }};
    return k;
}

// Linear search by class name. An unknown name ends the run through qFatal, since no kind could be
// built for it.
Kind kind(const QString& className) {
    for (const Kind& k : kinds()) {
        if (k.className == className)
            return k;
    }
    qFatal("no kind %s", qPrintable(className));
}

// Prefixes each text with "EN ", so "Sim" becomes "EN Sim" and an applied edit is easy to tell
// from the design text.
QStringList edited(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts)
        out << "EN " + text;
    return out;
}

// A form owning a frame and a data module: the windows that own the translated components. A component of
// the data module belongs to the data module's section, the nearest window up its owner chain.
struct Windows {
    TForm form;
    TFrame* frame;
    TDataModule module;
    Windows() {
        form.setObjectName("Principal");
        form.setCaption("Principal");
        form.resize(420, 300);
        // The frame is made before any test component, which puts its keys first in
        // wholeWindowWithFrame's expected file.
        frame = make<TFrame>(&form, &form, "quadro");
        module.setObjectName("Dados");
        setOwner(&module, &form);
    }
};

enum class Place { Form, Frame, DataModule, None };

} // namespace

// Registers Place with Qt's metatype system so it can serve as a data column in everyKind_data.
Q_DECLARE_METATYPE(Place)

class tst_Translators : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void everyKind_data();
    void everyKind();
    void wholeWindowWithFrame();
    void emptyLists_data();
    void emptyLists();
    void combosSelectFirstItem_data();
    void combosSelectFirstItem();
    void stringGridColumnFailure_data();
    void stringGridColumnFailure();
    void dbAdvGridLeavesColumnHeaders();
    void smoothLabelShadowFollowsCaption();
    void folderDialogShowsItsTexts();
    void wrongClass_data();
    void wrongClass();
    void failedWriteKeepsEarlierKeys();
    void badLanguageFiles_data();
    void badLanguageFiles();
    void registryAtStartAndStop();
    void stationGridTitles_data();
    void stationGridTitles();

private:
    QString path() const { return m_dir->filePath("EN.lng"); }
    QStringList fileLines() const;
    void writeFile(const QByteArray& bytes) const;
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDialogs* m_dialogs = nullptr;
};

void tst_Translators::initTestCase() {
    RegisterTranslators(); // as the program does before any window
}

void tst_Translators::cleanupTestCase() {
    // Runs once after all tests. registryAtStartAndStop registers again at its end, so the tests
    // after it still find their translators.
    UnregisterTranslators();
}

void tst_Translators::init() {
    // A fresh directory for each test function and data row, so each one starts without EN.lng.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    auto dialogs = std::make_unique<RecordingDialogs>();
    m_dialogs = dialogs.get();
    // Dialogs go to a recorder that the service takes ownership of. m_dialogs is a non-owning view
    // of it, valid until cleanup replaces the service.
    setDialogService(std::move(dialogs));
}

void tst_Translators::cleanup() {
    setDialogService(nullptr);
    // A test can leave the file read-only, so owner read and write are put back before the
    // directory is removed.
    if (QFile::exists(path()))
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    m_dir.reset();
}

QStringList tst_Translators::fileLines() const {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Lines are split on CRLF and empty ones dropped, so comparisons cover sections and keys but
    // not blank lines. A file that cannot be opened reads as no lines.
    return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

void tst_Translators::writeFile(const QByteArray& bytes) const {
    QFile file(path());
    // A failed QVERIFY here returns only from writeFile, and the caller carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void tst_Translators::everyKind_data() {
    QTest::addColumn<QString>("kindName");
    QTest::addColumn<Place>("place");
    // Four rows per kind, one for each Place.
    for (const Kind& k : kinds()) {
        const QByteArray name = k.className.toLatin1();
        QTest::newRow(name + " on a form") << k.className << Place::Form;
        QTest::newRow(name + " in a frame") << k.className << Place::Frame;
        QTest::newRow(name + " on a data module") << k.className << Place::DataModule;
        QTest::newRow(name + " without owner") << k.className << Place::None;
    }
}

// Export into a fresh file, compare the whole file; apply the file unchanged (texts stay), then edited
// texts (seen on the widget).
void tst_Translators::everyKind() {
    QFETCH(QString, kindName);
    QFETCH(Place, place);
    const Kind k = kind(kindName);
    Windows w;
    // The parent is the frame only for Place::Frame. With a data module or no owner the widget
    // still sits on the form, because the owner, not the parent, picks the section.
    QWidget* parent = place == Place::Frame ? static_cast<QWidget*>(w.frame) : &w.form;
    QObject* owner = place == Place::Form         ? static_cast<QObject*>(&w.form)
                     : place == Place::Frame      ? static_cast<QObject*>(w.frame)
                     : place == Place::DataModule ? static_cast<QObject*>(&w.module)
                                                  : nullptr;
    QObject* component = k.make(parent, owner, "comp");
    QCOMPARE(className(component), kindName);
    QCOMPARE(ClassTypeList()->FindClassType(kindName), k.translator);
    const bool frame = place == Place::Frame;
    // The section follows the owner: "Dados" for the data module, empty with no owner, and
    // "Principal" otherwise, including inside the frame.
    const QString section = place == Place::DataModule ? "Dados" : place == Place::None ? "" : "Principal";
    // A framed component gets "Frame_" before its name, giving keys such as "Frame_comp_0=Sim" for
    // the first combo item.
    const QString stem = frame ? "Frame_comp" : "comp";
    QCOMPARE(GetOwnerWindowName(component), section);

    auto translator = k.translator->Create();
    IniFile file(path());
    // The last argument says the component sits in a frame. The whole file must be exactly the
    // section line followed by stem, suffix and text for each entry; with no owner the section
    // line is "[]".
    translator->GetContent(component, &file, frame);
    QStringList expected{"[" + section + "]"};
    for (int i = 0; i < k.suffixes.size(); ++i)
        expected << stem + k.suffixes[i] + "=" + k.texts[i];
    QCOMPARE(fileLines(), expected);
    // Exporting leaves the widget's texts untouched.
    QCOMPARE(k.shown(component), k.texts);

    // The file as exported: every text is read and stays.
    translator->ApplyLanguage(component, &file, frame);
    QCOMPARE(k.shown(component), k.texts);

    const QStringList english = edited(k.texts);
    for (int i = 0; i < k.suffixes.size(); ++i)
        file.writeString(section, stem + k.suffixes[i], english[i]);
    // A new translator instance, so the edited texts cannot come from state the first instance
    // kept.
    translator = k.translator->Create();
    translator->ApplyLanguage(component, &file, frame);
    QCOMPARE(k.shown(component), english);
    // No kind may show an error message for these well-formed files.
    QVERIFY(m_dialogs->entries().isEmpty());

    // On a form the widget is shown. It is saved as an image only when QV_SCREENSHOTS names a
    // folder, and the popup is also opened and closed for an image of its own.
    if (place == Place::Form) {
        if (auto* widget = qobject_cast<QWidget*>(component)) {
            widget->setGeometry(QRect(QPoint(10, 10), widget->sizeHint().expandedTo(QSize(200, 30))));
            w.form.show();
            const QString shots = qEnvironmentVariable("QV_SCREENSHOTS");
            if (!shots.isEmpty())
                w.form.grab().save(shots + "/" + kindName + ".png");
            if (auto* popup = qobject_cast<TAdvSmoothPopup*>(component); popup && !shots.isEmpty()) {
                popup->PopupAt(40, 40);
                popup->grab().save(shots + "/" + kindName + "-open.png");
                popup->ClosePopup();
            }
        }
    }
}

// The window operations hand every kind to its translator: the form's own components plainly, the frame's
// with "Frame_", all under the form's section in component order; the edited file then shows on all of them.
void tst_Translators::wholeWindowWithFrame() {
    Windows w;
    QList<QPair<Kind, QObject*>> placed;
    // The form's own caption comes right after the section line.
    QStringList expected{"[Principal]", "Caption=Principal"};
    QStringList framed;
    for (const Kind& k : kinds()) {
        // The key stem is the class name without its first letter, lowercased: TTreeView becomes
        // "treeview", and TsuiPageControl becomes "suipagecontrol".
        const QString name = k.className.mid(1).toLower();
        // Every kind is placed once in the frame and once on the form under the same name; the
        // frame prefix keeps their keys apart.
        placed.append({k, k.make(w.frame, w.frame, name)});
        for (int i = 0; i < k.suffixes.size(); ++i)
            framed << "Frame_" + name + k.suffixes[i] + "=" + k.texts[i];
    }
    expected << framed;
    for (const Kind& k : kinds()) {
        const QString name = k.className.mid(1).toLower();
        placed.append({k, k.make(&w.form, &w.form, name)});
        for (int i = 0; i < k.suffixes.size(); ++i)
            expected << name + k.suffixes[i] + "=" + k.texts[i];
    }
    TLanguagePack pack;
    pack.LoadFromFile(path());
    // One call exports the whole form into the single "Principal" section: its own components
    // plainly and the frame's with the prefix.
    pack.GetWindowContent(&w.form, false);
    QCOMPARE(fileLines(), expected);

    // The section and Caption lines stay as they are. Every other value gets "EN " after its first
    // '=', so "treeview_0=A" becomes "treeview_0=EN A".
    QStringList english{expected.mid(0, 2)};
    for (const QString& line : expected.mid(2))
        english << line.section('=', 0, 0) + "=EN " + line.section('=', 1);
    // Written back with CRLF endings, including a trailing one, in the shape fileLines reads.
    writeFile(english.join("\r\n").toUtf8() + "\r\n");
    // ApplyNewLanguage rereads the pack's file and has to reach every kind in both places.
    pack.ApplyNewLanguage(&w.form);
    for (const auto& [k, component] : placed)
        QCOMPARE(k.shown(component), edited(k.texts));
    QVERIFY(m_dialogs->entries().isEmpty());
}

void tst_Translators::emptyLists_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<std::function<QObject*(QWidget*)>>("makeEmpty");
    using F = std::function<QObject*(QWidget*)>;
    // Each row builds its kind with no items, columns or pages at all.
    QTest::newRow("TTreeView") << "TTreeView" << F([](QWidget* p) { return make<TTreeView>(p, p, "vazio"); });
    QTest::newRow("TListView") << "TListView" << F([](QWidget* p) { return make<TListView>(p, p, "vazio"); });
    QTest::newRow("TComboBox") << "TComboBox" << F([](QWidget* p) { return make<TComboBox>(p, p, "vazio"); });
    QTest::newRow("TAdvComboBox") << "TAdvComboBox"
                                  << F([](QWidget* p) { return make<TAdvComboBox>(p, p, "vazio"); });
    QTest::newRow("TDBGrid") << "TDBGrid" << F([](QWidget* p) { return make<TDBGrid>(p, p, "vazio"); });
    QTest::newRow("TAdvSmoothListBox")
        << "TAdvSmoothListBox" << F([](QWidget* p) { return make<TAdvSmoothListBox>(p, p, "vazio"); });
    QTest::newRow("TPageControl") << "TPageControl"
                                  << F([](QWidget* p) { return make<TPageControl>(p, p, "vazio"); });
    QTest::newRow("TsuiPageControl") << "TsuiPageControl"
                                     << F([](QWidget* p) { return make<TsuiPageControl>(p, p, "vazio"); });
    QTest::newRow("TListBox") << "TListBox" << F([](QWidget* p) { return make<TListBox>(p, p, "vazio"); });
    QTest::newRow("TAdvSmoothComboBox")
        << "TAdvSmoothComboBox" << F([](QWidget* p) { return make<TAdvSmoothComboBox>(p, p, "vazio"); });
    QTest::newRow("TAdvStringGrid") << "TAdvStringGrid"
                                    << F([](QWidget* p) { return make<TAdvStringGrid>(p, p, "vazio"); });
    QTest::newRow("TButtonList") << "TButtonList"
                                 << F([](QWidget* p) { return make<TButtonList>(p, p, "vazio"); });
    QTest::newRow("TDBAdvGrid") << "TDBAdvGrid"
                                << F([](QWidget* p) { return make<TDBAdvGrid>(p, p, "vazio"); });
    QTest::newRow("TQVConsumptionGrid")
        << "TQVConsumptionGrid" << F([](QWidget* p) { return make<TQVConsumptionGrid>(p, p, "vazio"); });
}

void tst_Translators::emptyLists() {
    QFETCH(QString, className);
    QFETCH(std::function<QObject*(QWidget*)>, makeEmpty);
    Windows w;
    QObject* component = makeEmpty(&w.form);
    auto translator = ClassTypeList()->FindClassType(className)->Create();
    IniFile file(path());
    // With nothing to export, GetContent must not even create the file.
    translator->GetContent(component, &file, false);
    QVERIFY(!QFile::exists(path())); // nothing written, not even the section
    // A key for an item that does not exist. Applying, framed or not, must neither add an item for
    // it nor change the file.
    file.writeString("Principal", "vazio_0", "Fantasma");
    translator->ApplyLanguage(component, &file, false);
    translator->ApplyLanguage(component, &file, true);
    QCOMPARE(fileLines(), QStringList({"[Principal]", "vazio_0=Fantasma"}));
    // Kinds with an ItemIndex property, and the smooth combo, stay unselected after applying to an
    // empty list.
    if (component->metaObject()->indexOfProperty("ItemIndex") >= 0)
        QCOMPARE(component->property("ItemIndex").toInt(), -1);
    if (auto* combo = qobject_cast<TAdvSmoothComboBox*>(component))
        QCOMPARE(combo->SelectedItemIndex(), -1);
}

void tst_Translators::combosSelectFirstItem_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("selected");
    for (const char* name : {"TComboBox", "TAdvComboBox", "TAdvSmoothComboBox"}) {
        // Each combo kind is tried once with item 1 selected and once with nothing selected.
        QTest::newRow(QByteArray(name) + " with another item selected") << QString(name) << 1;
        QTest::newRow(QByteArray(name) + " with none selected") << QString(name) << -1;
    }
}

// After ApplyLanguage the first item is selected, whether or not a text changed; an export leaves the
// selection alone. The list box keeps its selection either way.
void tst_Translators::combosSelectFirstItem() {
    QFETCH(QString, className);
    QFETCH(int, selected);
    const Kind k = kind(className);
    Windows w;
    QObject* combo = k.make(&w.form, &w.form, "combo");
    // The smooth combo selects through SelectedItemIndex and the other two through their ItemIndex
    // property; these two lambdas hide that difference.
    const auto selection = [combo]() {
        if (auto* smooth = qobject_cast<TAdvSmoothComboBox*>(combo))
            return smooth->SelectedItemIndex();
        return combo->property("ItemIndex").toInt();
    };
    const auto select = [combo](int index) {
        if (auto* smooth = qobject_cast<TAdvSmoothComboBox*>(combo))
            smooth->setSelectedItemIndex(index);
        else
            combo->setProperty("ItemIndex", index);
    };
    select(selected);
    QCOMPARE(selection(), selected);
    auto translator = k.translator->Create();
    IniFile file(path());
    translator->GetContent(combo, &file, false);
    // Exporting leaves the selection as it was.
    QCOMPARE(selection(), selected);
    for (bool frame : {false, true}) {
        // The selection is set again before each pass, so both the unframed and the framed apply
        // are seen resetting it to 0.
        select(selected);
        translator->ApplyLanguage(combo, &file, frame); // no text changes when framed: keys missing
        QCOMPARE(selection(), 0);
    }
    // Nothing was edited, so the first item shows its design text.
    if (auto* box = qobject_cast<QComboBox*>(combo))
        QCOMPARE(box->currentText(), k.texts.first());

    const Kind lk = kind("TListBox");
    auto* list = qobject_cast<TListBox*>(lk.make(&w.form, &w.form, "lista"));
    list->setItemIndex(2);
    // The list box is applied with the same file, which holds no keys for it, and its selection of
    // 2 must survive.
    lk.translator->Create()->ApplyLanguage(list, &file, false);
    QCOMPARE(list->ItemIndex(), 2);
}

void tst_Translators::stringGridColumnFailure_data() {
    QTest::addColumn<QString>("kindName");
    QTest::newRow("TAdvStringGrid") << "TAdvStringGrid";
    QTest::newRow("TQVConsumptionGrid") << "TQVConsumptionGrid";
}

// A header that refuses its new text: outside a frame one message names the grid and the other columns
// are translated; inside a frame the error ends the call.
void tst_Translators::stringGridColumnFailure() {
    QFETCH(QString, kindName);
    const Kind k = kind(kindName);
    for (bool frame : {false, true}) {
        Windows w;
        auto* grid = qobject_cast<TAdvStringGrid*>(k.make(&w.form, &w.form, "grelha"));
        // The column headers live in a TStringList, and the translator's writes to it fire its
        // OnChange.
        TStringList& headers = grid->ColumnHeaders();
        const QString refused = "EN " + k.texts[0];
        bool thrown = false;
        // The wrapper calls the handler that was already set, captured as repaint, first. It then
        // throws once, the first time column 0's new text is in the list; thrown stops it throwing
        // on later changes.
        headers.OnChange = [&, repaint = headers.OnChange] {
            if (repaint)
                repaint();
            if (!thrown && headers.toStringList().contains(refused)) {
                thrown = true;
                throw EConvertError("refused");
            }
        };
        // Keys carry the prefix the apply call will look for, so both passes read the same texts.
        const QString prefix = frame ? "Frame_" : "";
        IniFile file(path());
        for (int i = 0; i < k.texts.size(); ++i)
            file.writeString("Principal", prefix + "grelha_" + QString::number(i), "EN " + k.texts[i]);
        // Messages from the previous pass are cleared.
        m_dialogs->clear();
        if (frame) {
            // In a frame the error leaves ApplyLanguage and no message is shown. The columns after
            // the first keep their design texts.
            QVERIFY_THROWS_EXCEPTION(EConvertError, k.translator->Create()->ApplyLanguage(grid, &file, true));
            QVERIFY(m_dialogs->entries().isEmpty());
            QCOMPARE(headerRow(grid).mid(1), k.texts.mid(1)); // the columns after it were not reached
        } else {
            // Outside a frame the error is caught and one message with caption "Error" names the
            // grid. The other columns still take their new texts.
            k.translator->Create()->ApplyLanguage(grid, &file, false);
            QCOMPARE(m_dialogs->entries().size(), 1);
            QCOMPARE(m_dialogs->entries()[0].text, "Error translating grelha");
            QCOMPARE(m_dialogs->entries()[0].caption, "Error");
            QCOMPARE(headerRow(grid).mid(1), edited(k.texts).mid(1));
        }
        // The handler refers to this pass's locals, so it is removed before they go. Deleting the
        // file gives the next pass a fresh start.
        headers.OnChange = nullptr;
        QFile::remove(path());
    }
}

// The column items' headers are its texts; the header list it inherits is neither written nor read.
void tst_Translators::dbAdvGridLeavesColumnHeaders() {
    Windows w;
    const Kind k = kind("TDBAdvGrid");
    auto* grid = qobject_cast<TDBAdvGrid*>(k.make(&w.form, &w.form, "dados"));
    IniFile file(path());
    // Only the two column items' headers are written.
    TDBAdvGridTranslator().GetContent(grid, &file, false);
    QCOMPARE(fileLines(), QStringList({"[Principal]", "dados_0=Nome", "dados_1=Preço"}));
    file.writeString("Principal", "dados_0", "Name");
    file.writeString("Principal", "dados_1", "Price");
    TDBAdvGridTranslator().ApplyLanguage(grid, &file, false);
    // Applying changes the column headers but leaves the inherited list at x and y.
    QCOMPARE(grid->ColumnHeaders().toStringList(), QStringList({"x", "y"}));
    QCOMPARE(grid->headerText(0), "Name");
    QCOMPARE(grid->headerText(1), "Price");
    QStandardItemModel rows(1, 2);
    // Model columns in reverse order and in lowercase still map to the matching columns. The name
    // goes under column 0 and the price under column 1, with data starting at row 1.
    rows.setHorizontalHeaderLabels({"preco", "nome"});
    rows.setItem(0, 0, new QStandardItem("1,50"));
    rows.setItem(0, 1, new QStandardItem("Café"));
    grid->LoadFromModel(&rows);
    QCOMPARE(grid->Cells(0, 1), "Café");
    QCOMPARE(grid->Cells(1, 1), "1,50");
    grid->resize(200, 100);
    w.form.show();
    const QString shots = qEnvironmentVariable("QV_SCREENSHOTS");
    if (!shots.isEmpty())
        grid->grab().save(shots + "/dbadvgrid.png");
}

// The shadow shows the new caption, framed or not; the file holds only the caption's key.
void tst_Translators::smoothLabelShadowFollowsCaption() {
    Windows w;
    auto* label = make<TAdvSmoothLabel>(&w.form, &w.form, "titulo");
    label->Caption()->setText("Bem-vindo");
    // A shadow text different from the caption shows that applying copies the caption over it.
    label->CaptionShadow()->setText("Sombra antiga");
    IniFile file(path());
    TAdvSmoothLabelTranslator().GetContent(label, &file, false);
    // The shadow has no key of its own; only the caption is exported.
    QCOMPARE(fileLines(), QStringList({"[Principal]", "titulo=Bem-vindo"}));

    // Even the unchanged file sets the shadow to the caption's text.
    TAdvSmoothLabelTranslator().ApplyLanguage(label, &file, false);
    QCOMPARE(label->CaptionShadow()->Text(), "Bem-vindo");

    // In a frame the translator reads "Frame_titulo", and both the caption and the shadow take it.
    file.writeString("Principal", "Frame_titulo", "Welcome");
    TAdvSmoothLabelTranslator().ApplyLanguage(label, &file, true);
    QCOMPARE(label->Caption()->Text(), "Welcome");
    QCOMPARE(label->CaptionShadow()->Text(), "Welcome");
    // Applying added no keys; the file holds only what was written.
    QCOMPARE(fileLines(), QStringList({"[Principal]", "titulo=Bem-vindo", "Frame_titulo=Welcome"}));

    label->resize(label->sizeHint());
    const QString shots = qEnvironmentVariable("QV_SCREENSHOTS");
    if (!shots.isEmpty())
        label->grab().save(shots + "/smoothlabel.png");
}

// The translated texts are the ones the folder chooser opens with.
void tst_Translators::folderDialogShowsItsTexts() {
    Windows w;
    auto* dialog = make<TFolderDialog>(&w.form, &w.form, "D");
    dialog->setDirectory(m_dir->path());
    IniFile file(path());
    // The keys are written in the opposite order to the kind's suffixes, so they must be read by
    // name.
    file.writeString("Principal", "D_Title", "Backup folder");
    file.writeString("Principal", "D_Caption", "Choose a folder");
    TFolderDialogTranslator().ApplyLanguage(dialog, &file, false);
    QCOMPARE(dialog->Caption(), "Choose a folder");
    QCOMPARE(dialog->Title(), "Backup folder");

    QString title, prompt;
    // Runs inside Execute's modal loop. It records the chooser's window title and its LookIn
    // label, then rejects, so Execute returns false.
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(chooser);
        title = chooser->windowTitle();
        prompt = chooser->labelText(QFileDialog::LookIn);
        chooser->reject();
    });
    QVERIFY(!dialog->Execute());
    QCOMPARE(title, "Choose a folder");
    // The title appears as the chooser's LookIn label.
    QCOMPARE(prompt, "Backup folder");
}

void tst_Translators::wrongClass_data() {
    QTest::addColumn<QString>("className");
    for (const Kind& k : kinds())
        QTest::newRow(k.className.toLatin1()) << k.className;
}

// A component of another kind fails before anything is read or written.
void tst_Translators::wrongClass() {
    QFETCH(QString, className);
    Windows w;
    // A TEdit is not a kind any of the translators serve.
    auto* edit = make<TEdit>(&w.form, &w.form, "outro");
    edit->setText("Texto");
    // The exact bytes are checked afterwards, so no key may be added or changed.
    const QByteArray before = "[Principal]\r\noutro=Other\r\n";
    writeFile(before);
    auto translator = kind(className).translator->Create();
    IniFile file(path());
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, translator->GetContent(edit, &file, false));
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, translator->ApplyLanguage(edit, &file, false));
    // A null component fails the same way.
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, translator->GetContent(nullptr, &file, false));
    QCOMPARE(edit->text(), "Texto");
    QFile check(path());
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), before);
}

// An item whose text, once read, leaves the language file read-only: the disk refuses the next write.
class LockingItem : public QListWidgetItem {
public:
    // The path is kept so that data() can reach the file.
    LockingItem(const QString& text, QString file) : QListWidgetItem(text), m_file(std::move(file)) {}
    QVariant data(int role) const override {
        // Reading the display text is what turns the file read-only. The translator therefore
        // reads "Dois" and then fails to write it.
        if (role == Qt::DisplayRole)
            ::chmod(QFile::encodeName(m_file).constData(), 0444);
        return QListWidgetItem::data(role);
    }

private:
    QString m_file;
};

void tst_Translators::failedWriteKeepsEarlierKeys() {
    Windows w;
    auto* list = make<TListBox>(&w.form, &w.form, "itens");
    list->addItem("Um");
    // Placed second, so "Um" is written before the lock and "Dois" is the first write to be
    // refused.
    list->addItem(new LockingItem("Dois", path()));
    list->addItem("Três");
    IniFile file(path());
    try {
        // The export has to raise EIniFileException naming the file rather than carry on.
        TListBoxTranslator().GetContent(list, &file, false);
        QFAIL("no error raised");
    } catch (const EIniFileException& e) {
        QCOMPARE(e.message(), "Unable to write to " + path());
    }
    // The key written before the failure stays on disk.
    QCOMPARE(fileLines(), QStringList({"[Principal]", "itens_0=Um"}));

    // A file read-only from the start: nothing is written and the export says so.
    auto* pages = make<TPageControl>(&w.form, &w.form, "paginas");
    pages->AddPage("Geral");
    // The file is still read-only, so the page control's export raises at once and the file is
    // unchanged.
    QVERIFY_THROWS_EXCEPTION(EIniFileException, TPageControlTranslator().GetContent(pages, &file, false));
    QCOMPARE(fileLines(), QStringList({"[Principal]", "itens_0=Um"}));
}

void tst_Translators::badLanguageFiles_data() {
    QTest::addColumn<int>("kindOfFile");
    QTest::newRow("missing") << 0;
    QTest::newRow("a folder in its place") << 1;
    QTest::newRow("binary") << 2;
    QTest::newRow("huge values") << 3;
}

// Every kind keeps its texts; a huge value under a key gives its first 2047 characters. A folder in the
// file's place is no file to read: a kind that reads a text gets the error naming it, and every text stays
// as it was.
void tst_Translators::badLanguageFiles() {
    QFETCH(int, kindOfFile);
    // 300000 characters, far more than the 2047 that a key's value gives back.
    QByteArray huge(300'000, 'x');
    if (kindOfFile == 1)
        QVERIFY(QDir().mkpath(path()));
    if (kindOfFile == 2) {
        QByteArray bytes;
        // Fills the file with 70000 generated bytes that do not form an INI text.
        for (int i = 0; i < 70000; ++i)
            bytes += char((i * 7919) % 256);
        writeFile(bytes);
    }
    if (kindOfFile == 3)
        writeFile("[Principal]\r\nlonga=" + huge + "\r\ncomp_0=" + huge + "\r\n");
    for (const Kind& k : kinds()) {
        Windows w;
        QObject* component = k.make(&w.form, &w.form, "comp");
        IniFile file(path());
        try {
            // Only EFileError is caught, and only the folder row may raise it; its message must
            // contain the path.
            k.translator->Create()->ApplyLanguage(component, &file, false);
        } catch (const platform::EFileError& e) {
            QCOMPARE(kindOfFile, 1);
            QVERIFY2(e.message().contains(path()), qPrintable(e.message()));
        }
        QStringList expected = k.texts;
        // Only kinds whose first key ends in _0 read comp_0, and they get its first 2047
        // characters. Kinds with an empty or named suffix find no key and keep their texts.
        if (kindOfFile == 3 && k.suffixes.first() == "_0")
            expected[0] = QString(2047, 'x');
        QCOMPARE(k.shown(component), expected);
    }
}

// Twenty-one names in this order at start, none after stop; TAdvColumnGrid is served by the string
// grid's translator though no kind of that name exists.
void tst_Translators::registryAtStartAndStop() {
    // The registry is emptied first, so the order checked is the order RegisterTranslators adds
    // the names in.
    UnregisterTranslators();
    QCOMPARE(ClassTypeList()->Count(), 0);
    RegisterTranslators();
    const QStringList names{"TTreeView",         "TListView",         "TComboBox",       "TAdvComboBox",
                            "TAdvPanel",         "TFolderDialog",     "TAdvStringGrid",  "TAdvSmoothLabel",
                            "TDBGrid",           "TAdvSmoothListBox", "TAdvSmoothPopup", "TAdvSmoothPanel",
                            "TAdvSmoothSlider",  "TButtonList",       "TPageControl",    "TsuiPageControl",
                            "TAdvColumnGrid",    "TDBAdvGrid",        "TListBox",        "TAdvSmoothComboBox",
                            "TQVConsumptionGrid"};
    QStringList registered;
    for (int i = 0; i < ClassTypeList()->Count(); ++i)
        registered << ClassTypeList()->Item(i).TypeClassName;
    QCOMPARE(registered, names);
    // Each name resolves, and each translator's parent class is TTranslator itself.
    for (const QString& name : names) {
        const TTranslatableClass* cls = ClassTypeList()->FindClassType(name);
        QVERIFY(cls);
        QCOMPARE(cls->ClassParent(), TTranslator::StaticClass()); // each derives directly from the base
    }
    // Two names map to the same translator class.
    QCOMPARE(ClassTypeList()->FindClassType("TAdvColumnGrid"), TAdvStringGridTranslator::StaticClass());
    QCOMPARE(ClassTypeList()->FindClassType("TAdvStringGrid"), TAdvStringGridTranslator::StaticClass());
    // The kinds list agrees with the registry.
    for (const Kind& k : kinds())
        QCOMPARE(ClassTypeList()->FindClassType(k.className), k.translator);

    UnregisterTranslators();
    QCOMPARE(ClassTypeList()->Count(), 0);
    RegisterTranslators(); // for the tests after this one
}

void tst_Translators::stationGridTitles_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QByteArray>("languageFile");
    QTest::addColumn<QStringList>("titles");
    const QStringList portuguese{"Hora", "Qtd", "Artigo", "Valor"};
    QTest::newRow("EN, lista_0 in EN.lng")
        << "EN" << QByteArray("[main]\r\nlista_0=Time\r\n") << QStringList{"Time", "Qtd", "Artigo", "Valor"};
    QTest::newRow("EN, section without the grid's keys")
        << "EN" << QByteArray("[main]\r\nCaption=Checkout\r\n") << portuguese;
    // With no file, start-up writes one and the titles stay Portuguese; the file then holds
    // lista_3=Valor.
    QTest::newRow("EN, no EN.lng: exported, then applied") << "EN" << QByteArray() << portuguese;
    // The file is present, but a PT station leaves the titles as designed.
    QTest::newRow("PT is never translated") << "PT" << QByteArray("[main]\r\nlista_0=Time\r\n") << portuguese;
}

// The station started with a country code, translators registered first as the program does.
void tst_Translators::stationGridTitles() {
    QFETCH(QString, country);
    QFETCH(QByteArray, languageFile);
    QFETCH(QStringList, titles);
    testsupport::StationFixture f;
    // The country code picks which .lng file in the station's folder is used.
    f.setting("COUNTRYCODE", country);
    const QString lng = f.dir() + "/" + country + ".lng";
    // An empty data value means no file is written, so start-up has to create one.
    if (!languageFile.isEmpty()) {
        QFile file(lng);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(languageFile);
    }
    // A card with open lines: its check shows the movements in the grid.
    f.setting("Mostrar Movimentos", "1");
    // Card 5 with estado 1 and two consumption lines; swiping it fills the grid with those two
    // rows.
    testsupport::PosFixture::Card card;
    card.numero = 5;
    card.estado = 1;
    f.pos().addCard(card);
    f.pos().addConsumption(5, 7.5, QDateTime(QDate(2024, 5, 17), QTime(21, 40)), 0, "Gin tónico", 1);
    f.pos().addConsumption(5, 2.0, QDateTime(QDate(2024, 5, 17), QTime(21, 55)), 0, "Água", 2);
    // Starting the station must raise nothing, and its grid named "lista" must already carry the
    // titles.
    Tmain& station = f.start();
    QVERIFY(f.dialogs().exceptions().isEmpty());
    auto* lista = station.findChild<TDBGrid*>("lista");
    QVERIFY(lista);
    QCOMPARE(headerTexts(lista->model()), titles);
    // Only the no-file row checks what start-up exported.
    if (languageFile.isEmpty())
        QCOMPARE(IniFile(lng).readString("main", "lista_3", ""), "Valor");

    // After the swipe the grid shows the card's two rows, and loading them must not bring back the
    // design titles.
    f.swipe("5");
    QVERIFY(lista->isVisible());
    QCOMPARE(lista->rowCount(), 2);
    QCOMPARE(headerTexts(lista->model()), titles);
    // The image name uses the country and the file size so that each data row gets its own file.
    const QString shots = qEnvironmentVariable("QV_SCREENSHOTS");
    if (!shots.isEmpty())
        station.grab().save(shots + "/station-" + country + "-" + QString::number(languageFile.size()) +
                            ".png");
}

QTEST_MAIN(tst_Translators)
#include "tst_translators.moc"
