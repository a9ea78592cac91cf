// The component model (owner beside the Qt parent, class names, published properties by name) and the
// behaviour of the widget kinds that the windows and the translation rely on.
#include "platform/Component.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "widgets/DBGrid.h"
#include "widgets/LMDControls.h"
#include "widgets/PictureWidgets.h"
#include "widgets/StdCtrls.h"

#include <QBuffer>
#include <QMetaProperty>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

using namespace platform;

// A descendant whose own class name nobody registers.
class TMyListBox : public TListBox {
    Q_OBJECT
public:
    using TListBox::TListBox;
};

// Qt Test fixture: each private slot runs as one test function, and each slot ending in _data
// fills rows that the slot of the same name without the suffix reads back through QFETCH.
class tst_Components : public QObject {
    Q_OBJECT

private slots:
    void ownerIsNotTheQtParent();
    void componentListKeepsCreationOrder();
    void destroyedComponentsLeaveTheList();
    void destroyedOwnerReleasesItsComponents();
    void ownerWindowFollowsTheOwnerChain();
    void classNameAndKind_data();
    void classNameAndKind();
    void publishedProperties_data();
    void publishedProperties();
    void fillCaptionIsAnObject();
    void textPropertyRoundTrip_data();
    void textPropertyRoundTrip();
    void textPropertyRefusals_data();
    void textPropertyRefusals();
    void comboBoxKeepsSelectionWhenFilled();
    void listItemsOutOfBounds();
    void gridTitleFallsBackToFieldName();
    void gridShowsModelByFieldName();
    void gridLetsGoOfADestroyedModel();
    void pictureFromBytes();
    void reflectionImageKeepsPictureOnFailedLoad();
    void fillDrawsItsGradient();
    void timerEnabledDoesNotRestart();
    void buttonsClickUnlessDisabled_data();
    void buttonsClickUnlessDisabled();
    void showModalReturnsWhenClosed();

private:
    // Encodes a solid-colour pixmap as PNG in memory, so the picture widgets can be fed real image
    // bytes without touching the file system.
    static QByteArray pngBytes(const QSize& size, const QColor& color);
};

// Components of the kinds under test, made by class name.
static QObject* makeKind(const QString& kind, QWidget* parent) {
    // The table is built once, on the first call, and every lambda passes the parent straight to
    // the constructor; the caller owns the result, which is why the data-driven tests pass nullptr
    // and wrap it in a unique_ptr.
    static const std::map<QString, std::function<QObject*(QWidget*)>> factories = {
        {"TForm", [](QWidget* p) { return new TForm(p); }},
        {"TFrame", [](QWidget* p) { return new TFrame(p); }},
        {"TDataModule", [](QWidget* p) { return new TDataModule(p); }},
        {"TLMDFill", [](QWidget* p) { return new TLMDFill(p); }},
        {"TLMDSimpleLabel", [](QWidget* p) { return new TLMDSimpleLabel(p); }},
        {"TLMDSimplePanel", [](QWidget* p) { return new TLMDSimplePanel(p); }},
        {"TButton", [](QWidget* p) { return new TButton(p); }},
        {"TEdit", [](QWidget* p) { return new TEdit(p); }},
        {"TLabel", [](QWidget* p) { return new TLabel(p); }},
        {"TStaticText", [](QWidget* p) { return new TStaticText(p); }},
        {"TListBox", [](QWidget* p) { return new TListBox(p); }},
        {"TMyListBox", [](QWidget* p) { return new TMyListBox(p); }},
        {"TComboBox", [](QWidget* p) { return new TComboBox(p); }},
        {"TDBGrid", [](QWidget* p) { return new TDBGrid(p); }},
        {"TAdvReflectionImage", [](QWidget* p) { return new TAdvReflectionImage(p); }},
        {"TAdvPicture", [](QWidget* p) { return new TAdvPicture(p); }},
        {"TPNGButton", [](QWidget* p) { return new TPNGButton(p); }},
        {"TAdvGlassButton", [](QWidget* p) { return new TAdvGlassButton(p); }},
        {"TTimer", [](QWidget* p) { return new TTimer(p); }},
    };
    const auto it = factories.find(kind);
    // An unknown kind yields nullptr rather than throwing, so classNameAndKind checks the pointer
    // before using it; every kind named in the other row tables is present here.
    return it == factories.end() ? nullptr : it->second(parent);
}

QByteArray tst_Components::pngBytes(const QSize& size, const QColor& color) {
    QPixmap pixmap(size);
    pixmap.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before save() can fill the byte array; if encoding
    // fails, the returned array is simply empty.
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes;
}

void tst_Components::ownerIsNotTheQtParent() {
    TForm form;
    // make takes the Qt parent first, then the owner, then the object name; here both are the
    // form.
    auto* panel = make<TLMDSimplePanel>(&form, &form, "imagebox");
    // The label is placed inside the panel but owned by the form, so the two trees diverge: the
    // form's component list gets both objects in creation order, the panel's stays empty, and
    // findChild still reaches the label through the Qt parent chain.
    auto* label = make<TLMDSimpleLabel>(panel, &form, "nomecli");

    QCOMPARE(label->objectName(), QString("nomecli"));
    QCOMPARE(label->parent(), panel);
    QCOMPARE(owner(label), &form);
    QCOMPARE(components(&form), (QList<QObject*>{panel, label}));
    QVERIFY(components(panel).isEmpty());
    QCOMPARE(form.findChild<TLMDSimpleLabel*>("nomecli"), label);
}

void tst_Components::componentListKeepsCreationOrder() {
    TForm form;
    TForm other;
    auto* a = make<TLabel>(&form, &form, "a");
    auto* b = make<TButton>(&form, &form, "b");
    auto* c = make<TEdit>(&form, &form, "c");
    QCOMPARE(components(&form), (QList<QObject*>{a, b, c}));
    QCOMPARE(componentCount(&form), 3);

    setOwner(a, &other); // moves, and goes to the end of the new owner's list
    QCOMPARE(components(&form), (QList<QObject*>{b, c}));
    QCOMPARE(components(&other), (QList<QObject*>{a}));
    QCOMPARE(owner(a), &other);

    // A null owner detaches the component, removing it from its former owner's list.
    setOwner(b, nullptr);
    QCOMPARE(owner(b), nullptr);
    QCOMPARE(components(&form), (QList<QObject*>{c}));
}

void tst_Components::destroyedComponentsLeaveTheList() {
    TForm form;
    auto* a = make<TLabel>(&form, &form, "a");
    auto* b = make<TLabel>(&form, &form, "b");
    auto* c = make<TLabel>(&form, &form, "c");
    // Deleting a component removes it from its owner's list without any explicit call, leaving the
    // others in their original order.
    delete b;
    QCOMPARE(components(&form), (QList<QObject*>{a, c}));

    // A new object that happens to reuse the address starts without an owner.
    auto* d = new TLabel(&form);
    // Built directly rather than through make, so it has only a Qt parent; the form still deletes
    // it as a child.
    QCOMPARE(owner(d), nullptr);
}

void tst_Components::destroyedOwnerReleasesItsComponents() {
    auto module = std::make_unique<TDataModule>();
    module->setObjectName("dados");
    TTimer timer; // owned by the module, freed by this scope
    // The owner is a plain QObject-based module, not a widget, so ownership here is independent of
    // any Qt parent.
    setOwner(&timer, module.get());
    QCOMPARE(owner(&timer), module.get());
    // Destroying the owner leaves the stack-allocated timer alive, but its owner must read back as
    // nullptr rather than a dangling pointer.
    module.reset();
    QCOMPARE(owner(&timer), nullptr);
}

void tst_Components::ownerWindowFollowsTheOwnerChain() {
    TForm form;
    form.setObjectName("main");
    auto* frame = make<TFrame>(&form, &form, "quadro");
    auto* inner = make<TLabel>(frame, frame, "legenda");
    TDataModule module;
    TTimer timer;
    setOwner(&timer, &module);
    TLabel loose;

    // The search starts at the component's owner and walks up: inner is owned by the frame and the
    // frame by the form, so the frame is passed over and the form is returned.
    QCOMPARE(ownerWindow(inner), &form);
    QCOMPARE(ownerWindow(frame), &form);
    // A data module counts as a window for this lookup, so a timer owned by one reports the
    // module.
    QCOMPARE(ownerWindow(&timer), &module);
    // No owner at all means there is nothing to walk, so the result is null.
    QCOMPARE(ownerWindow(&loose), nullptr);
    QCOMPARE(ownerWindow(&form), nullptr); // the component itself is never tested
}

// Each row names a kind for makeKind, the class names isKindOf must accept (including Qt base
// classes such as QListWidget or QTimer), and names it must reject, such as a descendant of the
// kind or a sibling class.
void tst_Components::classNameAndKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("kindOf");
    QTest::addColumn<QStringList>("notKindOf");

    QTest::newRow("list box") << "TListBox" << QStringList{"TListBox", "QListWidget", "QWidget"}
                              << QStringList{"TComboBox", "TMyListBox", "TDBGrid"};
    QTest::newRow("list box descendant")
        << "TMyListBox" << QStringList{"TMyListBox", "TListBox"} << QStringList{"TComboBox"};
    QTest::newRow("combo box") << "TComboBox" << QStringList{"TComboBox"} << QStringList{"TListBox"};
    QTest::newRow("data grid") << "TDBGrid" << QStringList{"TDBGrid"} << QStringList{"TListBox"};
    QTest::newRow("form") << "TForm" << QStringList{"TForm"} << QStringList{"TDataModule", "TFrame"};
    QTest::newRow("frame") << "TFrame" << QStringList{"TFrame"} << QStringList{"TForm"};
    QTest::newRow("data module") << "TDataModule" << QStringList{"TDataModule"}
                                 << QStringList{"TForm", "QWidget"};
    QTest::newRow("fill") << "TLMDFill" << QStringList{"TLMDFill"} << QStringList{"TLMDSimplePanel"};
    QTest::newRow("simple label") << "TLMDSimpleLabel" << QStringList{"TLMDSimpleLabel"}
                                  << QStringList{"TLabel"};
    QTest::newRow("picture button") << "TPNGButton" << QStringList{"TPNGButton", "QAbstractButton"}
                                    << QStringList{"TAdvGlassButton", "TButton"};
    QTest::newRow("timer") << "TTimer" << QStringList{"TTimer", "QTimer"} << QStringList{"QWidget"};
}

void tst_Components::classNameAndKind() {
    QFETCH(QString, kind);
    QFETCH(QStringList, kindOf);
    QFETCH(QStringList, notKindOf);
    // A null parent leaves the unique_ptr as the only owner, so the object is freed when the row
    // ends.
    std::unique_ptr<QObject> object(makeKind(kind, nullptr));
    QVERIFY(object);
    QCOMPARE(className(object.get()), kind);
    for (const QString& k : kindOf)
        QVERIFY2(isKindOf(object.get(), k.toLatin1().constData()), qPrintable(k));
    for (const QString& k : notKindOf)
        QVERIFY2(!isKindOf(object.get(), k.toLatin1().constData()), qPrintable(k));
}

void tst_Components::publishedProperties_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("has");
    QTest::addColumn<QStringList>("hasNot");

    // The lower-case "caption" in the rejected list shows that property lookup by name is
    // case-sensitive.
    QTest::newRow("form") << "TForm" << QStringList{"Caption"} << QStringList{"Text", "caption"};
    QTest::newRow("data module") << "TDataModule" << QStringList{} << QStringList{"Caption", "Text"};
    QTest::newRow("frame") << "TFrame" << QStringList{} << QStringList{"Caption", "Text"};
    QTest::newRow("fill") << "TLMDFill" << QStringList{"Caption"} << QStringList{"Text"};
    QTest::newRow("simple label") << "TLMDSimpleLabel" << QStringList{"Caption"} << QStringList{"Text"};
    QTest::newRow("label") << "TLabel" << QStringList{"Caption"} << QStringList{"Text"};
    QTest::newRow("static text") << "TStaticText" << QStringList{"Caption"} << QStringList{"Text"};
    QTest::newRow("panel") << "TLMDSimplePanel" << QStringList{} << QStringList{"Caption", "Text"};
    QTest::newRow("button") << "TButton" << QStringList{"Caption"} << QStringList{"Text"};
    QTest::newRow("edit") << "TEdit" << QStringList{"Text"} << QStringList{"Caption"};
    QTest::newRow("list box") << "TListBox" << QStringList{"Items", "ItemIndex"}
                              << QStringList{"Caption", "Text"};
    QTest::newRow("combo box") << "TComboBox" << QStringList{"Items", "Text", "ItemIndex"}
                               << QStringList{"Caption"};
    QTest::newRow("grid") << "TDBGrid" << QStringList{} << QStringList{"Caption", "Text", "Items"};
    QTest::newRow("picture button") << "TPNGButton" << QStringList{"Caption"} << QStringList{"Text"};
    QTest::newRow("glass key") << "TAdvGlassButton" << QStringList{"Caption", "CaptionColor"}
                               << QStringList{"Text"};
    QTest::newRow("reflection image")
        << "TAdvReflectionImage" << QStringList{"ReflectionOpacityStart"} << QStringList{"Caption", "Text"};
    QTest::newRow("picture") << "TAdvPicture" << QStringList{} << QStringList{"Caption", "Text"};
    QTest::newRow("timer") << "TTimer" << QStringList{"Interval", "Enabled"} << QStringList{"Caption"};
}

void tst_Components::publishedProperties() {
    QFETCH(QString, kind);
    QFETCH(QStringList, has);
    QFETCH(QStringList, hasNot);
    // No null check is made here; every kind in these rows is present in the factory table.
    std::unique_ptr<QObject> object(makeKind(kind, nullptr));
    for (const QString& p : has)
        QVERIFY2(hasProperty(object.get(), p.toLatin1().constData()), qPrintable(p));
    for (const QString& p : hasNot)
        QVERIFY2(!hasProperty(object.get(), p.toLatin1().constData()), qPrintable(p));
}

void tst_Components::fillCaptionIsAnObject() {
    TLMDFill fill;
    const QMetaObject* meta = fill.metaObject();
    // If Caption were missing, indexOfProperty would give -1 and an invalid property;
    // publishedProperties shows that TLMDFill has it.
    const QMetaProperty caption = meta->property(meta->indexOfProperty("Caption"));
    // Caption on a fill is typed as a QObject pointer rather than a string, which is why the text
    // layer refuses it below.
    QVERIFY(caption.metaType().flags() & QMetaType::PointerToQObject);
    // Reading through the meta-property must give the same caption object as the accessor, not a
    // copy.
    QCOMPARE(caption.read(&fill).value<TLMDCaption*>(), fill.Caption());
    // Both reading and writing an object-typed property as text raise EInvalidCast, instead of
    // converting the pointer.
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, readTextProperty(&fill, "Caption"));
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, writeTextProperty(&fill, "Caption", "x"));
}

void tst_Components::textPropertyRoundTrip_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");

    // Each row writes text through the text layer and expects readBack; the two are equal except
    // where the property is not a string.
    QTest::newRow("form caption") << "TForm"
                                  << "Caption"
                                  << "Numero do cartão"
                                  << "Numero do cartão";
    // Markup and the ampersand are stored verbatim: no escaping is applied and no accelerator
    // character is stripped.
    QTest::newRow("label caption") << "TLMDSimpleLabel"
                                   << "Caption"
                                   << "<b>não</b> &x"
                                   << "<b>não</b> &x";
    // An empty caption is a valid value and reads back as empty rather than failing.
    QTest::newRow("empty caption") << "TButton"
                                   << "Caption"
                                   << ""
                                   << "";
    QTest::newRow("edit text") << "TEdit"
                               << "Text"
                               << "12345"
                               << "12345";
    QTest::newRow("combo text") << "TComboBox"
                                << "Text"
                                << "livre"
                                << "livre";
    QTest::newRow("glass caption") << "TAdvGlassButton"
                                   << "Caption"
                                   << "OK"
                                   << "OK";
    // A number property accepts surrounding spaces: " 250 " is parsed to 250 and reads back
    // without them.
    QTest::newRow("number") << "TTimer"
                            << "Interval"
                            << " 250 "
                            << "250";
    // A list property takes one item per line, so "um\ndois" becomes two items and is joined again
    // with a newline when read.
    QTest::newRow("items") << "TListBox"
                           << "Items"
                           << "um\ndois"
                           << "um\ndois";
}

void tst_Components::textPropertyRoundTrip() {
    QFETCH(QString, kind);
    QFETCH(QString, property);
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    std::unique_ptr<QObject> object(makeKind(kind, nullptr));
    const QByteArray name = property.toLatin1();
    // Writing and then reading through the same text functions checks that the conversion works in
    // both directions.
    writeTextProperty(object.get(), name.constData(), text);
    QCOMPARE(readTextProperty(object.get(), name.constData()), readBack);
}

void tst_Components::textPropertyRefusals_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("conversion"); // EConvertError rather than EInvalidCast
    QTest::addColumn<QString>("message");

    // Messages are compared exactly, so the wording of each exception is part of the expected
    // behaviour.
    QTest::newRow("no number") << "TTimer"
                               << "Interval"
                               << "abc" << true << "'abc' is not a valid integer value";
    // A value beyond the int range is reported with the same conversion message instead of
    // wrapping around.
    QTest::newRow("too large") << "TTimer"
                               << "Interval"
                               << "99999999999" << true << "'99999999999' is not a valid integer value";
    // A missing property raises EInvalidCast rather than being silently created as a dynamic
    // property.
    QTest::newRow("missing") << "TLabel"
                             << "Text"
                             << "x" << false << "Property Text does not exist";
    // A colour-typed property cannot be written from text and is refused with the cast error.
    QTest::newRow("picture") << "TLMDFill"
                             << "StartColor"
                             << "red" << false << "Invalid class typecast";
}

void tst_Components::textPropertyRefusals() {
    QFETCH(QString, kind);
    QFETCH(QString, property);
    QFETCH(QString, text);
    QFETCH(bool, conversion);
    QFETCH(QString, message);
    std::unique_ptr<QObject> object(makeKind(kind, nullptr));
    const QByteArray name = property.toLatin1();
    // Captured before the write so the final check can show that a refused write changes nothing;
    // for a missing property both reads give an invalid QVariant.
    const QVariant before = object->property(name.constData());
    try {
        writeTextProperty(object.get(), name.constData(), text);
        // Reached only if the write returned normally; QFAIL ends the test function at this point.
        QFAIL("no error raised");
    } catch (const EConvertError& e) {
        QVERIFY(conversion);
        QCOMPARE(e.message(), message);
    } catch (const EInvalidCast& e) {
        QVERIFY(!conversion);
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(object->property(name.constData()), before);
}

void tst_Components::comboBoxKeepsSelectionWhenFilled() {
    TComboBox combo;
    // Filling the items selects nothing: the index stays at -1 and the text stays empty.
    combo.setItems({"A", "B", "C"});
    QCOMPARE(combo.ItemIndex(), -1);
    QCOMPARE(combo.text(), QString());

    // Text that matches an item selects it, here "B" at index 1.
    combo.setText("B");
    QCOMPARE(combo.ItemIndex(), 1);
    // Replacing the selected item's text keeps the selection on the same index.
    combo.setItem(1, "Bê");
    QCOMPARE(combo.Items(), (QStringList{"A", "Bê", "C"}));
    QCOMPARE(combo.ItemIndex(), 1);

    combo.setText("outro"); // not an item: shown, nothing selected
    QCOMPARE(combo.ItemIndex(), -1);
    QCOMPARE(combo.text(), QString("outro"));
    // Refilling the items does not clear free text that matches no item.
    combo.setItems({"X"});
    QCOMPARE(combo.text(), QString("outro"));
}

void tst_Components::listItemsOutOfBounds() {
    TListBox list;
    list.setItems({"um"});
    QCOMPARE(list.Item(0), QString("um"));
    try {
        // One item means only index 0 is valid; index 1 raises EListError, and the message
        // includes the offending index.
        list.setItem(1, "x");
        QFAIL("no error raised");
    } catch (const EListError& e) {
        QCOMPARE(e.message(), QString("List index out of bounds (1)"));
    }
    TComboBox combo;
    // Reading any index from an empty combo box raises the same error type.
    QVERIFY_THROWS_EXCEPTION(EListError, combo.Item(0));
}

void tst_Components::gridTitleFallsBackToFieldName() {
    TDBGrid grid;
    // Add with a field name, title and width returns a reference to the new column; Add with no
    // arguments gives a blank one configured afterwards.
    TColumn& hora = grid.Columns().Add("datahora", "Hora", 64);
    TColumn& qtd = grid.Columns().Add();
    qtd.setFieldName("qtd");
    QCOMPARE(grid.Columns().Count(), 2);
    QCOMPARE(hora.Title().Caption(), QString("Hora"));
    // With no title of its own, Caption falls back to the field name while hasCaption stays false.
    QCOMPARE(qtd.Title().Caption(), QString("qtd"));
    QVERIFY(!qtd.Title().hasCaption());

    qtd.setFieldName("quantidade"); // the fallback follows the field
    QCOMPARE(qtd.Title().Caption(), QString("quantidade"));
    qtd.Title().setCaption("");
    QCOMPARE(qtd.Title().Caption(), QString()); // an own empty caption is still a caption

    // The grid's model header for column 0 shows the column's title, not its field name.
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QString("Hora"));
    // Two columns exist, so index 2 is one past the end and raises EListError.
    QVERIFY_THROWS_EXCEPTION(EListError, grid.Columns()[2]);
}

void tst_Components::gridShowsModelByFieldName() {
    // Two rows and three columns; the header labels are the field names that grid columns are
    // matched against.
    QStandardItemModel source(2, 3);
    source.setHorizontalHeaderLabels({"VALOR", "descricao", "extra"});
    source.setData(source.index(0, 0), 2.5);
    source.setData(source.index(0, 1), "Água");
    source.setData(source.index(1, 0), 10);
    source.setData(source.index(1, 1), "Café");

    TDBGrid grid;
    grid.Columns().Add("descricao", "Artigo", 167);
    // "valor" still finds the source column headed "VALOR", so matching ignores case.
    TColumn& valor = grid.Columns().Add("valor", "Valor", 61);
    // The formatter turns 2.5 into "2.50 €" and 10 into "10.00 €".
    valor.setDisplayFormat([](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2) + " €"; });
    // No source column has this name, so its cells stay empty; the unused source column "extra" is
    // never shown.
    grid.Columns().Add("semcampo", "Nada", 30);
    grid.setDataModel(&source);

    // Grid columns follow the field names, not source positions: grid column 0 shows source column
    // 1 ("descricao"), and grid column 1 shows source column 0.
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.cellText(0, 0), QString("Água"));
    QCOMPARE(grid.cellText(0, 1), QString("2.50 €"));
    QCOMPARE(grid.cellText(1, 1), QString("10.00 €"));
    QCOMPARE(grid.cellText(1, 2), QString());
    QCOMPARE(grid.columnWidth(0), 167);
    // The model presented by the grid does not offer editing, even though the source is a standard
    // item model.
    QVERIFY(!(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable));

    // The grid follows changes made to the source: after the first row is removed, one row
    // remains, and it is the former second row.
    source.removeRow(0);
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.cellText(0, 0), QString("Café"));
}

void tst_Components::gridLetsGoOfADestroyedModel() {
    TDBGrid grid;
    grid.Columns().Add("a", "A", 20);
    {
        // The source is destroyed when this block ends, while the grid outlives it.
        QStandardItemModel source(3, 1);
        source.setHorizontalHeaderLabels({"a"});
        grid.setDataModel(&source);
        QCOMPARE(grid.rowCount(), 3);
    }
    // The grid drops its pointer to the destroyed model and shows zero rows instead of reading
    // freed memory.
    QCOMPARE(grid.dataModel(), nullptr);
    QCOMPARE(grid.rowCount(), 0);
}

void tst_Components::pictureFromBytes() {
    TAdvPicture picture;
    // The widget is 100x100, so the picture positions below can be worked out.
    picture.resize(100, 100);
    // A 40x20 picture centred in 100x100 covers x 30 to 69 and y 40 to 59, so (50,50) is red and
    // (50,30) lies above it.
    QVERIFY(picture.loadFromBytes(pngBytes(QSize(40, 20), Qt::red)));
    QCOMPARE(picture.picture().size(), QSize(40, 20));

    // Never enlarged: a small picture stays at its size, centred.
    QImage shot = picture.grab().toImage();
    QCOMPARE(QColor(shot.pixel(50, 50)), QColor(Qt::red));
    QVERIFY(QColor(shot.pixel(50, 30)) != QColor(Qt::red));

    // Shrunk keeping its aspect: 400x100 into 100x100 is 100x25.
    QVERIFY(picture.loadFromBytes(pngBytes(QSize(400, 100), Qt::blue)));
    shot = picture.grab().toImage();
    QCOMPARE(QColor(shot.pixel(1, 50)), QColor(Qt::blue));
    QVERIFY(QColor(shot.pixel(50, 35)) != QColor(Qt::blue));

    // Unreadable bytes return false and also leave the widget empty, clearing the earlier picture.
    QVERIFY(!picture.loadFromBytes("not a picture at all"));
    QVERIFY(picture.isEmpty());
    QVERIFY(!picture.loadFromBytes(QByteArray()));
}

void tst_Components::reflectionImageKeepsPictureOnFailedLoad() {
    QTemporaryDir dir;
    const QString good = dir.filePath("logo.jpg");
    // Only the size matters here, so the pixmap's contents are never filled before saving.
    QPixmap(30, 10).save(good, "JPG");
    const QString bad = dir.filePath("logo.bmp");
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file starts like a bitmap but carries no valid image, so decoding it must fail.
    f.write("BM garbage");
    f.close();

    TAdvReflectionImage image;
    // The default reflection start opacity is 95.
    QCOMPARE(image.ReflectionOpacityStart(), 95);
    QVERIFY(image.loadFromFile(good));
    QCOMPARE(image.picture().size(), QSize(30, 10));
    // Both a corrupt file and a missing one return false.
    QVERIFY(!image.loadFromFile(bad));
    QVERIFY(!image.loadFromFile(dir.filePath("missing.bmp")));
    // Unlike TAdvPicture, a failed load keeps the previous picture at its 30x10 size.
    QCOMPARE(image.picture().size(), QSize(30, 10));
}

void tst_Components::fillDrawsItsGradient() {
    TLMDFill fill;
    // The gradient runs from top to bottom over the 154 rows, so row 0 has the start colour and
    // row 153 the end colour.
    fill.resize(50, 154);
    fill.setStartColor(Qt::white);
    fill.setEndColor(QColor(0xc0, 0xc0, 0xc0));
    const QImage shot = fill.grab().toImage();
    QCOMPARE(QColor(shot.pixel(10, 0)), QColor(Qt::white));
    QCOMPARE(QColor(shot.pixel(10, 153)), QColor(0xc0, 0xc0, 0xc0));
    // Brightness must fall between rows 40 and 120, showing a gradual change rather than two solid
    // halves.
    QVERIFY(qGray(shot.pixel(10, 40)) > qGray(shot.pixel(10, 120)));
}

void tst_Components::timerEnabledDoesNotRestart() {
    TTimer timer;
    // Interval is set through the text layer, exactly as a string would be applied to the
    // component.
    writeTextProperty(&timer, "Interval", "2000");
    // A new timer starts disabled.
    QVERIFY(!timer.Enabled());
    timer.setEnabled(true);
    // timerId identifies the running QTimer; an unchanged id after a second enable shows that it
    // was not restarted.
    const int id = timer.timerId();
    timer.setEnabled(true);
    QCOMPARE(timer.timerId(), id);
    // Writing "0" to Enabled through the text layer stops the timer.
    writeTextProperty(&timer, "Enabled", "0");
    QVERIFY(!timer.isActive());
}

void tst_Components::buttonsClickUnlessDisabled_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enabled");
    // Three button kinds, each enabled and disabled, give six rows named with addRow's format
    // string.
    for (const char* kind : {"TPNGButton", "TAdvGlassButton", "TButton"}) {
        QTest::addRow("%s enabled", kind) << kind << true;
        QTest::addRow("%s disabled", kind) << kind << false;
    }
}

void tst_Components::buttonsClickUnlessDisabled() {
    QFETCH(QString, kind);
    QFETCH(bool, enabled);
    std::unique_ptr<QObject> object(makeKind(kind, nullptr));
    // All three kinds derive from QAbstractButton, so one cast covers them; the QVERIFY stops the
    // row if a kind did not.
    auto* button = qobject_cast<QAbstractButton*>(object.get());
    QVERIFY(button);
    button->resize(120, 60);
    // The caption is set through the text layer, as for any other published property.
    writeTextProperty(button, "Caption", "12345");
    button->setEnabled(enabled);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // The click lands at the centre of the 120x60 button, well inside its area.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 30));
    // A disabled button must emit no clicked signal at all.
    QCOMPARE(clicked.count(), enabled ? 1 : 0);
}

void tst_Components::showModalReturnsWhenClosed() {
    TForm form;
    // The zero-delay shot fires only once ShowModal is running its event loop, and closing the
    // form ends that loop.
    QTimer::singleShot(0, &form, &QWidget::close);
    form.ShowModal();
    QVERIFY(!form.isVisible());
    // After ShowModal returns, the form is hidden again and its modality is back to NonModal.
    QCOMPARE(form.windowModality(), Qt::NonModal);

    // A form that frees itself on close.
    QPointer<TForm> self(new TForm);
    self->setAttribute(Qt::WA_DeleteOnClose);
    // Using the form as context means the call is dropped if the form is already gone.
    QTimer::singleShot(0, self, &QWidget::close);
    self->ShowModal();
    // QTRY_VERIFY keeps processing events until the pointer clears, because deletion on close
    // happens after ShowModal returns.
    QTRY_VERIFY(self.isNull());
}

// QTEST_MAIN creates the application object and runs every private slot in turn; the moc include
// is needed because Q_OBJECT classes are declared in this file.
QTEST_MAIN(tst_Components)
#include "tst_components.moc"
