// The station's database connections at work: kept open from check to check, a point-of-sale file
// restored under the running station, a local log held locked by another program, and the messages an
// installer reads when a link or a database is wrong.
#include "platform/DataLink.h"
#include "station/EncryptIt.h"
#include "station/_main.h"
#include "tests/support/StationFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <cstdio>
#include <future>
#include <thread>

using testsupport::PosFixture;
using testsupport::StationFixture;

namespace {

const QDate Today(2024, 5, 17);

QStringList exceptionTexts(StationFixture& f) {
    QStringList texts;
    for (const auto& entry : f.dialogs().exceptions())
        texts << entry.text;
    return texts;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A restore from backup: a new file (a new inode) renamed over the old name in one step.
void restoreOver(const QString& backup, const QString& path) {
    QVERIFY(std::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData()) == 0);
}

int estado(StationFixture& f, int card) {
    return f.pos().value(QStringLiteral("SELECT estado FROM cartoes WHERE numero = ?"), {card}).toInt();
}

} // namespace

class TstPosConnection : public QObject {
    Q_OBJECT

private slots:
    void pointOfSaleChangesUnderTheRunningStation_data();
    void pointOfSaleChangesUnderTheRunningStation();
    void lockedLocalLogDoesNotHoldUpTheCheck();
    void installerMessages_data();
    void installerMessages();
};

// Between two checks the point-of-sale file is restored from a backup (a new file at the path), or its
// connection is closed under the station: the second check works on what is there now, without a restart,
// and nothing goes to the old file.
void TstPosConnection::pointOfSaleChangesUnderTheRunningStation_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("file restored from a backup") << true;
    QTest::newRow("connection closed") << false;
}
void TstPosConnection::pointOfSaleChangesUnderTheRunningStation() {
    QFETCH(bool, restore);
    StationFixture f;
    f.pos().addCard({.numero = 5, .estado = 0});
    f.pos().addCashDay(Today, true);
    const QString db = f.pos().posPath();
    const QString backup = f.dir() + QStringLiteral("/backup.db");
    QVERIFY(QFile::copy(db, backup));
    Tmain& m = f.start();
    QSignalSpy opened(m.cn.get(), &platform::Connection::opened);

    f.swipe(QStringLiteral("5"));
    QCOMPARE(f.caption("autorizada"), QStringLiteral("BEM VINDO(A)"));
    QCOMPARE(estado(f, 5), 1);
    QCOMPARE(opened.count(), 1);

    if (restore) {
        // The backup knows card 5 still in state 0, and a card 6 the running file never had.
        {
            QSqlDatabase copy =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
            copy.setDatabaseName(backup);
            QVERIFY(copy.open());
            QVERIFY(QSqlQuery(copy).exec(
                QStringLiteral("INSERT INTO cartoes (numero, estado, minimo, cliente, prepago, serie, maximo)"
                               " VALUES (6, 0, 0, 0, 0, 1, 0)")));
            copy.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("backup"));
        restoreOver(backup, db);
    } else {
        QSqlDatabase::database(m.cn->connectionName(), false).close();
    }
    f.station().ttTimer();

    f.swipe(restore ? QStringLiteral("6") : QStringLiteral("5"));
    QVERIFY2(f.dialogs().entries().isEmpty(), qPrintable(exceptionTexts(f).join(u'\n')));
    QCOMPARE(opened.count(), 2);
    // What the test reads now is the file at the path, the one the station wrote to.
    testsupport::SqlFile now(db);
    if (restore) {
        QCOMPARE(f.caption("autorizada"), QStringLiteral("BEM VINDO(A)"));
        QCOMPARE(now.value(QStringLiteral("SELECT estado FROM cartoes WHERE numero = 6")).toInt(), 1);
        QCOMPARE(now.value(QStringLiteral("SELECT estado FROM cartoes WHERE numero = 5")).toInt(), 0);
        QCOMPARE(now.count(QStringLiteral("SELECT * FROM cartoesmov WHERE cartao = 6")), 1);
    } else {
        // Card 5 came in with the first check: now it may leave.
        QCOMPARE(f.caption("autorizada"), QStringLiteral("SAIDA AUTORIZADA"));
        QCOMPARE(now.count(QStringLiteral("SELECT * FROM cartoesmov WHERE cartao = 5")), 1);
    }
}

// Another program holds the local log locked for longer than a check may wait: the check ends at once
// without its log row, where waiting out the lock would have written it.
void TstPosConnection::lockedLocalLogDoesNotHoldUpTheCheck() {
    StationFixture f;
    f.pos().addCard({.numero = 5, .estado = 4});
    f.start();

    const QString local = f.pos().localPath();
    std::promise<void> locked;
    std::promise<void> release;
    std::thread holder([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            db.setDatabaseName(local);
            db.open();
            QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
            locked.set_value();
            // Held well past the station's short wait, and well within the point of sale's 5 s.
            release.get_future().wait_for(std::chrono::milliseconds(1500));
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    });
    locked.get_future().wait();

    f.swipe(QStringLiteral("5"));
    const bool logged = f.pos().local().count(QStringLiteral("SELECT * FROM tabela")) > 0;
    release.set_value();
    holder.join();

    QVERIFY(f.dialogs().entries().isEmpty());
    QCOMPARE(f.caption("autorizada"), QStringLiteral("SAIDA AUTORIZADA"));
    QVERIFY(f.station().tt->isActive());
    QVERIFY(!logged);
    QCOMPARE(f.pos().local().count(QStringLiteral("SELECT * FROM tabela")), 0);

    // Free again: the next read is logged.
    f.station().ttTimer();
    f.swipe(QStringLiteral("5"));
    QCOMPARE(f.pos().local().count(QStringLiteral("SELECT * FROM tabela")), 1);
}

// What is wrong, and where: every message names the file an installer has to look at.
void TstPosConnection::installerMessages_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("says");    // "{dir}" is the station's folder
    QTest::addColumn<QStringList>("notSays"); // texts that would mislead or reveal
    QTest::newRow("not a database") << "garbage"
                                    << QStringList{"file is not a database", "{dir}/pos.db",
                                                   "{dir}/QVRest.udl"}
                                    << QStringList{};
    QTest::newRow("table missing") << "no table"
                                   << QStringList{"no such table: cartoes", "{dir}/pos.db",
                                                  "{dir}/QVRest.udl"}
                                   << QStringList{};
    QTest::newRow("link file is a folder")
        << "link folder" << QStringList{"{dir}/QVRest.udl' is a folder"} << QStringList{"not found"};
    QTest::newRow("database file is a folder")
        << "database folder"
        << QStringList{"{dir}/pos.db' of the data link '{dir}/QVRest.udl'", "is a folder"}
        << QStringList{"not found"};
    QTest::newRow("scrambled with another key") << "xdl key"
                                                << QStringList{"{dir}/QVRest.xdl' could not be descrambled",
                                                               "Chave XDL",
                                                               "Multiplicador XDL",
                                                               "Incremento XDL",
                                                               "GERAL",
                                                               "{dir}/QVCheckout.ini"}
                                                << QStringList{"MSDASQL", "ODBC"};
    QTest::newRow("password that is a word of the driver's text")
        << "password Server" << QStringList{"q_cartao", "{dir}/QVRest.udl"}
        << QStringList{"SQL ****", "****]"};
}
void TstPosConnection::installerMessages() {
    QFETCH(QString, fault);
    QFETCH(QStringList, says);
    QFETCH(QStringList, notSays);
    StationFixture f;
    f.pos().addCard({.numero = 5, .estado = 0});
    const QString udl = f.dir() + QStringLiteral("/QVRest.udl");
    if (fault == u"garbage") {
        QVERIFY(QFile::remove(f.pos().posPath()));
        writeBytes(f.pos().posPath(), QByteArray(4096, 'x'));
    } else if (fault == u"no table") {
        f.pos().exec(QStringLiteral("DROP TABLE cartoes"));
    } else if (fault == u"link folder") {
        QVERIFY(QFile::remove(udl));
        QVERIFY(QDir(f.dir()).mkdir(QStringLiteral("QVRest.udl")));
    } else if (fault == u"database folder") {
        QVERIFY(QFile::remove(f.pos().posPath()));
        QVERIFY(QDir(f.dir()).mkdir(QStringLiteral("pos.db")));
    } else if (fault == u"xdl key") {
        const QByteArray plain = fileBytes(udl);
        QVERIFY(QFile::remove(udl));
        writeBytes(f.dir() + QStringLiteral("/QVRest.xdl"), Encrypt(plain, 4660));
        f.setting(QStringLiteral("Chave XDL"), QStringLiteral("4661"));
    } else if (fault == u"password Server") {
        PosFixture::writeLinkFile(udl, QStringLiteral("Provider=SQLOLEDB.1;Password=Server;User ID=sa;"
                                                      "Initial Catalog=QVRest;Data Source=127.0.0.1,1;"
                                                      "Connect Timeout=2"));
    }
    Tmain& m = f.start();
    QVERIFY(exceptionTexts(f).isEmpty());
    f.swipe(QStringLiteral("5"));

    const QStringList errors = exceptionTexts(f);
    QCOMPARE(errors.size(), 1);
    const QString& message = errors.first();
    for (QString text : says) {
        text.replace(QStringLiteral("{dir}"), f.dir());
        QVERIFY2(message.contains(text), qPrintable(text + QStringLiteral(" not in: ") + message));
    }
    for (const QString& text : notSays)
        QVERIFY2(!message.contains(text), qPrintable(text + QStringLiteral(" in: ") + message));
    QCOMPARE(m.CardBuffer, QStringLiteral("5")); // kept for the next Enter
}

QTEST_MAIN(TstPosConnection)
#include "tst_posconnection.moc"
