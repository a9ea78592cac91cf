// The glow button, the smooth popup and the spinning wheel as a person uses them: clicks and keys, the
// wheel turned every way, the popup's buttons, Escape and a click elsewhere; and what a handler throws.
#include "platform/Component.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "widgets/AdvGlowButton.h"
#include "widgets/AdvSmoothPopup.h"
#include "widgets/AdvSmoothSpinner.h"

#include <QPointer>
#include <QtTest>
#include <functional>
#include <memory>

using platform::RecordingDialogs;

// Each test builds its widgets as children of a fresh window. Exceptions that reach the default
// error dialog are counted by the recorder that init() installs.
class TstAdvWidgets : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void glowButtonClicks_data();
    void glowButtonClicks();
    void glowButtonHandlerErrors();
    void glowButtonFitsItsCaption();
    void glowButtonDrawsItsStates();
    void spinnerTurns_data();
    void spinnerTurns();
    void spinnerSelectedValueBounds_data();
    void spinnerSelectedValueBounds();
    void spinnerGlidesAndSettles();
    void spinnerNumberRange();
    void spinnerHovering_data();
    void spinnerHovering();
    void collectionsRefuseBadIndexes();
    void popupButtons();
    void popupClosesByItself_data();
    void popupClosesByItself();
    void popupFollowsItsControl();
    void popupHandsControlBack();

private:
    TAdvSmoothSpinner* makeSpinner(int count, bool cyclic, int selected);
    void sendWheel(QWidget* target, const QPoint& at, int delta);

    RecordingDialogs* m_dialogs = nullptr;
    std::unique_ptr<QWidget> m_window;
};

// Runs before each test: a new recorder, so exception counts start at zero, and a new 400x300
// window at 50,50 for the test's widgets.
void TstAdvWidgets::init() {
    auto recorder = std::make_unique<RecordingDialogs>();
    m_dialogs = recorder.get();
    platform::setDialogService(std::move(recorder));
    m_window = std::make_unique<QWidget>();
    m_window->setGeometry(50, 50, 400, 300);
}

// The window and all its child widgets are destroyed while the recorder is still installed.
void TstAdvWidgets::cleanup() {
    m_window.reset();
    platform::setDialogService(nullptr);
}

// Builds a 200x140 spinner with one custom column of count items, named "Item 0", "Item 1" and so
// on. Smooth scrolling is off, so the turns in spinnerTurns are checked without waiting for a
// glide.
TAdvSmoothSpinner* TstAdvWidgets::makeSpinner(int count, bool cyclic, int selected) {
    auto* spinner = new TAdvSmoothSpinner(m_window.get());
    spinner->setGeometry(10, 10, 200, 140);
    spinner->setSmoothScrolling(false);
    TAdvSmoothSpinnerColumn* column = spinner->Columns()->Add();
    column->setRangeType(TAdvSmoothSpinnerColumn::rtCustom);
    for (int i = 0; i < count; ++i)
        column->CustomItems()->Add()->setText(QStringLiteral("Item %1").arg(i));
    column->setCyclic(cyclic);
    column->setSelectedValue(selected);
    return spinner;
}

// Sends a wheel event that carries only a vertical angle delta, at a point in target's
// coordinates. A positive delta is a turn away from the user, and 120 is one standard notch.
void TstAdvWidgets::sendWheel(QWidget* target, const QPoint& at, int delta) {
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

// how picks the gesture, and clicks is how many times OnClick must fire.
void TstAdvWidgets::glowButtonClicks_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    QTest::newRow("mouse") << "mouse" << true << 1;
    QTest::newRow("space") << "space" << true << 1;
    QTest::newRow("enter") << "enter" << true << 1;
    QTest::newRow("mouse, released outside") << "outside" << true << 0;
    QTest::newRow("mouse, disabled") << "mouse" << false << 0;
}

void TstAdvWidgets::glowButtonClicks() {
    QFETCH(QString, how);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);
    auto* button = new TAdvGlowButton(m_window.get());
    button->setCaption(QStringLiteral("Pagar"));
    button->setGeometry(10, 10, 120, 30);
    button->setEnabled(enabled);
    int raised = 0;
    button->setOnClick([&](QObject* sender) {
        QCOMPARE(sender, button);
        ++raised;
    });
    m_window->show();
    // The window must be mapped before focus and input events are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    button->setFocus();
    if (how == "mouse") {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (how == "outside") {
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 15));
    } else {
        // Space and Return on the focused button each count as one click.
        QTest::keyClick(button, how == "space" ? Qt::Key_Space : Qt::Key_Return);
    }
    QCOMPARE(raised, clicks);
}

void TstAdvWidgets::glowButtonHandlerErrors() {
    auto* button = new TAdvGlowButton(m_window.get());
    button->setGeometry(10, 10, 120, 30);
    button->setOnClick(
        [](QObject*) { throw platform::EConvertError(QStringLiteral("'x' is not a valid integer value")); });
    m_window->show();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_dialogs->exceptions().size(), 1);
    QCOMPARE(m_dialogs->exceptions().first().text, QStringLiteral("'x' is not a valid integer value"));
    // From code the error reaches the caller.
    QVERIFY_THROWS_EXCEPTION(platform::EConvertError, button->Click());
}

void TstAdvWidgets::glowButtonFitsItsCaption() {
    auto* button = new TAdvGlowButton(m_window.get());
    // With a drop-down part, sizeHint must leave room for the whole caption to the left of that
    // part, and for a full line height.
    button->setDropDownButton(true);
    button->setCaption(QStringLiteral("Seleccionar a mesa"));
    button->resize(button->sizeHint());
    QVERIFY(button->captionRect().width() >= button->fontMetrics().horizontalAdvance(button->Caption()));
    QVERIFY(button->captionRect().right() < button->width() - button->dropDownWidth());
    QVERIFY(button->captionRect().height() >= button->fontMetrics().height());
}

// The upper half of the face shows Color when idle, ColorHot under the mouse and ColorDown while pressed.
void TstAdvWidgets::glowButtonDrawsItsStates() {
    auto* button = new TAdvGlowButton(m_window.get());
    button->setGeometry(10, 10, 120, 30);
    TGlowButtonAppearance* a = button->Appearance();
    // Each gradient has the same colour at both ends, so the probe reads one flat colour wherever
    // it falls in the upper half.
    a->setColor(0x000000FF); // red
    a->setColorTo(0x000000FF);
    a->setColorHot(0x0000FF00); // green
    a->setColorHotTo(0x0000FF00);
    a->setColorDown(0x00FF0000); // blue
    a->setColorDownTo(0x00FF0000);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QPoint probe(5, 5);
    QCOMPARE(button->grab().toImage().pixelColor(probe), QColor(Qt::red));
    // QTRY_VERIFY keeps processing events until the enter event has arrived, so the grab below
    // shows the hot state.
    QTest::mouseMove(button, QPoint(60, 15));
    QTRY_VERIFY(button->underMouse());
    QCOMPARE(button->grab().toImage().pixelColor(probe), QColor(Qt::green));
    // setDown draws the pressed state without a click.
    button->setDown(true);
    QCOMPARE(button->grab().toImage().pixelColor(probe), QColor(Qt::blue));
}

// steps counts notches, key presses, rows between start and the clicked row, or rows dragged; a
// positive value moves towards higher items. For example, "wheel wraps to the last" sends one +120
// notch from item 0 of 6 cyclic items and lands on 5.
void TstAdvWidgets::spinnerTurns_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("cyclic");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("selected");
    QTest::newRow("wheel towards you") << 5 << false << 0 << "wheel" << 2 << 2;
    QTest::newRow("wheel away") << 5 << false << 3 << "wheel" << -2 << 1;
    QTest::newRow("wheel stops at the first") << 5 << false << 1 << "wheel" << -3 << 0;
    QTest::newRow("wheel wraps to the last") << 6 << true << 0 << "wheel" << -1 << 5;
    QTest::newRow("touchpad, half notches") << 5 << false << 0 << "half notches" << 2 << 2;
    QTest::newRow("down stops at the last") << 5 << false << 4 << "keys" << 1 << 4;
    QTest::newRow("down wraps to the first") << 6 << true << 5 << "keys" << 1 << 0;
    QTest::newRow("up") << 6 << true << 2 << "keys" << -1 << 1;
    QTest::newRow("click one below") << 5 << false << 1 << "click" << 1 << 2;
    QTest::newRow("click two above") << 5 << false << 3 << "click" << -2 << 1;
    QTest::newRow("click above the first") << 5 << false << 0 << "click" << -1 << 0;
    QTest::newRow("drag one up") << 5 << false << 1 << "drag" << 1 << 2;
    QTest::newRow("drag past the end") << 5 << false << 3 << "drag" << 3 << 4;
}

void TstAdvWidgets::spinnerTurns() {
    QFETCH(int, count);
    QFETCH(bool, cyclic);
    QFETCH(int, start);
    QFETCH(QString, how);
    QFETCH(int, steps);
    QFETCH(int, selected);
    TAdvSmoothSpinner* spinner = makeSpinner(count, cyclic, start);
    const TAdvSmoothSpinnerColumn* column = spinner->Columns()->Items(0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Every gesture starts from the middle of the selection band.
    const QPoint band = spinner->bandRect().center();
    if (how == "wheel") {
        for (int i = 0; i < std::abs(steps); ++i)
            sendWheel(spinner, band, steps > 0 ? -120 : 120);
    } else if (how == "half notches") {
        // Sends twice as many half notches of -60, so two of them add up to one item; for example,
        // steps 2 sends four events.
        for (int i = 0; i < 2 * steps; ++i)
            sendWheel(spinner, band, -60);
    } else if (how == "keys") {
        spinner->setFocus();
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(spinner, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    } else if (how == "click") {
        // Clicks the row drawn steps away from the start. With start 0 and steps -1 that row is
        // above the first item, and the selection stays at 0.
        QTest::mouseClick(spinner, Qt::LeftButton, {}, spinner->slotRect(0, start + steps).center());
    } else {
        // Drags upward by steps rows, in 6-pixel moves starting 4 pixels out, then releases at the
        // full distance. From item 3 of 5, three rows stop at item 4.
        const int distance = steps * spinner->rowHeight();
        QTest::mousePress(spinner, Qt::LeftButton, {}, band);
        for (int y = 4; y < distance; y += 6)
            QTest::mouseMove(spinner, band - QPoint(0, y));
        QTest::mouseRelease(spinner, Qt::LeftButton, {}, band - QPoint(0, distance));
    }
    // Besides the value, the chosen row must be drawn centred in the band, so the picture has to
    // move as well.
    QCOMPARE(column->SelectedValue(), double(selected));
    QCOMPARE(spinner->slotRect(0, selected).center().y(), spinner->bandRect().center().y());
}

// The written value is stored with setSelectedValue and read back: a fraction is dropped, the
// value is clamped to 0 through count-1, and an empty column reads 0.
void TstAdvWidgets::spinnerSelectedValueBounds_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("written");
    QTest::addColumn<double>("read");
    QTest::newRow("an item") << 4 << 2.0 << 2.0;
    QTest::newRow("a fraction is truncated") << 4 << 2.9 << 2.0;
    QTest::newRow("beyond the last") << 4 << 9.0 << 3.0;
    QTest::newRow("negative") << 4 << -3.0 << 0.0;
    QTest::newRow("no items") << 0 << 2.0 << 0.0;
}

void TstAdvWidgets::spinnerSelectedValueBounds() {
    QFETCH(int, count);
    QFETCH(double, written);
    QFETCH(double, read);
    TAdvSmoothSpinner* spinner = makeSpinner(count, false, 0);
    spinner->Columns()->Items(0)->setSelectedValue(written);
    QCOMPARE(spinner->Columns()->Items(0)->SelectedValue(), read);
    // Drawing an empty or clamped wheel must not trip over its items.
    QVERIFY(!spinner->grab().isNull());
}

void TstAdvWidgets::spinnerGlidesAndSettles() {
    // Eight cyclic items starting at 0, so two steps back pass 7 and stop at 6.
    TAdvSmoothSpinner* spinner = makeSpinner(8, true, 0);
    spinner->setSmoothScrolling(true);
    QSignalSpy settled(spinner, &TAdvSmoothSpinner::settled);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    sendWheel(spinner, spinner->bandRect().center(), 240); // two notches away: two items back, across the end
    // The choice is known at once; the picture follows.
    QCOMPARE(spinner->Columns()->Items(0)->SelectedValue(), 6.0);
    QVERIFY(spinner->isSettling());
    // Keeps processing events, which lets the glide run, until one settled signal arrives or the
    // wait times out.
    QTRY_COMPARE(settled.count(), 1);
    QVERIFY(!spinner->isSettling());
    QCOMPARE(spinner->slotRect(0, 6).center().y(), spinner->bandRect().center().y());
}

void TstAdvWidgets::spinnerNumberRange() {
    auto* spinner = new TAdvSmoothSpinner(m_window.get());
    TAdvSmoothSpinnerColumn* column = spinner->Columns()->Add();
    // A new column starts as a number range. From 1 to 3 in steps of 0.5 it holds 1, 1.5, 2, 2.5
    // and 3, five items, and the value 2 sits at index 2.
    QCOMPARE(column->RangeType(), TAdvSmoothSpinnerColumn::rtNumber);
    column->setRangeFrom(1);
    column->setRangeTo(3);
    column->setStep(0.5);
    QCOMPARE(column->itemCount(), 5);
    QCOMPARE(column->itemText(4), QStringLiteral("3"));
    column->setSelectedValue(2);
    QCOMPARE(column->selectedIndex(), 2);
    QCOMPARE(column->SelectedValue(), 2.0);
}

void TstAdvWidgets::spinnerHovering_data() {
    QTest::addColumn<bool>("allowHovering");
    QTest::newRow("hovering allowed") << true;
    QTest::newRow("hovering off") << false;
}

// The item under the mouse is drawn in HoverFont only when hovering is allowed.
void TstAdvWidgets::spinnerHovering() {
    QFETCH(bool, allowHovering);
    // Item 1 is selected, so slot 2 just below it shows an item that is not selected.
    TAdvSmoothSpinner* spinner = makeSpinner(5, false, 1);
    spinner->ColumnAppearance()->setAllowHovering(allowHovering);
    QFont hover = spinner->Columns()->Items(0)->Font();
    hover.setBold(true);
    hover.setPointSize(hover.pointSize() + 3);
    spinner->Columns()->Items(0)->setHoverFont(hover);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QRect below = spinner->slotRect(0, 2);
    // Only that one row is grabbed before and after hovering over it, so changes elsewhere in the
    // wheel do not count.
    const QImage before = spinner->grab(below).toImage();
    QTest::mouseMove(spinner, below.center());
    QTRY_VERIFY(spinner->underMouse());
    if (allowHovering) {
        QTRY_VERIFY(spinner->grab(below).toImage() != before);
    } else {
        // With hovering off nothing is expected to change, so one round of events is processed and
        // the row must be identical pixel for pixel.
        QCoreApplication::processEvents();
        QCOMPARE(spinner->grab(below).toImage(), before);
    }
}

void TstAdvWidgets::collectionsRefuseBadIndexes() {
    TAdvSmoothSpinner* spinner = makeSpinner(2, false, 0);
    // Returns the caught message, or an empty string when nothing is thrown, so a missing error
    // fails the comparison.
    const auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const platform::EListError& e) {
            return e.message();
        }
        return QString();
    };
    QCOMPARE(message([&] { spinner->Columns()->Items(1); }), QStringLiteral("List index out of bounds (1)"));
    QCOMPARE(message([&] { spinner->Columns()->Items(0)->CustomItems()->Items(-1); }),
             QStringLiteral("List index out of bounds (-1)"));
    TAdvSmoothPopup popup;
    // An empty list refuses index 0 as well.
    QCOMPARE(message([&] { popup.Buttons()->Items(0); }), QStringLiteral("List index out of bounds (0)"));

    // An item freed by its owner leaves its list; what is drawn afterwards never reads it.
    TPopupButton* first = popup.Buttons()->Add();
    TPopupButton* second = popup.Buttons()->Add();
    second->setCaption(QStringLiteral("OK"));
    // The first button is deleted directly, and the list must shrink so that the second button
    // moves to index 0.
    delete first;
    QCOMPARE(popup.Buttons()->Count(), 1);
    QCOMPARE(popup.Buttons()->Items(0), second);
    popup.grab();
    popup.Buttons()->Clear();
    QCOMPARE(popup.Buttons()->Count(), 0);

    TAdvSmoothSpinnerColumn* column = spinner->Columns()->Items(0);
    // The same is checked for a custom item and for a column. Deleting either through its pointer
    // leaves one item, and leaves the column added below as the only one.
    delete column->CustomItems()->Items(0);
    QCOMPARE(column->CustomItems()->Count(), 1);
    spinner->Columns()->Add();
    delete column;
    QCOMPARE(spinner->Columns()->Count(), 1);
    spinner->grab();
    spinner->Columns()->Clear();
    QCOMPARE(spinner->Columns()->Count(), 0);
}

void TstAdvWidgets::popupButtons() {
    auto* popup = new TAdvSmoothPopup(m_window.get());
    // Animation is off, so the position and button rectangles can be read right after PopupAt.
    popup->setAnimation(false);
    auto* content = new QWidget(m_window.get());
    content->resize(200, 100);
    popup->setControl(content);
    TPopupButton* cancel = popup->Buttons()->Add();
    cancel->setCaption(QStringLiteral("Cancelar"));
    // Cancel sits top left and OK top right; both are checked below against the header's centre.
    cancel->setPosition(TPopupButton::bpTopLeft);
    TPopupButton* ok = popup->Buttons()->Add();
    ok->setCaption(QStringLiteral("OK"));
    ok->setPosition(TPopupButton::bpTopRight);
    QList<std::pair<QObject*, int>> pressed;
    popup->setOnButtonClick([&](QObject* sender, int index) { pressed.append({sender, index}); });
    popup->PopupAt(100, 120);
    QCOMPARE(popup->pos(), QPoint(100, 120));
    QVERIFY(popup->buttonRect(0).left() < popup->headerRect().center().x());
    QVERIFY(popup->buttonRect(1).left() > popup->headerRect().center().x());

    // Clicks OK, then Cancel. After the press released elsewhere, which adds nothing, the third
    // entry expected is Cancel with index 0, and it comes from Return.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->buttonRect(1).center());
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->buttonRect(0).center());
    // Pressed on a button, released elsewhere: no press.
    QTest::mousePress(popup, Qt::LeftButton, {}, popup->buttonRect(1).center());
    QTest::mouseRelease(popup, Qt::LeftButton, {}, popup->controlRect().center());
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(pressed, (QList<std::pair<QObject*, int>>{{ok, 1}, {cancel, 0}, {cancel, 0}}));
    QVERIFY(popup->isVisible()); // pressing a button leaves closing to its handler

    // The throwing handler is reported once to the dialog service, and the popup stays open until
    // ClosePopup.
    popup->setOnButtonClick([](QObject*, int) { throw std::runtime_error("Mesa fechada"); });
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->buttonRect(1).center());
    QCOMPARE(m_dialogs->exceptions().size(), 1);
    QVERIFY(popup->isVisible());
    popup->ClosePopup();
}

void TstAdvWidgets::popupClosesByItself_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("click elsewhere") << "outside";
}

void TstAdvWidgets::popupClosesByItself() {
    QFETCH(QString, how);
    auto* anchor = new TAdvGlowButton(m_window.get());
    anchor->setGeometry(10, 10, 120, 30);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* popup = new TAdvSmoothPopup(m_window.get());
    auto* content = new TAdvSmoothSpinner(m_window.get());
    popup->setControl(content);
    int closes = 0;
    // The close handler counts its calls and then throws. Closing must still finish, call the
    // handler exactly once and record one exception, whether by Escape on the content or by a
    // click at -50,-50, outside the popup.
    popup->setOnClose([&](QObject*) {
        ++closes;
        throw std::runtime_error("closing failed");
    });
    popup->PopupAtControl(anchor, TAdvSmoothPopup::pdBottomCenter);
    QVERIFY(popup->isVisible());
    if (how == "escape")
        QTest::keyClick(content, Qt::Key_Escape); // the wheel leaves Escape to its popup
    else
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-50, -50));
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(closes, 1);
    QCOMPARE(m_dialogs->exceptions().size(), 1);
}

void TstAdvWidgets::popupFollowsItsControl() {
    auto* popup = new TAdvSmoothPopup(m_window.get());
    auto* content = new QWidget(m_window.get());
    content->resize(200, 100);
    popup->setControl(content);
    popup->PopupAt(0, 0);
    // With 200x100 content, the width adds a margin on each side, and the height adds the header,
    // the footer and the arrow.
    QCOMPARE(popup->size(), popup->autoSizeFor(QSize(200, 100)));
    QCOMPARE(popup->size(), QSize(200 + 2 * TAdvSmoothPopup::contentMargin(),
                                  100 + popup->HeaderHeight() + popup->FooterHeight() + popup->ArrowSize()));
    // Resizing the content after opening must resize the control area to match, still with the
    // header above the content and the footer below it.
    content->resize(300, 150);
    QCOMPARE(popup->controlRect(), QRect(content->pos(), QSize(300, 150)));
    QVERIFY(popup->headerRect().bottom() < content->y());
    QVERIFY(popup->footerRect().top() > content->geometry().bottom());
    popup->ClosePopup();
}

// The popup never frees its control: a replaced control, or one that outlives the popup, goes back to the
// parent it had; one that had none is its owner's to free.
void TstAdvWidgets::popupHandsControlBack() {
    auto* popup = new TAdvSmoothPopup(m_window.get());
    // placed starts inside the window and loose has no parent. QPointer lets the end of the test
    // see whether a widget was deleted.
    QPointer<QWidget> placed = new QWidget(m_window.get());
    auto loose = std::make_unique<QWidget>();
    popup->setControl(placed);
    QCOMPARE(placed->parentWidget(), popup);
    // Replacing placed hands it back to the window, the parent it had before setControl.
    popup->setControl(loose.get());
    QCOMPARE(placed->parentWidget(), m_window.get());
    // Deleting the popup leaves loose without a parent, still owned by its unique_ptr.
    delete popup;
    QVERIFY(loose->parentWidget() == nullptr);

    popup = new TAdvSmoothPopup(m_window.get());
    // A popup deleted while still holding its control also hands that control back to the window.
    popup->setControl(placed);
    delete popup;
    QCOMPARE(placed->parentWidget(), m_window.get());

    // The window going away with a popup that still holds its control takes both along.
    popup = new TAdvSmoothPopup(m_window.get());
    QPointer<QWidget> second = new QWidget(m_window.get());
    popup->setControl(second);
    m_window.reset();
    // placed was handed back to the window earlier, so it is deleted along with the window.
    QVERIFY(placed.isNull());
    QVERIFY(second.isNull());
}

// QTEST_MAIN creates the application object that the widgets need and runs each test slot once per
// row of its _data function.
QTEST_MAIN(TstAdvWidgets)
#include "tst_advwidgets.moc"
