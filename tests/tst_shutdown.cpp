// Ending the station from outside: a service manager's SIGTERM or a Ctrl+C (SIGINT) closes the window as
// its close button does and the program ends normally with 0, at any moment: also while a box of its start
// is open, when the window must then never come up. The program itself runs in a folder of its own with the
// demo's databases; its start is seen in the local log, which it empties as it shows, and with QV_SMOKE set
// a window that comes up says so on the standard output.
#include "platform/TerminationSignals.h"
#include "tests/support/Files.h"
#include "tests/support/PosFixture.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>

using testsupport::PosFixture;

namespace {

// The station started from a copy beside its settings (the settings file sits beside the executable),
// headless, with what it writes collected.
class StationProcess {
public:
    StationProcess(const QString& dir, bool smoke) {
        const QString exe = dir + QStringLiteral("/QVCheckout");
        if (!QFile::exists(exe) && !QFile::copy(QStringLiteral(QV_CHECKOUT_EXE), exe))
            QFAIL("cannot copy the station");
        m_process.setWorkingDirectory(dir);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("QV_SMOKE"));
        if (smoke)
            environment.insert(QStringLiteral("QV_SMOKE"), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_out += m_process.readAllStandardOutput(); });
        QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] {
            const QByteArray bytes = m_process.readAllStandardError();
            m_err += bytes;
            std::fputs(bytes.constData(), stderr); // the log shows what the station said
        });
        m_process.start(exe, {});
    }
    ~StationProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QProcess& process() { return m_process; }
    bool finished(int ms) {
        const bool done = m_process.waitForFinished(ms);
        m_out += m_process.readAllStandardOutput();
        m_err += m_process.readAllStandardError();
        return done;
    }
    const QByteArray& out() const { return m_out; }
    const QByteArray& err() const { return m_err; }
    void signal(int signalNumber) { QCOMPARE(::kill(pid_t(m_process.processId()), signalNumber), 0); }

private:
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
};

const QByteArray WindowShown = "smoke: QVCheckout window shown";
const QByteArray BoxOpen = "QVCheckout: message box";

} // namespace

class TstShutdown : public QObject {
    Q_OBJECT

private slots:
    void signalArrivesInTheEventLoop_data();
    void signalArrivesInTheEventLoop();
    void signalBeforeTheHandlerWaitsForIt();
    void lateSignalIsIgnoredWhenAsked();
    void stationEndsNormallyOnSignal_data();
    void stationEndsNormallyOnSignal();
    void stationEndsDuringItsStartBox_data();
    void stationEndsDuringItsStartBox();
};

void TstShutdown::signalArrivesInTheEventLoop_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TstShutdown::signalArrivesInTheEventLoop() {
    QFETCH(int, signalNumber);
    struct sigaction before {};
    QCOMPARE(::sigaction(signalNumber, nullptr, &before), 0);
    {
        platform::TerminationSignals termination;
        QSignalSpy spy(&termination, &platform::TerminationSignals::received);
        QCOMPARE(::raise(signalNumber), 0);
        QVERIFY(spy.isEmpty()); // not inside the handler: in the event loop
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), signalNumber);
    }
    // The previous handling comes back.
    struct sigaction now {};
    QCOMPARE(::sigaction(signalNumber, nullptr, &now), 0);
    QVERIFY(now.sa_handler == before.sa_handler);
}

// A stop request during the program's own start (before the handler exists) is not lost, nor does it kill.
void TstShutdown::signalBeforeTheHandlerWaitsForIt() {
    platform::TerminationSignals::holdBack();
    QCOMPARE(::raise(SIGTERM), 0); // held back: the default action would end this test program
    platform::TerminationSignals termination;
    QSignalSpy spy(&termination, &platform::TerminationSignals::received);
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toInt(), int(SIGTERM));
    sigset_t blocked;
    QCOMPARE(::pthread_sigmask(SIG_BLOCK, nullptr, &blocked), 0);
    QVERIFY(!sigismember(&blocked, SIGTERM));
    QVERIFY(!sigismember(&blocked, SIGINT));
}

void TstShutdown::lateSignalIsIgnoredWhenAsked() {
    struct sigaction before {};
    QCOMPARE(::sigaction(SIGTERM, nullptr, &before), 0);
    {
        platform::TerminationSignals termination;
        termination.ignoreAfterwards();
    }
    QCOMPARE(::raise(SIGTERM), 0); // with the previous (default) action this test program would end here
    QCOMPARE(::sigaction(SIGTERM, &before, nullptr), 0);
}

void TstShutdown::stationEndsNormallyOnSignal_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("times");
    QTest::newRow("SIGTERM") << int(SIGTERM) << 1;
    QTest::newRow("SIGINT") << int(SIGINT) << 1;
    QTest::newRow("SIGTERM twice") << int(SIGTERM) << 2;
    QTest::newRow("SIGINT then SIGTERM") << int(SIGINT) << 2;
}

void TstShutdown::stationEndsNormallyOnSignal() {
    QFETCH(int, signalNumber);
    QFETCH(int, times);
    QTemporaryDir dir;
    PosFixture pos(dir.path());
    pos.local().exec(QStringLiteral("INSERT INTO tabela (cartao, nome) VALUES ('1', 'before the start')"));

    StationProcess station(dir.path(), false);
    QVERIFY(station.process().waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(pos.local().count(QStringLiteral("SELECT * FROM tabela")), 0, 30000);

    station.signal(signalNumber);
    if (times > 1)
        station.signal(SIGTERM);
    QVERIFY(station.finished(30000));
    QCOMPARE(station.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(station.process().exitCode(), 0);
    QCOMPARE(station.err().count("received, closing"), 1);
}

// A box of the start holds the start in its own loop; a signal then closes the box and ends the station
// before its window comes up.
void TstShutdown::stationEndsDuringItsStartBox_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("startedShowing"); // the box comes while the window is being shown
    // A settings file that is a pipe is reported while the window is created.
    QTest::newRow("settings pipe, SIGTERM") << QStringLiteral("pipe") << int(SIGTERM) << 1 << false;
    QTest::newRow("settings pipe, SIGINT") << QStringLiteral("pipe") << int(SIGINT) << 1 << false;
    QTest::newRow("settings pipe, SIGTERM twice") << QStringLiteral("pipe") << int(SIGTERM) << 2 << false;
    // A reader port that cannot be opened is reported while the window is being shown.
    QTest::newRow("reader port, SIGTERM") << QStringLiteral("port") << int(SIGTERM) << 1 << true;
    QTest::newRow("reader port, SIGINT twice") << QStringLiteral("port") << int(SIGINT) << 2 << true;
}

void TstShutdown::stationEndsDuringItsStartBox() {
    QFETCH(QString, setup);
    QFETCH(int, signalNumber);
    QFETCH(int, times);
    QFETCH(bool, startedShowing);
    QTemporaryDir dir;
    PosFixture pos(dir.path());
    pos.local().exec(QStringLiteral("INSERT INTO tabela (cartao, nome) VALUES ('1', 'before the start')"));
    if (setup == QLatin1String("pipe")) {
        QCOMPARE(
            ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("QVCheckout.ini"))).constData(), 0600), 0);
    } else {
        testsupport::writeBytes(dir.filePath(QStringLiteral("QVCheckout.ini")), "[BLEEP]\r\nPorta=9\r\n");
        testsupport::writeBytes(dir.filePath(QStringLiteral("COM9")), QByteArray()); // not a serial port
    }

    StationProcess station(dir.path(), true);
    QVERIFY(station.process().waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(station.err().contains(BoxOpen), 30000);

    station.signal(signalNumber);
    if (times > 1)
        station.signal(signalNumber);
    QVERIFY(station.finished(30000));
    QCOMPARE(station.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(station.process().exitCode(), 0);
    QCOMPARE(station.err().count("received, closing"), 1);
    QCOMPARE(station.err().count(BoxOpen), 1); // no box after the signal
    QVERIFY2(!station.out().contains(WindowShown), station.out().constData());
    // A box of the creation comes before the window is shown, which empties the local log.
    QCOMPARE(pos.local().count(QStringLiteral("SELECT * FROM tabela")), startedShowing ? 0 : 1);
}

QTEST_MAIN(TstShutdown)
#include "tst_shutdown.moc"
