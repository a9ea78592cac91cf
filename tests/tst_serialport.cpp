// The serial port on a real pseudo-terminal: device naming, line settings, counting and reading, failures.
#include "platform/SerialPort.h"
#include "tests/support/Pty.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <termios.h>

using platform::ESerialError;
using platform::SerialPort;
using testsupport::Pty;

namespace {

// Port names of this test only: the test programs share the build folder and run side by side.
const QString LinkedPort = QStringLiteral("COM77");
// openFails sets this up as a link to a path that does not exist, and cleanup removes it.
const QString DanglingPort = QStringLiteral("COM78");

// The file beside the test program named as the port, e.g. <program folder>/COM77; devicePath maps
// the linked port's name to this entry.
QString entryPath(const QString& port) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(port);
}

} // namespace

class TstSerialPort : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void devicePath_data();
    void devicePath();
    void lineSettings();
    void everyByteRoundTrips();
    void countsAndReadsRuns();
    void eventLoopKeepsBytesInOrder();
    void openFails_data();
    void openFails();
    void notOpen();
    void otherEndClosed_data();
    void otherEndClosed();

private:
    void openLinked(SerialPort& port);
    std::unique_ptr<Pty> m_pty;
};

// Each test gets a fresh pty, with COM77 pointing at its slave side. Any old link is removed
// first, since QFile::link fails when the link name already exists.
void TstSerialPort::init() {
    m_pty = std::make_unique<Pty>();
    QVERIFY(m_pty->isValid());
    QFile::remove(entryPath(LinkedPort));
    QVERIFY(QFile::link(m_pty->slavePath(), entryPath(LinkedPort)));
}

// Removes both port entries, including the dangling one openFails makes, then closes the pty.
void TstSerialPort::cleanup() {
    QFile::remove(entryPath(LinkedPort));
    QFile::remove(entryPath(DanglingPort));
    m_pty.reset();
}

void TstSerialPort::openLinked(SerialPort& port) {
    port.setPort(LinkedPort);
    port.Open();
    QVERIFY(port.isOpen());
}

// COMn maps to /dev/ttyS(n-1) in either case, so COM10 gives /dev/ttyS9. Zero, negative,
// zero-padded, other or path-like names and the empty name all give an empty path.
void TstSerialPort::devicePath_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("device");
    QTest::newRow("COM1") << "COM1"
                          << "/dev/ttyS0";
    QTest::newRow("COM10") << "COM10"
                           << "/dev/ttyS9";
    QTest::newRow("lower case") << "com3"
                                << "/dev/ttyS2";
    QTest::newRow("entry beside the program") << LinkedPort << entryPath(LinkedPort);
    QTest::newRow("COM0") << "COM0"
                          << "";
    QTest::newRow("negative") << "COM-1"
                              << "";
    QTest::newRow("leading zero") << "COM03"
                                  << "";
    QTest::newRow("other name") << "LPT1"
                                << "";
    QTest::newRow("no number") << "COM"
                               << "";
    QTest::newRow("path") << "../COM1"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TstSerialPort::devicePath() {
    QFETCH(QString, port);
    QFETCH(QString, device);
    QCOMPARE(SerialPort::devicePath(port), device);
}

void TstSerialPort::lineSettings() {
    SerialPort port;
    openLinked(port);
    QCOMPARE(port.port(), LinkedPort);

    // The settings are read back from the pty's slave side: 9600 baud both ways, 8 data bits, no
    // parity, one stop bit, and no hardware or software flow control.
    termios t{};
    QCOMPARE(tcgetattr(m_pty->slaveFd(), &t), 0);
    QCOMPARE(cfgetispeed(&t), speed_t(B9600));
    QCOMPARE(cfgetospeed(&t), speed_t(B9600));
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(t.c_iflag & (IXON | IXOFF | IXANY), tcflag_t(0));
    // Raw input: no byte is translated, swallowed or echoed.
    QCOMPARE(t.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    QCOMPARE(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP), tcflag_t(0));
}

void TstSerialPort::everyByteRoundTrips() {
    SerialPort port;
    openLinked(port);
    QCOMPARE(port.InputCount(), 0);
    // All 256 values, including NUL, CR, LF and the 0xF3 and 0xF4 markers, arrive one at a time
    // unchanged, each counted as one byte.
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        QVERIFY(m_pty->write(byte));
        QCOMPARE(port.InputCount(), 1);
        QCOMPARE(port.ReadStr(1), byte);
        QCOMPARE(port.InputCount(), 0);
    }
}

void TstSerialPort::countsAndReadsRuns() {
    SerialPort port;
    openLinked(port);
    // The literal is split so that the \xf3 escape cannot take in the digits after it, and the
    // length 5 is given explicitly.
    QVERIFY(m_pty->write(QByteArray("\xf3"
                                    "123\xf4",
                                    5)));
    QCOMPARE(port.InputCount(), 5);
    QCOMPARE(port.ReadStr(1), QByteArray("\xf3"));
    QCOMPARE(port.ReadStr(3), QByteArray("123"));
    // Asking for more than waits gives what waits, without blocking.
    QCOMPARE(port.ReadStr(10), QByteArray("\xf4"));
    // Reading when nothing is waiting gives an empty array rather than blocking.
    QCOMPARE(port.ReadStr(1), QByteArray());
    QCOMPARE(port.InputCount(), 0);
}

void TstSerialPort::eventLoopKeepsBytesInOrder() {
    SerialPort port;
    openLinked(port);
    QVERIFY(m_pty->write("12"));
    QTest::qWait(50); // the event loop turns between arrivals, as in the station
    QVERIFY(m_pty->write("34"));
    // Bytes from two writes, with the event loop run between them, are counted together and read
    // back in the order written.
    QCOMPARE(port.InputCount(), 4);
    QCOMPARE(port.ReadStr(1), QByteArray("1"));
    QCOMPARE(port.ReadStr(3), QByteArray("234"));
}

void TstSerialPort::openFails_data() {
    QTest::addColumn<QString>("port");
    QTest::newRow("no such device") << "COM200";
    QTest::newRow("not a port name") << "PORTA";
    QTest::newRow("empty") << "";
    QTest::newRow("link to nothing") << DanglingPort;
    // openFails links COM79 to a plain temporary file, and its scope guard removes the link, since
    // cleanup does not know that name.
    QTest::newRow("link to a plain file") << "COM79";
}

void TstSerialPort::openFails() {
    QFETCH(QString, port);
    QFile::remove(entryPath(DanglingPort));
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/ttyQV"), entryPath(DanglingPort)));
    QTemporaryFile plain;
    QVERIFY(plain.open());
    const QString plainLink = entryPath(QStringLiteral("COM79"));
    QFile::remove(plainLink);
    QVERIFY(QFile::link(plain.fileName(), plainLink));
    const auto removePlain = qScopeGuard([&] { QFile::remove(plainLink); });

    SerialPort serial;
    serial.setPort(port);
    bool failed = false;
    // Every failing Open throws ESerialError naming the port and leaves the port closed.
    try {
        serial.Open();
    } catch (const ESerialError& e) {
        failed = true;
        QVERIFY2(e.message().contains(port), qPrintable(e.message()));
    }
    QVERIFY(failed);
    QVERIFY(!serial.isOpen());
}

void TstSerialPort::notOpen() {
    SerialPort port;
    port.setPort(LinkedPort);
    // Counting and reading throw ESerialError both before Open and after Close.
    QVERIFY_THROWS_EXCEPTION(ESerialError, port.InputCount());
    QVERIFY_THROWS_EXCEPTION(ESerialError, port.ReadStr(1));
    openLinked(port);
    port.Close();
    QVERIFY(!port.isOpen());
    QVERIFY_THROWS_EXCEPTION(ESerialError, port.InputCount());
}

void TstSerialPort::otherEndClosed_data() {
    QTest::addColumn<bool>("eventLoop");
    QTest::addColumn<QByteArray>("pending");
    QTest::newRow("idle line") << false << QByteArray();
    QTest::newRow("idle line, event loop ran") << true << QByteArray();
    QTest::newRow("bytes waiting") << false << QByteArray("12");
}

void TstSerialPort::otherEndClosed() {
    QFETCH(bool, eventLoop);
    QFETCH(QByteArray, pending);
    SerialPort port;
    openLinked(port);
    if (!pending.isEmpty())
        QVERIFY(m_pty->write(pending));
    // Closing the master side leaves the slave without its other end.
    m_pty->closeMaster();
    if (eventLoop)
        QTest::qWait(50);

    // The reader's poll counts, then reads; one of them must report the lost line.
    bool failed = false;
    try {
        // Ten rounds of count-then-read, reading only when the count is above zero, as the
        // station's poll does. One of the calls must throw an error naming COM77.
        for (int i = 0; i < 10; ++i)
            if (port.InputCount() > 0)
                port.ReadStr(1);
    } catch (const ESerialError& e) {
        failed = true;
        QVERIFY(e.message().contains(LinkedPort));
    }
    QVERIFY(failed);
}

// QTEST_GUILESS_MAIN runs the slots without a GUI application, since the port needs no window.
QTEST_GUILESS_MAIN(TstSerialPort)
#include "tst_serialport.moc"
