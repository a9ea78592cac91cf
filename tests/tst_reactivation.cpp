// Reactivation of a card that has been let out: the cash-day test, the button, and the reactivation
// modes that an authorised exit applies by itself.
#include "platform/Query.h"
#include "station/_main.h"
#include "tests/support/StationFixture.h"

#include <QFile>
#include <QtTest>

using platform::MsgIcon;
using platform::RecordingDialogs;
using testsupport::PosFixture;
using testsupport::StationFixture;
using Card = PosFixture::Card;

namespace {

// The day the exit-day and cash-day data are written against. Rows give it as "2024-05-17
// 00:00:00", and the code-2 message shows another day as dd/MM/yy, so 16 May 2024 appears as
// "16/05/24".
const QDate Today(2024, 5, 17);

// Lists the local log as "cartao|nome" strings in the order SQLite returns them, since there is no
// ORDER BY. A single check of an unknown holder shows as "5|(desconhecido)".
QStringList logRows(StationFixture& f) {
    QStringList rows;
    for (const QVariantList& row : f.pos().local().rows(QStringLiteral("SELECT cartao, nome FROM tabela")))
        rows << row.value(0).toString() + u'|' + row.value(1).toString();
    return rows;
}

// "estado|minimo|mingrupo|maxgrupo|id|motivo" of a card.
QString cardRow(StationFixture& f, int numero) {
    const auto rows = f.pos().pos().rows(
        QStringLiteral("SELECT estado, minimo, mingrupo, maxgrupo, id, motivo FROM cartoes WHERE numero = ?"),
        {numero});
    // Only the first matching row counts. With no card of that number, rows.value(0) is an empty
    // list, so the result is an empty string and matches no expected row.
    QStringList cells;
    for (const QVariant& v : rows.value(0))
        cells << v.toString();
    return cells.join(u'|');
}

// A card that leaves: state 4, minimum 10, maximum 80; written with mingrupo 0, maxgrupo 0 and id 1.
Card leaving(int numero = 5, int prepago = 0, QVariant minimo = 10.0) {
    // Passing an invalid QVariant as minimo gives a card with no minimum, which a reactivation
    // writes as 0. serie 1 ties the card to the seriescartoes row with codigo 1 that modes()
    // fills, and prepago is what the modes rows call the kind.
    Card c;
    c.numero = numero;
    c.estado = 4;
    c.minimo = minimo;
    c.prepago = prepago;
    c.maximo = 80;
    c.serie = 1;
    return c;
}

// Unchanged is leaving()'s card as written: state 4, minimum 10 (10.0 prints as "10"), groups 0,
// id 1, empty motivo. Reactivated sets state 0, copies the minimum 10 into mingrupo and the
// maximum 80 into maxgrupo, and clears id to 0.
const QString Unchanged = QStringLiteral("4|10|0|0|1|");
const QString Reactivated = QStringLiteral("0|10|10|80|0|");

// Each entry is "data|aberto", so "2024-05-16 00:00:00|1" inserts that data text with aberto 1. An
// entry without "|" has an empty second section, which toInt reads as 0, a closed day.
void addCashDays(StationFixture& f, const QStringList& days) {
    for (const QString& d : days)
        f.pos().exec(QStringLiteral("INSERT INTO caixadia (data, aberto) VALUES (?, ?)"),
                     {d.section(u'|', 0, 0), d.section(u'|', 1, 1).toInt()});
}

// Stands the point-of-sale database aside and puts bytes that are no database in its place.
struct BrokenDatabase {
    // The constructor moves this file to path + ".saved" and writes 4096 'x' bytes under the old
    // name. Only repair() deletes those bytes and moves the saved file back.
    QString path;
    explicit BrokenDatabase(const QString& p) : path(p) {
        QFile::rename(path, path + QStringLiteral(".saved"));
        QFile garbage(path);
        if (garbage.open(QIODevice::WriteOnly))
            garbage.write(QByteArray(4096, 'x'));
    }
    void repair() {
        QFile::remove(path);
        QFile::rename(path + QStringLiteral(".saved"), path);
    }
};

} // namespace

class TstReactivation : public QObject {
    Q_OBJECT

private slots:
    void cashDayTest_data();
    void cashDayTest();
    void button_data();
    void button();
    void modes_data();
    void modes();
    void blockedCardIsRefusedNext();
    void reactivationKeepsTheCardsOwnMinimum_data();
    void reactivationKeepsTheCardsOwnMinimum();
    void buttonActsOnTheLatestCard();
    void keysDuringAMessageWaitForTheCheck();
    void databaseErrorOnTheButton();
};

// ---------------------------------------------------------------------------------------------------

void TstReactivation::cashDayTest_data() {
    QTest::addColumn<QStringList>("cashDays"); // "data|aberto"
    QTest::addColumn<QDate>("exitDay");        // CashDayDate
    QTest::addColumn<int>("code");
    QTest::addColumn<QDate>("day");

    // The rows give these codes: 1 when the earliest open day is the exit's day; 2 when it is
    // another day or there is no exit day; 3 when nothing is open but the exit's day is closed; 0
    // otherwise. Only the date part of data counts.
    const QString d17 = QStringLiteral("2024-05-17 00:00:00");
    QTest::newRow("nothing at all") << QStringList() << Today << 0 << QDate();
    QTest::newRow("another day closed")
        << QStringList{QStringLiteral("2024-05-16 00:00:00|0")} << Today << 0 << QDate();
    QTest::newRow("the exit's day open") << QStringList{d17 + QStringLiteral("|1")} << Today << 1 << Today;
    QTest::newRow("times of day do not count")
        << QStringList{QStringLiteral("2024-05-17 23:59:59|1")} << Today << 1 << Today;
    // With the 16th and 17th both open, the earliest is the 16th, not the exit's 17th, so the
    // result is code 2 with 16 May.
    QTest::newRow("earliest open day is another")
        << QStringList{QStringLiteral("2024-05-16 00:00:00|1"), d17 + QStringLiteral("|1")} << Today << 2
        << QDate(2024, 5, 16);
    QTest::newRow("a later day open")
        << QStringList{QStringLiteral("2024-05-18 00:00:00|1")} << Today << 2 << QDate(2024, 5, 18);
    QTest::newRow("the exit's day closed")
        << QStringList{QStringLiteral("2024-05-16 00:00:00|0"), d17 + QStringLiteral("|0")} << Today << 3
        << Today;
    QTest::newRow("before the first exit")
        << QStringList{d17 + QStringLiteral("|1")} << QDate() << 2 << Today;
    QTest::newRow("before the first exit, nothing open")
        << QStringList{d17 + QStringLiteral("|0")} << QDate() << 0 << QDate();
}

void TstReactivation::cashDayTest() {
    QFETCH(QStringList, cashDays);
    QFETCH(QDate, exitDay);
    QFETCH(int, code);
    QFETCH(QDate, day);

    StationFixture f;
    addCashDays(f, cashDays);
    Tmain& station = f.start();
    station.CashDayDate = exitDay;

    // Preset to a date no row expects, so the comparison shows that TestCashDay writes day on
    // every path: the day it found, or a null date with code 0.
    QDate found(2000, 1, 1);
    QCOMPARE(station.TestCashDay(found), code);
    QCOMPARE(found, day);
}

// ---------------------------------------------------------------------------------------------------
// The button offered after an exit (mode 1)

void TstReactivation::button_data() {
    QTest::addColumn<QStringList>("cashDays");
    QTest::addColumn<QString>("message");

    const QString d17 = QStringLiteral("2024-05-17 00:00:00");
    // Each message belongs to a code: 0 gives "não foi aberto", 2 gives the earliest open day as
    // dd/MM/yy, and 3 gives "já foi encerrado". Code 1 shows no message and reactivates.
    QTest::newRow("code 0: no cash day") << QStringList() << QStringLiteral("O dia ainda não foi aberto!");
    QTest::newRow("code 0: only an older day") << QStringList{QStringLiteral("2024-05-15 00:00:00|0")}
                                               << QStringLiteral("O dia ainda não foi aberto!");
    QTest::newRow("code 1") << QStringList{d17 + QStringLiteral("|1")} << QString();
    QTest::newRow("code 1, stored with times")
        << QStringList{QStringLiteral("2024-05-17 09:30:00|1")} << QString();
    // Only the 16th is open and the row expects code 1, because the exit's day and the earliest
    // open day are both the 16th.
    QTest::newRow("code 1, yesterday's day still open")
        << QStringList{QStringLiteral("2024-05-16 00:00:00|1")} << QString();
    // The exit takes the latest open day; the test finds the earliest.
    QTest::newRow("code 2") << QStringList{QStringLiteral("2024-05-16 00:00:00|1"),
                                           d17 + QStringLiteral("|1")}
                            << QStringLiteral("O dia 16/05/24 ainda não foi fechado!");
    // No open day: the exit's day is today, and today's cash day has been closed.
    QTest::newRow("code 3") << QStringList{d17 + QStringLiteral("|0")}
                            << QStringLiteral("O dia já foi encerrado!");
}

void TstReactivation::button() {
    QFETCH(QStringList, cashDays);
    QFETCH(QString, message);

    StationFixture f;
    // Mode 1 only offers the button after an authorised exit, and the card is left as written
    // until the click.
    f.setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("1"));
    f.pos().addCard(leaving());
    addCashDays(f, cashDays);
    f.start();
    f.swipe(QStringLiteral("5"));
    QCOMPARE(f.shown(), QStringLiteral("imgyes autorizada btreact"));
    QCOMPARE(cardRow(f, 5), Unchanged);

    QTest::mouseClick(f.station().btreact, Qt::LeftButton);

    if (message.isEmpty()) {
        QVERIFY(f.dialogs().entries().isEmpty());
        QCOMPARE(cardRow(f, 5), Reactivated);
        QCOMPARE(f.shown(), QStringLiteral("imgyes autorizada reactivado"));
        // 1500 is the exit's tone from the swipe; 1000 and 2000 follow only when the reactivation
        // succeeds.
        QCOMPARE(f.tones().frequencies(), (QList<int>{1500, 1000, 2000}));
        QVERIFY(f.station().tt->isActive());
        // Calling the clear timer's slot directly ends the verdict without waiting, and the window
        // then shows nothing.
        f.station().ttTimer();
        QCOMPARE(f.shown(), QString());
    } else {
        QCOMPARE(f.dialogs().entries().size(), 1);
        const RecordingDialogs::Entry box = f.dialogs().entries().first();
        QCOMPARE(box.kind, RecordingDialogs::Kind::MessageBox);
        QCOMPARE(box.caption, QStringLiteral("Aviso"));
        QCOMPARE(box.icon, MsgIcon::Error);
        QCOMPARE(box.text, message);
        // Nothing else happens, and the result stays until the next key.
        QCOMPARE(cardRow(f, 5), Unchanged);
        QCOMPARE(f.shown(), QStringLiteral("imgyes autorizada btreact"));
        QCOMPARE(f.tones().frequencies(), QList<int>{1500});
        QVERIFY(!f.station().tt->isActive());
    }
}

// ---------------------------------------------------------------------------------------------------
// What an authorised exit does by itself

void TstReactivation::modes_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("checkCard");
    QTest::addColumn<int>("prepago");
    QTest::addColumn<QString>("series"); // saldoexpira: "no column", "no row", "NULL" or a value
    QTest::addColumn<bool>("cashDayOpen");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("tones");
    QTest::addColumn<QString>("message");

    // A blocked card: state 2, minimum kept, groups 0, id cleared to 0 and the motivo "Cartão já
    // saiu". modes() also checks its data timestamp.
    const QString blocked = QStringLiteral("2|10|0|0|0|Cartão já saiu");
    const QString shown = QStringLiteral("imgyes autorizada");
    const QString reactivated = QStringLiteral("imgyes autorizada reactivado");
    const QList<int> exitTone{1500};
    const QList<int> reactivationTones{1500, 1000, 2000};
    const QString none;

    // Mode 0 leaves the card and shows only the verdict, and mode 1 adds the button. Mode 2
    // reactivates when the cash-day test passes; otherwise it shows the test's message, leaves the
    // card and plays only the exit tone.
    QTest::newRow("0") << "0"
                       << "1" << 0 << "NULL" << true << Unchanged << shown << exitTone << none;
    QTest::newRow("1") << "1"
                       << "1" << 0 << "NULL" << true << Unchanged << shown + QStringLiteral(" btreact")
                       << exitTone << none;
    QTest::newRow("2") << "2"
                       << "1" << 0 << "NULL" << true << Reactivated << reactivated << reactivationTones
                       << none;
    QTest::newRow("2, no cash day") << "2"
                                    << "1" << 0 << "NULL" << false << Unchanged << shown << exitTone
                                    << QStringLiteral("O dia ainda não foi aberto!");
    QTest::newRow("3, kind 1, no saldoexpira column")
        << "3"
        << "1" << 1 << "no column" << true << Reactivated << reactivated << reactivationTones << none;
    // Mode 3 with kind 1 blocks only when series 1's saldoexpira reads as 1, whether it is stored
    // as the number 1, the text '1' or the text "1.00".
    QTest::newRow("3, kind 1, saldoexpira 1")
        << "3"
        << "1" << 1 << "1" << true << blocked << shown << exitTone << none;
    QTest::newRow("3, kind 1, saldoexpira '1'")
        << "3"
        << "1" << 1 << "'1'" << true << blocked << shown << exitTone << none;
    // A decimal flag comes from SQL Server as text with its scale; a text column keeps it so here.
    QTest::newRow("3, kind 1, saldoexpira text 1.00")
        << "3"
        << "1" << 1 << "text 1.00" << true << blocked << shown << exitTone << none;
    // The text "sim", NULL, 0, 2, a missing row and a missing column all count as not 1 in these
    // rows, so the card is reactivated instead.
    QTest::newRow("3, kind 1, saldoexpira text sim")
        << "3"
        << "1" << 1 << "text sim" << true << Reactivated << reactivated << reactivationTones << none;
    QTest::newRow("3, kind 1, saldoexpira NULL")
        << "3"
        << "1" << 1 << "NULL" << true << Reactivated << reactivated << reactivationTones << none;
    QTest::newRow("3, kind 1, saldoexpira 0")
        << "3"
        << "1" << 1 << "0" << true << Reactivated << reactivated << reactivationTones << none;
    QTest::newRow("3, kind 1, saldoexpira 2")
        << "3"
        << "1" << 1 << "2" << true << Reactivated << reactivated << reactivationTones << none;
    QTest::newRow("3, kind 1, no series row")
        << "3"
        << "1" << 1 << "no row" << true << Reactivated << reactivated << reactivationTones << none;
    // The reactivation that mode 3 picks still needs the cash day. Without one, the same message
    // as in mode 2 shows and the card is left.
    QTest::newRow("3, kind 1, saldoexpira NULL, no cash day")
        << "3"
        << "1" << 1 << "NULL" << false << Unchanged << shown << exitTone
        << QStringLiteral("O dia ainda não foi aberto!");
    QTest::newRow("3, kind 0") << "3"
                               << "1" << 0 << "NULL" << true << Unchanged << shown << exitTone << none;
    QTest::newRow("3, kind 4") << "3"
                               << "1" << 4 << "0" << true << Unchanged << shown << exitTone << none;
    QTest::newRow("4, kind 0") << "4"
                               << "1" << 0 << "NULL" << true << blocked << shown << exitTone << none;
    // Mode 4 blocks kinds 0 and 1 alike, and the block needs no open cash day.
    QTest::newRow("4, kind 1") << "4"
                               << "1" << 1 << "0" << false << blocked << shown << exitTone << none;
    QTest::newRow("5") << "5"
                       << "1" << 1 << "NULL" << true << Unchanged << shown << exitTone << none;
    // With Verificar Cartao at 0, nothing is shown and the card is not touched even in modes 2 and
    // 4, though the exit tone still plays.
    QTest::newRow("2, check off") << "2"
                                  << "0" << 0 << "NULL" << true << Unchanged << QString() << exitTone << none;
    QTest::newRow("4, check off") << "4"
                                  << "0" << 0 << "NULL" << true << Unchanged << QString() << exitTone << none;
}

void TstReactivation::modes() {
    QFETCH(QString, mode);
    QFETCH(QString, checkCard);
    QFETCH(int, prepago);
    QFETCH(QString, series);
    QFETCH(bool, cashDayOpen);
    QFETCH(QString, card);
    QFETCH(QString, expected);
    QFETCH(QList<int>, tones);
    QFETCH(QString, message);

    StationFixture f;
    f.setting(QStringLiteral("Reactivar Cartoes"), mode);
    f.setting(QStringLiteral("Verificar Cartao"), checkCard);
    f.pos().addCard(leaving(5, prepago));
    // The table is rebuilt without saldoexpira, so the station meets a series table that lacks
    // that column.
    if (series == u"no column") {
        f.pos().exec(QStringLiteral("DROP TABLE seriescartoes"));
        f.pos().exec(
            QStringLiteral("CREATE TABLE seriescartoes (codigo INTEGER PRIMARY KEY, descricao TEXT)"));
        f.pos().exec(QStringLiteral("INSERT INTO seriescartoes VALUES (1, 'Pré-pagos')"));
    } else if (series.startsWith(u"text ")) {
        f.pos().exec(QStringLiteral("DROP TABLE seriescartoes"));
        f.pos().exec(QStringLiteral(
            "CREATE TABLE seriescartoes (codigo INTEGER PRIMARY KEY, descricao TEXT, saldoexpira TEXT)"));
        f.pos().exec(QStringLiteral("INSERT INTO seriescartoes VALUES (1, 'Pré-pagos', ?)"), {series.mid(5)});
    } else {
        // Otherwise the value goes into the SQL as it stands, so 1, '1', NULL, 0 or 2 becomes
        // series 1's saldoexpira; "no row" inserts no series 1 at all.
        if (series != u"no row")
            f.pos().exec(QStringLiteral("INSERT INTO seriescartoes VALUES (1, 'Pré-pagos', %1)").arg(series));
        // Series 2 holds 1, so if its value were read instead of series 1's, the "no row" and 0
        // rows would block.
        f.pos().addSeries(2, QStringLiteral("Outra"), 1); // another series' value never counts
    }
    if (cashDayOpen)
        f.pos().addCashDay(Today, true);
    f.start();

    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    f.swipe(QStringLiteral("5"));
    const QDateTime after = QDateTime::currentDateTime().addSecs(2);

    QCOMPARE(cardRow(f, 5), card);
    QCOMPARE(f.shown(), expected);
    QCOMPARE(f.tones().frequencies(), tones);
    QStringList messages;
    for (const RecordingDialogs::Entry& e : f.dialogs().entries())
        messages << e.caption + u':' + e.text;
    // Each dialog is joined as "caption:text", so a refusal reads "Aviso:O dia ainda não foi
    // aberto!".
    QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{QStringLiteral("Aviso:") + message});
    // The check ends as always, whatever its reactivation did.
    QVERIFY(f.station().tt->isActive());
    QVERIFY(f.station().ttclean->isActive());
    QCOMPARE(logRows(f), QStringList{QStringLiteral("5|(desconhecido)")});
    // Rows that expect the blocked state start with "2", and their data column is parsed as
    // "yyyy-MM-dd HH:mm:ss".
    if (card.startsWith(u'2')) {
        // Blocked at the database's present time.
        const QDateTime data = QDateTime::fromString(
            f.pos().value(QStringLiteral("SELECT data FROM cartoes WHERE numero = 5")).toString(),
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The stored text has no fractions of a second, so the parsed time can be up to a second
        // earlier than the true one. The extra second of slack allows for that.
        QVERIFY2(data >= before.addSecs(-1) && data <= after, qPrintable(data.toString()));
    }
}

void TstReactivation::blockedCardIsRefusedNext() {
    StationFixture f;
    f.setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("4"));
    f.pos().addCard(leaving());
    f.start();
    f.swipe(QStringLiteral("5"));
    const QDate blockedOn =
        QDateTime::fromString(
            f.pos().value(QStringLiteral("SELECT data FROM cartoes WHERE numero = 5")).toString(),
            QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .date();
    QVERIFY(blockedOn.isValid());
    // Clearing the recorded tones leaves only those of the second swipe to compare.
    f.tones().clear();

    f.swipe(QStringLiteral("5"));

    QCOMPARE(f.shown(), QStringLiteral("imgno naoautorizada"));
    // The refusal names the blocking day taken from the card's data column, e.g. "BLOQUEADO EM:
    // 17/05/24" for a block on 17 May 2024.
    QCOMPARE(f.caption("naoautorizada"),
             QStringLiteral("BLOQUEADO EM: ") + blockedOn.toString(QStringLiteral("dd/MM/yy")));
    QCOMPARE(f.tones().frequencies(), (QList<int>{2000, 1000}));
}

// ---------------------------------------------------------------------------------------------------

void TstReactivation::reactivationKeepsTheCardsOwnMinimum_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("button") << QStringLiteral("1");
    QTest::newRow("by the check") << QStringLiteral("2");
}

// A reactivation writes the minimum its card had, never that of the card admitted before it.
void TstReactivation::reactivationKeepsTheCardsOwnMinimum() {
    QFETCH(QString, mode);
    StationFixture f;
    f.setting(QStringLiteral("Reactivar Cartoes"), mode);
    // Card 1 is an entering card (state 0) with minimum 25. It is checked first, so a minimum left
    // over from it would show in card 5's row.
    Card entering = leaving(1, 0, 25.0);
    entering.estado = 0;
    f.pos().addCard(entering);
    f.pos().addCard(leaving(5));
    Card noMinimum = leaving(6, 0, QVariant());
    f.pos().addCard(noMinimum);
    f.pos().addCashDay(Today, true);
    f.start();

    f.swipe(QStringLiteral("1"));
    // Admitting card 1 sets state 1 and copies its minimum 25 into mingrupo.
    QCOMPARE(cardRow(f, 1), QStringLiteral("1|25|25|80|0|"));
    f.swipe(QStringLiteral("5"));
    if (mode == u"1")
        QTest::mouseClick(f.station().btreact, Qt::LeftButton);
    QCOMPARE(cardRow(f, 5), Reactivated);

    f.swipe(QStringLiteral("6"));
    if (mode == u"1")
        QTest::mouseClick(f.station().btreact, Qt::LeftButton);
    // Card 6 has no minimum, so the reactivation writes 0 into both minimo and mingrupo rather
    // than card 1's 25 or card 5's 10.
    QCOMPARE(cardRow(f, 6), QStringLiteral("0|0|0|80|0|"));
    QVERIFY(f.dialogs().entries().isEmpty());
}

// The button acts on the card of the latest check.
void TstReactivation::buttonActsOnTheLatestCard() {
    StationFixture f;
    f.setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("1"));
    f.pos().addCard(leaving(5));
    f.pos().addCard(leaving(6, 0, 30.0));
    f.pos().addCashDay(Today, true);
    f.start();

    f.swipe(QStringLiteral("5"));
    // The second swipe replaces the card the button acts on, so card 5 stays as written and card 6
    // gets its own minimum, 30.
    f.swipe(QStringLiteral("6"));
    QVERIFY(f.visible("btreact"));
    QTest::mouseClick(f.station().btreact, Qt::LeftButton);

    QCOMPARE(cardRow(f, 5), Unchanged);
    QCOMPARE(cardRow(f, 6), QStringLiteral("0|30|30|80|0|"));
}

// A message box of the check's own reactivation lets the event loop run; keys that arrive meanwhile wait
// for the check to end, so that no second check starts inside the first.
void TstReactivation::keysDuringAMessageWaitForTheCheck() {
    StationFixture f;
    // Mode 2 with no cash day: card 5's exit runs the reactivation's test, which opens the "não
    // foi aberto" box.
    f.setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("2"));
    f.pos().addCard(leaving(5));
    f.start();

    int boxes = 0;
    // Runs inside the check when a box opens. The counter lets only the first box type card 7, so
    // a box from a nested check would not type again.
    f.dialogs().onOpen = [&](const RecordingDialogs::Entry&) {
        if (++boxes > 1)
            return;
        f.type(QStringLiteral("7"));
        // Enter goes in through keyInput, the reader's path. The asserts after it show that the
        // check of 5 is still running and nothing of 7 has been applied: buffer and caption still
        // show 5, there is no log row, and the clear timers are off.
        f.station().keyInput(QChar(13)); // the reader's end character takes this road
        QVERIFY(f.station().checkRunning());
        QCOMPARE(f.station().CardBuffer, QStringLiteral("5"));
        QCOMPARE(f.caption("numcartao"), QStringLiteral("5"));
        QCOMPARE(f.station().CardNumber, 5);
        QVERIFY(logRows(f).isEmpty());
        QVERIFY(!f.station().tt->isActive());
        QVERIFY(!f.station().ttclean->isActive());
    };

    f.swipe(QStringLiteral("5"));

    QCOMPARE(boxes, 1);
    QCOMPARE(f.dialogs().entries().first().text, QStringLiteral("O dia ainda não foi aberto!"));
    // After the box, card 5's check logged and ended first. Then the held keys ran as a check of
    // card 7, which has no card row and is shown as naoexiste.
    QCOMPARE(logRows(f),
             (QStringList{QStringLiteral("5|(desconhecido)"), QStringLiteral("7|(desconhecido)")}));
    QCOMPARE(f.tones().frequencies(), (QList<int>{1500, 2000, 1000, 2000}));
    QCOMPARE(f.shown(), QStringLiteral("imgno naoexiste"));
    QCOMPARE(f.station().CardNumber, 7);
    QVERIFY(!f.station().checkRunning());
    QVERIFY(f.station().tt->isActive());
    QCOMPARE(cardRow(f, 5), Unchanged);
}

// A database error on the button: shown by the error dialog, the card stays as it was, and a later click
// succeeds.
void TstReactivation::databaseErrorOnTheButton() {
    StationFixture f;
    f.setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("1"));
    f.pos().addCard(leaving());
    f.pos().addCashDay(Today, true);
    f.start();
    f.swipe(QStringLiteral("5"));

    // Broken after the swipe, so the exit check ran on a good database and only the click meets
    // the bytes that are no database.
    BrokenDatabase broken(f.pos().posPath());
    QTest::mouseClick(f.station().btreact, Qt::LeftButton);

    QCOMPARE(f.dialogs().exceptions().size(), 1);
    // The error's text names q_testdia. The unchanged verdict, the single exit tone and the
    // stopped clear timer show that nothing else ran.
    QVERIFY(f.dialogs().exceptions().first().text.contains(QStringLiteral("q_testdia")));
    QCOMPARE(f.shown(), QStringLiteral("imgyes autorizada btreact"));
    QCOMPARE(f.tones().frequencies(), QList<int>{1500});
    QVERIFY(!f.station().tt->isActive());

    // Repaired before cardRow, which reads the same point-of-sale database.
    broken.repair();
    QCOMPARE(cardRow(f, 5), Unchanged);
    // Clearing the recorded dialogs lets the check below see only what the second click opens.
    f.dialogs().clear();
    QTest::mouseClick(f.station().btreact, Qt::LeftButton);

    QVERIFY(f.dialogs().entries().isEmpty());
    QCOMPARE(cardRow(f, 5), Reactivated);
    QCOMPARE(f.shown(), QStringLiteral("imgyes autorizada reactivado"));
    QVERIFY(f.station().tt->isActive());
}

QTEST_MAIN(TstReactivation)
#include "tst_reactivation.moc"
