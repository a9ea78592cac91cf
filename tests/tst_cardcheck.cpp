// The card check at the door: a number typed on the main window, then what the screen shows, which tones
// sound and what both databases hold afterwards.
#include "platform/Currency.h"
#include "platform/IniFile.h"
#include "station/_main.h"
#include "tests/support/StationFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtTest>

using platform::RecordingDialogs;
using testsupport::PosFixture;
using testsupport::StationFixture;
using Card = PosFixture::Card;

// Registers Card with Qt's meta-type system so it can travel inside a QVariant. The data-driven
// tests that declare a Card column and read it back with QFETCH depend on this.
Q_DECLARE_METATYPE(PosFixture::Card)

namespace {

// Fixed calendar day for card dates, cash days and sale lines, so expected texts such as 17/05/24
// do not depend on the day the tests run.
const QDate Today(2024, 5, 17);

// Every result element that is visible, in a fixed order; the labels whose text varies carry it.
QString screen(StationFixture& f) {
    // Builds a one-line summary of the result area. Names are visited in this list's fixed order
    // and hidden ones are skipped. A blocked card therefore reads "imgno naoautorizada=BLOQUEADO
    // EM: 16/05/24", and a check that ended in an error reads as the empty string, which the
    // failure tests compare against QString().
    QStringList parts;
    for (const char* name : {"imgyes", "imgno", "autorizada", "naoautorizada", "naoexiste", "reactivado",
                             "btreact", "foto", "lista", "captotal", "lbtotal"}) {
        if (!f.visible(name))
            continue;
        const QString n = QString::fromLatin1(name);
        // Only these three labels carry their caption after "=". The images, naoexiste and the
        // other widgets appear by name alone, so their own text never affects a comparison.
        if (n == u"autorizada" || n == u"naoautorizada" || n == u"lbtotal")
            parts << n + u'=' + f.caption(name);
        else
            parts << n;
    }
    return parts.join(u' ');
}

// The local log, one "cartao|nome" per read in the order written.
QStringList logRows(StationFixture& f) {
    QStringList rows;
    // No ORDER BY is given, so rows come in the order the local database returns them. Tests that
    // compare the whole list expect one row per check, in the order the checks ran.
    for (const QVariantList& row : f.pos().local().rows(QStringLiteral("SELECT cartao, nome FROM tabela")))
        rows << row.value(0).toString() + u'|' + row.value(1).toString();
    return rows;
}

// The column name is spliced into the SQL text with arg, because a column cannot be a bound
// parameter; the card number is bound. Callers in this file pass only literal column names.
QVariant cardField(StationFixture& f, int numero, const char* field) {
    return f.pos().value(QStringLiteral("SELECT %1 FROM cartoes WHERE numero = ?").arg(QLatin1String(field)),
                         {numero});
}

// Builds a card from its number, state, minimum and the prepago value that the data rows call its
// kind. State and minimum are QVariants so that a row can pass QVariant() to store NULL, as the
// "state NULL" and "minimum NULL" rows do. Every other field keeps Card's default unless the test
// sets it.
Card card(int numero, QVariant estado = 0, QVariant minimo = 0.0, int prepago = 0) {
    Card c;
    c.numero = numero;
    c.estado = estado;
    c.minimo = minimo;
    c.prepago = prepago;
    return c;
}

// Encodes a solid red 4 by 3 image as PNG in memory. The photograph tests expect the decoded
// picture to come back as QSize(4, 3).
QByteArray pngBytes() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Bytes of the grid as the user reads them, one "cell|cell|..." per row.
QStringList gridRows(Tmain& station) {
    QStringList rows;
    for (int r = 0; r < station.lista->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < station.lista->Columns().Count(); ++c)
            cells << station.lista->cellText(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

// Qt Test runs each private slot as a test. A slot named X_data fills the row table that X then
// reads with QFETCH, once per row, and each run builds its own StationFixture.
class TstCardCheck : public QObject {
    Q_OBJECT

private slots:
    void decision_data();
    void decision();
    void cardDate_data();
    void cardDate();
    void textsFromTheLanguageFile_data();
    void textsFromTheLanguageFile();
    void checkCardOff_data();
    void checkCardOff();
    void cardNumber_data();
    void cardNumber();
    void unknownCodeKindNeverActsOnTheLastCard();
    void customer_data();
    void customer();
    void photograph_data();
    void photograph();
    void photographOnlyOnEntry();
    void amountDue_data();
    void amountDue();
    void openConsumptionGrid();
    void exitWithTheDaysSales_data();
    void exitWithTheDaysSales();
    void seriesMinimum_data();
    void seriesMinimum();
    void seriesTimeThatIsNoTimeEndsTheCheck();
    void emptySeriesIsSeriesZero_data();
    void emptySeriesIsSeriesZero();
    void movementRow_data();
    void movementRow();
    void unreadableDatabaseThenRetry();
    void interruptedEntryWritesNothing();
    void keysAfterAFailedCheck_data();
    void keysAfterAFailedCheck();
    void failingLocalLogStillEndsTheCheck();
};

// ---------------------------------------------------------------------------------------------------
// The decision table

void TstCardCheck::decision_data() {
    // Columns: the card's state and minimum (QVariant, so NULL can be stored), its prepago kind,
    // how many open and closed consumption lines it has, the expected screen summary, the tones
    // heard in order, and the card state read back after the check.
    QTest::addColumn<QVariant>("estado");
    QTest::addColumn<QVariant>("minimo");
    QTest::addColumn<int>("prepago");
    QTest::addColumn<int>("openLines");
    QTest::addColumn<int>("closedLines");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("tones");
    QTest::addColumn<int>("estadoAfter");

    // A refusal sounds two tones and a welcome sounds one. Every row expects one of these two
    // lists, so each verdict is checked by ear as well as on screen.
    const QList<int> refusal{2000, 1000};
    const QList<int> welcome{1500};
    // An entry shows only the welcome label, while an exit also shows imgyes. Every refusal pairs
    // imgno with naoautorizada.
    const QString open = QStringLiteral("imgno naoautorizada=AINDA HÁ MOVIMENTOS");
    const QString entry = QStringLiteral("autorizada=BEM VINDO(A)");
    const QString exit = QStringLiteral("imgyes autorizada=SAIDA AUTORIZADA");
    const QString notPassed = QStringLiteral("imgno naoautorizada=NÃO PASSOU NA CAIXA");

    // rule 1
    QTest::newRow("kind 0, open lines, state 0")
        << QVariant(0) << QVariant(0.0) << 0 << 2 << 0 << open << refusal << 0;
    // Open lines refuse kinds 0 and 2 whatever the state, here state 4, and the refusal leaves the
    // stored state as it was.
    QTest::newRow("kind 0, open lines, state 4")
        << QVariant(4) << QVariant(0.0) << 0 << 1 << 0 << open << refusal << 4;
    QTest::newRow("kind 2, open lines, state 1")
        << QVariant(1) << QVariant(0.0) << 2 << 1 << 0 << open << refusal << 1;
    // Kinds 1 and 4 are not stopped by open lines. A state-0 card of either kind enters, and its
    // state becomes 1.
    QTest::newRow("kind 1, open lines, state 0")
        << QVariant(0) << QVariant(0.0) << 1 << 2 << 0 << entry << welcome << 1;
    QTest::newRow("kind 4, open lines, state 0")
        << QVariant(0) << QVariant(0.0) << 4 << 2 << 0 << entry << welcome << 1;
    // Three closed lines and no open ones do not block a kind-0 entry.
    QTest::newRow("closed lines only")
        << QVariant(0) << QVariant(0.0) << 0 << 0 << 3 << entry << welcome << 1;
    // rule 2
    QTest::newRow("state 0") << QVariant(0) << QVariant(10.0) << 0 << 0 << 0 << entry << welcome << 1;
    // A NULL state counts as state 0. The minimum of 10 plays no part in an entry.
    QTest::newRow("state NULL") << QVariant() << QVariant(10.0) << 0 << 0 << 0 << entry << welcome << 1;
    // rule 3
    QTest::newRow("state 4, minimum 10")
        << QVariant(4) << QVariant(10.0) << 0 << 0 << 0 << exit << welcome << 4;
    // State 4 means exit even for a kind-1 card with an open line, and the state stays 4
    // afterwards.
    QTest::newRow("kind 1, open lines, state 4")
        << QVariant(4) << QVariant(10.0) << 1 << 1 << 0 << exit << welcome << 4;
    // rule 4
    QTest::newRow("state 2, kind 4, minimum 0")
        << QVariant(2) << QVariant(0.0) << 4 << 0 << 0
        << QStringLiteral("imgno naoautorizada=BLOQUEADO EM: 16/05/24") << refusal << 2;
    // Blocked (2) and cancelled (3) cards are refused whatever their kind, even kind 4. The label
    // appends the card's date as dd/MM/yy: the test stores 2024-05-16 18:30, which gives 16/05/24.
    QTest::newRow("state 3") << QVariant(3) << QVariant(0.0) << 0 << 0 << 0
                             << QStringLiteral("imgno naoautorizada=CANCELADO EM: 16/05/24") << refusal << 3;
    // rules 5 to 7
    QTest::newRow("state 1, minimum 0")
        << QVariant(1) << QVariant(0.0) << 0 << 0 << 0 << exit << welcome << 1;
    // States 1 and 5 behave alike. A NULL minimum counts as 0, so the card leaves. With a minimum
    // above zero only kind 4 may leave; kinds 0 and 1 are sent back with "NÃO PASSOU NA CAIXA".
    QTest::newRow("state 1, minimum NULL")
        << QVariant(1) << QVariant() << 0 << 0 << 0 << exit << welcome << 1;
    QTest::newRow("state 1, minimum 10, kind 4")
        << QVariant(1) << QVariant(10.0) << 4 << 0 << 0 << exit << welcome << 1;
    QTest::newRow("state 1, minimum 10, kind 0")
        << QVariant(1) << QVariant(10.0) << 0 << 0 << 0 << notPassed << refusal << 1;
    QTest::newRow("state 1, minimum 10, kind 1")
        << QVariant(1) << QVariant(10.0) << 1 << 0 << 0 << notPassed << refusal << 1;
    QTest::newRow("state 5, minimum 0")
        << QVariant(5) << QVariant(0.0) << 0 << 0 << 0 << exit << welcome << 5;
    QTest::newRow("state 5, minimum 10, kind 4")
        << QVariant(5) << QVariant(10.0) << 4 << 0 << 0 << exit << welcome << 5;
    QTest::newRow("state 5, minimum 10, kind 0")
        << QVariant(5) << QVariant(10.0) << 0 << 0 << 0 << notPassed << refusal << 5;
    // Any minimum above zero counts, so even 0.0001 refuses a kind-0 card in state 1.
    QTest::newRow("state 1, minimum 0.0001")
        << QVariant(1) << QVariant(0.0001) << 0 << 0 << 0 << notPassed << refusal << 1;
}

// Each run stores one card 5, adds its consumption lines and starts the station, then presents the
// number once. It then checks the screen, the tones, the stored state, the single local log row
// and that no dialog appeared.
void TstCardCheck::decision() {
    QFETCH(QVariant, estado);
    QFETCH(QVariant, minimo);
    QFETCH(int, prepago);
    QFETCH(int, openLines);
    QFETCH(int, closedLines);
    QFETCH(QString, expected);
    QFETCH(QList<int>, tones);
    QFETCH(int, estadoAfter);

    StationFixture f;
    Card c = card(5, estado, minimo, prepago);
    // Every row sets the card date, but only the blocked and cancelled rows show it.
    c.data = QDateTime(QDate(2024, 5, 16), QTime(18, 30));
    f.pos().addCard(c);
    // Lines added without a date are the open ones. Lines added with a date and a further value
    // are the closed ones the row names refer to.
    for (int i = 0; i < openLines; ++i)
        f.pos().addConsumption(5, 4.5);
    for (int i = 0; i < closedLines; ++i)
        f.pos().addConsumption(5, 4.5, QDateTime(Today, QTime(21, 0)), 17);
    f.start();

    f.swipe(QStringLiteral("5"));

    QCOMPARE(screen(f), expected);
    QCOMPARE(f.tones().frequencies(), tones);
    QCOMPARE(cardField(f, 5, "estado").toInt(), estadoAfter);
    // Every verdict, a refusal included, writes one log row. Card 5 has no customer, so the logged
    // name is "(desconhecido)".
    QCOMPARE(logRows(f), QStringList{QStringLiteral("5|(desconhecido)")});
    QVERIFY(f.dialogs().entries().isEmpty());
    // Every check ends the same way: both timers run, the buffer is empty, the number stays on the button.
    QVERIFY(f.station().tt->isActive());
    QVERIFY(f.station().ttclean->isActive());
    QVERIFY(f.station().CardBuffer.isEmpty());
    // numcartao still shows the number after the check. nomecli returns to its prompt because the
    // card has no customer name.
    QCOMPARE(f.caption("numcartao"), QStringLiteral("5"));
    QCOMPARE(f.caption("nomecli"), QStringLiteral("Por favor passe o seu cartão"));
}

// Each row gives a state, the card's date as the database stores it, and the expected screen. A
// failing row also gives text that must appear in the exception dialog.
void TstCardCheck::cardDate_data() {
    QTest::addColumn<int>("estado");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("error");

    // A date stored with a time and one stored as a day only both show just the day, 31/12/23. A
    // NULL date leaves nothing after "EM: ".
    QTest::newRow("blocked, stored with its time")
        << 2 << QVariant(QStringLiteral("2023-12-31 23:59:59"))
        << QStringLiteral("imgno naoautorizada=BLOQUEADO EM: 31/12/23") << QString();
    QTest::newRow("blocked, day only")
        << 2 << QVariant(QStringLiteral("2023-12-31"))
        << QStringLiteral("imgno naoautorizada=BLOQUEADO EM: 31/12/23") << QString();
    QTest::newRow("blocked, no date")
        << 2 << QVariant() << QStringLiteral("imgno naoautorizada=BLOQUEADO EM: ") << QString();
    QTest::newRow("cancelled, no date")
        << 3 << QVariant() << QStringLiteral("imgno naoautorizada=CANCELADO EM: ") << QString();
    // A date that cannot be read matters only where it is shown.
    QTest::newRow("entry, date unreadable")
        << 0 << QVariant(QStringLiteral("ontem")) << QStringLiteral("autorizada=BEM VINDO(A)") << QString();
    QTest::newRow("exit, date empty") << 4 << QVariant(QStringLiteral(""))
                                      << QStringLiteral("imgyes autorizada=SAIDA AUTORIZADA") << QString();
    // Only a blocked or cancelled card reads its date, so "ontem" fails in this row alone. The
    // check ends in an exception quoting the text, writes no log row and keeps "5" in the buffer.
    QTest::newRow("blocked, date unreadable")
        << 2 << QVariant(QStringLiteral("ontem")) << QString() << QStringLiteral("ontem");
}

void TstCardCheck::cardDate() {
    QFETCH(int, estado);
    QFETCH(QVariant, data);
    QFETCH(QString, expected);
    QFETCH(QString, error);

    StationFixture f;
    Card c = card(5, estado);
    c.data = data;
    f.pos().addCard(c);
    f.start();

    f.swipe(QStringLiteral("5"));

    QCOMPARE(screen(f), expected);
    // Exactly one exception is expected when the row names an error, and none otherwise.
    QCOMPARE(f.dialogs().exceptions().size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty()) {
        QVERIFY(f.dialogs().exceptions().first().text.contains(error));
        QVERIFY(logRows(f).isEmpty());
        QCOMPARE(f.station().CardBuffer, QStringLiteral("5"));
    }
}

// Each row names the stored card, the number typed and the expected screen once the language file
// supplies other texts.
void TstCardCheck::textsFromTheLanguageFile_data() {
    QTest::addColumn<Card>("theCard");
    QTest::addColumn<int>("typed");
    QTest::addColumn<QString>("expected");

    Card blocked = card(5, 2);
    blocked.data = QDateTime(Today, QTime(1, 0));
    Card cancelled = card(5, 3);
    cancelled.data = QDateTime(Today, QTime(1, 0));
    // The test body gives card 6 an open line, so the "open consumption" row types 6. The "not
    // found" row stores card 5 but types 9.
    QTest::newRow("entry") << card(5) << 5 << QStringLiteral("autorizada=WELCOME");
    QTest::newRow("exit") << card(5, 4) << 5 << QStringLiteral("imgyes autorizada=YOU MAY LEAVE");
    QTest::newRow("open consumption") << card(6) << 6 << QStringLiteral("imgno naoautorizada=STILL OPEN");
    // The card date is Today 01:00, so both labels end in 17/05/24, after the language file's
    // prefix and a space.
    QTest::newRow("blocked") << blocked << 5 << QStringLiteral("imgno naoautorizada=BLOCKED ON 17/05/24");
    QTest::newRow("cancelled") << cancelled << 5
                               << QStringLiteral("imgno naoautorizada=CANCELLED ON 17/05/24");
    QTest::newRow("not passed") << card(5, 1, 10.0) << 5 << QStringLiteral("imgno naoautorizada=PAY FIRST");
    // The not-found label keeps its own text.
    QTest::newRow("not found") << card(5) << 9 << QStringLiteral("imgno naoexiste");
}

// The run-time texts come from the language file's section "main", read afresh at every check.
void TstCardCheck::textsFromTheLanguageFile() {
    QFETCH(Card, theCard);
    QFETCH(int, typed);
    QFETCH(QString, expected);

    StationFixture f;
    f.pos().addCard(theCard);
    f.pos().addConsumption(6, 3.0);
    f.start();
    // The file is written after start(), so the texts seen below show that they are read at check
    // time, not when the station starts.
    platform::IniFile lng(f.dir() + QStringLiteral("/PT.lng"));
    // Keys of section "main" and the text each one sets. "Unknown" supplies the name written to
    // the log, and "nomecli" supplies the prompt left on screen.
    const QList<std::pair<const char*, const char*>> texts{
        {"Welcome", "WELCOME"},      {"autorizada", "YOU MAY LEAVE"}, {"NoMovements", "STILL OPEN"},
        {"BlockedIn", "BLOCKED ON"}, {"CancelledIn", "CANCELLED ON"}, {"NoPassedRegister", "PAY FIRST"},
        {"Unknown", "(nobody)"},     {"nomecli", "Swipe your card"},  {"naoexiste", "NOT HERE"}};
    for (const auto& [key, value] : texts)
        lng.writeString(QStringLiteral("main"), QString::fromLatin1(key), QString::fromLatin1(value));

    f.swipe(QString::number(typed));

    QCOMPARE(screen(f), expected);
    // The naoexiste label ignores its language key and keeps its built-in caption; the summary
    // shows it by name only.
    QCOMPARE(f.caption("naoexiste"), QStringLiteral("CARTÃO NÃO AUTORIZADO"));
    QCOMPARE(f.caption("nomecli"), QStringLiteral("Swipe your card"));
    // Even the not-found row logs the typed number, paired with the language file's unknown name.
    QCOMPARE(logRows(f), QStringList{QString::number(typed) + QStringLiteral("|(nobody)")});
}

// With the check switched off, most rows expect only tones and an empty screen. The not-found
// label and the entry welcome still show.
void TstCardCheck::checkCardOff_data() {
    QTest::addColumn<Card>("theCard");
    QTest::addColumn<int>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("tones");

    Card blocked = card(5, 2, 0.0);
    blocked.data = QDateTime(Today, QTime(1, 0));
    // Refusals of every kind leave the screen empty but keep the two refusal tones.
    QTest::newRow("refused") << card(5, 1, 10.0) << 5 << QString() << QList<int>{2000, 1000};
    QTest::newRow("blocked") << blocked << 5 << QString() << QList<int>{2000, 1000};
    QTest::newRow("open consumption") << card(6, 0, 0.0) << 6 << QString() << QList<int>{2000, 1000};
    // An unknown number sounds a third tone after the usual refusal pair.
    QTest::newRow("not found") << card(5, 0, 0.0) << 9 << QStringLiteral("imgno naoexiste")
                               << QList<int>{2000, 1000, 2000};
    QTest::newRow("entry") << card(5, 0, 0.0) << 5 << QStringLiteral("autorizada=BEM VINDO(A)")
                           << QList<int>{1500};
    // An exit shows nothing on screen and sounds the welcome tone.
    QTest::newRow("exit") << card(5, 4, 0.0) << 5 << QString() << QList<int>{1500};
}

// With the check switched off the verdict is heard, not seen; an exit starts no reactivation.
void TstCardCheck::checkCardOff() {
    QFETCH(Card, theCard);
    QFETCH(int, typed);
    QFETCH(QString, expected);
    QFETCH(QList<int>, tones);

    StationFixture f;
    // Reactivar Cartoes is set to 2 and an open cash day exists. Even so, the exit row must find
    // the card still in state 4 afterwards.
    f.setting(QStringLiteral("Verificar Cartao"), QStringLiteral("0"));
    f.setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("2"));
    f.pos().addCard(theCard);
    f.pos().addConsumption(6, 3.0);
    f.pos().addCashDay(Today, true);
    f.start();

    f.swipe(QString::number(typed));

    QCOMPARE(screen(f), expected);
    QCOMPARE(f.tones().frequencies(), tones);
    QVERIFY(f.dialogs().entries().isEmpty());
    // Only the exit row stores card 5 in state 4, so only that row checks that its state did not
    // change.
    if (theCard.estado.toInt() == 4)
        QCOMPARE(cardField(f, 5, "estado").toInt(), 4);
}

// ---------------------------------------------------------------------------------------------------
// From the typed text to the card number

void TstCardCheck::cardNumber_data() {
    QTest::addColumn<QString>("kind"); // Tipo Codigo; null leaves the key out
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("expected");

    const QString entry = QStringLiteral("autorizada=BEM VINDO(A)");
    const QString notFound = QStringLiteral("imgno naoexiste");
    // "007" is read as 7, so leading zeros do not prevent a match, and the log shows 7.
    QTest::newRow("leading zeros") << QString() << QStringLiteral("007") << QStringLiteral("7") << entry;
    QTest::newRow("kind 0") << QStringLiteral("0") << QStringLiteral("7") << QStringLiteral("7") << entry;
    QTest::newRow("no such card") << QString() << QStringLiteral("8") << QStringLiteral("8") << notFound;
    // 2147483647 is the largest 32-bit int and is still read as a number. One more, 2147483648,
    // does not fit and becomes -1, as does the 11-digit input; -1 matches no card.
    QTest::newRow("largest number") << QString() << QStringLiteral("2147483647")
                                    << QStringLiteral("2147483647") << notFound;
    QTest::newRow("beyond 32 bits") << QString() << QStringLiteral("2147483648") << QStringLiteral("-1")
                                    << notFound;
    QTest::newRow("far beyond") << QString() << QStringLiteral("99999999999") << QStringLiteral("-1")
                                << notFound;
    // With kind 1 the typed text is a code looked up in the card's gravacao. "4711" finds card 7,
    // and the log shows the card number, not the code.
    QTest::newRow("by code") << QStringLiteral("1") << QStringLiteral("4711") << QStringLiteral("7") << entry;
    // Two cards share code 55. The check takes the first row the database returns, which is card
    // 3.
    QTest::newRow("code of two cards: the first row")
        << QStringLiteral("1") << QStringLiteral("55") << QStringLiteral("3") << entry;
    QTest::newRow("code no card has")
        << QStringLiteral("1") << QStringLiteral("7") << QStringLiteral("-1") << notFound;
    // Kind 2, or a kind key that is present but empty, yields -1 and so "not found", even for a
    // number that exists.
    QTest::newRow("kind 2") << QStringLiteral("2") << QStringLiteral("7") << QStringLiteral("-1") << notFound;
    QTest::newRow("kind present but empty")
        << QStringLiteral("") << QStringLiteral("7") << QStringLiteral("-1") << notFound;
}

void TstCardCheck::cardNumber() {
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, logged);
    QFETCH(QString, expected);

    StationFixture f;
    // Raises the digit limit so that all eleven typed digits reach the number conversion.
    f.setting(QStringLiteral("Numero Maximo de Digitos"), QStringLiteral("12"));
    if (!kind.isNull())
        f.setting(QStringLiteral("Tipo Codigo"), kind);
    Card seven = card(7);
    seven.gravacao = QStringLiteral("4711");
    f.pos().addCard(seven);
    // Two cards share a code; the database returns card 3 first although card 9 was written first.
    for (int n : {9, 3}) {
        Card shared = card(n);
        shared.gravacao = QStringLiteral("55");
        f.pos().addCard(shared);
    }
    f.start();

    f.swipe(typed);

    QCOMPARE(screen(f), expected);
    QCOMPARE(logRows(f), QStringList{logged + QStringLiteral("|(desconhecido)")});
    // CardNumber holds the number the check used, or -1 when none could be determined.
    // "-1".toInt() is -1, so the comparison covers both cases.
    QCOMPARE(f.station().CardNumber, logged.toInt());
}

// A check whose number cannot be determined must not fall back on the card of the previous check.
void TstCardCheck::unknownCodeKindNeverActsOnTheLastCard() {
    // The first check enters card 5 (state 1), so the station has just handled card 5. Codes then
    // become kind "x", every state is reset to 0 and card 6 is presented. Its number cannot be
    // determined, the screen says not found, and neither card 5 nor card 6 changes state.
    StationFixture f;
    f.pos().addCard(card(5, 0, 10.0));
    f.pos().addCard(card(6, 0, 10.0));
    f.start();
    f.swipe(QStringLiteral("5"));
    QCOMPARE(cardField(f, 5, "estado").toInt(), 1);

    f.setting(QStringLiteral("Tipo Codigo"), QStringLiteral("x"));
    f.pos().exec(QStringLiteral("UPDATE cartoes SET estado = 0"));
    f.swipe(QStringLiteral("6"));

    QCOMPARE(screen(f), QStringLiteral("imgno naoexiste"));
    QCOMPARE(cardField(f, 5, "estado").toInt(), 0);
    QCOMPARE(cardField(f, 6, "estado").toInt(), 0);
    QCOMPARE(logRows(f).last(), QStringLiteral("-1|(desconhecido)"));
}

// ---------------------------------------------------------------------------------------------------
// Customer and photograph

void TstCardCheck::customer_data() {
    // Each row gives the card's cliente, the expected nomecli caption, and the name the station
    // keeps in ClientName and writes to the log.
    QTest::addColumn<int>("cliente");
    QTest::addColumn<QString>("nomecli");
    QTest::addColumn<QString>("logged");

    QTest::newRow("customer") << 12 << QStringLiteral("Ana Gonçalves") << QStringLiteral("Ana Gonçalves");
    // Customer 13 has no row, so the prompt stays and the log gets "(desconhecido)". A customer 0
    // row does exist, yet cliente 0 is still treated as no customer.
    QTest::newRow("code without customer")
        << 13 << QStringLiteral("Por favor passe o seu cartão") << QStringLiteral("(desconhecido)");
    QTest::newRow("no customer") << 0 << QStringLiteral("Por favor passe o seu cartão")
                                 << QStringLiteral("(desconhecido)");
}

// A state-0 card with no open lines enters in every row; only the name shown, kept and logged
// varies.
void TstCardCheck::customer() {
    QFETCH(int, cliente);
    QFETCH(QString, nomecli);
    QFETCH(QString, logged);

    StationFixture f;
    Card c = card(5);
    c.cliente = cliente;
    f.pos().addCard(c);
    f.pos().addCustomer(12, QStringLiteral("Ana Gonçalves"));
    f.pos().addCustomer(0, QStringLiteral("Cliente zero"));
    f.start();

    f.swipe(QStringLiteral("5"));

    QCOMPARE(f.caption("nomecli"), nomecli);
    QCOMPARE(f.station().ClientName, logged);
    QCOMPARE(logRows(f), QStringList{QStringLiteral("5|") + logged});
    QCOMPARE(screen(f), QStringLiteral("autorizada=BEM VINDO(A)"));
}

void TstCardCheck::photograph_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QSize>("size");

    QTest::newRow("none") << QByteArray() << false << QSize();
    // Both short rows are plain PBM images. The rows expect the 10-byte one to be ignored and the
    // 11-byte one to be shown at 2 by 1. Bytes that no image format reads show nothing and raise
    // no dialog.
    QTest::newRow("picture of 10 bytes") << QByteArray("P1\n1 1\n 1\n") << false << QSize();
    QTest::newRow("picture of 11 bytes") << QByteArray("P1\n2 1\n1 0\n") << true << QSize(2, 1);
    QTest::newRow("PNG") << pngBytes() << true << QSize(4, 3);
    QTest::newRow("no picture") << QByteArray("this is no picture at all") << false << QSize();
}

void TstCardCheck::photograph() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    QFETCH(QSize, size);

    StationFixture f;
    Card c = card(5);
    c.cliente = 12;
    f.pos().addCard(c);
    f.pos().addCustomer(12, QStringLiteral("Ana"), bytes);
    f.start();

    f.swipe(QStringLiteral("5"));

    // A picture counts as shown only if foto is visible and holds a picture. Its decoded size must
    // then match the row.
    QCOMPARE(f.visible("foto") && !f.station().foto->isEmpty(), shown);
    if (shown)
        QCOMPARE(f.station().foto->picture().size(), size);
    // Whatever the picture bytes, the entry itself goes ahead with no dialog, the welcome label
    // and the single tone.
    QVERIFY(f.dialogs().entries().isEmpty());
    QCOMPARE(f.caption("autorizada"), QStringLiteral("BEM VINDO(A)"));
    QCOMPARE(f.tones().frequencies(), QList<int>{1500});
}

// The photograph belongs to the entry that showed it: an exit shows none, and the next customer's check
// never shows the previous customer's face.
void TstCardCheck::photographOnlyOnEntry() {
    // Customer 12 has a picture and two cards: card 5 leaves and card 6 enters. Customer 13 has no
    // picture. The order of checks matters, because card 6's entry leaves a photo on screen just
    // before card 7 is checked.
    StationFixture f;
    Card exiting = card(5, 4);
    exiting.cliente = 12;
    f.pos().addCard(exiting);
    Card entering = card(6);
    entering.cliente = 12;
    f.pos().addCard(entering);
    Card other = card(7);
    other.cliente = 13;
    f.pos().addCard(other);
    f.pos().addCustomer(12, QStringLiteral("Ana"), pngBytes());
    f.pos().addCustomer(13, QStringLiteral("Rui"));
    f.start();

    // An exit shows no photo even though the customer has one.
    f.swipe(QStringLiteral("5"));
    QVERIFY(!f.visible("foto"));

    f.swipe(QStringLiteral("6"));
    QVERIFY(f.visible("foto"));

    f.swipe(QStringLiteral("7"));
    QCOMPARE(f.caption("nomecli"), QStringLiteral("Rui"));
    // Card 7's check must hide or clear the photo left over from card 6.
    QVERIFY(!f.visible("foto") || f.station().foto->isEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Open consumption and exit: the amounts and the grid

void TstCardCheck::amountDue_data() {
    // Rows give the card minimum and the amount expected in lbtotal.
    QTest::addColumn<double>("minimo");
    QTest::addColumn<QString>("lbtotal");

    // Lines: open 5.00 and 7.50, closed 3.00; all of them count towards the sum (15.50).
    QTest::newRow("minimum above the sum") << 20.0 << QStringLiteral("20,00 €");
    // lbtotal shows the larger of the minimum and the sum. A minimum of 20.00 beats 15.50 and
    // shows "20,00 €"; a minimum of 10.00 shows the sum, "15,50 €". Amounts use a decimal comma
    // and the euro sign.
    QTest::newRow("sum above the minimum") << 10.0 << QStringLiteral("15,50 €");
    QTest::newRow("equal") << 15.5 << QStringLiteral("15,50 €");
    QTest::newRow("no minimum") << 0.0 << QStringLiteral("15,50 €");
}

void TstCardCheck::amountDue() {
    QFETCH(double, minimo);
    QFETCH(QString, lbtotal);

    // A state-1 card with open lines is refused with "AINDA HÁ MOVIMENTOS" whatever its minimum.
    // Mostrar Movimentos adds the grid and the total to that refusal.
    StationFixture f;
    f.setting(QStringLiteral("Mostrar Movimentos"), QStringLiteral("1"));
    f.pos().addCard(card(5, 1, minimo));
    f.pos().addConsumption(5, 5.0);
    f.pos().addConsumption(5, 7.5);
    // This dated line is the closed 3.00 one. It does not block an entry, but the total still
    // counts it.
    f.pos().addConsumption(5, 3.0, QDateTime(Today, QTime(20, 0)), 4);
    // Card 6's 100.00 must stay out of card 5's sum.
    f.pos().addConsumption(6, 100.0); // another card's line
    f.start();

    f.swipe(QStringLiteral("5"));

    QCOMPARE(screen(f),
             QStringLiteral("imgno naoautorizada=AINDA HÁ MOVIMENTOS lista captotal lbtotal=") + lbtotal);
}

void TstCardCheck::openConsumptionGrid() {
    StationFixture f;
    f.setting(QStringLiteral("Mostrar Movimentos"), QStringLiteral("1"));
    f.pos().addCard(card(5, 0));
    // Three open lines and one closed line for card 5, added out of time order.
    f.pos().addConsumption(5, 7.5, QDateTime(Today, QTime(23, 5)), 0, QStringLiteral("Gin tónico"), 1);
    f.pos().addConsumption(5, 5.0, QDateTime(Today, QTime(21, 40, 59)), 0, QStringLiteral("Cerveja"), 2);
    f.pos().addConsumption(5, 9.0, QDateTime(Today, QTime(22, 0)), 3, QStringLiteral("Fechada"), 1);
    f.pos().addConsumption(5, 0.75, QDateTime(Today, QTime(22, 30)), 0, QStringLiteral("Água"), 1.5);
    f.start();

    f.swipe(QStringLiteral("5"));

    // On a refusal the grid is bound to q_cons.
    QCOMPARE(f.station().D, f.station().q_cons.get());
    // The grid lists only the open lines, sorted by time. Times are cut to hours and minutes
    // (21:40:59 shows as 21:40), quantities drop trailing zeros (1,5 and 2), and each amount is
    // the value given for the line, not multiplied by the quantity. The total, 22,25 €, is 5.00 +
    // 0.75 + 7.50 plus the closed 9.00 line that the grid leaves out.
    QCOMPARE(gridRows(f.station()),
             (QStringList{QStringLiteral("21:40|2|Cerveja|5,00 €"), QStringLiteral("22:30|1,5|Água|0,75 €"),
                          QStringLiteral("23:05|1|Gin tónico|7,50 €")}));
    QCOMPARE(f.caption("lbtotal"), QStringLiteral("22,25 €"));

    // Without Mostrar Movimentos the same check shows no movements.
    StationFixture quiet;
    quiet.pos().addCard(card(5, 0));
    quiet.pos().addConsumption(5, 7.5);
    quiet.start();
    quiet.swipe(QStringLiteral("5"));
    QCOMPARE(screen(quiet), QStringLiteral("imgno naoautorizada=AINDA HÁ MOVIMENTOS"));
}

void TstCardCheck::exitWithTheDaysSales_data() {
    // Rows give the open cash day as stored (invalid for none), whether a cancelled document
    // exists, the cash day the station should settle on, the expected grid rows and the total.
    QTest::addColumn<QDateTime>("openDay"); // the open cash day as stored; null for none
    QTest::addColumn<bool>("cancelledDocument");
    QTest::addColumn<QDate>("cashDay");
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QString>("lbtotal");

    const QStringList sales{QStringLiteral("21:15|2|Cerveja|5,00 €"), QStringLiteral("22:05|1|Gin|7,50 €")};
    // A cash day stored at midnight and one stored with a time both resolve to 17 May.
    QTest::newRow("open cash day") << QDateTime(Today, QTime(0, 0)) << false << Today << sales
                                   << QStringLiteral("12,50 €");
    QTest::newRow("open cash day stored with its time")
        << QDateTime(Today, QTime(19, 45)) << false << Today << sales << QStringLiteral("12,50 €");
    // With no open cash day the station falls back on today. The closed day of 15 May is never
    // chosen.
    QTest::newRow("no open cash day: today")
        << QDateTime() << false << Today << sales << QStringLiteral("12,50 €");
    // A night's cash day stays open past midnight: its sales are the day's sales.
    QTest::newRow("yesterday's day still open")
        << QDateTime(QDate(2024, 5, 16), QTime(0, 0)) << false << QDate(2024, 5, 16)
        << QStringList{QStringLiteral("23:00|1|Ontem|40,00 €")} << QStringLiteral("40,00 €");
    // The total counts a cancelled document that its list leaves out, as the venue's server does.
    QTest::newRow("cancelled document")
        << QDateTime(Today, QTime(0, 0)) << true << Today << sales << QStringLiteral("16,50 €");
}

// Card 5 is in state 4, so it leaves. On exit the grid lists the sales of the settled cash day
// instead of open consumption.
void TstCardCheck::exitWithTheDaysSales() {
    QFETCH(QDateTime, openDay);
    QFETCH(bool, cancelledDocument);
    QFETCH(QDate, cashDay);
    QFETCH(QStringList, grid);
    QFETCH(QString, lbtotal);

    StationFixture f;
    f.setting(QStringLiteral("Mostrar Movimentos"), QStringLiteral("1"));
    f.pos().addCard(card(5, 4));
    f.pos().addCashDay(QDate(2024, 5, 15), false);
    if (openDay.isValid())
        f.pos().addCashDay(openDay, true);
    // The VD and TK documents both count, the TK one having no series. That gives 5.00 + 7.50 =
    // 12.50 for 17 May.
    f.pos().addDocument(QStringLiteral("VD"), 1, QStringLiteral("A"), 2005, Today);
    f.pos().addSaleLine(2005, QStringLiteral("VD"), 1, QStringLiteral("A"), QDateTime(Today, QTime(21, 15)),
                        5.0, QStringLiteral("Cerveja"), 2);
    f.pos().addDocument(QStringLiteral("TK"), 9, QVariant(), 2005, Today);
    f.pos().addSaleLine(2005, QStringLiteral("TK"), 9, QVariant(), QDateTime(Today, QTime(22, 5)), 7.5,
                        QStringLiteral("Gin"), 1);
    // Neither another day, another kind of document nor another card counts.
    f.pos().addDocument(QStringLiteral("VD"), 2, QStringLiteral("A"), 2005, QDate(2024, 5, 16));
    // 16 May's 40.00 sale counts only in the row where 16 May is the open cash day.
    f.pos().addSaleLine(2005, QStringLiteral("VD"), 2, QStringLiteral("A"),
                        QDateTime(QDate(2024, 5, 16), QTime(23, 0)), 40.0, QStringLiteral("Ontem"));
    // The XX document and the one filed under 2006 never appear in any row's grid or total.
    f.pos().addDocument(QStringLiteral("XX"), 3, QStringLiteral("A"), 2005, Today);
    f.pos().addSaleLine(2005, QStringLiteral("XX"), 3, QStringLiteral("A"), QDateTime(Today, QTime(22, 10)),
                        50.0, QStringLiteral("Consulta"));
    f.pos().addDocument(QStringLiteral("VD"), 4, QStringLiteral("A"), 2006, Today);
    f.pos().addSaleLine(2006, QStringLiteral("VD"), 4, QStringLiteral("A"), QDateTime(Today, QTime(22, 0)),
                        60.0, QStringLiteral("Outro"));
    // The cancelled FA document adds 4.00 to the total, 12.50 + 4.00 = 16.50, but adds no row to
    // the grid.
    if (cancelledDocument) {
        f.pos().addDocument(QStringLiteral("FA"), 5, QStringLiteral("A"), 2005, Today, true);
        f.pos().addSaleLine(2005, QStringLiteral("FA"), 5, QStringLiteral("A"),
                            QDateTime(Today, QTime(21, 0)), 4.0, QStringLiteral("Anulada"));
    }
    f.start();

    f.swipe(QStringLiteral("5"));

    QCOMPARE(screen(f),
             QStringLiteral("imgyes autorizada=SAIDA AUTORIZADA lista captotal lbtotal=") + lbtotal);
    // On exit the grid is bound to q_cons_doc rather than q_cons.
    QCOMPARE(f.station().D, f.station().q_cons_doc.get());
    QCOMPARE(gridRows(f.station()), grid);
    // CashDayDate holds only the date, dropping any time the cash day was stored with.
    QCOMPARE(f.station().CashDayDate, cashDay);
    QCOMPARE(f.tones().frequencies(), QList<int>{1500});
}

// ---------------------------------------------------------------------------------------------------
// The series minimum on entry

void TstCardCheck::seriesMinimum_data() {
    // Rows give the clock time of the check, the value of Programar Consumo Minimo, the keys of
    // "Serie=VIP" in file order, and the minimum the card should end with.
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("programmed");
    QTest::addColumn<QStringList>("keys"); // "key=value" in file order, in section "Serie=VIP"
    QTest::addColumn<double>("minimum");

    const QTime at22(22, 0);
    // Bounds are compared to the second, and both ends are included. "23:59" ends at 23:59:00, so
    // 23:59 matches and 23:59:30 does not. 20:00 matches, while 19:59:59 does not.
    QTest::newRow("end bound included")
        << QTime(23, 59) << QStringLiteral("1") << QStringList{QStringLiteral("20:00-23:59=30")} << 30.0;
    QTest::newRow("past the end minute")
        << QTime(23, 59, 30) << QStringLiteral("1") << QStringList{QStringLiteral("20:00-23:59=30")} << 10.0;
    QTest::newRow("start bound included")
        << QTime(20, 0) << QStringLiteral("1") << QStringList{QStringLiteral("20:00-23:59=30")} << 30.0;
    QTest::newRow("before the start")
        << QTime(19, 59, 59) << QStringLiteral("1") << QStringList{QStringLiteral("20:00-23:59=30")} << 10.0;
    // "h" may replace ":". A bare hour means hh:00, seconds are allowed, and blanks around the
    // times are ignored.
    QTest::newRow("h as separator") << QTime(23, 59) << QStringLiteral("1")
                                    << QStringList{QStringLiteral("20h00-23h59=30")} << 30.0;
    QTest::newRow("hours only, seconds, blanks")
        << at22 << QStringLiteral("1") << QStringList{QStringLiteral(" 21 - 22:00:00 =30")} << 30.0;
    // A window whose end comes before its start spans midnight. 22:00-02:00 holds 23:00, 01:00 and
    // 02:00:00, but not 02:00:01.
    QTest::newRow("across midnight, before it")
        << QTime(23, 0) << QStringLiteral("1") << QStringList{QStringLiteral("22:00-02:00=30")} << 30.0;
    QTest::newRow("across midnight, after it")
        << QTime(1, 0) << QStringLiteral("1") << QStringList{QStringLiteral("22:00-02:00=30")} << 30.0;
    QTest::newRow("across midnight, at its end")
        << QTime(2, 0) << QStringLiteral("1") << QStringList{QStringLiteral("22:00-02:00=30")} << 30.0;
    QTest::newRow("across midnight, past its end")
        << QTime(2, 0, 1) << QStringLiteral("1") << QStringList{QStringLiteral("22:00-02:00=30")} << 10.0;
    // An end of 00:00 means midnight itself: 23:30 and 00:00:00 match, while 00:00:01 does not.
    QTest::newRow("ending at midnight, before it")
        << QTime(23, 30) << QStringLiteral("1") << QStringList{QStringLiteral("22:00-00:00=30")} << 30.0;
    QTest::newRow("ending at midnight, at its end")
        << QTime(0, 0) << QStringLiteral("1") << QStringList{QStringLiteral("22:00-00:00=30")} << 30.0;
    QTest::newRow("ending at midnight, past its end")
        << QTime(0, 0, 1) << QStringLiteral("1") << QStringList{QStringLiteral("22:00-00:00=30")} << 10.0;
    // A key without a hyphen is skipped. So is a key with an empty value, even when its times,
    // such as 25:00, cannot be read.
    QTest::newRow("no hyphen skipped")
        << at22 << QStringLiteral("1")
        << QStringList{QStringLiteral("2000=30"), QStringLiteral("21:00-23:00=40")} << 40.0;
    QTest::newRow("empty value skipped")
        << at22 << QStringLiteral("1")
        << QStringList{QStringLiteral("21:00-23:00="), QStringLiteral("20:00-23:00=40")} << 40.0;
    QTest::newRow("empty value skipped whatever its times")
        << at22 << QStringLiteral("1")
        << QStringList{QStringLiteral("25:00-26:00="), QStringLiteral("20:00-23:00=40")} << 40.0;
    // Both "12.50" and "12,50" give 12.5.
    QTest::newRow("point") << at22 << QStringLiteral("1") << QStringList{QStringLiteral("20:00-23:00=12.50")}
                           << 12.5;
    QTest::newRow("comma") << at22 << QStringLiteral("1") << QStringList{QStringLiteral("20:00-23:00=12,50")}
                           << 12.5;
    // A value that is not a number stops the search at once. The later 21:00-23:00 key is never
    // tried, and the card keeps its own minimum of 10.
    QTest::newRow("no number ends the search")
        << at22 << QStringLiteral("1")
        << QStringList{QStringLiteral("20:00-23:00=doze"), QStringLiteral("21:00-23:00=40")} << 10.0;
    // Keys are tried in file order, and the first window holding 22:00 wins. The unreadable 25:00
    // key after it is never reached.
    QTest::newRow("first match wins")
        << at22 << QStringLiteral("1")
        << QStringList{QStringLiteral("08:00-12:00=5"), QStringLiteral("21:00-23:00=40"),
                       QStringLiteral("20:00-23:00=50"), QStringLiteral("25:00-26:00=9")}
        << 40.0;
    QTest::newRow("no key matches") << at22 << QStringLiteral("1")
                                    << QStringList{QStringLiteral("08:00-12:00=5")} << 10.0;
    // 0 is a real minimum and replaces the card's 10.
    QTest::newRow("zero") << at22 << QStringLiteral("1") << QStringList{QStringLiteral("20:00-23:00=0")}
                          << 0.0;
    // Only "0" switches programming off. "sim", like any other text, leaves it on.
    QTest::newRow("programming off") << at22 << QStringLiteral("0")
                                     << QStringList{QStringLiteral("20:00-23:00=40")} << 10.0;
    QTest::newRow("any other value is on")
        << at22 << QStringLiteral("sim") << QStringList{QStringLiteral("20:00-23:00=40")} << 40.0;
    // With no keys there is no VIP section, and the card keeps 10.
    QTest::newRow("no section for the series") << at22 << QStringLiteral("1") << QStringList() << 10.0;
}

void TstCardCheck::seriesMinimum() {
    QFETCH(QTime, now);
    QFETCH(QString, programmed);
    QFETCH(QStringList, keys);
    QFETCH(double, minimum);

    // The station's clock is set to the row's time on Today.
    StationFixture f(QDateTime(Today, now));
    f.setting(QStringLiteral("Programar Consumo Minimo"), programmed);
    // Series "Outra" has an all-day minimum of 99 that no row expects. Only the card's own series,
    // 1, named VIP, is consulted.
    f.setting(QStringLiteral("Serie=Outra"), QStringLiteral("00:00-23:59:59"), QStringLiteral("99"));
    for (const QString& entry : keys) {
        // Splits "key=value" at the last "=", so "21:00-23:00=" yields an empty value.
        const qsizetype eq = entry.lastIndexOf(u'=');
        f.setting(QStringLiteral("Serie=VIP"), entry.left(eq), entry.mid(eq + 1));
    }
    f.pos().addSeries(1, QStringLiteral("VIP"));
    f.pos().addSeries(2, QStringLiteral("Outra"));
    Card c = card(5, 0, 10.0);
    c.serie = 1;
    // maximo 250 is expected to reappear as maxgrupo.
    c.maximo = 250.0;
    f.pos().addCard(c);
    f.pos().addCashDay(Today, true);
    f.start();

    f.swipe(QStringLiteral("5"));

    // If any dialog appeared, QVERIFY2 prints the first one's text. value(0) gives an empty entry
    // when there is none.
    QVERIFY2(f.dialogs().entries().isEmpty(), qPrintable(f.dialogs().entries().value(0).text));
    QCOMPARE(screen(f), QStringLiteral("autorizada=BEM VINDO(A)"));
    const auto row = f.pos().pos().rows(
        QStringLiteral("SELECT estado, minimo, mingrupo, maxgrupo, id FROM cartoes WHERE numero = 5"));
    // After the entry the card reads state 1, minimo and mingrupo both equal to the chosen
    // minimum, maxgrupo 250 and id 0.
    QCOMPARE(row.value(0), (QVariantList{1, minimum, minimum, 250.0, 0}));
    // The movement records the minimum the card came with.
    QCOMPARE(f.pos().value(QStringLiteral("SELECT minimo FROM cartoesmov WHERE cartao = 5")).toDouble(),
             10.0);
}

// A reached window whose times are no times ends the check before the card is changed.
void TstCardCheck::seriesTimeThatIsNoTimeEndsTheCheck() {
    // At 22:00 the 08:00-12:00 key is passed over. The 25:00-26:00 key is then reached before the
    // matching 20:00-23:00 one, and its unreadable time raises the exception. Contrast the "first
    // match wins" row, where the same bad key sits after the match.
    StationFixture f(QDateTime(Today, QTime(22, 0)));
    f.setting(QStringLiteral("Programar Consumo Minimo"), QStringLiteral("1"));
    f.setting(QStringLiteral("Serie=VIP"), QStringLiteral("08:00-12:00"), QStringLiteral("5"));
    f.setting(QStringLiteral("Serie=VIP"), QStringLiteral("25:00-26:00"), QStringLiteral("30"));
    f.setting(QStringLiteral("Serie=VIP"), QStringLiteral("20:00-23:00"), QStringLiteral("40"));
    f.pos().addSeries(1, QStringLiteral("VIP"));
    f.pos().addCard(card(5, 0, 10.0));
    f.pos().addCashDay(Today, true);
    f.start();

    f.swipe(QStringLiteral("5"));

    QCOMPARE(f.dialogs().exceptions().size(), 1);
    QVERIFY(f.dialogs().exceptions().first().text.contains(QStringLiteral("25:00")));
    // Nothing is written: the state and minimum stay, and there is no movement, log row, screen or
    // tone. The number stays in the buffer and on the button, and both timers are stopped.
    QCOMPARE(cardField(f, 5, "estado").toInt(), 0);
    QCOMPARE(cardField(f, 5, "minimo").toDouble(), 10.0);
    QCOMPARE(f.pos().count(QStringLiteral("SELECT * FROM cartoesmov")), 0);
    QVERIFY(logRows(f).isEmpty());
    QCOMPARE(screen(f), QString());
    QVERIFY(f.tones().frequencies().isEmpty());
    QCOMPARE(f.station().CardBuffer, QStringLiteral("5"));
    QCOMPARE(f.caption("numcartao"), QStringLiteral("5"));
    QVERIFY(!f.station().tt->isActive());
    QVERIFY(!f.station().ttclean->isActive());
}

void TstCardCheck::emptySeriesIsSeriesZero_data() {
    // Rows give the card's starting state, the expected screen, "estado|minimo" after the check,
    // and the series written in the movement (empty when none is written).
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("card"); // estado|minimo after the check
    QTest::addColumn<QString>("movementSerie");
    // Entry: series 0's window gives the minimum, and the movement names series 0.
    QTest::newRow("entry") << 0 << QStringLiteral("autorizada=BEM VINDO(A)") << QStringLiteral("1|30")
                           << QStringLiteral("0");
    // Exit of a kind-1 card in mode 3: series 0 lets its balance expire, so the card is blocked.
    QTest::newRow("exit in mode 3") << 4 << QStringLiteral("imgyes autorizada=SAIDA AUTORIZADA")
                                    << QStringLiteral("2|10") << QString();
}

// A card row whose serie is empty belongs to series 0, like every empty integer of the card row.
void TstCardCheck::emptySeriesIsSeriesZero() {
    QFETCH(int, estado);
    QFETCH(QString, shown);
    QFETCH(QString, card);
    QFETCH(QString, movementSerie);

    StationFixture f(QDateTime(Today, QTime(22, 0)));
    f.setting(QStringLiteral("Programar Consumo Minimo"), QStringLiteral("1"));
    f.setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("3"));
    f.setting(QStringLiteral("Serie=Zero"), QStringLiteral("20:00-23:00"), QStringLiteral("30"));
    // Series 0, named Zero, gets a 20:00-23:00 window with minimum 30. Only a card counted as
    // series 0 can pick that window up.
    f.pos().addSeries(0, QStringLiteral("Zero"), 1);
    // The QFETCH above declares a local QString named card, so the helper must be reached as
    // ::card.
    Card c = ::card(5, estado, 10.0, 1);
    // The card's serie is stored as NULL.
    c.serie = QVariant();
    f.pos().addCard(c);
    f.pos().addCashDay(Today, true);
    f.start();

    f.swipe(QStringLiteral("5"));

    QVERIFY2(f.dialogs().entries().isEmpty(), qPrintable(f.dialogs().entries().value(0).text));
    QCOMPARE(screen(f), shown);
    // Both fields are read as text and joined, e.g. "1|30" after an entry at 22:00 inside Zero's
    // window.
    QCOMPARE(cardField(f, 5, "estado").toString() + u'|' + cardField(f, 5, "minimo").toString(), card);
    QCOMPARE(f.pos().value(QStringLiteral("SELECT serie FROM cartoesmov WHERE cartao = 5")).toString(),
             movementSerie);
}

// ---------------------------------------------------------------------------------------------------
// The movement row of an entry

void TstCardCheck::movementRow_data() {
    QTest::addColumn<QStringList>("cashDays");  // "data|aberto"
    QTest::addColumn<QStringList>("movements"); // "cartao|data|processado" already there
    QTest::addColumn<QStringList>("expected");  // "data|entrada|minimo|serie|sync|saida|consumo" of card 5

    const QString day = QStringLiteral("2024-05-17 00:00:00");
    // Tail of a newly written movement: entry at 22:00, minimum 10, serie 3, sync 1, no exit and
    // consumption 0.
    const QString written = QStringLiteral("|2024-05-17 22:00:00|10|3|1||0");
    // Without an open cash day no movement is written, yet the entry still succeeds.
    QTest::newRow("no cash day") << QStringList() << QStringList() << QStringList();
    QTest::newRow("only closed cash days")
        << QStringList{day + QStringLiteral("|0")} << QStringList() << QStringList();
    QTest::newRow("open cash day") << QStringList{day + QStringLiteral("|1")} << QStringList()
                                   << QStringList{day + written};
    // The movement takes the cash day's stored value, time included.
    QTest::newRow("day stored with its time")
        << QStringList{QStringLiteral("2024-05-17 08:15:00|1")} << QStringList()
        << QStringList{QStringLiteral("2024-05-17 08:15:00") + written};
    // Of the two open days the latest, 17 May, is used. The later 18 May is closed and ignored.
    QTest::newRow("the latest open day")
        << QStringList{QStringLiteral("2024-05-16 00:00:00|1"), day + QStringLiteral("|1"),
                       QStringLiteral("2024-05-18 00:00:00|0")}
        << QStringList() << QStringList{day + written};
    // Card 5 already has an unprocessed movement for the open day. Nothing is added, and the old
    // row is left as it was.
    QTest::newRow("already in for the day")
        << QStringList{day + QStringLiteral("|1")}
        << QStringList{QStringLiteral("5|") + day + QStringLiteral("|0")}
        << QStringList{day + QStringLiteral("|2024-05-17 20:00:00|0|1|0||")};
    // A night's cash day stays open past midnight: the movement belongs to it, not to the calendar day.
    QTest::newRow("already in for yesterday's open day")
        << QStringList{QStringLiteral("2024-05-16 00:00:00|1")}
        << QStringList{QStringLiteral("5|2024-05-16 00:00:00|0")}
        << QStringList{QStringLiteral("2024-05-16 00:00:00|2024-05-17 20:00:00|0|1|0||")};
    // A processed movement for the day does not count, so a new one is added after it.
    QTest::newRow("processed movement of the day")
        << QStringList{day + QStringLiteral("|1")}
        << QStringList{QStringLiteral("5|") + day + QStringLiteral("|1")}
        << QStringList{day + QStringLiteral("|2024-05-17 20:00:00|0|1|0||"), day + written};
    // Only card 5's movements matter. Card 6's movement does not stop card 5's from being written.
    QTest::newRow("another card's movement")
        << QStringList{day + QStringLiteral("|1")}
        << QStringList{QStringLiteral("6|") + day + QStringLiteral("|0")} << QStringList{day + written};
}

void TstCardCheck::movementRow() {
    QFETCH(QStringList, cashDays);
    QFETCH(QStringList, movements);
    QFETCH(QStringList, expected);

    StationFixture f;
    Card c = card(5, 0, 10.0);
    c.serie = 3;
    f.pos().addCard(c);
    // Cash days go straight into caixadia, each from a "data|aberto" string.
    for (const QString& d : cashDays)
        f.pos().exec(QStringLiteral("INSERT INTO caixadia (data, aberto) VALUES (?, ?)"),
                     {d.section(u'|', 0, 0), d.section(u'|', 1, 1).toInt()});
    // Every prepared movement enters at 20:00 with minimum 0, serie 1 and sync 0. That sets it
    // apart from a new movement in the expected rows.
    for (const QString& m : movements)
        f.pos().exec(
            QStringLiteral("INSERT INTO cartoesmov (sync, cartao, data, entrada, minimo, serie, processado)"
                           " VALUES (0, ?, ?, '2024-05-17 20:00:00', 0, 1, ?)"),
            {m.section(u'|', 0, 0).toInt(), m.section(u'|', 1, 1), m.section(u'|', 2, 2).toInt()});
    f.start();

    f.swipe(QStringLiteral("5"));

    QStringList rows;
    // Rows are read in id order, so a movement that was already there comes before any new one.
    for (const QVariantList& r : f.pos().pos().rows(
             QStringLiteral("SELECT data, entrada, minimo, serie, sync, saida, consumo FROM cartoesmov"
                            " WHERE cartao = 5 ORDER BY id"))) {
        QStringList cells;
        for (const QVariant& v : r)
            cells << v.toString();
        rows << cells.join(u'|');
    }
    QCOMPARE(rows, expected);
    // The entry itself succeeds whatever happens to the movement.
    QCOMPARE(cardField(f, 5, "estado").toInt(), 1);
    QCOMPARE(screen(f), QStringLiteral("autorizada=BEM VINDO(A)"));
}

// ---------------------------------------------------------------------------------------------------
// Failures

// The point-of-sale file moved aside and garbage in its place, until comeBack() puts it back.
class DatabaseAway {
public:
    // Moves the real file aside as ".saved" and writes 4096 bytes of 'x' at its path. The next
    // open of that path finds a file that is not a database.
    explicit DatabaseAway(const QString& path) : m_path(path) {
        QVERIFY(QFile::rename(m_path, m_path + QStringLiteral(".saved")));
        QFile garbage(m_path);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
    // Deletes the garbage file and renames the saved one back. There is no destructor, so the file
    // stays replaced until this is called.
    void comeBack() const {
        QVERIFY(QFile::remove(m_path));
        QVERIFY(QFile::rename(m_path + QStringLiteral(".saved"), m_path));
    }

private:
    QString m_path;
};

// A point-of-sale database that cannot be read: the error is shown, the station keeps the number with
// both timers stopped, and the next Enter checks again from the start.
void TstCardCheck::unreadableDatabaseThenRetry() {
    StationFixture f;
    f.pos().addCard(card(5, 0, 10.0));
    f.pos().addCashDay(Today, true);
    f.start();

    // The file is replaced after start(), so the station opened its databases normally and meets
    // the garbage only during the check.
    const DatabaseAway away(f.pos().posPath());

    f.swipe(QStringLiteral("5"));

    QCOMPARE(f.dialogs().exceptions().size(), 1);
    // The exception text names the query q_cartao.
    QVERIFY(f.dialogs().exceptions().first().text.contains(QStringLiteral("q_cartao")));
    QCOMPARE(screen(f), QString());
    QVERIFY(f.tones().frequencies().isEmpty());
    QVERIFY(logRows(f).isEmpty());
    QCOMPARE(f.station().CardBuffer, QStringLiteral("5"));
    QCOMPARE(f.caption("numcartao"), QStringLiteral("5"));
    QVERIFY(!f.station().tt->isActive());
    QVERIFY(!f.station().ttclean->isActive());

    // Restores the file and clears the recorded dialogs, so the checks that follow count only new
    // ones. Then Enter is pressed, and the kept "5" is checked from the start.
    away.comeBack();
    f.dialogs().clear();
    f.enter();

    QVERIFY(f.dialogs().entries().isEmpty());
    QCOMPARE(screen(f), QStringLiteral("autorizada=BEM VINDO(A)"));
    QCOMPARE(f.tones().frequencies(), QList<int>{1500});
    QCOMPARE(cardField(f, 5, "estado").toInt(), 1);
    // Exactly one movement, so the failed first attempt wrote none.
    QCOMPARE(f.pos().count(QStringLiteral("SELECT * FROM cartoesmov WHERE cartao = 5")), 1);
    QCOMPARE(logRows(f), QStringList{QStringLiteral("5|(desconhecido)")});
    QVERIFY(f.station().tt->isActive());
}

// An entry that fails after the card was updated leaves the card as it was: its writes are one piece.
void TstCardCheck::interruptedEntryWritesNothing() {
    StationFixture f;
    f.pos().addCard(card(5, 0, 10.0));
    f.pos().addCashDay(Today, true);
    f.start();
    // With the movement table renamed after start(), writing the movement fails after the card
    // update of the same check.
    f.pos().exec(QStringLiteral("ALTER TABLE cartoesmov RENAME TO cartoesmov_fora"));

    f.swipe(QStringLiteral("5"));

    QCOMPARE(f.dialogs().exceptions().size(), 1);
    // State 0 shows that the card update was undone together with the failed movement.
    QCOMPARE(cardField(f, 5, "estado").toInt(), 0);
    QCOMPARE(screen(f), QString());
    QVERIFY(f.tones().frequencies().isEmpty());
    QVERIFY(logRows(f).isEmpty());
    QCOMPARE(f.station().CardBuffer, QStringLiteral("5"));

    // With the table back under its name, Enter retries the kept number, and both writes now
    // succeed.
    f.pos().exec(QStringLiteral("ALTER TABLE cartoesmov_fora RENAME TO cartoesmov"));
    f.dialogs().clear();
    f.enter();

    QVERIFY(f.dialogs().entries().isEmpty());
    QCOMPARE(cardField(f, 5, "estado").toInt(), 1);
    QCOMPARE(f.pos().count(QStringLiteral("SELECT * FROM cartoesmov WHERE cartao = 5")), 1);
    QCOMPARE(screen(f), QStringLiteral("autorizada=BEM VINDO(A)"));
}

void TstCardCheck::keysAfterAFailedCheck_data() {
    QTest::addColumn<QString>("keys"); // typed once the database is back
    QTest::addColumn<QString>("checked");
    // "\r" is Enter and "\b" is backspace. Enter alone checks the kept "12".
    QTest::newRow("Enter alone retries the kept number") << QStringLiteral("\r") << QStringLiteral("12");
    // After a failure, a digit starts a new number, "3", rather than extending the kept one to
    // "123".
    QTest::newRow("a digit starts the next number") << QStringLiteral("3\r") << QStringLiteral("3");
    // A letter typed first changes nothing: only the digit 3 is checked.
    QTest::newRow("digits after a letter too") << QStringLiteral("x3\r") << QStringLiteral("3");
    // Backspace edits the kept number: "12" loses its 2 and becomes "1", and the 3 then makes
    // "13".
    QTest::newRow("backspace corrects the kept number") << QStringLiteral("\b3\r") << QStringLiteral("13");
}

// Card 12's check fails while the database is away. The next customer's digits must never extend the
// kept number into a card that nobody presented (card 123).
void TstCardCheck::keysAfterAFailedCheck() {
    QFETCH(QString, keys);
    QFETCH(QString, checked);
    StationFixture f;
    // Cards 3, 12, 13 and 123 cover every number the keys could form.
    for (int n : {3, 12, 13, 123})
        f.pos().addCard(card(n, 0));
    f.start();

    const DatabaseAway away(f.pos().posPath());
    f.swipe(QStringLiteral("12"));
    QCOMPARE(f.dialogs().exceptions().size(), 1);
    QCOMPARE(f.station().CardBuffer, QStringLiteral("12"));
    away.comeBack();

    f.type(keys);

    // Still only one exception, so the check made after the database is back raises none.
    QCOMPARE(f.dialogs().exceptions().size(), 1);
    QCOMPARE(logRows(f), QStringList{checked + QStringLiteral("|(desconhecido)")});
    // Only the checked card enters and reads state 1; every other card stays 0.
    for (int n : {3, 12, 13, 123})
        QCOMPARE(cardField(f, n, "estado").toInt(), QString::number(n) == checked ? 1 : 0);
}

// The local log table is dropped after start(), so writing the log row fails during the check. The
// exit must still be shown and heard, with no dialog, both timers running and the buffer cleared.
void TstCardCheck::failingLocalLogStillEndsTheCheck() {
    StationFixture f;
    f.pos().addCard(card(5, 4));
    f.start();
    f.pos().local().exec(QStringLiteral("DROP TABLE tabela"));

    f.swipe(QStringLiteral("5"));

    QVERIFY(f.dialogs().entries().isEmpty());
    QCOMPARE(screen(f), QStringLiteral("imgyes autorizada=SAIDA AUTORIZADA"));
    QCOMPARE(f.tones().frequencies(), QList<int>{1500});
    QVERIFY(f.station().tt->isActive());
    QVERIFY(f.station().ttclean->isActive());
    QVERIFY(f.station().CardBuffer.isEmpty());
}

// QTEST_MAIN creates the application object and runs every slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstCardCheck)
#include "tst_cardcheck.moc"
