// Ending the station from outside: a service manager's SIGTERM or a Ctrl+C (SIGINT) closes the window as
// its close button does and the program ends normally with 0. The program itself runs in a folder of its
// own with the demo's databases; its start is seen in the local log, which it empties as it shows.
#include "platform/TerminationSignals.h"
#include "tests/support/PosFixture.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using testsupport::PosFixture;

class TstShutdown : public QObject {
    Q_OBJECT

private slots:
    void signalArrivesInTheEventLoop_data();
    void signalArrivesInTheEventLoop();
    void stationEndsNormallyOnSignal_data();
    void stationEndsNormallyOnSignal();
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

void TstShutdown::stationEndsNormallyOnSignal_data() {
    signalArrivesInTheEventLoop_data();
}

void TstShutdown::stationEndsNormallyOnSignal() {
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    PosFixture pos(dir.path());
    pos.local().exec(QStringLiteral("INSERT INTO tabela (cartao, nome) VALUES ('1', 'before the start')"));
    // The settings file sits beside the executable, so the program runs from a copy in the folder.
    const QString exe = dir.filePath(QStringLiteral("QVCheckout"));
    QVERIFY(QFile::copy(QStringLiteral(QV_CHECKOUT_EXE), exe));

    QProcess station;
    station.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    station.setProcessEnvironment(environment);
    station.setProcessChannelMode(QProcess::ForwardedChannels);
    station.start(exe, {});
    QVERIFY(station.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(pos.local().count(QStringLiteral("SELECT * FROM tabela")), 0, 30000);

    QCOMPARE(::kill(pid_t(station.processId()), signalNumber), 0);
    QVERIFY(station.waitForFinished(30000));
    QCOMPARE(station.exitStatus(), QProcess::NormalExit);
    QCOMPARE(station.exitCode(), 0);
}

QTEST_MAIN(TstShutdown)
#include "tst_shutdown.moc"
