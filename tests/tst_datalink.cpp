// Data link files to Qt SQL, and the ADO-style connection and query on real SQLite files and a real
// FreeTDS connection attempt.
#include "platform/DataLink.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "tests/support/Network.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace platform;

using testsupport::closedPort;

namespace {

const QString Secret = QStringLiteral("S3cr;et\"Pw");

// Builds link-file bytes as Windows writes them in UTF-16: the two bytes "\xFF\xFE" (the
// little-endian byte order mark), then each character as its low byte followed by its high byte.
// For example 'P' (0x0050) becomes 0x50, 0x00. The header and comment lines come before the init
// string so the reader has to skip them, and CRLF endings are used throughout.
QByteArray utf16Link(const QString& init) {
    const QString text =
        QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n") + init +
        QStringLiteral("\r\n");
    // The QByteArray(const char*, int) constructor with an explicit length is used so the call
    // does not rely on the bytes ending in a terminator.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The UTF-8 form of a link file, with or without the byte order mark and with LF endings. The
// blank line before the init string checks that empty lines are skipped.
QByteArray utf8Link(const QString& init, bool bom) {
    return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + "[oledb]\n;comment\n\n" + init.toUtf8() + "\n";
}

// Creates the parent folders first, so names such as "data/local.db" work. Empty bytes still
// create an empty file, and an existing file is truncated.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY returns only from this helper. A failed open is recorded against the test, but the
    // calling test keeps running.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The way a restore puts a new file at the path: a new inode, renamed over the old name at once.
bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Runs the action and returns the message of an EDatabaseError, or an empty string if nothing was
// thrown. Callers use an empty result to mean success. Exceptions of any other type are not caught
// here and reach the test framework.
QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EDatabaseError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// Each test slot runs in a fresh temporary folder that is also the working folder. Relative ".\\"
// link and database names therefore resolve inside that folder and are deleted with it.
class TestDataLink : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The working folder before init() changed it, restored in cleanup().
    QString m_oldCurrent;

    // Absolute path of a file in the test's temporary folder.
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // An SQLite database with one small table, reached through a link file in the working folder.
    std::unique_ptr<Connection> sqliteConnection() {
        // The empty file is created first because a connection string naming a missing database
        // file is an error ("missing database file" in connectionErrors). SQLite accepts an empty
        // file as a new database.
        writeFile(path(QStringLiteral("pos.db")), {});
        writeFile(path(QStringLiteral("pos.udl")),
                  utf16Link(QStringLiteral("Provider=SQLite.1;Data Source=pos.db")));
        auto cn = std::make_unique<Connection>();
        // Relative to the working folder, which init() set to the temporary folder.
        cn->setConnectionString(QStringLiteral("FILE NAME=.\\pos.udl"));
        // CREATE runs through ExecSQL and so opens the connection. Tests that spy on
        // Connection::opened start counting after this first open.
        Query(
            cn.get(), QStringLiteral("q_create"),
            {QStringLiteral("CREATE TABLE cartoes (numero INTEGER, minimo REAL, data TEXT, nome TEXT)"), {}})
            .ExecSQL();
        return cn;
    }

    // Inserts one row through named parameters. A null QVariant binds NULL, which is how roundTrip
    // and the nulls query get a row with no minimo or data.
    void insertCard(Connection& cn, int numero, const QVariant& minimo, const QVariant& data,
                    const QString& nome) {
        Query q(&cn, QStringLiteral("q_insert"),
                {QStringLiteral("INSERT INTO cartoes (numero, minimo, data, nome) VALUES (:numero, :minimo, "
                                ":data, :nome)"),
                 {}});
        q.setParam(QStringLiteral("numero"), numero);
        q.setParam(QStringLiteral("minimo"), minimo);
        q.setParam(QStringLiteral("data"), data);
        q.setParam(QStringLiteral("nome"), nome);
        // ExecSQL returns the affected row count, which is exactly 1 for a single-row INSERT.
        QCOMPARE(q.ExecSQL(), 1);
    }

    // Opens a fresh query each call, so every count runs a new statement on the connection as it
    // stands. The replaced-file and lost-connection tests depend on this.
    int countCards(Connection& cn) {
        Query q(&cn, QStringLiteral("q_count"), {QStringLiteral("SELECT COUNT(*) AS n FROM cartoes"), {}});
        q.Open();
        return int(q.FieldAsInteger(QStringLiteral("n")));
    }

private slots:
    // Runs before every test slot, so each gets its own empty folder.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_oldCurrent = QDir::currentPath();
        // Sets the working folder to the temporary one so the relative names in connection strings
        // land there.
        QDir::setCurrent(m_dir->path());
    }
    // Restores the old working folder before deleting the temporary one, so the folder being
    // removed is not the current one.
    void cleanup() {
        QDir::setCurrent(m_oldCurrent);
        m_dir.reset();
    }

    // Each row is an init string, a key as the parsed map holds it, and its expected value. Keys
    // are stored lower-cased with outer blanks trimmed, but inner blanks are kept, as in "data
    // source".
    void parseInitString_data() {
        QTest::addColumn<QString>("init");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("plain") << "Provider=SQLite;Data Source=pos.db"
                               << "data source"
                               << "pos.db";
        QTest::newRow("keys without case, blanks trimmed") << "  DATA  SOURCE = pos.db ;x=1"
                                                           << "data  source"
                                                           << "pos.db";
        // Double quotes keep the ';' and the leading and trailing blanks inside the value.
        QTest::newRow("double quotes keep ';' and blanks") << "Password=\" a;b \";User ID=sa"
                                                           << "password"
                                                           << " a;b ";
        // A doubled quote inside a quoted value stands for one: "say ""hi""" reads as say "hi".
        QTest::newRow("doubled quote stands for one") << "Password=\"say \"\"hi\"\"\";x=1"
                                                      << "password"
                                                      << "say \"hi\"";
        QTest::newRow("single quotes") << "Password='it''s';x=1"
                                       << "password"
                                       << "it's";
        // Keys compare without case, so "X=2" overwrites "x=1" and the later value wins.
        QTest::newRow("later key wins") << "x=1;X=2"
                                        << "x"
                                        << "2";
        QTest::newRow("piece without '=' skipped") << "garbage;x=1"
                                                   << "x"
                                                   << "1";
        QTest::newRow("empty value") << "Password=;x=1"
                                     << "password"
                                     << "";
    }
    void parseInitString() {
        QFETCH(QString, init);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const auto pairs = DataLink::parseInitString(init);
        // Checked separately first, so a missing key fails here instead of comparing against an
        // empty default.
        QVERIFY(pairs.contains(key));
        QCOMPARE(pairs.value(key), value);
    }

    // Link file bytes to driver, connection parameters, or the error that names what is wrong.
    void linkMapping_data() {
        // Rows with an empty error must map to the given driver, database name and connect
        // options. Rows with an error must fail with a message holding that text.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>(
            "databaseName"); // "{tds}" stands for the FreeTDS driver, "{dir}" the folder
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("error"); // a part of the expected message; empty for success

        // The options and tail for the default login timeout of 5 seconds. A "Connect Timeout" of
        // 0 also yields these, and a timeout of 12 yields LoginTimeout=12 and
        // SQL_ATTR_LOGIN_TIMEOUT=12 instead.
        const QString odbcOptions5 =
            QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5;SQL_ATTR_CONNECTION_TIMEOUT=30");
        const QString tail5 = QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8;LoginTimeout=5");
        // In the init-string syntax the doubled quote reads as one, so the password is S3cr;et"Pw.
        // In the ODBC string it is expected braced, as PWD={S3cr;et"Pw}, because it holds a ';'.
        const QString pw = QStringLiteral("Password=\"S3cr;et\"\"Pw\"");

        QTest::newRow("SQLite UTF-16")
            << utf16Link(QStringLiteral("Provider=SQLite;Data Source=pos.db")) << "QSQLITE"
            << "{dir}/pos.db"
            << "QSQLITE_BUSY_TIMEOUT=5000"
            << "";
        // A lower-case provider name with a ".1" version suffix is still SQLite. The quoted file
        // name with doubled quotes maps to my "best" pos.db under the folder.
        QTest::newRow("SQLite UTF-8, version suffix, quoted name")
            << utf8Link(QStringLiteral("provider=sqlite.1;Data Source=\"my \"\"best\"\" pos.db\""), false)
            << "QSQLITE"
            << "{dir}/my \"best\" pos.db"
            << "QSQLITE_BUSY_TIMEOUT=5000"
            << "";
        // Backslashes become '/' and the leading ".\\" resolves to the folder, giving
        // {dir}/data/pos.db.
        QTest::newRow("SQLite UTF-8 BOM, Windows path")
            << utf8Link(QStringLiteral("Provider=SQLite;Data Source=.\\data\\pos.db"), true) << "QSQLITE"
            << "{dir}/data/pos.db"
            << "QSQLITE_BUSY_TIMEOUT=5000"
            << "";
        // No port in Data Source, so PORT=1433 is added. The database comes from Initial Catalog
        // and the user from User ID.
        QTest::newRow("SQLOLEDB host")
            << utf16Link(QStringLiteral("Provider=SQLOLEDB.1;%1;Persist Security Info=True;User ID=sa;"
                                        "Initial Catalog=QVRest;Data Source=db1")
                             .arg(pw))
            << "QODBC"
            << "DRIVER={{tds}};SERVER=db1;PORT=1433;DATABASE=QVRest;UID=sa;PWD={S3cr;et\"Pw}" + tail5
            << odbcOptions5 << "";
        QTest::newRow("SQLNCLI11 host,port and timeout")
            << utf8Link(QStringLiteral("Provider=SQLNCLI11.1;Data Source=10.0.0.5,1500;Initial Catalog=pos;"
                                       "User ID=caixa;Password=x;Connect Timeout=12"),
                        false)
            << "QODBC"
            << "DRIVER={{tds}};SERVER=10.0.0.5;PORT=1500;DATABASE=pos;UID=caixa;PWD=x;TDS_Version=7.4;"
               "ClientCharset=UTF-8;LoginTimeout=12"
            << "SQL_ATTR_LOGIN_TIMEOUT=12;SQL_ATTR_CONNECTION_TIMEOUT=30"
            << "";
        // A named instance without a port keeps the backslash form as the server and adds no PORT.
        QTest::newRow("SQLNCLI10 named instance")
            << utf16Link(QStringLiteral(
                   "Provider=SQLNCLI10;Data Source=SERVIDOR\\SQLEXPRESS;User ID=sa;Password=x"))
            << "QODBC"
            << "DRIVER={{tds}};SERVER=SERVIDOR\\SQLEXPRESS;UID=sa;PWD=x" + tail5 << odbcOptions5 << "";
        // With both an instance and a port, the instance is dropped: srv\inst,1501 becomes
        // SERVER=srv;PORT=1501.
        QTest::newRow("MSOLEDBSQL19 port wins over instance")
            << utf16Link(
                   QStringLiteral("Provider=MSOLEDBSQL19;Data Source=srv\\inst,1501;User ID=sa;Password=x"))
            << "QODBC"
            << "DRIVER={{tds}};SERVER=srv;PORT=1501;UID=sa;PWD=x" + tail5 << odbcOptions5 << "";
        QTest::newRow("MSOLEDBSQL local, bad timeout")
            << utf16Link(QStringLiteral("Provider=MSOLEDBSQL;Data Source=(local);User ID=sa;Password=x;"
                                        "Connect Timeout=0"))
            << "QODBC"
            << "DRIVER={{tds}};SERVER=127.0.0.1;PORT=1433;UID=sa;PWD=x" + tail5 << odbcOptions5 << "";
        // The "tcp:" prefix is removed from the server name.
        QTest::newRow("SQLNCLI tcp prefix")
            << utf16Link(QStringLiteral("Provider=SQLNCLI;Data Source=tcp:db1;User ID=sa;Password=x"))
            << "QODBC"
            << "DRIVER={{tds}};SERVER=db1;PORT=1433;UID=sa;PWD=x" + tail5 << odbcOptions5 << "";
        // The ODBC string comes from Extended Properties, with the quotes removed. The link's user
        // and password are appended as UID and PWD.
        QTest::newRow("MSDASQL")
            << utf16Link(
                   QStringLiteral("Provider=MSDASQL.1;Extended Properties=\"DSN=pos;APP=QV;\";User ID=sa;%1")
                       .arg(pw))
            << "QODBC"
            << "DSN=pos;APP=QV;UID=sa;PWD={S3cr;et\"Pw}" << odbcOptions5 << "";

        // Integrated security is refused, and the message names it.
        QTest::newRow("SSPI") << utf16Link(QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;"
                                                          "Data Source=db1;%1")
                                               .arg(pw))
                              << ""
                              << ""
                              << ""
                              << "Integrated Security=SSPI";
        // The message quotes an unknown provider by its full name.
        QTest::newRow("unknown provider")
            << utf16Link(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\x.mdb;%1").arg(pw))
            << ""
            << ""
            << ""
            << "'Microsoft.Jet.OLEDB.4.0'";
        QTest::newRow("MSDASQL without ODBC string")
            << utf16Link(QStringLiteral("Provider=MSDASQL;%1").arg(pw)) << ""
            << ""
            << ""
            << "Extended Properties";
        QTest::newRow("SQL Server without server")
            << utf16Link(QStringLiteral("Provider=SQLOLEDB;%1").arg(pw)) << ""
            << ""
            << ""
            << "Data Source";
        // A port that is not a number is quoted in the message.
        QTest::newRow("SQL Server port no number")
            << utf16Link(QStringLiteral("Provider=SQLOLEDB;Data Source=db1,abc;%1").arg(pw)) << ""
            << ""
            << ""
            << "'abc'";
        QTest::newRow("SQLite without file") << utf8Link(QStringLiteral("Provider=SQLite"), false) << ""
                                             << ""
                                             << ""
                                             << "Data Source";
        // A link with only its header and comment, or no bytes at all, has no properties.
        QTest::newRow("comments only") << utf8Link(QString(), true) << ""
                                       << ""
                                       << ""
                                       << "holds no connection properties";
        QTest::newRow("empty file") << QByteArray() << ""
                                    << ""
                                    << ""
                                    << "holds no connection properties";
    }
    // Writes the row's bytes as a link file under a fixed name and maps it. Error rows must name
    // the problem and the file, and must not contain any part of the password.
    void linkMapping() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, driver);
        QFETCH(QString, databaseName);
        QFETCH(QString, options);
        QFETCH(QString, error);
        const QString file = path(QStringLiteral("QVRest.udl"));
        writeFile(file, bytes);
        if (!error.isEmpty()) {
            // fromFile's result is discarded; only a thrown error matters on this path.
            const QString message = errorOf([&] { DataLink::fromFile(file); });
            QVERIFY2(message.contains(error), qPrintable(message));
            QVERIFY2(message.contains(file), qPrintable(message));
            // "S3cr" is the first part of the password every error row carries, so its absence
            // shows the password was not copied into the message.
            QVERIFY2(!message.contains(QStringLiteral("S3cr")), qPrintable(message));
            return;
        }
        // The placeholders are filled here because the FreeTDS driver name and the temporary
        // folder are known only at run time.
        databaseName.replace(QStringLiteral("{tds}"), DataLink::freeTdsDriver());
        databaseName.replace(QStringLiteral("{dir}"), m_dir->path());
        // Whichever way Windows saved the file, the link reads the same.
        const QString init = DataLink::initStringOf(DataLink::decode(bytes));
        // The same link in all four forms: the original bytes, UTF-16 with CRLF, and UTF-8 without
        // and with a byte order mark. Each must map to the same result.
        const QByteArray variants[] = {bytes, utf16Link(init), utf8Link(init, false), utf8Link(init, true)};
        for (const QByteArray& variant : variants) {
            writeFile(file, variant);
            const DataLink link = DataLink::fromFile(file);
            QCOMPARE(link.driver, driver);
            QCOMPARE(link.databaseName, databaseName);
            QCOMPARE(link.connectOptions, options);
            // A link read from a file is described by the file's path.
            QCOMPARE(link.description, file);
            // The same bytes held in memory map alike.
            QCOMPARE(DataLink::fromContent(variant, QStringLiteral("mem")).databaseName, databaseName);
        }
    }

    // The test expects an absolute path ending in libtdsodbc.so, pointing at an existing file,
    // whenever a driver is found.
    void freeTdsDriverByPath() {
        // With no FreeTDS registered, the driver library is named by its path.
        const QByteArray old = qgetenv("ODBCSYSINI");
        // unixODBC reads odbcinst.ini from the folder named by ODBCSYSINI. An empty temporary
        // folder therefore hides any registered FreeTDS driver.
        qputenv("ODBCSYSINI", QFile::encodeName(m_dir->path()));
        const QString driver = DataLink::freeTdsDriver();
        // Restored before the skip or checks below can return early. A null value means the
        // variable was unset and must be removed, not set to empty.
        old.isNull() ? qunsetenv("ODBCSYSINI") : qputenv("ODBCSYSINI", old);
        if (driver.isEmpty())
            QSKIP("FreeTDS ODBC driver (tdsodbc) not installed");
        QVERIFY2(driver.startsWith(u'/') && driver.endsWith(QStringLiteral("libtdsodbc.so")),
                 qPrintable(driver));
        QVERIFY(QFileInfo(driver).isFile());
    }

    // The password held inside Extended Properties must be found as the link's password so
    // scrubbing can hide it.
    void passwordInsideOdbcStringIsASecret() {
        const DataLink link = DataLink::fromContent(
            utf16Link(
                QStringLiteral("Provider=MSDASQL;Extended Properties=\"DSN=pos;UID=sa;PWD={Top;Secret}\"")),
            QStringLiteral("mem"));
        // The braces around the ODBC value are removed, and the ';' inside them stays part of the
        // password.
        QCOMPARE(link.password, QStringLiteral("Top;Secret"));
        QVERIFY(!link.scrub(QStringLiteral("login failed for Top;Secret"))
                     .contains(QStringLiteral("Top;Secret")));
    }

    // Password values are masked whatever they are; a password that still stands in the text as a word
    // withholds the text, and a word that merely holds the password inside it is no occurrence.
    void scrub_data() {
        // Each row gives a password, a message and the expected scrubbed text. An empty expected
        // text means the message must be withheld rather than partly masked.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("scrubbed"); // empty: withheld
        // Every PWD or password value is masked, whatever the link's password is. The braced ODBC
        // value {a;b}}c}, with its doubled closing brace, is masked whole.
        QTest::newRow("password values") << "hunter2"
                                         << "DRIVER={x};PWD={a;b}}c};UID=sa; password = zz"
                                         << "DRIVER={x};PWD=****;UID=sa; password = ****";
        QTest::newRow("the link's own value") << "hunter2"
                                              << "Password=hunter2;User ID=sa"
                                              << "Password=****;User ID=sa";
        // "erve" occurs only inside "Server", which does not count as an occurrence, so the text
        // passes unchanged.
        QTest::newRow("inside a longer word") << "erve"
                                              << "[FreeTDS][SQL Server]Login failed"
                                              << "[FreeTDS][SQL Server]Login failed";
        // "Server" stands as a whole word in the text, so the text is withheld.
        QTest::newRow("a word of the driver's text") << "Server"
                                                     << "[FreeTDS][SQL Server]Login failed"
                                                     << "";
        QTest::newRow("free occurrence") << "hunter2"
                                         << "login hunter2 failed"
                                         << "";
        // With no password set, values after "PWD=" are still masked.
        QTest::newRow("no password") << ""
                                     << "[FreeTDS][SQL Server]Login failed; PWD=x"
                                     << "[FreeTDS][SQL Server]Login failed; PWD=****";
    }
    void scrub() {
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, scrubbed);
        DataLink link;
        link.password = password;
        // The withheld form cannot be compared to a fixed string, so the checks below test its
        // properties instead.
        const QString text = link.scrub(message);
        if (!scrubbed.isEmpty()) {
            QCOMPARE(text, scrubbed);
            return;
        }
        // The withheld result must not contain the password.
        QVERIFY2(!text.contains(password), qPrintable(text));
        // Whichever word of the text the password is, the same text comes out: nothing shows which.
        for (const QString& word :
             message.split(QRegularExpression(QStringLiteral("\\W+")), Qt::SkipEmptyParts)) {
            // Each word of the message in turn is set as the password. Every one must give the
            // same output as the first, so the output does not reveal which word was the password.
            link.password = word;
            QCOMPARE(link.scrub(message), text);
        }
    }

    // A SQL Server that does not answer: a clear error, within the login timeout, and no password.
    void freeTdsClosedPort_data() {
        // Whether FreeTDS is found as a registered driver or, with ODBCSYSINI pointed at an empty
        // folder, by its library path.
        QTest::addColumn<bool>("registered");
        QTest::newRow("registered driver") << true;
        QTest::newRow("driver by path") << false;
    }
    void freeTdsClosedPort() {
        QFETCH(bool, registered);
        const QByteArray old = qgetenv("ODBCSYSINI");
        // The scope guard restores ODBCSYSINI on every exit, including QSKIP and failed checks,
        // which return from the slot early.
        auto restore =
            qScopeGuard([&] { old.isNull() ? qunsetenv("ODBCSYSINI") : qputenv("ODBCSYSINI", old); });
        if (!registered)
            qputenv("ODBCSYSINI", QFile::encodeName(m_dir->path()));
        // Skips when neither lookup finds a FreeTDS driver.
        if (DataLink::freeTdsDriver().isEmpty())
            QSKIP("FreeTDS ODBC driver (tdsodbc) not installed");
        const QString file = path(QStringLiteral("QVRest.udl"));
        writeFile(file, utf16Link(QStringLiteral("Provider=SQLOLEDB.1;Password=\"S3cr;et\"\"Pw\";User ID=sa;"
                                                 "Initial Catalog=QVRest;Data Source=127.0.0.1,%1;"
                                                 "Connect Timeout=2")
                                      .arg(closedPort())));
        Connection cn;
        cn.setConnectionString(QStringLiteral("FILE NAME=") + file);
        Query q(&cn, QStringLiteral("q_cartao"),
                {QStringLiteral("SELECT estado FROM cartoes WHERE numero=:cartao"), {}});
        q.setParam(QStringLiteral("cartao"), 7);
        // After a failed open, both the query and the connection must be inactive, so the second
        // Open goes through the whole connect again.
        for (int attempt = 0; attempt < 2; ++attempt) { // the second try starts afresh and fails alike
            const QString message = errorOf([&] { q.Open(); });
            QVERIFY2(message.contains(QStringLiteral("q_cartao")), qPrintable(message));
            QVERIFY2(message.contains(file), qPrintable(message));
            QVERIFY2(!message.contains(QStringLiteral("S3cr")) && !message.contains(QStringLiteral("et\"Pw")),
                     qPrintable(message));
            // A failed Open leaves the query inactive and the connection closed rather than
            // half-open.
            QVERIFY(!q.Active());
            QVERIFY(!cn.isOpen());
        }
    }

    // Each row is a connection string and a part of the error expected when a statement runs on
    // it. Setting the string alone is not expected to fail; the error comes from ExecSQL.
    void connectionErrors_data() {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing link file") << "FILE NAME=.\\Nowhere.udl"
                                           << "Nowhere.udl' not found";
        // An empty FILE NAME is reported by quoting the property itself.
        QTest::newRow("nothing named") << "FILE NAME="
                                       << "FILE NAME=";
        QTest::newRow("no connection string") << ""
                                              << "no connection string";
        QTest::newRow("init string, unknown provider") << "Provider=Foo.Bar.1;Password=S3cr"
                                                       << "'Foo.Bar.1'";
        QTest::newRow("missing database file") << "Provider=SQLite;Data Source=gone.db"
                                               << "gone.db' of the";
        QTest::newRow("link file is a folder") << "FILE NAME=.\\folder"
                                               << "folder' is a folder, not a file";
        QTest::newRow("database file is a folder")
            << "Provider=SQLite;Data Source=folder"
            << "folder' of the data link 'connection string' (provider SQLite) is a folder";
    }
    void connectionErrors() {
        QFETCH(QString, connectionString);
        QFETCH(QString, error);
        // The folder that the "is a folder" rows name as the link file or the database file.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        Connection cn;
        cn.setConnectionString(connectionString);
        Query q(&cn, QStringLiteral("q_delmdb"), {QStringLiteral("DELETE FROM tabela"), {}});
        // The error is raised by ExecSQL, which opens the connection on first use.
        const QString message = errorOf([&] { q.ExecSQL(); });
        // Every connection error is prefixed with the failing query's name and ": ".
        QVERIFY2(message.startsWith(QStringLiteral("q_delmdb: ")), qPrintable(message));
        QVERIFY2(message.contains(error), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("S3cr")), qPrintable(message));
        // The missing-database row must not create gone.db as a side effect, as opening SQLite on
        // a missing path could.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("gone.db")))); // never created by the attempt
    }

    // Every folder and file name in the connection string and the link differs in case from the
    // name on disk. The test passes only if each part is matched without case.
    void linkFileNameWithoutCase() {
        // Windows names: "Links" finds "links", "QVCheckout.UDL" finds "qvcheckout.udl", and so on.
        writeFile(path(QStringLiteral("data/local.db")), {});
        writeFile(path(QStringLiteral("links/qvcheckout.udl")),
                  utf16Link(QStringLiteral("Provider=SQLite;Data Source=.\\DATA\\Local.DB")));
        Connection cn;
        cn.setConnectionString(QStringLiteral("FILE NAME=.\\Links\\QVCheckout.UDL"));
        // Asking for the dialect already reads the link, so the case-insensitive lookup is
        // exercised before any statement runs.
        QCOMPARE(cn.dialect(), Dialect::SQLite);
        Query(&cn, QStringLiteral("q_create"), {QStringLiteral("CREATE TABLE tabela (cartao, nome)"), {}})
            .ExecSQL();
        // The CREATE must have written to the existing data/local.db, which was empty before.
        QVERIFY(QFileInfo(path(QStringLiteral("data/local.db"))).size() > 0);
        // Only the two folders made above may exist, so no "Links", "DATA" or other variant was
        // created by the connection.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"data", "links"})); // nothing made under the names as written
    }

    // Link bytes given directly to the connection, with a name used only as the description.
    // setLinkContent can be called again to replace them.
    void linkContentInMemory() {
        writeFile(path(QStringLiteral("pos.db")), {});
        Connection cn;
        // Data Source is still resolved as a relative file, which exists only because pos.db was
        // created above.
        cn.setLinkContent(utf16Link(QStringLiteral("Provider=SQLite;Data Source=pos.db")),
                          QStringLiteral("QVRest.xdl"));
        QCOMPARE(cn.dialect(), Dialect::SQLite);
        QCOMPARE(cn.description(), QStringLiteral("QVRest.xdl"));

        // The caller's message for bytes that do not decode to a link at all.
        const QString notALink = QStringLiteral("QVRest.xdl could not be descrambled");
        // Bytes that are a valid link with an unknown provider produce the normal provider error
        // naming QVRest.xdl and the provider. The caller's message is not used for these.
        cn.setLinkContent(utf16Link(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0")),
                          QStringLiteral("QVRest.xdl"), notALink);
        const QString message = errorOf([&] { cn.open(); });
        QVERIFY2(message.contains(QStringLiteral("QVRest.xdl")) &&
                     message.contains(QStringLiteral("Microsoft.Jet.OLEDB.4.0")),
                 qPrintable(message));

        // Bytes that hold no link at all get the caller's message, not a guess at a provider.
        for (const QByteArray& bytes : {QByteArray("\x93\x11garbage\xfe;=x"), QByteArray()}) {
            // Unreadable bytes or no bytes at all must fail with exactly the caller's message.
            cn.setLinkContent(bytes, QStringLiteral("QVRest.xdl"), notALink);
            QCOMPARE(errorOf([&] { cn.open(); }), notALink);
        }
        // Replacing the content again after failures works, and the new link is used.
        cn.setLinkContent(utf16Link(QStringLiteral("Provider=SQLite;Data Source=pos.db")),
                          QStringLiteral("QVRest.xdl"), notALink);
        QCOMPARE(cn.dialect(), Dialect::SQLite);
    }

    // Writes three rows covering a currency, a double, a date-time, a date and NULLs, then reads
    // them back through a query with two SQL texts.
    void roundTrip() {
        auto cn = sqliteConnection();
        // The row compared against both the stored text form and the parsed QDateTime.
        const QDateTime night(QDate(2024, 5, 17), QTime(22, 0, 5));
        // The expected raw values imply four decimal places: "12,345" reads back as raw 123450,
        // that is 12.3450. Likewise 0.1 + 0.2, which is not exactly 0.3 as a double, reads back as
        // raw 3000, that is 0.3000.
        insertCard(*cn, 7, QVariant::fromValue(*Currency::parse(u"12,345")), night,
                   QStringLiteral("O'Neil: 12:30"));
        // A QDate parameter is stored as midnight of that day, as the "2024-05-17 00:00:00" read
        // below shows.
        insertCard(*cn, 8, 0.1 + 0.2, QDate(2024, 5, 17), QStringLiteral("Zé"));
        insertCard(*cn, 9, QVariant(), QVariant(), QStringLiteral("?"));

        // The same parameter twice; the T-SQL text would not run on SQLite, so the SQLite one must be used.
        Query q(cn.get(), QStringLiteral("q_cartao"),
                {QStringLiteral("SELECT TOP 1 numero FROM cartoes WHERE numero=:cartao"),
                 QStringLiteral("SELECT numero, minimo, data, nome FROM cartoes\n"
                                "WHERE numero = :cartao OR numero = :CARTAO + 1 ORDER BY numero")});
        // Parameter names match without case, so "Cartao" fills both :cartao and :CARTAO. With
        // numero 7 the statement selects 7 and 8.
        q.setParam(QStringLiteral("Cartao"), 7);
        q.Open();
        QVERIFY(q.Active());
        // Rows 7 and 8, in that order because of ORDER BY.
        QCOMPARE(q.RecordCount(), 2);
        QCOMPARE(q.fieldNames(), (QStringList{"numero", "minimo", "data", "nome"}));
        QCOMPARE(q.FieldAsInteger(QStringLiteral("NUMERO")), 7);
        // Currency read back from the REAL column equals the raw value 123450 set through parse.
        QCOMPARE(q.FieldAsCurrency(QStringLiteral("minimo")), Currency::fromRaw(123450));
        // SQLite stores the date-time parameter as "YYYY-MM-DD hh:mm:ss" text.
        QCOMPARE(q.FieldAsString(QStringLiteral("data")), QStringLiteral("2024-05-17 22:00:05")); // as stored
        QCOMPARE(q.FieldAsDateTime(QStringLiteral("data")), night);
        QCOMPARE(q.FieldAsString(QStringLiteral("nome")), QStringLiteral("O'Neil: 12:30"));
        q.Next();
        QCOMPARE(q.Field(0).toInt(), 8);
        QCOMPARE(q.FieldAsCurrency(QStringLiteral("minimo")), Currency::fromRaw(3000));
        QCOMPARE(q.FieldAsString(QStringLiteral("data")), QStringLiteral("2024-05-17 00:00:00"));
        q.Next();
        // Two Next calls on two rows reach the end.
        QVERIFY(q.Eof());
        QVERIFY(q.FieldByName(QStringLiteral("numero")).isNull()); // past the end a field reads NULL
        // First moves back to row 7 without running the statement again.
        q.First();
        QCOMPARE(q.FieldAsInteger(QStringLiteral("numero")), 7);

        // Date-time and day parameters compare equal to the stored text.
        Query byDate(cn.get(), QStringLiteral("q_data"),
                     {QStringLiteral("SELECT numero FROM cartoes WHERE data = :data OR data = :dia"), {}});
        // Both a date-time and a day parameter must bind as the same text the insert stored. Each
        // matches one row, 7 and 8.
        byDate.setParam(QStringLiteral("data"), night);
        byDate.setParam(QStringLiteral("dia"), QDate(2024, 5, 17));
        byDate.Open();
        QCOMPARE(byDate.RecordCount(), 2);

        // NULLs read as 0 / empty; a parameter never set binds NULL.
        Query nulls(cn.get(), QStringLiteral("q_nulls"),
                    {QStringLiteral("SELECT minimo, data, :unset AS u FROM cartoes WHERE numero = 9"), {}});
        // Only card 9 has NULL minimo and data.
        nulls.Open();
        QVERIFY(nulls.FieldIsNull(QStringLiteral("minimo")));
        // A NULL reads as a default Currency, and a NULL date-time reads as invalid.
        QCOMPARE(nulls.FieldAsCurrency(QStringLiteral("minimo")), Currency());
        QVERIFY(!nulls.FieldAsDateTime(QStringLiteral("data")).isValid());
        // :unset was never given a value, so it binds NULL.
        QVERIFY(nulls.FieldIsNull(QStringLiteral("u")));
    }

    // Date-times as either database hands them over; text that is no date-time is an error, not a guess.
    void dateTimeValues_data() {
        // Each row gives a value as a driver might return it and the expected QDateTime. An
        // invalid expected value with a non-null input means toDateTime must throw EConvertError.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QDateTime>("expected"); // invalid: EConvertError, unless the value is NULL
        const QDateTime night(QDate(2024, 5, 17), QTime(22, 0, 5));
        QTest::newRow("stored form") << QVariant(QStringLiteral("2024-05-17 22:00:05")) << night;
        QTest::newRow("ISO form") << QVariant(QStringLiteral("2024-05-17T22:00:05")) << night;
        QTest::newRow("milliseconds") << QVariant(QStringLiteral("2024-05-17 22:00:05.000")) << night;
        QTest::newRow("a day") << QVariant(QStringLiteral("2024-05-17")) << QDate(2024, 5, 17).startOfDay();
        // A QDateTime value passes through as it is.
        QTest::newRow("QDateTime") << QVariant(night) << night;
        QTest::newRow("NULL") << QVariant() << QDateTime();
        // Text in the right shape but naming an impossible date or hour is rejected rather than
        // rolled over.
        QTest::newRow("no such day") << QVariant(QStringLiteral("2024-02-30 22:00:05")) << QDateTime();
        QTest::newRow("hour 24") << QVariant(QStringLiteral("2024-05-17 24:00:00")) << QDateTime();
        QTest::newRow("sign in a number") << QVariant(QStringLiteral("-024-05-17 22:00:05")) << QDateTime();
        QTest::newRow("letters") << QVariant(QStringLiteral("2024-05-17 2a:00:05")) << QDateTime();
    }
    // Checks Query::toDateTime directly, with no database.
    void dateTimeValues() {
        QFETCH(QVariant, value);
        QFETCH(QDateTime, expected);
        // A NULL value is expected to return an invalid QDateTime, not to throw.
        if (expected.isValid() || value.isNull()) {
            QCOMPARE(Query::toDateTime(value), expected);
            return;
        }
        QVERIFY_THROWS_EXCEPTION(EConvertError, Query::toDateTime(value));
    }

    // A ':' inside string literals, block comments and line comments is not a parameter, and
    // neither is the colon in '12:30'. Only :x outside them counts.
    void placeholdersInQuotesAndComments() {
        auto cn = sqliteConnection();
        Query q(cn.get(), QStringLiteral("q_lit"),
                {QStringLiteral("SELECT ':x' AS lit, :x AS v, /* :z */ '12:30' AS t -- :y\n"), {}});
        // Only x is a parameter, so setting y or z below is an error.
        QCOMPARE(q.paramNames(), QStringList{QStringLiteral("x")});
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.setParam(QStringLiteral("y"), 1));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.setParam(QStringLiteral("z"), 1));
        q.setParam(QStringLiteral("x"), QStringLiteral("v"));
        q.Open();
        // The quoted ':x' comes back as literal text and is not replaced by the parameter value.
        QCOMPARE(q.FieldAsString(QStringLiteral("lit")), QStringLiteral(":x"));
        QCOMPARE(q.FieldAsString(QStringLiteral("v")), QStringLiteral("v"));
        QCOMPARE(q.FieldAsString(QStringLiteral("t")), QStringLiteral("12:30"));
        // The T-SQL shape: '@' variables and "::" stay, each ":name" is one positional parameter.
        Query tsql(
            cn.get(), QStringLiteral("q_react"),
            {QStringLiteral("DECLARE @minimo MONEY\nSET @minimo=:minimo\nUPDATE cartoes SET estado=:estado, "
                            "minimo=@minimo WHERE numero=:cartao AND x::int = 1"),
             {}});
        // Names are listed in order of appearance. "@minimo" and "x::int" are not parameters,
        // while the ":minimo" after "=" is.
        QCOMPARE(tsql.paramNames(), (QStringList{"minimo", "estado", "cartao"}));
    }

    // Field access by alias and the item model that mirrors the query's rows.
    void fieldsAndModel() {
        auto cn = sqliteConnection();
        insertCard(*cn, 1, 1.5, QVariant(), QStringLiteral("a"));
        insertCard(*cn, 2, 2.5, QVariant(), QStringLiteral("b"));
        Query q(
            cn.get(), QStringLiteral("q_cons"),
            {QStringLiteral("SELECT nome AS descricao, minimo AS valor FROM cartoes ORDER BY numero"), {}});
        // IsEmpty throws on a query that was never opened.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.IsEmpty()); // closed
        // The model exists before Open and shows no rows until then. The same pointer is used
        // throughout.
        QAbstractItemModel* model = q.model();
        QCOMPARE(model->rowCount(), 0);
        q.Open();
        QVERIFY(!q.IsEmpty());
        // Field names match without case. A column left out of the SELECT is not a field.
        QVERIFY(q.hasField(QStringLiteral("VALOR")) && !q.hasField(QStringLiteral("numero")));
        const QString message = errorOf([&] { q.FieldByName(QStringLiteral("numero")); });
        QVERIFY2(message.contains(QStringLiteral("Field 'numero' not found")), qPrintable(message));
        // The model shows the aliases as headers and the fetched rows as data.
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("descricao"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("valor"));
        QCOMPARE(model->data(model->index(1, 0)).toString(), QStringLiteral("b"));

        // Rows stay with the query after the connection is gone.
        cn.reset();
        // The connection was released just before this, yet the second row is still read, so the
        // rows are held by the query.
        q.Next();
        QCOMPARE(q.FieldAsString(QStringLiteral("descricao")), QStringLiteral("b"));

        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        // Close empties the model with a single reset.
        q.Close();
        QVERIFY(!q.Active());
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(reset.count(), 1);
    }

    // Opening an active query closes it, runs it again and moves the cursor back to the start.
    // Rows inserted since the first Open are therefore seen.
    void reopenRunsAfresh() {
        auto cn = sqliteConnection();
        insertCard(*cn, 1, 1, QVariant(), QStringLiteral("a"));
        Query q(cn.get(), QStringLiteral("q_all"), {QStringLiteral("SELECT numero FROM cartoes"), {}});
        q.Open();
        q.Next();
        insertCard(*cn, 2, 1, QVariant(), QStringLiteral("b"));
        // The statement is run again, not just rewound, because card 2 was inserted after the
        // first Open.
        q.Open(); // active: closed and run again, cursor back at the start
        QCOMPARE(q.RecordCount(), 2);
        QCOMPARE(q.currentRow(), 0);
        QCOMPARE(q.model()->rowCount(), 2);
    }

    // A failed statement names the query, the database and the link, and leaves the connection
    // usable.
    void failedStatementNamesItself() {
        auto cn = sqliteConnection();
        Query bad(cn.get(), QStringLiteral("q_bad"), {QStringLiteral("SELECT nada FROM cartoes"), {}});
        const QString message = errorOf([&] { bad.Open(); });
        QVERIFY2(message.startsWith(QStringLiteral("q_bad: ")) && message.contains(QStringLiteral("nada")),
                 qPrintable(message));
        // An installer can tell which database and which link.
        QVERIFY2(message.contains(path(QStringLiteral("pos.db"))) &&
                     message.contains(path(QStringLiteral("pos.udl"))),
                 qPrintable(message));
        // A failed Open leaves the query inactive.
        QVERIFY(!bad.Active());
        // The same connection still runs statements after the failure.
        QCOMPARE(countCards(*cn), 0); // the connection works on
        Query noRows(cn.get(), QStringLiteral("q_norows"), {QStringLiteral("DELETE FROM cartoes"), {}});
        // Open expects a statement that returns rows. A DELETE makes Open throw.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, noRows.Open());
    }

    // Moves the database file away and back, then moves the link file away. This shows a missing
    // database is found again and the link is not read twice.
    void databaseComesBack() {
        auto cn = sqliteConnection();
        insertCard(*cn, 1, 1, QVariant(), QStringLiteral("a"));
        // While pos.db is gone, the next statement fails and names it.
        QVERIFY(QFile::rename(path(QStringLiteral("pos.db")), path(QStringLiteral("away.db"))));
        const QString message = errorOf([&] { countCards(*cn); });
        QVERIFY2(message.contains(QStringLiteral("pos.db")), qPrintable(message));
        // With the file back at its path, the same connection works again without being set up
        // anew.
        QVERIFY(QFile::rename(path(QStringLiteral("away.db")), path(QStringLiteral("pos.db"))));
        QCOMPARE(countCards(*cn), 1);

        // The link file is read once: once read, it may go.
        QVERIFY(QFile::rename(path(QStringLiteral("pos.udl")), path(QStringLiteral("away.udl"))));
        // pos.udl has been renamed, yet statements still run, because the link was read when the
        // string was set.
        QCOMPARE(countCards(*cn), 1);
        // A new link takes the next connection string.
        cn->setConnectionString(QStringLiteral("FILE NAME=.\\pos.udl"));
        // Setting the connection string again reads the link again, so the missing pos.udl is now
        // reported.
        QVERIFY(errorOf([&] { countCards(*cn); }).contains(QStringLiteral("pos.udl' not found")));
    }

    // One open database serves every statement; one closed under the connection is opened again.
    void connectionStaysOpen() {
        // All statements share one open database. The connection reopens only when the database
        // was closed behind its back.
        auto cn = sqliteConnection();
        QSignalSpy opened(cn.get(), &Connection::opened);
        for (int i = 1; i <= 3; ++i)
            insertCard(*cn, i, 1, QVariant(), QStringLiteral("a"));
        QCOMPARE(countCards(*cn), 3);
        // No new open during the inserts and count, because the connection stayed open after the
        // CREATE in sqliteConnection.
        QCOMPARE(opened.count(), 0);
        QVERIFY(cn->isOpen());

        // Closes the database behind the connection through Qt's own registry under the
        // connection's name, without removing it.
        QSqlDatabase::database(cn->connectionName(), false).close();
        QCOMPARE(countCards(*cn), 3);
        // The next statement notices the closed database, opens it once and succeeds.
        QCOMPARE(opened.count(), 1);
    }

    // A database file replaced at its path (a restore from backup) is noticed before the next statement
    // outside a unit of work, and at the start of a unit: nothing is written to the old file.
    void replacedFileIsNoticed_data() {
        // The replaced file is noticed before a plain statement, or at the start of a unit.
        QTest::addColumn<bool>("inUnit");
        QTest::newRow("statement") << false;
        QTest::newRow("unit") << true;
    }
    // A copy made after card 1 is put over the live file, so card 2 exists only in the old file.
    // The restored file is expected to hold cards 1 and 3.
    void replacedFileIsNoticed() {
        QFETCH(bool, inUnit);
        auto cn = sqliteConnection();
        insertCard(*cn, 1, 1, QVariant(), QStringLiteral("a"));
        const QString db = path(QStringLiteral("pos.db"));
        // The backup holds only card 1.
        QVERIFY(QFile::copy(db, path(QStringLiteral("restored.db"))));
        insertCard(*cn, 2, 1, QVariant(), QStringLiteral("b")); // not in the backup
        // The restored copy replaces pos.db under the same name while the connection still has the
        // old file open.
        QVERIFY(renameOver(path(QStringLiteral("restored.db")), db));

        // When inUnit is set, the unit is created after the replacement, so noticing it is the
        // unit's job. It stays active to the end of the slot.
        std::optional<Unit> unit;
        if (inUnit)
            unit.emplace(*cn);
        insertCard(*cn, 3, 1, QVariant(), QStringLiteral("c"));
        // Cards 1 and 3: the insert went to the restored file, and card 2 from the old file is
        // gone.
        QCOMPARE(countCards(*cn), 2); // the restored card and the new one

        // A second, independent connection confirms on disk that card 3 went to the new file.
        Connection other;
        other.setConnectionString(QStringLiteral("FILE NAME=.\\pos.udl"));
        QCOMPARE(countCards(other), 2);
    }

    // Within a unit the statements stay on the file they began on; the file replaced meanwhile fails the
    // first write, which reopens the connection once and runs again only while the unit wrote nothing.
    void lostConnectionIsReopenedOnce_data() {
        // Whether the unit had written before the file was replaced decides whether the failing
        // write is run again or reported.
        QTest::addColumn<bool>("wroteBefore");
        QTest::newRow("nothing written yet: runs again") << false;
        QTest::newRow("written before: reported") << true;
    }
    // Traced case by case. Without a write, the unit reads 1 card, the insert of card 3 fails on
    // the old file, the connection reopens and runs it again, and the new file holds cards 1 and
    // 3. After a write of card 2, the failure is reported and the next count reopens onto the new
    // file, which holds only card 1.
    void lostConnectionIsReopenedOnce() {
        QFETCH(bool, wroteBefore);
        auto cn = sqliteConnection();
        insertCard(*cn, 1, 1, QVariant(), QStringLiteral("a"));
        const QString db = path(QStringLiteral("pos.db"));
        // The backup holds only card 1.
        QVERIFY(QFile::copy(db, path(QStringLiteral("restored.db"))));
        // Counts only opens from here on; the first open by sqliteConnection is not included.
        QSignalSpy opened(cn.get(), &Connection::opened);
        {
            // Inside the unit, statements stay on the file they started on, even after it is
            // replaced.
            Unit unit(*cn);
            if (wroteBefore)
                insertCard(*cn, 2, 1, QVariant(), QStringLiteral("b"));
            // Still the old file: card 1, plus card 2 when it was written.
            QCOMPARE(countCards(*cn), wroteBefore ? 2 : 1);
            // Replaces pos.db while the unit has the old file open.
            QVERIFY(renameOver(path(QStringLiteral("restored.db")), db));
            // errorOf returns an empty string when the insert succeeds after being run again.
            const QString message = errorOf([&] { insertCard(*cn, 3, 1, QVariant(), QStringLiteral("c")); });
            // With an earlier write, running again could lose or double that write, so the error
            // is reported and no reopen happens yet.
            QCOMPARE(opened.count(), wroteBefore ? 0 : 1); // reported: reopened by the next statement
            if (wroteBefore) {
                QVERIFY2(message.startsWith(QStringLiteral("q_insert: ")) && message.contains(db),
                         qPrintable(message));
            } else {
                QVERIFY2(message.isEmpty(), qPrintable(message));
            }
            // Both cases now read the new file. When wroteBefore is set, this count is what
            // reopens the connection.
            QCOMPARE(countCards(*cn), wroteBefore ? 1 : 2); // the new file, reached without a restart
        }
        // One open in either case; ending the unit opens nothing more.
        QCOMPARE(opened.count(), 1);
    }

    // Each row pairs a dialect and a driver's error text and code with whether it is a lost
    // connection. Lost connections may be reopened; other errors are reported as they are.
    void connectionLoss_data() {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("databaseText");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("lost");
        // The dialect is carried as int in the data table and cast back in the test.
        const int lite = int(Dialect::SQLite), tsql = int(Dialect::TSql);
        // These SQLite rows are matched by their codes, since the first two share the same text.
        QTest::newRow("SQLite disk I/O error") << lite << "disk I/O error"
                                               << "10" << true;
        QTest::newRow("SQLite short read") << lite << "disk I/O error"
                                           << "522" << true;
        QTest::newRow("SQLite cannot open") << lite << "unable to open database file"
                                            << "14" << true;
        QTest::newRow("SQLite moved") << lite << "attempt to write a readonly database"
                                      << "1032" << true;
        QTest::newRow("SQLite no such table") << lite << "no such table: cartoes"
                                              << "1" << false;
        QTest::newRow("SQLite not a database") << lite << "file is not a database"
                                               << "26" << false;
        QTest::newRow("SQLite busy") << lite << "database is locked"
                                     << "5" << false;
        // The T-SQL rows with code 0 must be matched from their driver text or SQLSTATE alone.
        QTest::newRow("ODBC link failure") << tsql << "[FreeTDS][SQL Server]Communication link failure"
                                           << "0" << true;
        QTest::newRow("FreeTDS read failed") << tsql << "[FreeTDS][SQL Server]Read from the server failed"
                                             << "20004" << true;
        // The SQLSTATE can appear at the end of the driver text.
        QTest::newRow("state 08S01") << tsql << "[unixODBC]something, 08S01"
                                     << "0" << true;
        QTest::newRow("state 08003") << tsql << "[unixODBC]Connection not open, 08003"
                                     << "0" << true;
        QTest::newRow("syntax error") << tsql << "[FreeTDS][SQL Server]Incorrect syntax near 'x'."
                                      << "102" << false;
        QTest::newRow("deadlock") << tsql << "[FreeTDS][SQL Server]Transaction was deadlocked"
                                  << "1205" << false;
    }
    // Checks the static classification directly on a constructed QSqlError, without a database.
    void connectionLoss() {
        QFETCH(int, dialect);
        QFETCH(QString, databaseText);
        QFETCH(QString, code);
        QFETCH(bool, lost);
        // The row's code is passed as the native error code.
        const QSqlError error(QStringLiteral("Unable to execute statement"), databaseText,
                              QSqlError::StatementError, code);
        QCOMPARE(Connection::isConnectionLoss(error, Dialect(dialect)), lost);
    }

    // Covers explicit Begin, Rollback and Commit calls, and the scoped Transaction.
    void transactions() {
        auto cn = sqliteConnection();
        cn->BeginTrans();
        QVERIFY(cn->InTransaction());
        // Nested transactions are refused.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, cn->BeginTrans());
        insertCard(*cn, 1, 1, QVariant(), QStringLiteral("a"));
        insertCard(*cn, 2, 1, QVariant(), QStringLiteral("b"));
        QCOMPARE(countCards(*cn), 2); // visible inside
        // Both inserts are undone.
        cn->RollbackTrans();
        QCOMPARE(countCards(*cn), 0);

        // The Transaction is not committed before the bad UPDATE throws. Leaving the block through
        // the exception must roll back card 1.
        try { // an error between the writes leaves nothing written
            Transaction t(*cn);
            insertCard(*cn, 1, 1, QVariant(), QStringLiteral("a"));
            // Table "nada" does not exist, so ExecSQL throws.
            Query(cn.get(), QStringLiteral("q_bad"), {QStringLiteral("UPDATE nada SET x=1"), {}}).ExecSQL();
            t.commit();
            QFAIL("the bad statement did not fail");
        } catch (const EDatabaseError&) {
        }
        // The unfinished Transaction ended its transaction when it was destroyed.
        QVERIFY(!cn->InTransaction());
        QCOMPARE(countCards(*cn), 0);

        {
            Transaction t(*cn);
            insertCard(*cn, 3, 1, QVariant(), QStringLiteral("c"));
            // Committed before the Transaction goes out of scope, so card 3 stays.
            t.commit();
        }
        QCOMPARE(countCards(*cn), 1);
        // There is no open transaction any more, so a bare CommitTrans throws.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, cn->CommitTrans());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include is needed because
// the Q_OBJECT test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDataLink)
#include "tst_datalink.moc"
