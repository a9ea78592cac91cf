// Message boxes, the default error dialog, and the nets that keep errors from leaving event handlers.
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <stdexcept>

using platform::MsgIcon;
using platform::RecordingDialogs;

// QTest columns and QFETCH accept only registered metatypes, so this lets the data table below
// carry throwing lambdas.
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// On Return the widget throws instead of handling the key, and other keys go to QWidget as usual;
// notifyCatchesEventHandler sends two Returns and expects each throw to end as a recorded
// exception.
class ThrowingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return)
            throw platform::EDatabaseError(QStringLiteral("Ligação perdida"));
        QWidget::keyPressEvent(event);
    }
};

// Answers the next modal box with OK and hands back what it showed.
struct BoxSeen {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// The call that shows a box blocks until the box closes, so this must run before that call: a heap
// timer polls every 10 ms from inside the box's own event loop. Ticks with no modal QMessageBox
// just return. The first tick that finds one copies its title, text, icon and button count into
// seen, clicks OK and schedules the timer for deletion. seen is held by reference and must outlive
// the box.
void answerNextBox(BoxSeen& seen) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The button count is kept as an int so that realBoxes can require exactly one button.
        seen = {box->windowTitle(), box->text(), box->icon(), int(box->buttons().size())};
        box->button(QMessageBox::Ok)->click();
        poll->deleteLater();
    });
    poll->start(10);
}

} // namespace

class TstDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void guardedShowsWhatIsThrown_data();
    void guardedShowsWhatIsThrown();
    void guardedLetsValuesThrough();
    void messageBoxIsRecorded();
    void hookRunsWhileBoxIsOpen();
    void notifyCatchesTimerSlot();
    void notifyCatchesEventHandler();
    void realBoxes_data();
    void realBoxes();
    void dismissClosesNestedBoxesAndOpensNoMore();

private:
    // This pointer does not own the recorder; ownership passes to setDialogService in init, which
    // gives every test a fresh, empty recorder.
    RecordingDialogs* m_dialogs = nullptr;
};

// The title set here is the caption expected on every exception entry and on real error dialogs.
void TstDialogs::init() {
    auto recorder = std::make_unique<RecordingDialogs>();
    m_dialogs = recorder.get();
    platform::setDialogService(std::move(recorder));
    platform::setApplicationTitle(QStringLiteral("QVCheckout"));
}

// Passing nullptr, as realBoxes also does, leaves calls to open real Qt message boxes instead of
// recording them.
void TstDialogs::cleanupTestCase() {
    platform::setDialogService(nullptr);
}

void TstDialogs::guardedShowsWhatIsThrown_data() {
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<QString>("message");
    QTest::newRow("database error") << std::function<void()>([] {
        throw platform::EDatabaseError(QStringLiteral("Invalid object name 'cartoes'"));
    }) << QStringLiteral("Invalid object name 'cartoes'");
    QTest::newRow("platform error, accents") << std::function<void()>([] {
        throw platform::EConvertError(QStringLiteral("'25:00' não é uma hora válida"));
    }) << QStringLiteral("'25:00' não é uma hora válida");
    QTest::newRow("standard error, UTF-8")
        << std::function<void()>([] { throw std::runtime_error("Cartão inválido"); })
        << QStringLiteral("Cartão inválido");
}

// The throw must stop the lambda before after is set, and guarded must not rethrow. Each exception
// type, including std::runtime_error with UTF-8 bytes, becomes one Exception entry with the
// application title and the Error icon. For example, "Cartão inválido" comes back with its accents
// intact.
void TstDialogs::guardedShowsWhatIsThrown() {
    QFETCH(std::function<void()>, handler);
    QFETCH(QString, message);
    bool after = false;
    platform::guarded([&] {
        handler();
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(m_dialogs->entries().size(), 1);
    const auto& e = m_dialogs->entries().first();
    QCOMPARE(e.kind, RecordingDialogs::Kind::Exception);
    QCOMPARE(e.text, message);
    QCOMPARE(e.caption, QStringLiteral("QVCheckout"));
    QCOMPARE(e.icon, MsgIcon::Error);
}

// A handler that does not throw runs exactly once and leaves no entry.
void TstDialogs::guardedLetsValuesThrough() {
    int calls = 0;
    platform::guarded([&] { ++calls; });
    QCOMPARE(calls, 1);
    QVERIFY(m_dialogs->entries().isEmpty());
}

// MessageBox takes the text first and the caption second. Its entries count as plain boxes, so
// exceptions() stays empty.
void TstDialogs::messageBoxIsRecorded() {
    platform::MessageBox(QStringLiteral("Erro na abertura da porta 9"), QStringLiteral("Erro"),
                         MsgIcon::Error);
    platform::MessageBox(QStringLiteral("Caixa fechada"), QStringLiteral("Aviso"), MsgIcon::Information);
    QCOMPARE(m_dialogs->entries().size(), 2);
    QCOMPARE(m_dialogs->entries()[0].caption, QStringLiteral("Erro"));
    QCOMPARE(m_dialogs->entries()[0].text, QStringLiteral("Erro na abertura da porta 9"));
    QCOMPARE(m_dialogs->entries()[1].icon, MsgIcon::Information);
    QVERIFY(m_dialogs->exceptions().isEmpty());
}

// The hook runs while the recorded box counts as open, which is where a nested error can arise.
// The guarded throw adds a second entry, and the hook then runs for that entry too. The kind check
// keeps that second call from throwing again and recursing.
void TstDialogs::hookRunsWhileBoxIsOpen() {
    QStringList seen;
    m_dialogs->onOpen = [&](const RecordingDialogs::Entry& e) {
        seen << e.text;
        // A timer firing inside the box's loop may raise an error of its own.
        if (e.kind == RecordingDialogs::Kind::MessageBox)
            platform::guarded([] { throw platform::EDatabaseError(QStringLiteral("timeout")); });
    };
    platform::MessageBox(QStringLiteral("Caixa fechada"), QStringLiteral("Aviso"), MsgIcon::Information);
    QCOMPARE(seen, (QStringList{QStringLiteral("Caixa fechada"), QStringLiteral("timeout")}));
    QCOMPARE(m_dialogs->entries().size(), 2);
}

// QTRY_VERIFY spins the event loop until at least three ticks arrive, which proves the timer
// outlived its failed first slot. Only the first tick throws, so exactly one exception is
// expected.
void TstDialogs::notifyCatchesTimerSlot() {
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        if (++ticks == 1)
            throw platform::EDatabaseError(QStringLiteral("Falha no primeiro"));
    });
    timer.start(5);
    // The application runs on: the timer keeps ticking after its first slot failed.
    QTRY_VERIFY(ticks >= 3);
    timer.stop();
    QCOMPARE(m_dialogs->exceptions().size(), 1);
    QCOMPARE(m_dialogs->exceptions().first().text, QStringLiteral("Falha no primeiro"));
}

// The second Return shows that the widget still receives events after its first handler threw.
void TstDialogs::notifyCatchesEventHandler() {
    ThrowingWidget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_Return);
    QTest::keyClick(&w, Qt::Key_Return);
    QCOMPARE(m_dialogs->exceptions().size(), 2);
    QCOMPARE(m_dialogs->exceptions().last().text, QStringLiteral("Ligação perdida"));
}

// The icon travels as an int and is cast back in realBoxes. For exception rows the caption is
// empty, and the box shows the application title instead. A missing final stop is added, as in
// "sa" becoming "sa.", while a final "!" is left as it is.
void TstDialogs::realBoxes_data() {
    QTest::addColumn<bool>("exception");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("shownCaption");
    QTest::newRow("port error") << false << QStringLiteral("Erro na abertura da porta 9")
                                << QStringLiteral("Erro") << int(MsgIcon::Error)
                                << QStringLiteral("Erro na abertura da porta 9") << QStringLiteral("Erro");
    QTest::newRow("notice") << false << QStringLiteral("Caixa fechada") << QStringLiteral("Aviso")
                            << int(MsgIcon::Information) << QStringLiteral("Caixa fechada")
                            << QStringLiteral("Aviso");
    QTest::newRow("error dialog adds full stop")
        << true << QStringLiteral("Login failed for user sa") << QString() << int(MsgIcon::Error)
        << QStringLiteral("Login failed for user sa.") << QStringLiteral("QVCheckout");
    QTest::newRow("error dialog keeps punctuation")
        << true << QStringLiteral("Unable to write to x.ini!") << QString() << int(MsgIcon::Error)
        << QStringLiteral("Unable to write to x.ini!") << QStringLiteral("QVCheckout");
}

// With no recorder installed, each call opens a real box, and answerNextBox answers it. The Error
// icon must appear as Critical and any other icon as Information.
void TstDialogs::realBoxes() {
    QFETCH(bool, exception);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(QString, shown);
    QFETCH(QString, shownCaption);

    platform::setDialogService(nullptr);
    BoxSeen seen;
    answerNextBox(seen);
    if (exception)
        platform::dialogs().showException(text);
    else
        platform::MessageBox(text, caption, MsgIcon(icon));

    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.caption, shownCaption);
    QCOMPARE(seen.icon, MsgIcon(icon) == MsgIcon::Error ? QMessageBox::Critical : QMessageBox::Information);
    QCOMPARE(seen.buttons, 1);
}

// The program is ending while one box opened another in its loop: both close, in order, and a box that
// the code behind them still shows does not open at all.
void TstDialogs::dismissClosesNestedBoxesAndOpensNoMore() {
    // A local service keeps this test apart from the global dialog service.
    platform::QtDialogService service;
    QStringList seen;
    const auto openBoxes = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->isVisible())
                ++n;
        return n;
    };
    // Only a box that stays open past the dismissal is answered here, so that a failure ends.
    QTimer rescue;
    // The rescue timer starts only after dismissAll. If a box stays open, it records "left open"
    // and clicks OK, so the comparison fails instead of hanging.
    connect(&rescue, &QTimer::timeout, &rescue, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << QStringLiteral("left open: ") + box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    // The outer callback runs inside the outer box's loop and opens the inner box. The inner
    // callback then runs inside the inner box's loop, sees two boxes open and dismisses both.
    // After that, showException and the later box return without opening anything.
    QTimer::singleShot(0, this, [&] {
        QTimer::singleShot(0, this, [&] {
            seen << QStringLiteral("open: %1").arg(openBoxes());
            service.dismissAll();
            rescue.start(5000);
        });
        service.messageBox(QStringLiteral("inner"), QStringLiteral("Erro"), MsgIcon::Error);
        seen << QStringLiteral("inner closed");
        service.showException(QStringLiteral("after the inner box"));
        seen << QStringLiteral("after the inner box");
    });
    service.messageBox(QStringLiteral("outer"), QStringLiteral("Aviso"), MsgIcon::Information);
    seen << QStringLiteral("outer closed");
    service.messageBox(QStringLiteral("later"), QStringLiteral("Aviso"), MsgIcon::Information);
    seen << QStringLiteral("later returned");
    // The inner box closes before the outer one, and nothing is marked "left open".
    QCOMPARE(seen, (QStringList{QStringLiteral("open: 2"), QStringLiteral("inner closed"),
                                QStringLiteral("after the inner box"), QStringLiteral("outer closed"),
                                QStringLiteral("later returned")}));
    QCOMPARE(openBoxes(), 0);
}

// main builds platform::Application instead of the plain QApplication that QTEST_MAIN would
// create. The notify tests depend on that application to catch errors thrown from slots and event
// handlers.
int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    TstDialogs tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_dialogs.moc"
