// The button list: its state after construction, the caption rule, the click that fills and places the
// popup, the confirmation, and a person picking an item on the real widgets.
#include "components/ButtonList.h"
#include "platform/Component.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Screen.h"
#include "widgets/AdvSmoothPopup.h"
#include "widgets/AdvSmoothSpinner.h"

#include <QMetaProperty>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <functional>
#include <memory>

using platform::RecordingDialogs;

namespace {
// The first seven item texts; firstItems hands them out in order, so a test can name an item by
// its text, for example index 3 is "Quatro".
const QStringList numbers = {"Um", "Dois", "Tres", "Quatro", "Cinco", "Seis", "Sete"};

// Returns count texts: the entries of numbers while they last, then "Item i" with the zero-based
// index, so firstItems(9) ends with "Item 7" and "Item 8". A count of zero or less gives an empty
// list.
QStringList firstItems(int count) {
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << (i < numbers.size() ? numbers.at(i) : QStringLiteral("Item %1").arg(i));
    return items;
}
} // namespace

// Qt Test cases for TButtonList. init and cleanup run around every case, so each one starts with a
// fresh form, panel and running-mode button, and a recording dialog service.
class TstButtonList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newButton_data();
    void newButton();
    void creationSettings();
    void publishedInOrder();
    void clickOpensNothing_data();
    void clickOpensNothing();
    void wheelFromItems_data();
    void wheelFromItems();
    void captionRule_data();
    void captionRule();
    void savedWindowAppliesItemsFirst_data();
    void savedWindowAppliesItemsFirst();
    void onChangeOnlyFromConfirmation();
    void itemsAreCopied();
    void listButtonCaptionRenamesAtOnce();
    void pickerWidth_data();
    void pickerWidth();
    void placementThreshold_data();
    void placementThreshold();
    void bigDropDown_data();
    void bigDropDown();
    void pickerKeepsParentHeight();
    void confirmationOrder();
    void errorInOnChangeKeepsPopupOpen();
    void closeErrorIsSwallowed();
    void closingWithoutConfirmingChangesNothing();
    void personPicksFourthItem_data();
    void personPicksFourthItem();
    void popupAboveAndBelow_data();
    void popupAboveAndBelow();
    void destructionFreesPopupAndPicker();
    void popupClosesToNormalFace_data();
    void popupClosesToNormalFace();
    void reopenRightAfterClose_data();
    void reopenRightAfterClose();
    void reopenRightAfterCloseOnXServer();

private:
    TButtonList* makeButton(bool designing = false);
    void confirm();
    // Closes the open popup the given way: "Escape", "click elsewhere" (at `elsewhere`, form coordinates),
    // "Seleccionar" or "code".
    void closePopupBy(const QString& how, const QPoint& elsewhere);
    // The single column that the button's picker gets when it opens. It is only usable on a
    // running-mode button, since a designing one has no ItemList.
    TAdvSmoothSpinnerColumn* column() const { return m_button->ItemList()->Columns()->Items(0); }

    // A borrowed view of the recorder handed to platform::setDialogService, kept so tests can read
    // which exceptions were shown; the service owns it.
    RecordingDialogs* m_dialogs = nullptr;
    // Owns the panel and, through it, every button made by makeButton; resetting it in cleanup
    // tears them all down.
    std::unique_ptr<TForm> m_form;
    QWidget* m_panel = nullptr;
    // Points into the form's widget tree. Tests that delete the button store the replacement here,
    // so later checks use the new one.
    TButtonList* m_button = nullptr;
};

void TstButtonList::init() {
    // The recorder moves into the dialog service, so its raw pointer is taken before the move
    // empties the unique_ptr.
    auto recorder = std::make_unique<RecordingDialogs>();
    m_dialogs = recorder.get();
    platform::setDialogService(std::move(recorder));
    // A fixed 1920 x 1080 screen; the placement and big drop-down expectations are worked out
    // against it.
    platform::setScreenSize(QSize(1920, 1080));
    m_form = std::make_unique<TForm>();
    m_form->setObjectName(QStringLiteral("Form1"));
    m_form->setGeometry(0, 0, 640, 480);
    // The panel is made with the form as both parent and owner. Buttons are placed in it;
    // placementThreshold moves it and bigDropDown resizes it as the button's parent.
    m_panel = platform::make<QWidget>(m_form.get(), m_form.get(), QStringLiteral("Panel1"));
    m_panel->setGeometry(0, 0, 640, 480);
    m_button = makeButton();
}

void TstButtonList::cleanup() {
    // The form goes first, taking the button, popup and picker with it while the recording service
    // is still set; only then are the screen size and dialog service put back.
    m_form.reset();
    platform::setScreenSize();
    platform::setDialogService(nullptr);
}

TButtonList* TstButtonList::makeButton(bool designing) {
    // Design mode is on only around construction. newButton shows that a button born designing has
    // no popup or picker, and switching it off again keeps later buttons in running mode.
    platform::setDesigning(m_form.get(), designing);
    auto* button = platform::make<TButtonList>(m_panel, m_form.get(), QStringLiteral("ButtonList1"));
    platform::setDesigning(m_form.get(), false);
    // 150 x 30 at (20, 20) on the panel; pickerWidth and the placement cases start from this size.
    button->setGeometry(20, 20, 150, 30);
    return button;
}

// Presses the popup's confirm button as a person would.
void TstButtonList::confirm() {
    TAdvSmoothPopup* popup = m_button->PopUp();
    QVERIFY(popup->isVisible());
    // Clicks the centre of button 0, the confirm button whose caption follows ListButtonCaption.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->buttonRect(0).center());
}

void TstButtonList::newButton_data() {
    QTest::addColumn<bool>("designing");
    QTest::newRow("running") << false;
    QTest::newRow("designing") << true;
}

void TstButtonList::newButton() {
    QFETCH(bool, designing);
    // The button from init is replaced, so the designing row gets one that was constructed in
    // design mode.
    delete m_button;
    m_button = makeButton(designing);
    QCOMPARE(m_button->Caption(), QString());
    QCOMPARE(m_button->ItemIndex(), -1);
    QCOMPARE(m_button->Items(), QStringList());
    QCOMPARE(m_button->ListButtonCaption(), QStringLiteral("Seleccionar"));
    QCOMPARE(m_button->PopUpColor().value(), 0x002D1606u);
    QCOMPARE(m_button->BigDropDown(), false);
    // No OnChange handler is set by default.
    QVERIFY(!m_button->OnChange());
    QCOMPARE(platform::isDesigning(m_button), designing);
    QCOMPARE(platform::owner(m_button), m_form.get());
    // A designing button builds neither popup nor picker, yet it still keeps ListButtonCaption as
    // a plain value.
    if (designing) {
        QVERIFY(m_button->PopUp() == nullptr);
        QVERIFY(m_button->ItemList() == nullptr);
        m_button->setListButtonCaption(QStringLiteral("OK"));
        QCOMPARE(m_button->ListButtonCaption(), QStringLiteral("OK"));
        return;
    }
    QCOMPARE(m_button->PopUp()->Buttons()->Count(), 1);
    QCOMPARE(m_button->PopUp()->Buttons()->Items(0)->Caption(), QStringLiteral("Seleccionar"));
    // The picker and the popup are the button's owned components, in that order; the popup hosts
    // this same picker, as creationSettings checks.
    QCOMPARE(platform::components(m_button), (QList<QObject*>{m_button->ItemList(), m_button->PopUp()}));
    QVERIFY(!m_button->PopUp()->isVisible());
}

void TstButtonList::creationSettings() {
    // The values the running-mode button carries right after construction: its own appearance,
    // then the picker's and the popup's settings.
    QCOMPARE(m_button->AntiAlias(), TAdvGlowButton::aaNone);
    const TGlowButtonAppearance* a = m_button->Appearance();
    QCOMPARE(a->BorderColorDown().value(), 0x808080u);
    QCOMPARE(a->BorderColorHot().value(), 0x808080u);
    QCOMPARE(a->ColorDown().value(), 0xE5E5E5u);
    QCOMPARE(a->ColorDownTo().value(), 0xE5E5E5u);
    QCOMPARE(a->ColorHot().value(), 0xFFFFFFu);
    QCOMPARE(a->ColorHotTo().value(), 0xFFFFFFu);
    QCOMPARE(a->ColorMirrorDown().value(), 0xB4B4B4u);
    QCOMPARE(a->ColorMirrorDownTo().value(), 0xE5E5E5u);
    QCOMPARE(a->ColorMirrorHot().value(), 0xC0C0C0u);
    QCOMPARE(a->ColorMirrorHotTo().value(), 0xFFFFFFu);
    for (auto g : {a->GradientDown(), a->GradientHot(), a->GradientMirrorDown(), a->GradientMirrorHot()})
        QCOMPARE(g, TGlowButtonAppearance::ggVertical);
    QVERIFY(m_button->DropDownButton());
    QVERIFY(!m_button->DropDownSplit());
    QVERIFY(!m_button->Rounded());
    QVERIFY(!m_button->WordWrap());

    const TAdvSmoothSpinner* picker = m_button->ItemList();
    QCOMPARE(picker->componentStyle(), TAdvSmoothSpinner::tsOffice2007Obsidian);
    QVERIFY(!picker->ColumnAppearance()->AllowHovering());
    // The picker starts 140 high; pickerWidth shows that a normal click keeps that height.
    QCOMPARE(picker->height(), 140);
    QVERIFY(picker->SmoothScrolling());
    QVERIFY(!picker->TabStop());

    const TAdvSmoothPopup* popup = m_button->PopUp();
    QVERIFY(!popup->Animation());
    QCOMPARE(popup->ArrowPosition(), TAdvSmoothPopup::paTopCenter);
    QCOMPARE(popup->ArrowSize(), 17);
    QVERIFY(popup->AutoSize());
    QCOMPARE(popup->ButtonFont().pointSize(), 8);
    QVERIFY(popup->ButtonFont().bold());
    QCOMPARE(popup->Buttons()->Items(0)->Position(), TPopupButton::bpTopRight);
    // The popup's hosted control is the picker itself, so the popup sizes itself round it.
    QCOMPARE(popup->Control(), static_cast<const QWidget*>(picker));
    QCOMPARE(popup->FooterCaption(), QString());
    QCOMPARE(popup->FooterHeight(), 7);
    QCOMPARE(popup->FormStyle(), TAdvSmoothPopup::fsStayOnTop);
    QCOMPARE(popup->HeaderCaption(), QString());
    QCOMPARE(popup->HeaderHeight(), 40);
    QCOMPARE(popup->Opacity(), 200);
    QCOMPARE(popup->ShadowIntensity(), 0.9);
}

void TstButtonList::publishedInOrder() {
    const QMetaObject* meta = m_button->metaObject();
    QStringList names;
    // Only the properties TButtonList adds, because propertyOffset skips every inherited one.
    // Their order matters: savedWindowAppliesItemsFirst writes them in this order, so Items comes
    // before ItemIndex.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names << QString::fromLatin1(meta->property(i).name());
    QCOMPARE(names, (QStringList{"ListButtonCaption", "OnChange", "Items", "ItemIndex", "PopUpColor",
                                 "BigDropDown"}));
    QCOMPARE(platform::className(m_button), QStringLiteral("TButtonList"));
    QVERIFY(platform::isKindOf(m_button, "TAdvGlowButton"));
}

void TstButtonList::clickOpensNothing_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("designing");
    QTest::addColumn<bool>("bigDropDownWithoutParent");
    // The expected number of OnClick calls. A designing button does not call it at all; the other
    // two rows call it once without showing the popup.
    QTest::addColumn<int>("onClicks");
    QTest::newRow("no items") << QStringList() << false << false << 1;
    QTest::newRow("designing") << firstItems(3) << true << false << 0;
    QTest::newRow("big drop-down, no parent") << firstItems(3) << false << true << 1;
}

void TstButtonList::clickOpensNothing() {
    QFETCH(QStringList, items);
    QFETCH(bool, designing);
    QFETCH(bool, bigDropDownWithoutParent);
    QFETCH(int, onClicks);
    delete m_button;
    m_button = makeButton(designing);
    m_button->setItems(items);
    // Taken off its parent, a big drop-down has nothing to size the picker to.
    if (bigDropDownWithoutParent) {
        m_button->setParent(nullptr);
        m_button->setBigDropDown(true);
    }
    int clicks = 0;
    m_button->setOnClick([&](QObject* sender) {
        QCOMPARE(sender, m_button);
        ++clicks;
    });
    m_button->Click();
    QCOMPARE(clicks, onClicks);
    // A designing button has no popup, so the visibility check only applies when one exists.
    if (m_button->PopUp())
        QVERIFY(!m_button->PopUp()->isVisible());
    // The detached button is no longer a child of the panel and is deleted here.
    if (bigDropDownWithoutParent)
        delete m_button;
}

void TstButtonList::wheelFromItems_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<bool>("cyclic");
    QTest::addColumn<int>("startItem");
    // The rows show that the wheel becomes cyclic from six items (five is not), and that it starts
    // at ItemIndex when that index is valid and at 0 otherwise: both -1 and -3 start at item 0.
    QTest::newRow("5 items, none chosen") << 5 << -1 << false << 0;
    QTest::newRow("6 items, none chosen") << 6 << -1 << true << 0;
    QTest::newRow("6 items, -3") << 6 << -3 << true << 0;
    QTest::newRow("6 items, fourth chosen") << 6 << 3 << true << 3;
}

void TstButtonList::wheelFromItems() {
    QFETCH(int, count);
    QFETCH(int, itemIndex);
    QFETCH(bool, cyclic);
    QFETCH(int, startItem);
    m_button->setItems(firstItems(count));
    m_button->setItemIndex(itemIndex);
    QFont font(QStringLiteral("Tahoma"), 11);
    m_button->setFont(font);
    m_button->setPopUpColor(0x00203040);
    QList<bool> openAtOnClick;
    // Records whether the popup is already visible when OnClick runs. A single true means the
    // click opens the popup before calling OnClick, and calls it only once.
    m_button->setOnClick([&](QObject*) { openAtOnClick << m_button->PopUp()->isVisible(); });
    m_button->Click();
    QCOMPARE(openAtOnClick, QList<bool>{true});

    const TAdvSmoothSpinnerColumns* columns = m_button->ItemList()->Columns();
    QCOMPARE(columns->Count(), 1);
    const TAdvSmoothSpinnerColumn* c = columns->Items(0);
    // rtCustom, with one custom item per text; the selected value is the item's index as a double.
    QCOMPARE(c->RangeType(), TAdvSmoothSpinnerColumn::rtCustom);
    QCOMPARE(c->CustomItems()->Count(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(c->CustomItems()->Items(i)->Text(), firstItems(count).at(i));
    QCOMPARE(c->Cyclic(), cyclic);
    QCOMPARE(c->Step(), 1.0);
    QCOMPARE(c->SelectedValue(), double(startItem));
    // The button's font goes to both the column's font and its hover font.
    QCOMPARE(c->Font(), font);
    QCOMPARE(c->HoverFont(), font);
    // PopUpColor is copied to both the popup's body and its button colour.
    QCOMPARE(m_button->PopUp()->Color().value(), 0x00203040u);
    QCOMPARE(m_button->PopUp()->ButtonColor().value(), 0x00203040u);
    QVERIFY(m_button->PopUp()->isVisible());
    // The start item stands in the band.
    const TAdvSmoothSpinner* picker = m_button->ItemList();
    QCOMPARE(picker->slotRect(0, startItem).center().y(), picker->bandRect().center().y());
}

void TstButtonList::captionRule_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("error");
    QTest::newRow("an item") << 2 << "Tres" << 2 << "";
    QTest::newRow("the current one again") << 1 << "Dois" << 1 << "";
    // -1 clears the caption. A negative value is stored as given rather than forced to -1, as the
    // -3 row shows.
    QTest::newRow("-1") << -1 << "" << -1 << "";
    QTest::newRow("-3 is kept") << -3 << "" << -3 << "";
    // An index equal to the item count (4 here) or beyond raises EListError naming the value, and
    // leaves both the caption and the stored index at the earlier 1.
    QTest::newRow("the count") << 4 << "Dois" << 1 << "List index out of bounds (4)";
    QTest::newRow("far beyond") << 1000000 << "Dois" << 1 << "List index out of bounds (1000000)";
}

void TstButtonList::captionRule() {
    QFETCH(int, value);
    QFETCH(QString, caption);
    QFETCH(int, stored);
    QFETCH(QString, error);
    m_button->setItems(firstItems(4));
    // Starting at index 1 ("Dois") lets the failing rows show that nothing changed.
    m_button->setItemIndex(1);
    int changes = 0;
    // Counts OnChange calls; the setter does not fire it in any row.
    m_button->setOnChange([&](QObject*) { ++changes; });
    QString raised;
    try {
        m_button->setItemIndex(value);
    } catch (const platform::EListError& e) {
        raised = e.message();
    }
    QCOMPARE(raised, error);
    QCOMPARE(m_button->Caption(), caption);
    QCOMPARE(m_button->ItemIndex(), stored);
    QCOMPARE(changes, 0);
}

void TstButtonList::savedWindowAppliesItemsFirst_data() {
    QTest::addColumn<int>("savedIndex");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<QString>("error");
    QTest::newRow("inside") << 2 << "Tres" << 2 << "";
    // With three items, index 3 is out of range: the write raises, ItemIndex stays at its starting
    // -1 and the caption stays empty.
    QTest::newRow("outside") << 3 << "" << -1 << "List index out of bounds (3)";
}

// A window loaded from its saved form assigns the published properties in their declared order.
void TstButtonList::savedWindowAppliesItemsFirst() {
    QFETCH(int, savedIndex);
    QFETCH(QString, caption);
    QFETCH(int, itemIndex);
    QFETCH(QString, error);
    // Properties by name, as a saved form would hold them. The map's own order does not matter,
    // because the loop follows the class's declared order.
    const QMap<QString, QVariant> saved = {{"ItemIndex", savedIndex},
                                           {"Items", firstItems(3)},
                                           {"ListButtonCaption", QStringLiteral("Escolher")}};
    const QMetaObject* meta = m_button->metaObject();
    QString raised;
    try {
        // ListButtonCaption is declared first and Items before ItemIndex, so the caption and the
        // three items are set before the index is checked. When that write throws, the loop stops
        // there.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (saved.contains(QString::fromLatin1(p.name())))
                p.write(m_button, saved.value(QString::fromLatin1(p.name())));
        }
    } catch (const platform::EListError& e) {
        raised = e.message();
    }
    QCOMPARE(raised, error);
    QCOMPARE(m_button->Items(), firstItems(3));
    QCOMPARE(m_button->Caption(), caption);
    QCOMPARE(m_button->ItemIndex(), itemIndex);
    // The caption written first stands in both rows, including the one that throws.
    QCOMPARE(m_button->PopUp()->Buttons()->Items(0)->Caption(), QStringLiteral("Escolher"));
}

void TstButtonList::onChangeOnlyFromConfirmation() {
    m_button->setItems(firstItems(3));
    QList<int> seen;
    m_button->setOnChange([&](QObject* sender) {
        QCOMPARE(sender, m_button);
        seen << m_button->ItemIndex();
    });
    // Setting ItemIndex directly, even twice to the same value, does not call OnChange.
    m_button->setItemIndex(2);
    m_button->setItemIndex(2);
    QVERIFY(seen.isEmpty());
    // Two rounds of opening and confirming without moving the wheel. Each confirmation calls
    // OnChange once with the current index 2, even though the index did not change.
    for (int round = 0; round < 2; ++round) {
        m_button->Click();
        confirm();
        QVERIFY(!m_button->PopUp()->isVisible());
    }
    QCOMPARE(seen, (QList<int>{2, 2}));
}

void TstButtonList::itemsAreCopied() {
    QStringList given = firstItems(3);
    m_button->setItems(given);
    m_button->setItemIndex(1);
    // Changing the caller's list afterwards, in place or by appending, does not reach the button.
    given[1] = QStringLiteral("Outro");
    given << QStringLiteral("Mais");
    QCOMPARE(m_button->Items(), firstItems(3));
    // Replacing the items keeps ItemIndex 1 and the caption "Dois" from the old list; the caption
    // is only renewed by the next choice.
    m_button->setItems(QStringList{"A", "B", "C"});
    QCOMPARE(m_button->Caption(), QStringLiteral("Dois"));
    QCOMPARE(m_button->ItemIndex(), 1);
    // One text at a time, as a translator writes them; the caption waits for the next choice too.
    m_button->setItem(1, QStringLiteral("Bê"));
    QCOMPARE(m_button->Item(1), QStringLiteral("Bê"));
    QCOMPARE(m_button->Caption(), QStringLiteral("Dois"));
    // Index 3 is one past the last of three items, so setItem raises EListError.
    QVERIFY_THROWS_EXCEPTION(platform::EListError, m_button->setItem(3, QStringLiteral("x")));
}

void TstButtonList::listButtonCaptionRenamesAtOnce() {
    const TPopupButton* confirmButton = m_button->PopUp()->Buttons()->Items(0);
    // Watches the confirm button's changed signal to count renames.
    QSignalSpy renamed(confirmButton, &TPopupButton::changed);
    m_button->setListButtonCaption(QStringLiteral("Escolher"));
    QCOMPARE(confirmButton->Caption(), QStringLiteral("Escolher"));
    // Setting the same caption again emits no second change, so the count stays at 1.
    m_button->setListButtonCaption(QStringLiteral("Escolher"));
    QCOMPARE(renamed.count(), 1);
}

void TstButtonList::pickerWidth_data() {
    QTest::addColumn<int>("buttonWidth");
    QTest::addColumn<int>("pickerWidth");
    // The picker takes the wider of 200 and the button's width: 150 gives 200, 200 gives 200 and
    // 201 gives 201.
    QTest::newRow("150") << 150 << 200;
    QTest::newRow("200") << 200 << 200;
    QTest::newRow("201") << 201 << 201;
}

void TstButtonList::pickerWidth() {
    QFETCH(int, buttonWidth);
    QFETCH(int, pickerWidth);
    m_button->setItems(firstItems(3));
    m_button->resize(buttonWidth, 30);
    m_button->Click();
    QCOMPARE(m_button->ItemList()->width(), pickerWidth);
    // The height stays at the picker's 140 whatever the button's width.
    QCOMPARE(m_button->ItemList()->height(), 140);
    // The popup sizes itself round the picker.
    QCOMPARE(m_button->PopUp()->controlRect().size(), m_button->ItemList()->size());
}

void TstButtonList::placementThreshold_data() {
    QTest::addColumn<int>("sum");
    QTest::addColumn<bool>("below");
    // With the 1080-high screen from init, 846 + 234 = 1080 still fits and the popup opens below;
    // 847 + 234 = 1081 passes the screen's bottom and it opens above.
    QTest::newRow("846 opens below") << 846 << true;
    QTest::newRow("847 opens above") << 847 << false;
}

// The bottom estimate adds every parent's Top, the button's Top and Height and a fixed 234.
void TstButtonList::placementThreshold() {
    QFETCH(int, sum);
    QFETCH(bool, below);
    m_button->setItems(firstItems(3));
    // A second parent level at Top 500, with the panel moved to Top 100, so the estimate has to
    // add more than one parent.
    auto* inner = new QWidget(m_panel);
    inner->setGeometry(0, 500, 600, 400);
    m_panel->move(0, 100);
    m_button->setParent(inner);
    const int formTop = m_form->pos().y();
    // Solves for the button's Top so that formTop + 100 + 500 + Top + 30 equals the row's sum.
    m_button->setGeometry(10, sum - formTop - 100 - 500 - 30, 150, 30);
    m_button->Click();

    const TAdvSmoothPopup* popup = m_button->PopUp();
    QVERIFY(popup->isVisible());
    const QRect button(m_button->mapToGlobal(QPoint(0, 0)), m_button->size());
    const QRect window = popup->geometry();
    // Either way, the popup is centred horizontally on the button.
    QCOMPARE(window.center().x(), button.center().x());
    if (below) {
        QCOMPARE(popup->ArrowPosition(), TAdvSmoothPopup::paTopCenter);
        // Below: the popup's top is the first row under the button, with the arrow at the top.
        QCOMPARE(window.top(), button.bottom() + 1);
    } else {
        QCOMPARE(popup->ArrowPosition(), TAdvSmoothPopup::paBottomCenter);
        // Above: the popup's bottom is the last row above the button, with the arrow at the
        // bottom.
        QCOMPARE(window.bottom(), button.top() - 1);
    }
}

void TstButtonList::bigDropDown_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("parent");
    QTest::addColumn<QPoint>("at");
    // The expected points fit the parent's size centred on the screen and moved by (-20, -40):
    // (1920 - 800) / 2 - 20 = 540 and (1080 - 600) / 2 - 40 = 200. A parent the size of the screen
    // gives (-20, -40); one 5 px larger halves -5 to -2, giving (-22, -42).
    QTest::newRow("800 x 600 on 1920 x 1080") << QSize(1920, 1080) << QSize(800, 600) << QPoint(540, 200);
    QTest::newRow("as large as the screen") << QSize(1024, 768) << QSize(1024, 768) << QPoint(-20, -40);
    QTest::newRow("larger than the screen") << QSize(1920, 1080) << QSize(1925, 1085) << QPoint(-22, -42);
}

void TstButtonList::bigDropDown() {
    QFETCH(QSize, screen);
    QFETCH(QSize, parent);
    QFETCH(QPoint, at);
    platform::setScreenSize(screen);
    m_panel->resize(parent);
    m_button->setItems(firstItems(3));
    m_button->setBigDropDown(true);
    m_button->Click();
    QVERIFY(m_button->PopUp()->isVisible());
    QCOMPARE(m_button->PopUp()->pos(), at);
    // In big drop-down mode, the picker takes the whole size of the button's parent.
    QCOMPARE(m_button->ItemList()->size(), parent);
}

void TstButtonList::pickerKeepsParentHeight() {
    m_panel->resize(800, 600);
    m_button->setItems(firstItems(3));
    m_button->setBigDropDown(true);
    m_button->Click();
    // The popup is closed in code between the two clicks, and the second click opens it in normal
    // mode.
    m_button->PopUp()->ClosePopup();
    m_button->setBigDropDown(false);
    m_button->Click();
    // After a big drop-down, normal mode sets the width back to 200 but keeps the parent's height
    // of 600 rather than returning to 140.
    QCOMPARE(m_button->ItemList()->size(), QSize(200, 600));
}

void TstButtonList::confirmationOrder() {
    m_button->setItems(firstItems(4));
    QStringList events;
    m_button->setOnChange([&](QObject*) {
        // Records the index, the caption and the popup's state as OnChange sees them.
        events << QStringLiteral("OnChange %1 %2 %3")
                      .arg(m_button->ItemIndex())
                      .arg(m_button->Caption())
                      .arg(m_button->PopUp()->isVisible() ? "open" : "closed");
    });
    m_button->PopUp()->setOnClose([&](QObject*) { events << QStringLiteral("closed"); });
    m_button->Click();
    // Moves the wheel to item 2 in code before confirming.
    column()->setSelectedValue(2);
    confirm();
    // The choice is stored and the caption set before OnChange runs. OnChange runs while the popup
    // is still open, and the close comes after it.
    QCOMPARE(events, (QStringList{"OnChange 2 Tres open", "closed"}));
}

void TstButtonList::errorInOnChangeKeepsPopupOpen() {
    m_button->setItems(firstItems(4));
    // A handler that throws. The button reports the error through the dialog service, and the
    // exception does not leave the click.
    m_button->setOnChange([](QObject*) { throw platform::EDatabaseError(QStringLiteral("Sem ligacao")); });
    m_button->Click();
    column()->setSelectedValue(3);
    confirm();
    // The failed handler leaves the popup open, yet the choice of item 3 has already been stored
    // and shown in the caption.
    QVERIFY(m_button->PopUp()->isVisible());
    QCOMPARE(m_button->ItemIndex(), 3);
    QCOMPARE(m_button->Caption(), QStringLiteral("Quatro"));
    QCOMPARE(m_dialogs->exceptions().size(), 1);
    QCOMPARE(m_dialogs->exceptions().first().text, QStringLiteral("Sem ligacao"));
}

void TstButtonList::closeErrorIsSwallowed() {
    m_button->setItems(firstItems(4));
    int changes = 0;
    m_button->setOnChange([&](QObject*) { ++changes; });
    // An OnClose handler that throws a standard exception.
    m_button->PopUp()->setOnClose([](QObject*) { throw std::runtime_error("close failed"); });
    m_button->Click();
    column()->setSelectedValue(1);
    confirm();
    QVERIFY(!m_button->PopUp()->isVisible());
    QCOMPARE(m_button->ItemIndex(), 1);
    QCOMPARE(changes, 1);
    // The popup still closes and the choice counts once. The dialog service records nothing, so
    // the close error is not shown to the person.
    QVERIFY(m_dialogs->entries().isEmpty());
}

void TstButtonList::closingWithoutConfirmingChangesNothing() {
    m_button->setItems(firstItems(4));
    m_button->setItemIndex(1);
    int changes = 0;
    m_button->setOnChange([&](QObject*) { ++changes; });
    m_button->Click();
    column()->setSelectedValue(3);
    // Escape on the picker closes the popup without confirming.
    QTest::keyClick(m_button->ItemList(), Qt::Key_Escape);
    QVERIFY(!m_button->PopUp()->isVisible());
    // The wheel moved to item 3, but without a confirmation the index, the caption and OnChange
    // are all untouched.
    QCOMPARE(m_button->ItemIndex(), 1);
    QCOMPARE(m_button->Caption(), QStringLiteral("Dois"));
    QCOMPARE(changes, 0);
}

void TstButtonList::personPicksFourthItem_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse wheel") << "wheel";
    QTest::newRow("arrow keys") << "keys";
    QTest::newRow("drag") << "drag";
    QTest::newRow("keyboard only") << "keyboard";
}

void TstButtonList::personPicksFourthItem() {
    QFETCH(QString, how);
    m_button->setItems(firstItems(7));
    QStringList changes;
    m_button->setOnChange([&](QObject*) { changes << m_button->Caption(); });
    // The form must be shown and exposed so that real mouse and key events reach its widgets.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    // The keyboard: Enter on the focused button opens, the arrows turn the wheel, Enter confirms.
    const bool keyboard = how == "keyboard";
    if (keyboard) {
        m_button->setFocus();
        QTest::keyClick(m_button, Qt::Key_Return);
    } else {
        QTest::mouseClick(m_button, Qt::LeftButton);
    }
    TAdvSmoothPopup* popup = m_button->PopUp();
    QTRY_VERIFY(popup->isVisible());
    TAdvSmoothSpinner* picker = m_button->ItemList();
    // The picker signals settled when a scroll comes to rest; the wait below needs at least one
    // such signal and no settling still in progress.
    QSignalSpy settled(picker, &TAdvSmoothSpinner::settled);
    if (how == "wheel") {
        // Three notches of -120 each, sent at the band, turn the wheel three items on, from item 0
        // to item 3.
        for (int notch = 0; notch < 3; ++notch) {
            const QPointF at = picker->bandRect().center();
            QWheelEvent wheel(at, picker->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(picker, &wheel);
        }
    } else if (how == "keys" || keyboard) {
        // The opened popup must give the picker the focus before the arrow keys can reach it.
        QTRY_COMPARE(QApplication::focusWidget(), picker);
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    } else {
        const QPoint from = picker->bandRect().center();
        QTest::mousePress(picker, Qt::LeftButton, {}, from);
        // Drags upward in 8 px steps over three rows, then releases 2 px beyond three rows, so the
        // drag alone brings item 3 into the band.
        for (int y = 1; y <= 3 * picker->rowHeight(); y += 8)
            QTest::mouseMove(picker, from - QPoint(0, y));
        QTest::mouseRelease(picker, Qt::LeftButton, {}, from - QPoint(0, 3 * picker->rowHeight() + 2));
    }
    QTRY_VERIFY(settled.count() > 0 && !picker->isSettling());
    QCOMPARE(picker->slotRect(0, 3).center().y(), picker->bandRect().center().y());

    // The keyboard path confirms with Enter on the focused picker; the other paths click the
    // confirm button.
    if (keyboard)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->buttonRect(0).center());
    QCOMPARE(m_button->Caption(), QStringLiteral("Quatro"));
    QCOMPARE(m_button->ItemIndex(), 3);
    // Exactly one OnChange call, and it already sees the new caption.
    QCOMPARE(changes, QStringList{"Quatro"});
    // QTRY, because the popup may hide only after the click's event returns.
    QTRY_VERIFY(!popup->isVisible());
}

void TstButtonList::popupAboveAndBelow_data() {
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<bool>("below");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("confirmCaption");
    // A button near the top opens the popup below it; at Top 400 on the 480-high screen set below,
    // it opens above.
    QTest::newRow("below") << 20 << true << firstItems(7) << "Seleccionar";
    QTest::newRow("above") << 400 << false << firstItems(7) << "Seleccionar";
    // Long item texts and a long confirm caption check that the confirm button still sits inside
    // the header.
    QTest::newRow("long texts") << 20 << true
                                << QStringList{"Um", "Dois", "Menu de degustação com harmonização de vinhos",
                                               "Quatro", "Cinco"}
                                << "Seleccionar esta opção da lista de artigos disponíveis";
}

// The popup as a person sees it: the header with the confirm button at its right, the wheel with its band,
// and the arrow's tip at the button. QV_SHOT_DIR keeps the pictures.
void TstButtonList::popupAboveAndBelow() {
    QFETCH(int, buttonTop);
    QFETCH(bool, below);
    QFETCH(QStringList, items);
    QFETCH(QString, confirmCaption);
    // A small screen, so that a button at Top 400 has no room below.
    platform::setScreenSize(QSize(640, 480));
    m_form->resize(420, 480);
    m_form->setStyleSheet(QStringLiteral("background: #e8e8e8"));
    m_button->setGeometry(120, buttonTop, 180, 30);
    m_button->setItems(items);
    // Item 2 should stand in the band when the popup opens.
    m_button->setItemIndex(2);
    m_button->setListButtonCaption(confirmCaption);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTest::mouseClick(m_button, Qt::LeftButton);
    TAdvSmoothPopup* popup = m_button->PopUp();
    QTRY_VERIFY(popup->isVisible());

    // The arrow's tip touches the middle of the button's near edge.
    const QPolygon arrow = popup->arrowPolygon();
    // The arrow's first point is its tip, given in popup coordinates.
    const QPoint tip = popup->mapToGlobal(arrow.at(0));
    const QRect button(m_button->mapToGlobal(QPoint(0, 0)), m_button->size());
    // left + width / 2; with a width of 180 that is left + 90.
    QCOMPARE(tip.x(), button.left() + button.width() / 2);
    // Below, the tip sits on the first row under the button, since bottom() is the last row inside
    // it; above, it sits on the button's top row.
    QCOMPARE(tip.y(), below ? button.bottom() + 1 : button.top());

    // Confirm button at the header's right, the wheel's third item in the band.
    const QRect header = popup->headerRect();
    const QRect confirm = popup->buttonRect(0);
    QVERIFY(header.contains(confirm));
    // Less than 10 px between the confirm button's right edge and the header's right edge.
    QVERIFY(header.right() - confirm.right() < 10);
    QVERIFY(confirm.center().x() >= header.center().x());
    TAdvSmoothSpinner* picker = m_button->ItemList();
    QCOMPARE(picker->slotRect(0, 2).center().y(), picker->bandRect().center().y());

    // One picture of the window and its popup as they stand on the screen.
    const QRect formArea = m_form->frameGeometry();
    const QRect popupArea = popup->geometry();
    // The picture covers the window frame and the popup, with a 10 px margin all round.
    const QRect all = formArea.united(popupArea).adjusted(-10, -10, 10, 10);
    QImage shot(all.size(), QImage::Format_RGB32);
    shot.fill(QColor(0x30, 0x30, 0x30));
    {
        QPainter p(&shot);
        p.drawPixmap(m_form->geometry().topLeft() - all.topLeft(), m_form->grab());
        // Clipped to the popup's mask, so only its shaped area, arrow included, is painted over
        // the form.
        p.setClipRegion(popup->mask().translated(popupArea.topLeft() - all.topLeft()));
        p.drawPixmap(popupArea.topLeft() - all.topLeft(), popup->grab());
    }
    // Pictures are saved only when QV_SHOT_DIR names a directory. The file name is the data tag
    // with its spaces turned into dashes.
    if (const QByteArray dir = qgetenv("QV_SHOT_DIR"); !dir.isEmpty()) {
        const QString name = QString::fromLocal8Bit(dir) + "/buttonlist-" +
                             QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        shot.save(name + ".png");
        // On a real display (Xvfb), also the screen itself, with the window system's own stacking and shape.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // A short wait so the X server has drawn the window and the popup before the screen is
            // grabbed.
            QTest::qWait(200);
            QGuiApplication::primaryScreen()
                ->grabWindow(0, all.x(), all.y(), all.width(), all.height())
                .save(name + "-screen.png");
        }
    }
    // The probes are in popup coordinates, so they are shifted by the popup's place in the
    // picture.
    const QPoint offset = popupArea.topLeft() - all.topLeft();
    // Pixel probes: the dark body in the header, the light confirm button, the light drum, the arrow's body
    // colour just inside its tip.
    const auto luminance = [&](const QPoint& at) { return qGray(shot.pixel(at + offset)); };
    // Probes 3 px above the header's bottom and 2 px in from its left; the body there must be
    // dark, with a gray level below 90.
    const int headerLight = luminance(QPoint(header.left() + 2, header.bottom() - 3));
    QVERIFY(headerLight < 90);
    // The confirm button must be at least 40 gray levels lighter than the header.
    QVERIFY(luminance(QPoint(confirm.left() + 4, confirm.top() + 4)) > headerLight + 40);
    // One row below the band's centre, on the drum, carried into popup coordinates through the
    // picker's geometry.
    const QPoint drum =
        picker->geometry().topLeft() + picker->bandRect().center() + QPoint(0, picker->rowHeight());
    QVERIFY(luminance(drum) > 150);
    const QPoint insideTip = arrow.at(0) + QPoint(0, below ? 4 : -4);
    // 4 px inside the tip, towards the popup's body, on the arrow's own fill.
    QVERIFY(luminance(insideTip) < 90);
}

void TstButtonList::destructionFreesPopupAndPicker() {
    m_button->setItems(firstItems(3));
    m_button->Click();
    // QPointer, so the checks can still use these after the objects are gone.
    QPointer<TAdvSmoothPopup> popup = m_button->PopUp();
    QPointer<TAdvSmoothSpinner> picker = m_button->ItemList();
    QStringList order;
    connect(popup, &QObject::destroyed, this, [&] { order << "popup"; });
    connect(picker, &QObject::destroyed, this, [&] { order << "picker"; });
    delete m_button;
    // The popup is destroyed before the picker it hosts.
    QCOMPARE(order, (QStringList{"popup", "picker"}));
    QCOMPARE(platform::componentCount(m_form.get()), 1); // the panel
}

void TstButtonList::closePopupBy(const QString& how, const QPoint& elsewhere) {
    TAdvSmoothPopup* popup = m_button->PopUp();
    QVERIFY(popup->isVisible());
    if (how == "Escape") {
        // Escape goes to whatever has the focus, which is the popup's picker once the popup has
        // opened.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (how == "click elsewhere") {
        // Through the window, as the window system delivers it: the open popup takes it and closes.
        QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, elsewhere);
    } else if (how == "Seleccionar") {
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->buttonRect(0).center());
    } else {
        // "code" closes directly through ClosePopup.
        popup->ClosePopup();
    }
    // Waits, because a close through the window system may finish only after the event returns.
    QTRY_VERIFY(!popup->isVisible());
}

void TstButtonList::popupClosesToNormalFace_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("mouseStays");
    // Each way of closing with the mouse moved off the button first; two more rows leave the mouse
    // on the button.
    for (const char* how : {"Escape", "click elsewhere", "Seleccionar", "code"})
        QTest::addRow("%s", how) << QString::fromLatin1(how) << false;
    QTest::newRow("Escape, mouse left on the button") << "Escape" << true;
    QTest::newRow("code, mouse left on the button") << "code" << true;
}

// The face after the popup closes follows the mouse as it is then: normal when the mouse has gone elsewhere
// (to the popup's button, or anywhere else), hot while it is still on the button; never pressed.
void TstButtonList::popupClosesToNormalFace() {
    QFETCH(QString, how);
    QFETCH(bool, mouseStays);
    m_button->setItems(firstItems(7));
    // A twin that the mouse never touches shows the normal face to compare with.
    auto* twin = platform::make<TButtonList>(m_panel, m_form.get(), QStringLiteral("ButtonList2"));
    twin->setGeometry(20, 400, 150, 30);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const QPoint elsewhere(500, 300);

    // The mouse goes to the button and clicks it, through the window as the window system delivers it.
    const QPoint onButton = m_button->mapTo(m_form.get(), m_button->rect().center());
    QTest::mouseMove(m_form.get(), onButton);
    // Hovering alone gives the hot face.
    QTRY_COMPARE(m_button->Face(), TAdvGlowButton::bfHot);
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, onButton);
    TAdvSmoothPopup* popup = m_button->PopUp();
    QTRY_VERIFY(popup->isVisible());
    // As an X server leaves it: the popup's grab of the pointer hides the mouse's leaving from the window,
    // so the button still counts as under the mouse (offscreen sends it a Leave when the popup shows).
    m_button->setAttribute(Qt::WA_UnderMouse);
    // For Seleccionar, the mouse goes to the popup's confirm button; in the other rows where it
    // does not stay, it goes to a point away from the button.
    if (how == "Seleccionar")
        QTest::mouseMove(popup, popup->buttonRect(0).center());
    else if (!mouseStays)
        QTest::mouseMove(m_form.get(), elsewhere);
    closePopupBy(how, elsewhere);

    QTRY_COMPARE(m_button->Face(), mouseStays ? TAdvGlowButton::bfHot : TAdvGlowButton::bfNormal);
    QCOMPARE(m_button->underMouse(), mouseStays);
    // As painted: a point of the face's upper half, clear of caption, arrow and focus frame.
    const QPoint probe(5, 5);
    const QRgb face = m_button->grab().toImage().pixel(probe);
    const QRgb normal = twin->grab().toImage().pixel(probe);
    // The painted pixel must match the untouched twin exactly when the face is normal, and differ
    // from it when the face is hot.
    QCOMPARE(face == normal, !mouseStays);

    // Once the mouse leaves, the button hears of it.
    if (mouseStays) {
        QTest::mouseMove(m_form.get(), elsewhere);
        QTRY_COMPARE(m_button->Face(), TAdvGlowButton::bfNormal);
    }
}

void TstButtonList::reopenRightAfterClose_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("gap");
    // Every way of closing paired with waits of 0, 2, 10 and 50 ms before reopening: 16 rows.
    for (const char* how : {"Escape", "click elsewhere", "Seleccionar", "code"})
        for (const int gap : {0, 2, 10, 50})
            QTest::addRow("%s, %d ms later", how, gap) << QString::fromLatin1(how) << gap;
}

// A long list takes a while to fill; whatever the last close left pending must not close the popup that
// opens right after it.
void TstButtonList::reopenRightAfterClose() {
    QFETCH(QString, how);
    QFETCH(int, gap);
    QStringList items;
    // 100000 items make filling the wheel slow, which widens the time in which anything pending
    // from the last close could act.
    for (int i = 0; i < 100000; ++i)
        items << QStringLiteral("Artigo %1").arg(i + 1);
    m_button->setItems(items);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    TAdvSmoothPopup* popup = m_button->PopUp();
    int paints = 0;
    // Counts the Paint events that reach the popup without consuming any, so a count above zero
    // shows the popup was actually drawn.
    struct PaintCounter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override {
            *count += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    counter.count = &paints;
    popup->installEventFilter(&counter);

    QTest::mouseClick(m_button, Qt::LeftButton);
    QTRY_VERIFY(popup->isVisible() && paints > 0);
    closePopupBy(how, QPoint(500, 300));
    if (gap > 0)
        QTest::qWait(gap);
    // Reset here, so the wait below proves a paint of the reopened popup.
    paints = 0;
    QTest::mouseClick(m_button, Qt::LeftButton);
    // Visible at once after the click, before any paint.
    QVERIFY(popup->isVisible());
    QTRY_VERIFY(paints > 0);
    // Long enough for anything the window system still had to say about the close to arrive.
    QTest::qWait(300);
    QVERIFY(popup->isVisible());
    popup->removeEventFilter(&counter);
}

// Offscreen, the window system never takes the focus away after a popup closes; an X server without a window
// manager does, a moment later. The reopen test runs there again, on Xvfb.
void TstButtonList::reopenRightAfterCloseOnXServer() {
    // Runs only from the offscreen platform; a run already on a window system, the rerun included,
    // skips it.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("on a window system already");
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty())
        QSKIP("xvfb-run is not installed");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child runs on xcb against the Xvfb server.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // -a picks a free display number, and -s passes the server a 1280 x 800, 24-bit screen. The
    // child is this same test program, limited to reopenRightAfterClose.
    run.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"),
                     QCoreApplication::applicationFilePath(), QStringLiteral("reopenRightAfterClose")});
    QVERIFY(run.waitForStarted());
    // Allows up to 300000 ms (five minutes) for all 16 rows, each with 100000 items.
    QVERIFY(run.waitForFinished(300000));
    const QByteArray log = run.readAll();
    // The child's merged output is printed only when it fails.
    if (run.exitCode() != 0)
        qWarning().noquote() << log;
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    // The Totals line that Qt Test prints at the end shows the child ran to completion.
    QVERIFY(log.contains("Totals:"));
}

QTEST_MAIN(TstButtonList)
#include "tst_buttonlist.moc"
