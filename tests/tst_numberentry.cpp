// Number entry on the main window: keys into the buffer, the reset of the previous result, and the two
// timers that clear an unfinished number and, after a check, the whole display.
#include "platform/Query.h"
#include "station/_main.h"
#include "tests/support/StationFixture.h"

#include <QtTest>

using testsupport::PosFixture;
using testsupport::StationFixture;
using Card = PosFixture::Card;

namespace {

int logCount(StationFixture& f) {
    return f.pos().local().count(QStringLiteral("SELECT * FROM tabela"));
}

const QString Prompt = QStringLiteral("Por favor passe o seu cartão");

// A station with card 5 in the database: kind 0 with an open line, so that its check shows the
// verdict, the grid and the total; and card 6 that leaves with a photograph on record.
struct Door {
    StationFixture f;
    explicit Door(const QString& maxDigits = QString()) {
        f.setting(QStringLiteral("Mostrar Movimentos"), QStringLiteral("1"));
        f.setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("1"));
        if (!maxDigits.isNull())
            f.setting(QStringLiteral("Numero Maximo de Digitos"), maxDigits);
        Card open;
        open.numero = 5;
        f.pos().addCard(open);
        f.pos().addConsumption(5, 8.0);
        Card leaving;
        leaving.numero = 6;
        leaving.estado = 4;
        f.pos().addCard(leaving);
        f.start();
    }
    Tmain& station() { return f.station(); }
};

const QString OpenConsumption = QStringLiteral("imgno naoautorizada lista captotal lbtotal");

} // namespace

class TstNumberEntry : public QObject {
    Q_OBJECT

private slots:
    void digitsBuildTheNumber();
    void everyKeyRestartsTheNumberClear();
    void aPauseClearsTheNumber();
    void keysReachTheHandlerWhereverTheFocusIs();
    void keysWithoutCharacterAreIgnored();
    void enterOnAnEmptyBuffer();
    void readerEndingWithCrLf();
    void lineFeedAfterDigits();
    void backspace();
    void digitBeyondTheMaximum();
    void otherCharacterWhileAResultShows_data();
    void otherCharacterWhileAResultShows();
    void noDigitsAllowed_data();
    void noDigitsAllowed();
    void afterACheck();
    void displayReset();
    void displayResetByItsOwnTimer();
};

void TstNumberEntry::digitsBuildTheNumber() {
    Door d;
    QCOMPARE(d.station().ttclean->interval(), 2000);
    QCOMPARE(d.station().tt->interval(), 3000);

    d.f.type(QStringLiteral("123"));

    QCOMPARE(d.station().CardBuffer, QStringLiteral("123"));
    QCOMPARE(d.f.caption("numcartao"), QStringLiteral("123"));
    QVERIFY(d.station().ttclean->isActive());
    QVERIFY(!d.station().tt->isActive());
    QCOMPARE(logCount(d.f), 0);
}

// A key 1.9 seconds after the previous one still finds the number: every key starts the 2-second count
// afresh (a timer that was off runs a full interval), and only its running out clears the number.
void TstNumberEntry::everyKeyRestartsTheNumberClear() {
    Door d;
    for (const QString& key : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("\b"),
                               QStringLiteral("x"), QStringLiteral("3")}) {
        d.station().ttclean->stop(); // as if it were about to run out
        d.f.type(key);
        QVERIFY2(d.station().ttclean->isActive(), qPrintable(key));
    }
    QCOMPARE(d.station().CardBuffer, QStringLiteral("13"));

    d.station().ttcleanTimer();
    QVERIFY(!d.station().ttclean->isActive());
    QVERIFY(d.station().CardBuffer.isEmpty());
    QCOMPARE(d.f.caption("numcartao"), QString());

    // A key after the pause starts a new number.
    d.f.type(QStringLiteral("4"));
    QCOMPARE(d.station().CardBuffer, QStringLiteral("4"));
}

// The real timer, left alone, clears an unfinished number.
void TstNumberEntry::aPauseClearsTheNumber() {
    Door d;
    d.f.type(QStringLiteral("45"));
    QTRY_COMPARE_WITH_TIMEOUT(d.f.caption("numcartao"), QString(), 10000);
    QVERIFY(d.station().CardBuffer.isEmpty());
    QVERIFY(!d.station().ttclean->isActive());

    d.f.enter(); // nothing left to check
    QCOMPARE(logCount(d.f), 0);
}

void TstNumberEntry::keysReachTheHandlerWhereverTheFocusIs() {
    Door d;
    for (QWidget* target :
         {static_cast<QWidget*>(d.station().lista), static_cast<QWidget*>(d.station().nomecli),
          static_cast<QWidget*>(d.station().numcartao)})
        QTest::keyClick(target, Qt::Key_5);
    QCOMPARE(d.station().CardBuffer, QStringLiteral("555"));

    // Keys the grid would take for itself reach the handler first too.
    QTest::keyClick(d.station().lista, Qt::Key_Backspace);
    QTest::keyClick(d.station().lista, Qt::Key_Backspace);
    QTest::keyClick(d.station().lista, Qt::Key_Return);
    QCOMPARE(logCount(d.f), 1);
    QCOMPARE(d.station().CardNumber, 5);
}

void TstNumberEntry::keysWithoutCharacterAreIgnored() {
    Door d;
    d.f.swipe(QStringLiteral("5"));
    QCOMPARE(d.f.shown(), OpenConsumption);

    for (Qt::Key key : {Qt::Key_Left, Qt::Key_F1, Qt::Key_Shift, Qt::Key_PageDown})
        QTest::keyClick(&d.station(), key);

    QCOMPARE(d.f.shown(), OpenConsumption);
    QVERIFY(d.station().tt->isActive());
}

// Enter with nothing typed changes nothing: the result on screen stays and its timers run on.
void TstNumberEntry::enterOnAnEmptyBuffer() {
    Door d;
    d.f.enter();
    QCOMPARE(logCount(d.f), 0);
    QVERIFY(!d.station().ttclean->isActive());
    QCOMPARE(d.f.caption("nomecli"), Prompt);

    d.f.swipe(QStringLiteral("5"));
    QCOMPARE(logCount(d.f), 1);

    d.f.enter();
    d.station().CardBuffer = QStringLiteral("  "); // blanks are no number either
    QCOMPARE(d.station().FormKeyPress(QChar(13)), QChar(0));
    QCOMPARE(d.station().FormKeyPress(QChar(10)), QChar(0));

    QCOMPARE(logCount(d.f), 1);
    QCOMPARE(d.f.shown(), OpenConsumption);
    QVERIFY(d.station().tt->isActive());
    QVERIFY(d.station().ttclean->isActive());
}

// A keyboard reader that ends each number with CR LF: the LF finds the buffer empty and is consumed.
void TstNumberEntry::readerEndingWithCrLf() {
    Door d;
    d.f.type(QStringLiteral("5\r\n"));

    QCOMPARE(logCount(d.f), 1);
    QCOMPARE(d.f.shown(), OpenConsumption);
    QVERIFY(d.station().tt->isActive());
    QVERIFY(d.station().ttclean->isActive());
    QCOMPARE(d.f.caption("numcartao"), QStringLiteral("5"));
}

// A line feed with a number typed clears the previous result and starts no check.
void TstNumberEntry::lineFeedAfterDigits() {
    Door d;
    d.f.swipe(QStringLiteral("5"));
    d.station().CardBuffer = QStringLiteral("12"); // as the keypad leaves it

    d.f.type(QStringLiteral("\n"));

    QCOMPARE(logCount(d.f), 1);
    QCOMPARE(d.f.shown(), QStringLiteral("lista captotal lbtotal"));
    QCOMPARE(d.f.caption("nomecli"), Prompt);
    QVERIFY(!d.station().tt->isActive());
    QVERIFY(d.station().ttclean->isActive());
    QCOMPARE(d.station().CardBuffer, QStringLiteral("12"));

    d.station().ttcleanTimer();
    QVERIFY(d.station().CardBuffer.isEmpty());

    d.f.type(QStringLiteral("34\n"));
    QCOMPARE(logCount(d.f), 1);
    QCOMPARE(d.station().CardBuffer, QStringLiteral("34"));
}

void TstNumberEntry::backspace() {
    Door d;
    d.f.type(QStringLiteral("123\b"));
    QCOMPARE(d.station().CardBuffer, QStringLiteral("12"));
    QCOMPARE(d.f.caption("numcartao"), QStringLiteral("12"));
    d.f.type(QStringLiteral("\b\b"));
    QVERIFY(d.station().CardBuffer.isEmpty());
    QCOMPARE(d.f.caption("numcartao"), QString());

    // On an empty buffer it still ends the result on screen and restarts the 2-second count.
    d.f.swipe(QStringLiteral("5"));
    d.f.type(QStringLiteral("\b"));
    QCOMPARE(d.f.shown(), QStringLiteral("lista captotal lbtotal"));
    QVERIFY(!d.station().tt->isActive());
    QVERIFY(d.station().ttclean->isActive());
    QCOMPARE(d.f.caption("numcartao"), QStringLiteral("5"));
}

void TstNumberEntry::digitBeyondTheMaximum() {
    Door d;
    d.f.type(QStringLiteral("123456"));
    QCOMPARE(d.station().CardBuffer, QStringLiteral("12345"));
    QCOMPARE(d.f.caption("numcartao"), QStringLiteral("12345"));

    // A dropped digit still ends the previous result and hides its movements.
    d.station().ttcleanTimer();
    d.f.swipe(QStringLiteral("5"));
    QCOMPARE(d.f.shown(), OpenConsumption);
    d.station().CardBuffer = QStringLiteral("12345");
    d.f.type(QStringLiteral("6"));
    QCOMPARE(d.f.shown(), QString());
    QVERIFY(!d.station().q_cons->Active());
    QCOMPARE(d.station().CardBuffer, QStringLiteral("12345"));
    QCOMPARE(d.f.caption("numcartao"), QStringLiteral("12345"));
    QVERIFY(!d.station().tt->isActive());
}

void TstNumberEntry::otherCharacterWhileAResultShows_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("letter") << QStringLiteral("a");
    QTest::newRow("blank") << QStringLiteral(" ");
    QTest::newRow("escape") << QString(QChar(27));
    QTest::newRow("reader's start character") << QString(QChar(0x00F3));
}

// A character other than a digit hides the verdict and cancels the display reset, and leaves the
// buffer, the movements and the reactivation button alone.
void TstNumberEntry::otherCharacterWhileAResultShows() {
    QFETCH(QString, key);
    Door d;
    d.f.swipe(QStringLiteral("6"));
    QCOMPARE(d.f.shown(), QStringLiteral("imgyes autorizada btreact"));
    d.f.type(key);
    QCOMPARE(d.f.shown(), QStringLiteral("btreact"));
    QVERIFY(!d.station().tt->isActive());
    QVERIFY(d.station().ttclean->isActive());

    d.f.swipe(QStringLiteral("5"));
    QCOMPARE(d.f.shown(), OpenConsumption);
    d.f.type(key);
    QCOMPARE(d.f.shown(), QStringLiteral("lista captotal lbtotal"));
    QVERIFY(d.station().q_cons->Active());
    QCOMPARE(d.f.caption("nomecli"), Prompt);
    QVERIFY(!d.station().tt->isActive());
    QVERIFY(d.station().ttclean->isActive());
    QVERIFY(d.station().CardBuffer.isEmpty());
    QCOMPARE(d.f.caption("numcartao"), QStringLiteral("5"));
    QCOMPARE(logCount(d.f), 2);
}

void TstNumberEntry::noDigitsAllowed_data() {
    QTest::addColumn<QString>("maxDigits");
    QTest::newRow("0") << QStringLiteral("0");
    QTest::newRow("negative") << QStringLiteral("-3");
}

void TstNumberEntry::noDigitsAllowed() {
    QFETCH(QString, maxDigits);
    Door d(maxDigits);
    QCOMPARE(d.station().MaxDigits, maxDigits.toInt());

    d.f.type(QStringLiteral("12"));
    QVERIFY(d.station().CardBuffer.isEmpty());
    QCOMPARE(d.f.caption("numcartao"), QString());
    QVERIFY(d.station().ttclean->isActive());

    // A number from elsewhere is still checked, and a digit still ends its result.
    d.station().CardBuffer = QStringLiteral("5");
    d.f.enter();
    QCOMPARE(d.f.shown(), OpenConsumption);
    d.f.type(QStringLiteral("1"));
    QCOMPARE(d.f.shown(), QString());
    QVERIFY(!d.station().tt->isActive());
    QCOMPARE(logCount(d.f), 1);
}

// After a check the number stays on the button until the number clear, the result until the display
// reset.
void TstNumberEntry::afterACheck() {
    Door d;
    d.f.swipe(QStringLiteral("5"));
    QVERIFY(d.station().CardBuffer.isEmpty());
    QCOMPARE(d.f.caption("numcartao"), QStringLiteral("5"));
    QVERIFY(d.station().ttclean->isActive());
    QVERIFY(d.station().tt->isActive());

    d.station().ttcleanTimer();
    QCOMPARE(d.f.caption("numcartao"), QString());
    QCOMPARE(d.f.shown(), OpenConsumption);
    QVERIFY(d.station().tt->isActive());

    d.station().ttTimer();
    QCOMPARE(d.f.shown(), QString());
}

void TstNumberEntry::displayReset() {
    Door d;
    d.f.swipe(QStringLiteral("5"));
    d.station().foto->show();
    d.station().reactivado->show();
    d.station().btreact->show();
    d.station().naoexiste->show();
    d.station().nomecli->setCaption(QStringLiteral("Ana"));
    d.station().CardBuffer = QStringLiteral("77");
    d.f.type(QStringLiteral("a")); // restart the number clear: the reset leaves it alone
    d.station().tt->start();

    d.station().ttTimer();

    QCOMPARE(d.f.shown(), QString());
    QCOMPARE(d.f.caption("nomecli"), Prompt);
    QCOMPARE(d.f.caption("numcartao"), QString());
    QVERIFY(d.station().CardBuffer.isEmpty());
    QVERIFY(!d.station().q_cons->Active());
    QVERIFY(!d.station().q_cons_doc->Active());
    QVERIFY(!d.station().tt->isActive());
    QVERIFY(d.station().ttclean->isActive());
}

// The real timers, left alone after a check, bring the idle screen back.
void TstNumberEntry::displayResetByItsOwnTimer() {
    Door d;
    d.f.swipe(QStringLiteral("6"));
    QCOMPARE(d.f.shown(), QStringLiteral("imgyes autorizada btreact"));

    QTRY_COMPARE_WITH_TIMEOUT(d.f.shown(), QString(), 15000);
    QCOMPARE(d.f.caption("numcartao"), QString());
    QVERIFY(!d.station().tt->isActive());
    QVERIFY(!d.station().ttclean->isActive());
    QVERIFY(!d.station().q_cons->Active());
}

QTEST_MAIN(TstNumberEntry)
#include "tst_numberentry.moc"
