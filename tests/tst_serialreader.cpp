// The serial card reader of the station, end to end: a real pseudo-terminal linked as "COM" + n beside
// the test program, the station's window polling it, the point-of-sale and local databases on SQLite.
#include "platform/IniFile.h"
#include "platform/SerialPort.h"
#include "tests/support/Pty.h"
#include "tests/support/StationFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QtTest>

using platform::RecordingDialogs;
using testsupport::Pty;
using testsupport::StationFixture;

namespace {

// Port numbers of this test only: the test programs share the build folder and may run side by side.
constexpr int ReaderPort = 81;
constexpr int DanglingPort = 82;
constexpr int PlainFilePort = 83;
constexpr int MissingPort = 8999; // no entry, and far beyond any /dev/ttyS of a real machine

QString entryPath(int port) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("COM%1").arg(port));
}

// The characters a reader may hand to the key handler, written out here apart from the station's own list.
QList<int> passThroughSet() {
    QList<int> set;
    const auto range = [&set](int from, int to) {
        for (int c = from; c <= to; ++c)
            set.append(c);
    };
    range(33, 38);
    range(40, 43);
    set << 45 << 47;
    range(48, 57);
    range(60, 62);
    range(65, 90);
    set << 92 << 95;
    range(97, 122);
    set << 124 << 126 << 170 << 171 << 186 << 187;
    return set;
}

testsupport::PosFixture::Card card(int numero, int estado) {
    testsupport::PosFixture::Card c;
    c.numero = numero;
    c.estado = estado;
    return c;
}

QByteArray frame(const QByteArray& number) {
    return QByteArray(1, char(0xF3)) + number + QByteArray(1, char(0xF4));
}

} // namespace

class TstSerialReader : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frameChecksCard();
    void everyByte_data();
    void everyByte();
    void lineEndsDropped_data();
    void lineEndsDropped();
    void startAndEndCharacters_data();
    void startAndEndCharacters();
    void noReader_data();
    void noReader();
    void portWithoutDevice_data();
    void portWithoutDevice();
    void otherEndClosed_data();
    void otherEndClosed();
    void databaseDownWhileReading();
    void noCheckInsideAnother_data();
    void noCheckInsideAnother();
    void keysTypedDuringReaderCheck_data();
    void keysTypedDuringReaderCheck();
    void heldBackInputKeepsItsOrder_data();
    void heldBackInputKeepsItsOrder();
    void randomMegabyte();

private:
    Tmain& startWithReader();
    [[nodiscard]] bool feed(const QByteArray& bytes);
    QStringList checkedCards();
    QList<RecordingDialogs::Entry> messageBoxes();
    void fireNumberClear();

    std::unique_ptr<StationFixture> m_fx;
    std::unique_ptr<Pty> m_pty;
};

void TstSerialReader::init() {
    m_fx = std::make_unique<StationFixture>();
    m_pty = std::make_unique<Pty>();
    QVERIFY(m_pty->isValid());
    for (int port : {ReaderPort, DanglingPort, PlainFilePort})
        QFile::remove(entryPath(port));
}

void TstSerialReader::cleanup() {
    m_fx.reset();
    m_pty.reset();
    for (int port : {ReaderPort, DanglingPort, PlainFilePort})
        QFile::remove(entryPath(port));
}

// The pty's far end as the port of the test's number, the way an installer links a reader's device.
Tmain& TstSerialReader::startWithReader() {
    QFile::link(m_pty->slavePath(), entryPath(ReaderPort)); // a failure shows as a port that did not open
    m_fx->setting(QStringLiteral("BLEEP"), QStringLiteral("Porta"), QString::number(ReaderPort));
    return m_fx->start();
}

// The reader sends, then one tick of the poll (as the timer would deliver it).
bool TstSerialReader::feed(const QByteArray& bytes) {
    if (!m_pty->write(bytes))
        return false;
    m_fx->station().ttbleepTimer();
    return true;
}

// The numbers checked since start, in order, from the local log.
QStringList TstSerialReader::checkedCards() {
    QStringList cards;
    for (const QVariantList& row :
         m_fx->pos().local().rows(QStringLiteral("SELECT cartao FROM tabela ORDER BY rowid")))
        cards << row.value(0).toString();
    return cards;
}

QList<RecordingDialogs::Entry> TstSerialReader::messageBoxes() {
    QList<RecordingDialogs::Entry> boxes;
    for (const auto& entry : m_fx->dialogs().entries())
        if (entry.kind == RecordingDialogs::Kind::MessageBox)
            boxes << entry;
    return boxes;
}

// The 2-second number clear runs out now.
void TstSerialReader::fireNumberClear() {
    QVERIFY(m_fx->station().ttclean->isActive());
    QVERIFY(QMetaObject::invokeMethod(m_fx->station().ttclean, "timeout", Qt::DirectConnection));
}

void TstSerialReader::frameChecksCard() {
    m_fx->pos().addCard(card(123, 0));
    Tmain& station = startWithReader();
    QVERIFY(station.bleep->isOpen());
    QVERIFY(station.ttbleep->isActive());

    // A number half typed on the keyboard: the start character empties the buffer and nothing else.
    m_fx->type(QStringLiteral("9"));
    QVERIFY(feed(QByteArray(1, char(243))));
    QCOMPARE(station.CardBuffer, QString());
    QCOMPARE(m_fx->caption("numcartao"), QStringLiteral("9"));
    QVERIFY(station.ttclean->isActive());

    // The rest arrives through the running poll.
    QVERIFY(m_pty->write(QByteArray("\x31\x32\x33\xf4")));
    QTRY_COMPARE(checkedCards(), QStringList{QStringLiteral("123")});
    QCOMPARE(m_fx->pos().value(QStringLiteral("SELECT estado FROM cartoes WHERE numero = 123")).toInt(), 1);
    QVERIFY(m_fx->visible("autorizada"));
    QCOMPARE(m_fx->caption("numcartao"), QStringLiteral("123"));
    QCOMPARE(station.CardBuffer, QString());
    QVERIFY(m_fx->dialogs().entries().isEmpty());
    QTRY_VERIFY(station.ttbleep->isActive());
    QCOMPARE(m_pty->pending(), 0);
}

void TstSerialReader::everyByte_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("reaction"); // start, end, digit, key (reaches the handler), dropped
    const QList<int> set = passThroughSet();
    QCOMPARE(set.size(), 85);
    for (int b = 0; b < 256; ++b) {
        QString reaction = QStringLiteral("dropped");
        if (b == 243)
            reaction = QStringLiteral("start");
        else if (b == 244)
            reaction = QStringLiteral("end");
        else if (b >= '0' && b <= '9')
            reaction = QStringLiteral("digit");
        else if (set.contains(b))
            reaction = QStringLiteral("key");
        QTest::addRow("%3d %s", b, qPrintable(reaction)) << b << reaction;
    }
}

// Each byte arrives while a verdict is on screen and a number waits in the buffer (as the keypad leaves
// it), so whether the key handler saw the byte, and how, shows on the window.
void TstSerialReader::everyByte() {
    QFETCH(int, byte);
    QFETCH(QString, reaction);
    Tmain& station = startWithReader();
    QVERIFY(station.bleep->isOpen());
    m_fx->swipe(QStringLiteral("1"));
    QVERIFY(m_fx->visible("naoexiste"));
    QVERIFY(station.tt->isActive());
    station.CardBuffer = QStringLiteral("12");

    QCOMPARE(Tmain::ReaderPassesThrough(QChar(byte)),
             reaction == QLatin1String("digit") || reaction == QLatin1String("key"));
    QVERIFY(feed(QByteArray(1, char(byte))));
    QCOMPARE(m_pty->pending(), 0);

    QStringList checked{QStringLiteral("1")};
    QString buffer = QStringLiteral("12");
    bool resultCleared = false;
    if (reaction == QLatin1String("start")) {
        buffer.clear();
    } else if (reaction == QLatin1String("end")) {
        checked << QStringLiteral("12");
        buffer.clear();
    } else if (reaction == QLatin1String("digit")) {
        buffer += QChar(byte);
        resultCleared = true;
    } else if (reaction == QLatin1String("key")) {
        resultCleared = true;
    }
    QCOMPARE(checkedCards(), checked);
    QCOMPARE(station.CardBuffer, buffer);
    if (reaction != QLatin1String("end")) {
        QCOMPARE(m_fx->visible("naoexiste"), !resultCleared);
        QCOMPARE(station.tt->isActive(), !resultCleared);
    }
    if (reaction == QLatin1String("digit"))
        QCOMPARE(m_fx->caption("numcartao"), buffer);
    QVERIFY(m_fx->dialogs().entries().isEmpty());
}

void TstSerialReader::lineEndsDropped_data() {
    QTest::addColumn<QByteArray>("ending");
    QTest::newRow("carriage return") << QByteArray("\r");
    QTest::newRow("line feed") << QByteArray("\n");
    QTest::newRow("both") << QByteArray("\r\n");
}

void TstSerialReader::lineEndsDropped() {
    QFETCH(QByteArray, ending);
    m_fx->pos().addCard(card(12, 0));
    Tmain& station = startWithReader();
    QVERIFY(station.bleep->isOpen());
    QVERIFY(feed(QByteArray("\xf3"
                            "12") +
                 ending));
    QCOMPARE(station.CardBuffer, QStringLiteral("12"));
    QCOMPARE(m_fx->caption("numcartao"), QStringLiteral("12"));
    QVERIFY(checkedCards().isEmpty());
    QVERIFY(m_fx->tones().tones().isEmpty());

    fireNumberClear();
    QCOMPARE(station.CardBuffer, QString());
    QCOMPARE(m_fx->caption("numcartao"), QString());
    QVERIFY(checkedCards().isEmpty());
    QCOMPARE(m_fx->pos().value(QStringLiteral("SELECT estado FROM cartoes WHERE numero = 12")).toInt(), 0);
}

void TstSerialReader::startAndEndCharacters_data() {
    QTest::addColumn<QString>("inicio"); // a null string leaves the key out
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("buffer");

    const QString absent;
    QTest::newRow("built-in characters") << absent << absent << frame("123") << QStringList{"123"} << "";
    QTest::newRow("Inicio equal to Fim: it ends")
        << "*"
        << "*" << QByteArray("12*3*") << QStringList{"12", "3"} << "";
    QTest::newRow("Fim a digit") << absent << "5"
                                 << QByteArray("\xf3"
                                               "1253")
                                 << QStringList{"12"} << "3";
    // Ā is U+0100: neither its low byte, nor its UTF-8 bytes, nor the built-in start character start.
    QTest::newRow("Inicio above U+00FF") << QStringLiteral("\u0100") << absent
                                         << QByteArray("12\xf3\xc4\x80\x00"
                                                       "3\xf4",
                                                       8)
                                         << QStringList{"123"} << "";
    QTest::newRow("Fim above U+00FF") << absent << QStringLiteral("\u0100")
                                      << QByteArray("\xf3"
                                                    "12\xf4\xc4\x80\x00",
                                                    7)
                                      << QStringList{} << "12";
    QTest::newRow("Inicio longer than one character")
        << "#9" << absent << QByteArray("12#39\xf4") << QStringList{"39"} << "";
    QTest::newRow("Fim longer than one character")
        << absent << "#9" << QByteArray("12#39") << QStringList{"12"} << "39";
    // An empty value keeps the built-in character: the reader needs one of each.
    QTest::newRow("Inicio empty") << "" << absent
                                  << QByteArray("12\xf3"
                                                "3\xf4")
                                  << QStringList{"3"} << "";
    QTest::newRow("Fim empty") << absent << "" << QByteArray("12\xf4") << QStringList{"12"} << "";
}

void TstSerialReader::startAndEndCharacters() {
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, checked);
    QFETCH(QString, buffer);
    if (!inicio.isNull())
        m_fx->setting(QStringLiteral("BLEEP"), QStringLiteral("Inicio"), inicio);
    if (!fim.isNull())
        m_fx->setting(QStringLiteral("BLEEP"), QStringLiteral("Fim"), fim);
    if (inicio.contains(QChar(0x100)) || fim.contains(QChar(0x100))) {
        QFile ini(m_fx->iniPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("=\xc4\x80")); // the settings file is UTF-8
    }
    Tmain& station = startWithReader();
    QVERIFY(station.bleep->isOpen());
    QVERIFY(feed(bytes));
    QCOMPARE(m_pty->pending(), 0);
    QCOMPARE(checkedCards(), checked);
    QCOMPARE(station.CardBuffer, buffer);
    QVERIFY(m_fx->dialogs().entries().isEmpty());
}

void TstSerialReader::noReader_data() {
    QTest::addColumn<QString>("porta"); // a null string leaves the key out
    QTest::newRow("absent") << QString();
    QTest::newRow("0") << "0";
    QTest::newRow("negative") << "-1";
    QTest::newRow("not a number") << "COM81";
}

void TstSerialReader::noReader() {
    QFETCH(QString, porta);
    QVERIFY(QFile::link(m_pty->slavePath(), entryPath(ReaderPort))); // a reader there, unused
    if (!porta.isNull())
        m_fx->setting(QStringLiteral("BLEEP"), QStringLiteral("Porta"), porta);
    Tmain& station = m_fx->start();
    QVERIFY(!station.bleep->isOpen());
    QVERIFY(station.ttbleep->isActive());
    QTRY_VERIFY(!station.ttbleep->isActive());

    QVERIFY(m_pty->write(frame("5")));
    m_fx->swipe(QStringLiteral("7"));
    QCOMPARE(checkedCards(), QStringList{"7"});
    QVERIFY(m_fx->dialogs().entries().isEmpty());
    QVERIFY(!station.ttbleep->isActive());
    QCOMPARE(m_pty->pending(), 3);
}

void TstSerialReader::portWithoutDevice_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("language"); // the language file's [main] section, when there is one
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no entry, no device") << MissingPort << QString() << "Erro na abertura da porta 8999"
                                         << "Erro";
    QTest::newRow("link to nothing") << DanglingPort << QString() << "Erro na abertura da porta 82"
                                     << "Erro";
    QTest::newRow("entry is a plain file") << PlainFilePort << QString() << "Erro na abertura da porta 83"
                                           << "Erro";
    QTest::newRow("texts from the language file")
        << MissingPort << "ErrorOpeningPort=Cannot open port\nError=Error"
        << "Cannot open port 8999"
        << "Error";
}

void TstSerialReader::portWithoutDevice() {
    QFETCH(int, port);
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QVERIFY(!QFile::exists(QStringLiteral("/dev/ttyS%1").arg(MissingPort - 1)));
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/ttyUSB0"), entryPath(DanglingPort)));
    QTemporaryFile plain;
    QVERIFY(plain.open());
    QVERIFY(QFile::link(plain.fileName(), entryPath(PlainFilePort)));
    if (!language.isEmpty()) {
        QFile lng(m_fx->dir() + QStringLiteral("/PT.lng"));
        QVERIFY(lng.open(QIODevice::WriteOnly));
        lng.write("[main]\n" + language.toUtf8() + "\n");
    }
    m_fx->setting(QStringLiteral("BLEEP"), QStringLiteral("Porta"), QString::number(port));
    m_fx->pos().addCard(card(7, 0));

    Tmain& station = m_fx->start();
    const auto boxes = messageBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, text);
    QCOMPARE(boxes[0].caption, caption);
    QCOMPARE(boxes[0].icon, platform::MsgIcon::Error);
    QCOMPARE(station.ReaderPort, 0);
    QVERIFY(!station.bleep->isOpen());
    QTRY_VERIFY(!station.ttbleep->isActive());

    // The keyboard reader still works.
    m_fx->swipe(QStringLiteral("7"));
    QCOMPARE(checkedCards(), QStringList{"7"});
    QVERIFY(m_fx->visible("autorizada"));
    QCOMPARE(m_fx->dialogs().entries().size(), 1);
}

void TstSerialReader::otherEndClosed_data() {
    QTest::addColumn<QByteArray>("before");  // read by the station before the close
    QTest::addColumn<QByteArray>("waiting"); // still waiting at the close
    QTest::newRow("idle line") << QByteArray() << QByteArray();
    QTest::newRow("after a number") << frame("5") << QByteArray();
    QTest::newRow("in the middle of a number") << QByteArray("\xf3"
                                                             "1")
                                               << QByteArray("2");
}

void TstSerialReader::otherEndClosed() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, waiting);
    Tmain& station = startWithReader();
    QVERIFY(station.bleep->isOpen());
    if (!before.isEmpty())
        QVERIFY(feed(before));
    if (!waiting.isEmpty())
        QVERIFY(m_pty->write(waiting));
    m_pty->closeMaster();

    QTRY_COMPARE(m_fx->dialogs().exceptions().size(), 1);
    QVERIFY(m_fx->dialogs().exceptions()[0].text.contains(QStringLiteral("COM%1").arg(ReaderPort)));
    QVERIFY(!station.ttbleep->isActive());
    QVERIFY(!station.bleep->isOpen());
    QTest::qWait(3 * station.ttbleep->interval()); // a poll that ran on would report again
    QCOMPARE(m_fx->dialogs().entries().size(), 1);
    QVERIFY(!station.ttbleep->isActive());

    // The keyboard reader still works; a number the reader had begun is cleared as usual first.
    if (!station.CardBuffer.isEmpty())
        fireNumberClear();
    m_fx->swipe(QStringLiteral("7"));
    QCOMPARE(checkedCards().last(), QStringLiteral("7"));
    QCOMPARE(m_fx->dialogs().entries().size(), 1);
}

// A check the reader started fails; the reader goes on with what waits once the database is back.
void TstSerialReader::databaseDownWhileReading() {
    m_fx->pos().addCard(card(123, 0));
    m_fx->pos().addCard(card(124, 0));
    Tmain& station = startWithReader();
    QVERIFY(station.bleep->isOpen());

    const QString db = m_fx->pos().posPath();
    QVERIFY(QFile::rename(db, db + QStringLiteral(".away")));
    QVERIFY(QDir().mkdir(db)); // a folder where the database file was: it cannot be opened
    QVERIFY(feed(frame("123") + frame("124")));

    const auto errors = m_fx->dialogs().exceptions();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(m_fx->dialogs().entries().size(), 1);
    QCOMPARE(station.CardBuffer, QStringLiteral("123"));
    QVERIFY(station.ttbleep->isActive());
    QVERIFY(checkedCards().isEmpty()); // the drain ended at the failure: card 124 waits

    QVERIFY(QDir().rmdir(db));
    QVERIFY(QFile::rename(db + QStringLiteral(".away"), db));
    QTRY_COMPARE(checkedCards(), QStringList{"124"});
    QCOMPARE(m_fx->pos().value(QStringLiteral("SELECT estado FROM cartoes WHERE numero = 124")).toInt(), 1);
    QCOMPARE(m_fx->pos().value(QStringLiteral("SELECT estado FROM cartoes WHERE numero = 123")).toInt(), 0);
    QCOMPARE(m_fx->dialogs().entries().size(), 1);
    QTRY_VERIFY(station.ttbleep->isActive());
}

void TstSerialReader::noCheckInsideAnother_data() {
    QTest::addColumn<bool>("fromReader"); // which input started the check that shows a message
    QTest::newRow("reader's check") << true;
    QTest::newRow("keyboard's check") << false;
}

// Card 7 lets the holder out and its automatic reactivation shows a message (no cash day open); while
// that message is open the reader delivers card 8.
void TstSerialReader::noCheckInsideAnother() {
    QFETCH(bool, fromReader);
    m_fx->setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("2"));
    m_fx->pos().addCard(card(7, 4));
    m_fx->pos().addCard(card(8, 0));
    Tmain& station = startWithReader();
    QVERIFY(station.bleep->isOpen());

    int opened = 0;
    bool pollWasOn = true;
    QStringList checkedMeanwhile{"?"};
    m_fx->dialogs().onOpen = [&](const RecordingDialogs::Entry&) {
        if (opened++ > 0)
            return;
        pollWasOn = station.ttbleep->isActive();
        if (!m_pty->write(frame("8")))
            return;
        // The box's own message loop: it delivers a tick when the poll is on.
        if (pollWasOn)
            station.ttbleepTimer();
        else
            QTest::qWait(3 * station.ttbleep->interval());
        checkedMeanwhile = checkedCards();
    };
    if (fromReader)
        QVERIFY(feed(frame("7")));
    else
        m_fx->swipe(QStringLiteral("7"));

    QCOMPARE(opened, 1);
    QCOMPARE(messageBoxes().value(0).caption, QStringLiteral("Aviso"));
    QCOMPARE(checkedMeanwhile, QStringList{});
    QVERIFY(pollWasOn); // the poll goes on inside a check, so what the reader sends keeps its place
    QTRY_COMPARE(checkedCards(), (QStringList{"7", "8"}));
    QCOMPARE(m_fx->pos().value(QStringLiteral("SELECT estado FROM cartoes WHERE numero = 8")).toInt(), 1);
    QVERIFY(m_fx->dialogs().exceptions().isEmpty());
}

void TstSerialReader::keysTypedDuringReaderCheck_data() {
    QTest::addColumn<bool>("lineLost"); // the reader's line goes while the message is open
    QTest::newRow("reader still there") << false;
    QTest::newRow("reader lost meanwhile") << true;
}

// A check the reader started shows a message; the keyboard types card 8 meanwhile. Those keys wait for
// the check and run when the drain ends, also when the drain ends in a failure of the port.
void TstSerialReader::keysTypedDuringReaderCheck() {
    QFETCH(bool, lineLost);
    m_fx->setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("2"));
    m_fx->pos().addCard(card(7, 4));
    m_fx->pos().addCard(card(8, 0));
    Tmain& station = startWithReader();
    QVERIFY(station.bleep->isOpen());

    int opened = 0;
    m_fx->dialogs().onOpen = [&](const RecordingDialogs::Entry&) {
        if (opened++ > 0)
            return;
        m_fx->swipe(QStringLiteral("8"));
        if (lineLost)
            m_pty->closeMaster();
    };
    QVERIFY(feed(frame("7")));

    QCOMPARE(checkedCards(), (QStringList{"7", "8"}));
    QCOMPARE(m_fx->pos().value(QStringLiteral("SELECT estado FROM cartoes WHERE numero = 8")).toInt(), 1);
    QCOMPARE(m_fx->dialogs().exceptions().size(), lineLost ? 1 : 0);
    QCOMPARE(station.ttbleep->isActive(), !lineLost);
}

void TstSerialReader::heldBackInputKeepsItsOrder_data() {
    QTest::addColumn<bool>("fromReader"); // which input started the check that shows a message
    QTest::addColumn<bool>("keyFirst");   // whether card 8 is typed before the reader sends card 9
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("reader's check, key first") << true << true << QStringList{"7", "8", "9"};
    QTest::newRow("reader's check, reader first") << true << false << QStringList{"7", "9", "8"};
    QTest::newRow("keyboard's check, key first") << false << true << QStringList{"7", "8", "9"};
    QTest::newRow("keyboard's check, reader first") << false << false << QStringList{"7", "9", "8"};
}

// While card 7's reactivation shows a message, the keyboard types card 8 and the reader sends card 9 (the
// poll ticking in the box's own loop). Both wait for the check and then run in the order they came.
void TstSerialReader::heldBackInputKeepsItsOrder() {
    QFETCH(bool, fromReader);
    QFETCH(bool, keyFirst);
    QFETCH(QStringList, checked);
    m_fx->setting(QStringLiteral("Reactivar Cartoes"), QStringLiteral("2"));
    for (int n : {7, 8, 9})
        m_fx->pos().addCard(card(n, n == 7 ? 4 : 0));
    Tmain& station = startWithReader();
    QVERIFY(station.bleep->isOpen());

    int opened = 0;
    m_fx->dialogs().onOpen = [&](const RecordingDialogs::Entry&) {
        if (opened++ > 0)
            return;
        const auto reader = [&] {
            QVERIFY(m_pty->write(frame("9")));
            QVERIFY(station.ttbleep->isActive());
            station.ttbleepTimer();
        };
        if (!keyFirst)
            reader();
        m_fx->swipe(QStringLiteral("8"));
        if (keyFirst)
            reader();
        QVERIFY(checkedCards().isEmpty());
    };
    if (fromReader)
        QVERIFY(feed(frame("7")));
    else
        m_fx->swipe(QStringLiteral("7"));

    QTRY_COMPARE(checkedCards(), checked);
    QCOMPARE(opened, 1);
    QVERIFY(m_fx->dialogs().exceptions().isEmpty());
}

// Line noise: every byte value in any order. Neither the start nor the end character can occur, so the
// number only grows; a byte that wrongly reached the handler as Enter, backspace or a digit shows in it.
void TstSerialReader::randomMegabyte() {
    m_fx->setting(QStringLiteral("BLEEP"), QStringLiteral("Inicio"), QStringLiteral("\u0100"));
    m_fx->setting(QStringLiteral("BLEEP"), QStringLiteral("Fim"), QStringLiteral("\u0101"));
    m_fx->setting(QStringLiteral("Numero Maximo de Digitos"), QStringLiteral("1048576"));
    Tmain& station = startWithReader();
    QVERIFY(station.bleep->isOpen());
    station.ttbleep->stop(); // ticks come from the test, one per chunk the pty can hold

    QRandomGenerator random(20240517);
    QByteArray noise(1 << 20, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / int(sizeof(quint32)));
    QString digits;
    for (const char byte : std::as_const(noise))
        if (byte >= '0' && byte <= '9')
            digits += QLatin1Char(byte);

    constexpr int Chunk = 2048;
    for (qsizetype at = 0; at < noise.size(); at += Chunk) {
        QVERIFY(feed(noise.mid(at, Chunk)));
        QCOMPARE(m_pty->pending(), 0);
    }
    QCOMPARE(station.CardBuffer, digits);
    QVERIFY(checkedCards().isEmpty());
    QVERIFY(m_fx->tones().tones().isEmpty());
    QVERIFY(m_fx->dialogs().entries().isEmpty());
    QVERIFY(station.ttbleep->isActive());
    QVERIFY(station.bleep->isOpen());
}

QTEST_MAIN(TstSerialReader)
#include "tst_serialreader.moc"
