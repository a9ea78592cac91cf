/*
 * Reads data-link text (a link file, its bytes or an inline connection string) into a DataLink
 * that names a Qt SQL driver, a database name and connect options, and runs a Qt SQL connection
 * from it. fromFile and fromContent decode the bytes and take the first property line,
 * parseInitString splits it into lowercase keys, and fromInitString hands it by provider to the
 * SQLite, SQL Server (FreeTDS ODBC) or plain ODBC builder. Connection keeps its source until
 * open() first loads the link, caches it and registers a QSqlDatabase under a name of its own;
 * closeDatabase removes prepared statements, any transaction and the registration in that order.
 * Units of work, transactions and lostAndMayRetry together decide whether a failed call may
 * reconnect and run once more.
 */
#include "platform/DataLink.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <atomic>
#include <sys/stat.h>

namespace platform {

namespace {

// In seconds; timeoutOf falls back to it when "connect timeout" is missing, no number, or not
// positive.
constexpr int DefaultLoginTimeout = 5;
// Statements get at least this long before the driver gives up on a silent server.
constexpr int MinStatementTimeout = 30;
// No link file is anywhere near this; the cap keeps a wrong path (a device, a big file) harmless.
constexpr qint64 MaxLinkFileSize = 1 << 20;
// When the cache reaches this size, prepared() clears all of it, not just one entry.
constexpr size_t MaxPreparedStatements = 64;

// Every failure in this file raises EDatabaseError with a finished message; being noreturn lets
// callers such as fromInitString end without a return.
[[noreturn]] void fail(const QString& message) {
    throw EDatabaseError(message);
}

QString linkName(const QString& description) {
    return description.isEmpty() ? QStringLiteral("data link")
                                 : QStringLiteral("data link '%1'").arg(description);
}

QString providerBase(const QString& provider) {
    // Removes one trailing dot-and-digits suffix, so "SQLNCLI11.1" becomes "sqlncli11" and
    // "MSOLEDBSQL.19" becomes "msoledbsql".
    static const QRegularExpression version(QStringLiteral("\\.\\d+$"));
    QString base = provider.trimmed();
    base.remove(version);
    return base.toLower();
}

// An ODBC attribute value, braced when it holds characters that would end or confuse it.
QString odbcValue(const QString& value) {
    // Braces are needed for ';', '{', '}', '=' or a blank at either end; inside them each '}' is
    // doubled, so "a;b}" becomes "{a;b}}}".
    static const QRegularExpression special(QStringLiteral("[;{}=]|^\\s|\\s$"));
    if (!value.contains(special))
        return value;
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

int timeoutOf(const QHash<QString, QString>& props) {
    bool ok = false;
    const int seconds = props.value(QStringLiteral("connect timeout")).toInt(&ok);
    return ok && seconds > 0 ? seconds : DefaultLoginTimeout;
}

QString odbcTimeoutOptions(int loginTimeout) {
    // The statement timeout never drops below MinStatementTimeout: login 5 gives
    // "SQL_ATTR_LOGIN_TIMEOUT=5;SQL_ATTR_CONNECTION_TIMEOUT=30", and login 60 gives 60 for both.
    return QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%2")
        .arg(loginTimeout)
        .arg(qMax(loginTimeout, MinStatementTimeout));
}

bool isTrue(const QString& value) {
    const QString v = value.trimmed().toLower();
    // "sspi" counts as true, so "Integrated Security=SSPI" is caught as well as "true" or "yes".
    return v == u"sspi" || v == u"true" || v == u"yes";
}

QString odbcinstPath() {
    // ODBCSYSINI names the folder of odbcinst.ini, as it does for unixODBC; without it the system
    // file under /etc is read.
    const QString dir = qEnvironmentVariable("ODBCSYSINI");
    if (!dir.isEmpty())
        return QDir(dir).filePath(QStringLiteral("odbcinst.ini"));
    return QStringLiteral("/etc/odbcinst.ini");
}

// The Driver= of a section of odbcinst.ini; empty when the section or key is missing.
QString registeredDriverLibrary(const QString& section) {
    QFile file(odbcinstPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Every section header resets inSection, and the name compares case-insensitively; the
            // first Driver key of the section wins.
            inSection = line.compare(u'[' + section + u']', Qt::CaseInsensitive) == 0;
        } else if (inSection) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0 && line.left(eq).trimmed().compare(u"Driver", Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1).trimmed();
        }
    }
    return {};
}

QString findFreeTdsLibrary() {
    QStringList candidates;
    const QDir lib(QStringLiteral("/usr/lib"));
    // One candidate per subfolder of /usr/lib, tried before the fixed paths; the first regular
    // file found is returned.
    for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << lib.filePath(arch + QStringLiteral("/odbc/libtdsodbc.so"));
    candidates << QStringLiteral("/usr/lib/odbc/libtdsodbc.so")
               << QStringLiteral("/usr/local/lib/libtdsodbc.so") << QStringLiteral("/usr/lib64/libtdsodbc.so")
               << QStringLiteral("/usr/lib/libtdsodbc.so");
    for (const QString& path : candidates)
        if (QFileInfo(path).isFile())
            return path;
    return {};
}

DataLink sqliteLink(DataLink link, const QHash<QString, QString>& props) {
    const QString source = props.value(QStringLiteral("data source"));
    if (source.isEmpty())
        fail(QStringLiteral("The %1 (provider %2) names no database file (Data Source)")
                 .arg(linkName(link.description), link.provider));
    link.driver = QStringLiteral("QSQLITE");
    // resolvePath makes the path absolute and matches each part case-insensitively, so a path
    // written on Windows can still find the file.
    link.databaseName = DataLink::resolvePath(source);
    // Five seconds of waiting on a locked file; openDatabase replaces this option when the
    // Connection has a busy timeout of its own.
    link.connectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    return link;
}

DataLink sqlServerLink(DataLink link, const QHash<QString, QString>& props) {
    // Windows authentication is refused before anything else, so the message gives that reason
    // rather than a later login failure.
    if (isTrue(props.value(QStringLiteral("integrated security"))) ||
        isTrue(props.value(QStringLiteral("trusted_connection"))))
        fail(
            QStringLiteral("The %1 (provider %2) asks for Windows authentication (Integrated Security=SSPI), "
                           "which cannot work on this station: give the link a User ID and Password")
                .arg(linkName(link.description), link.provider));
    QString server = props.value(QStringLiteral("data source")).trimmed();
    if (server.startsWith(u"tcp:", Qt::CaseInsensitive))
        server = server.mid(4).trimmed();
    if (server.isEmpty())
        fail(QStringLiteral("The %1 (provider %2) names no server (Data Source)")
                 .arg(linkName(link.description), link.provider));
    QString port;
    // The last comma separates the port, so "db\main,1500" gives port "1500" and "db\main"; a port
    // outside 1 to 65535 fails.
    const qsizetype comma = server.lastIndexOf(u',');
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
        bool ok = false;
        const int n = port.toInt(&ok);
        if (!ok || n <= 0 || n > 65535)
            fail(QStringLiteral("The %1 (provider %2) names the port '%3', which is no port number")
                     .arg(linkName(link.description), link.provider, port));
    }
    QString instance;
    // The instance is split off after the port: "db\main" becomes server "db" and instance "main".
    const qsizetype backslash = server.indexOf(u'\\');
    if (backslash >= 0) {
        instance = server.mid(backslash + 1).trimmed();
        server = server.left(backslash).trimmed();
    }
    // The local-server aliases ".", "(local)" and "localhost" all become the loopback address.
    if (server == u"." || server.compare(u"(local)", Qt::CaseInsensitive) == 0 ||
        server.compare(u"localhost", Qt::CaseInsensitive) == 0)
        server = QStringLiteral("127.0.0.1");

    // Either the registered name "FreeTDS" or a library path; both go inside DRIVER={...}.
    const QString driver = DataLink::freeTdsDriver();
    if (driver.isEmpty())
        fail(QStringLiteral("The %1 (provider %2) needs the FreeTDS ODBC driver, which is not installed "
                            "(Debian package tdsodbc)")
                 .arg(linkName(link.description), link.provider));

    QStringList parts;
    parts << QStringLiteral("DRIVER={%1}").arg(driver);
    // An explicit port wins over an instance name, as with the Windows clients.
    if (!instance.isEmpty() && port.isEmpty()) {
        parts << QStringLiteral("SERVER=%1").arg(odbcValue(server + u'\\' + instance));
    } else {
        parts << QStringLiteral("SERVER=%1").arg(odbcValue(server));
        parts << QStringLiteral("PORT=%1").arg(port.isEmpty() ? QStringLiteral("1433") : port);
    }
    const QString catalog = props.value(QStringLiteral("initial catalog"));
    if (!catalog.isEmpty())
        parts << QStringLiteral("DATABASE=%1").arg(odbcValue(catalog));
    const QString user = props.value(QStringLiteral("user id"));
    if (!user.isEmpty())
        parts << QStringLiteral("UID=%1").arg(odbcValue(user));
    // The password comes from link.password, which fromInitString read from the "password"
    // property.
    if (!link.password.isEmpty())
        parts << QStringLiteral("PWD=%1").arg(odbcValue(link.password));
    // The same timeout goes into both the driver string and the connect options, and is kept on
    // the link.
    link.loginTimeoutSeconds = timeoutOf(props);
    parts << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8")
          << QStringLiteral("LoginTimeout=%1").arg(link.loginTimeoutSeconds);

    link.driver = QStringLiteral("QODBC");
    link.databaseName = parts.join(u';');
    link.connectOptions = odbcTimeoutOptions(link.loginTimeoutSeconds);
    return link;
}

DataLink odbcLink(DataLink link, const QHash<QString, QString>& props) {
    QString odbc = props.value(QStringLiteral("extended properties")).trimmed();
    if (odbc.isEmpty())
        fail(QStringLiteral("The %1 (provider %2) names no ODBC connection (Extended Properties)")
                 .arg(linkName(link.description), link.provider));
    // The trailing ';' is dropped so that the ";UID=" and ";PWD=" appended below do not make an
    // empty piece.
    if (odbc.endsWith(u';'))
        odbc.chop(1);
    const QString user = props.value(QStringLiteral("user id"));
    if (!user.isEmpty())
        odbc += QStringLiteral(";UID=%1").arg(odbcValue(user));
    if (!link.password.isEmpty()) {
        odbc += QStringLiteral(";PWD=%1").arg(odbcValue(link.password));
    } else {
        // A password written inside the ODBC string is as secret as the link's own.
        static const QRegularExpression pwd(
            QStringLiteral(R"((?:^|;)\s*(?:PWD|Password)\s*=\s*(\{(?:[^}]|\}\})*\}|[^;]*))"),
            QRegularExpression::CaseInsensitiveOption);
        // Only the first PWD or Password in the string is taken; a braced value is unbraced and
        // its "}}" undone, so link.password holds the literal text that scrub then looks for.
        const QRegularExpressionMatch m = pwd.match(odbc);
        if (m.hasMatch()) {
            QString value = m.captured(1).trimmed();
            if (value.startsWith(u'{') && value.endsWith(u'}'))
                value = value.mid(1, value.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
            link.password = value;
        }
    }
    link.loginTimeoutSeconds = timeoutOf(props);
    link.driver = QStringLiteral("QODBC");
    link.databaseName = odbc;
    link.connectOptions = odbcTimeoutOptions(link.loginTimeoutSeconds);
    return link;
}

} // namespace

QString DataLink::decode(const QByteArray& bytes) {
    // Byte order marks decide first: UTF-16 LE, then BE, then a UTF-8 mark is stripped. Text that
    // is not valid UTF-8 is read as Latin-1, where every byte is one character.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    if (utf8.hasError()) // an ANSI file made by hand on Windows
        text = QString::fromLatin1(body);
    return text;
}

QString DataLink::initStringOf(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // NULs are removed before trimming, so a line of only NULs and blanks is skipped like a blank
    // one. The first line that is not blank, not a ';' comment and not the "[oledb]" header is the
    // init string; none gives an empty string.
    for (QString line : text.split(lineBreak)) {
        line.remove(QChar(0));
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.compare(u"[oledb]", Qt::CaseInsensitive) == 0)
            continue;
        return line;
    }
    return {};
}

QHash<QString, QString> DataLink::parseInitString(QStringView s) {
    QHash<QString, QString> pairs;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype eq = s.indexOf(u'=', i);
        const qsizetype semi = s.indexOf(u';', i);
        // A piece with no '=' before the next ';' is skipped: "junk;Provider=X" keeps only
        // provider.
        if (eq < 0 || (semi >= 0 && semi < eq)) { // a piece without '=': nothing to take
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        // Keys are trimmed and lowercased, so every lookup in this file uses lowercase names; a
        // repeated key replaces the earlier value.
        const QString key = s.mid(i, eq - i).trimmed().toString().toLower();
        i = eq + 1;
        while (i < n && s[i].isSpace())
            ++i;
        QString value;
        // Inside quotes a doubled quote stands for one, so Password="a;""b" gives a;"b; anything
        // after the closing quote up to the next ';' is dropped.
        if (i < n && (s[i] == u'"' || s[i] == u'\'')) {
            const QChar quote = s[i++];
            while (i < n) {
                if (s[i] == quote) {
                    if (i + 1 < n && s[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s[i++];
            }
            const qsizetype next = s.indexOf(u';', i);
            i = next < 0 ? n : next + 1;
        } else {
            // An unquoted value runs to the next ';' and is trimmed: "Data Source = x.db ;" gives
            // "x.db".
            const qsizetype next = s.indexOf(u';', i);
            const qsizetype end = next < 0 ? n : next;
            value = s.mid(i, end - i).trimmed().toString();
            i = end + 1;
        }
        // A piece such as "=x" has an empty key and is dropped.
        if (!key.isEmpty())
            pairs.insert(key, value);
    }
    return pairs;
}

std::optional<QString> DataLink::fileNameOf(const QString& connectionString) {
    static const QRegularExpression prefix(QStringLiteral("^\\s*file\\s+name\\s*="),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = prefix.match(connectionString);
    if (m.hasMatch()) {
        // When the string starts with File Name=, an unquoted rest is the whole path, because a
        // path may hold ';': "File Name=/a;b.udl;" gives "/a;b.udl".
        QString rest = connectionString.mid(m.capturedEnd()).trimmed();
        if (rest.startsWith(u'"') || rest.startsWith(u'\''))
            return parseInitString(QStringLiteral("file name=") + rest).value(QStringLiteral("file name"));
        // Unquoted: the rest is the path (a path may hold ';'); a closing ';' is no part of it.
        if (rest.endsWith(u';'))
            rest.chop(1);
        return rest.trimmed();
    }
    // Elsewhere in the string File Name is an ordinary pair; nullopt when it is absent makes
    // loadLink read the string as connection properties.
    const auto pairs = parseInitString(connectionString);
    const auto it = pairs.constFind(QStringLiteral("file name"));
    if (it == pairs.cend())
        return std::nullopt;
    return it.value();
}

QString DataLink::resolvePath(const QString& path) {
    QString p = path.trimmed();
    // Backslashes become slashes and a relative path is taken from the current directory:
    // ".\links\Main.udl" becomes "<cwd>/links/Main.udl".
    p.replace(u'\\', u'/');
    p = QDir::cleanPath(QDir::current().absoluteFilePath(p));
    if (QFileInfo::exists(p))
        return p;
    // Windows names are case-insensitive: find each missing part in its folder without regard to case.
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    QString built = QStringLiteral("/");
    // Walks from the root; each part is tried exactly first, then by listing its folder
    // case-insensitively, where the first match wins.
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const QString exact = QDir(built).filePath(parts[k]);
        if (QFileInfo::exists(exact)) {
            built = exact;
            continue;
        }
        QString match;
        const QStringList entries =
            QDir(built).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            if (entry.compare(parts[k], Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        // A part with no match returns the cleaned path as it was, so the caller's "not found"
        // message names the path that was asked for.
        if (match.isEmpty())
            return p;
        built = QDir(built).filePath(match);
    }
    return built;
}

QString DataLink::freeTdsDriver() {
    // A registered driver name is preferred over a library path; empty when neither exists.
    if (!registeredDriverLibrary(QStringLiteral("FreeTDS")).isEmpty())
        return QStringLiteral("FreeTDS");
    return findFreeTdsLibrary();
}

bool DataLink::holdsLink(const QByteArray& bytes) {
    // The keys a link file holds; any one of them present makes holdsLink true, which loadLink
    // uses to tell a link from other content.
    static const QStringList properties = {QStringLiteral("provider"),
                                           QStringLiteral("data source"),
                                           QStringLiteral("extended properties"),
                                           QStringLiteral("initial catalog"),
                                           QStringLiteral("user id"),
                                           QStringLiteral("password"),
                                           QStringLiteral("integrated security"),
                                           QStringLiteral("persist security info"),
                                           QStringLiteral("connect timeout"),
                                           QStringLiteral("location")};
    const auto pairs = parseInitString(initStringOf(decode(bytes)));
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        if (properties.contains(it.key()))
            return true;
    return false;
}

namespace {

// Whether needle stands in text as a word of its own, not inside a longer word ("Server" in "[SQL
// Server]" does, "erve" does not).
bool containsWord(const QString& text, const QString& needle) {
    const auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    // Every occurrence is tried. Word characters are letters, digits and '_'; an end of the needle
    // that is no word character needs no boundary on that side.
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
        const qsizetype end = at + needle.size();
        const bool startFree = at == 0 || !wordChar(needle.front()) || !wordChar(text[at - 1]);
        const bool endFree = end == text.size() || !wordChar(needle.back()) || !wordChar(text[end]);
        if (startFree && endFree)
            return true;
    }
    return false;
}

} // namespace

QString DataLink::scrub(const QString& message) const {
    // Masks the value after PWD= or Password= in braced, double-quoted, single-quoted or bare
    // form, even without a closing quote or brace: "PWD={x;y}" becomes "PWD=****".
    static const QRegularExpression pwd(
        QStringLiteral("\\b(PWD|Password)(\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}?|\"[^\"]*\"?|"
                       "'[^']*'?|[^;\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = message;
    text.replace(pwd, QStringLiteral("\\1\\2****"));
    // Masking the word in place would show which word of the driver's text the password is.
    if (!password.isEmpty() && containsWord(text, password))
        return QStringLiteral("(the database's message is withheld: it would show the link's password)");
    return text;
}

QString DataLink::where() const {
    if (driver == u"QSQLITE")
        return QStringLiteral("database file '%1' of the %2").arg(databaseName, linkName(description));
    return QStringLiteral("%1 (provider %2)").arg(linkName(description), provider);
}

DataLink DataLink::fromInitString(const QString& initString, const QString& description) {
    const auto props = parseInitString(initString);
    DataLink link;
    link.description = description;
    // Read before the provider is chosen, so every builder and scrub can use it.
    link.password = props.value(QStringLiteral("password"));
    // OLE DB's own default provider is the ODBC bridge.
    link.provider = props.value(QStringLiteral("provider"), QStringLiteral("MSDASQL"));
    const QString base = providerBase(link.provider);
    if (base == u"sqlite")
        return sqliteLink(link, props);
    // Compared with providerBase, so a version suffix on the provider does not matter.
    static const QStringList sqlServer = {QStringLiteral("sqloledb"),   QStringLiteral("sqlncli"),
                                          QStringLiteral("sqlncli10"),  QStringLiteral("sqlncli11"),
                                          QStringLiteral("msoledbsql"), QStringLiteral("msoledbsql19")};
    if (sqlServer.contains(base))
        return sqlServerLink(link, props);
    if (base == u"msdasql")
        return odbcLink(link, props);
    fail(QStringLiteral("The provider '%1' of the %2 is not supported on this station "
                        "(SQLite, SQL Server through FreeTDS or ODBC only)")
             .arg(link.provider, linkName(description)));
}

DataLink DataLink::fromContent(const QByteArray& bytes, const QString& description) {
    const QString init = initStringOf(decode(bytes));
    // Content with only blank or comment lines fails here, before any parsing.
    if (init.isEmpty())
        fail(QStringLiteral("The %1 holds no connection properties").arg(linkName(description)));
    return fromInitString(init, description);
}

DataLink DataLink::fromFile(const QString& path) {
    if (path.trimmed().isEmpty())
        fail(QStringLiteral("No data link file is named (the connection string \"FILE NAME=\" names none)"));
    const QString resolved = resolvePath(path);
    QFile file(resolved);
    const QFileInfo info(resolved);
    // Checked in this order so the message names what the path really is: a folder, missing, not a
    // regular file, then unreadable with the system's reason.
    if (info.isDir())
        fail(QStringLiteral("Data link file '%1' is a folder, not a file").arg(resolved));
    if (!info.exists())
        fail(QStringLiteral("Data link file '%1' not found").arg(resolved));
    if (!info.isFile())
        fail(QStringLiteral("Data link file '%1' is not a regular file").arg(resolved));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Data link file '%1' cannot be read: %2").arg(resolved, file.errorString()));
    // Reading one byte past the cap lets a file of exactly MaxLinkFileSize pass and a larger one
    // be caught without reading all of it.
    const QByteArray bytes = file.read(MaxLinkFileSize + 1);
    if (bytes.size() > MaxLinkFileSize)
        fail(QStringLiteral("Data link file '%1' is too large to be a data link file").arg(resolved));
    // The resolved path becomes the description that later messages name.
    return fromContent(bytes, resolved);
}

// ---------------------------------------------------------------------------------------------------

Connection::Connection(QObject* parent) : QObject(parent) {
    // The atomic counter gives each Connection its own QSqlDatabase name, also across threads,
    // because Qt registers database connections by name for the whole process.
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("platform::Connection#%1").arg(++counter);
}

Connection::~Connection() {
    // Closing rolls back an open transaction and removes the registration under m_name.
    close();
}

void Connection::forgetLink() {
    close();
    // Dropping the cached link makes the next open() read the source again.
    m_link.reset();
}

void Connection::setConnectionString(const QString& connectionString) {
    // A connection string and link content exclude each other; setting one clears the other
    // together with the cached link.
    forgetLink();
    m_content.reset();
    m_contentDescription.clear();
    m_notALink.clear();
    m_connectionString = connectionString;
}

void Connection::setLinkContent(const QByteArray& bytes, const QString& description,
                                const QString& notALink) {
    forgetLink();
    m_connectionString.clear();
    m_content = bytes;
    m_contentDescription = description;
    m_notALink = notALink;
}

void Connection::setBusyTimeout(int milliseconds) {
    // Closed because the busy timeout is applied only while opening.
    close();
    m_busyTimeout = milliseconds;
}

QString Connection::description() const {
    if (m_link)
        return m_link->description;
    if (m_content)
        return m_contentDescription;
    // Before the first open, a connection string that names a link file is described by that file
    // name; otherwise the description is empty.
    if (const auto file = DataLink::fileNameOf(m_connectionString))
        return *file;
    return {};
}

QString Connection::where() const {
    return m_link ? m_link->where() : linkName(description());
}

DataLink Connection::loadLink() const {
    if (m_content) {
        // A non-empty m_notALink asks for content without any link property to be refused with
        // that caller's own message.
        if (!m_notALink.isEmpty() && !DataLink::holdsLink(*m_content))
            fail(m_notALink);
        return DataLink::fromContent(*m_content, m_contentDescription);
    }
    if (m_connectionString.trimmed().isEmpty())
        fail(QStringLiteral("The database connection has no connection string"));
    // A File Name in the string wins over any other properties it holds.
    if (const auto file = DataLink::fileNameOf(m_connectionString))
        return DataLink::fromFile(*file);
    return DataLink::fromInitString(m_connectionString, QStringLiteral("connection string"));
}

bool Connection::isOpen() const {
    // Both are needed: m_open is this object's state, and the driver may have closed the database
    // on its own.
    return m_open && m_db.isOpen();
}

void Connection::open() {
    if (isOpen())
        return;
    // Clears what a half-open state left behind (m_open set but the database closed) before
    // registering again under the same name.
    closeDatabase();
    if (!m_link)
        m_link = loadLink(); // read once; a link that cannot be read is tried again next time
    openDatabase();
}

namespace {

std::optional<std::pair<quint64, quint64>> fileIdentity(const QString& path) {
    // Device and inode identify the file itself, so a file replaced at the same path gives a
    // different pair.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return std::make_pair(quint64(st.st_dev), quint64(st.st_ino));
}

} // namespace

void Connection::openDatabase() {
    const DataLink& link = *m_link;
    const QString where = QStringLiteral("%1 (provider %2)").arg(linkName(link.description), link.provider);
    QString options = link.connectOptions;
    if (link.driver == u"QSQLITE") {
        // Opening a missing file would create an empty database in its place and hide the mistake.
        const QFileInfo info(link.databaseName);
        if (info.isDir())
            fail(QStringLiteral("Database file '%1' of the %2 is a folder, not a database file")
                     .arg(link.databaseName, where));
        if (!info.isFile())
            fail(QStringLiteral("Database file '%1' of the %2 not found").arg(link.databaseName, where));
        // A busy timeout set on the Connection replaces the link's option; a negative value means
        // none was set.
        if (m_busyTimeout >= 0)
            options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeout);
    }

    QString error;
    std::optional<Dialect> dialect;
    {
        // db lives only in this block because Qt's removeDatabase expects no QSqlDatabase copies
        // of the connection to remain when it is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(link.driver, m_name);
        if (!db.isValid()) {
            error = QStringLiteral("the Qt SQL driver %1 is not available").arg(link.driver);
        } else {
            db.setDatabaseName(link.databaseName);
            db.setConnectOptions(options);
            if (!db.open()) {
                const QSqlError e = db.lastError();
                // Both the database text and the driver text are scrubbed, and joined with " - "
                // when both are present.
                error = link.scrub(e.databaseText());
                const QString driver = link.scrub(e.driverText());
                if (!driver.isEmpty())
                    error = error.isEmpty() ? driver : error + QStringLiteral(" - ") + driver;
            } else if (db.driver()->dbmsType() == QSqlDriver::SQLite) {
                dialect = Dialect::SQLite;
            } else if (db.driver()->dbmsType() == QSqlDriver::MSSqlServer) {
                dialect = Dialect::TSql;
            } else {
                error = QStringLiteral("the database is neither SQL Server nor SQLite");
            }
            if (dialect)
                m_db = db;
            else
                db.close();
        }
    }
    // On any failure the registration is removed so the next open starts clean; m_link stays
    // cached.
    if (!dialect) {
        QSqlDatabase::removeDatabase(m_name);
        fail(QStringLiteral("Cannot open the database of the %1: %2").arg(where, error));
    }
    m_dialect = dialect;
    m_open = true;
    if (*dialect == Dialect::SQLite) {
        // The identity is recorded for fileMoved; when stat fails both values stay 0.
        const auto identity = fileIdentity(link.databaseName);
        m_fileDevice = identity ? identity->first : 0;
        m_fileInode = identity ? identity->second : 0;
    } else if (m_busyTimeout >= 0) {
        // SET LOCK_TIMEOUT takes milliseconds, so the same busy timeout applies to SQL Server lock
        // waits; its result is not checked.
        QSqlQuery(m_db).exec(QStringLiteral("SET LOCK_TIMEOUT %1").arg(m_busyTimeout));
    }
    emit opened();
}

void Connection::closeDatabase() {
    m_statements.clear(); // prepared statements go before their database
    if (m_inTransaction) {
        // An open transaction is rolled back before the database is closed.
        m_db.rollback();
        m_inTransaction = false;
    }
    if (m_db.isValid())
        m_db.close();
    // The handle is released before removeDatabase for the same reason as in openDatabase.
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    m_open = false;
    m_dialect.reset();
    m_fileDevice = m_fileInode = 0;
}

void Connection::close() {
    closeDatabase();
}

bool Connection::fileMoved() const {
    if (!m_open || m_dialect != Dialect::SQLite)
        return false;
    const auto identity = fileIdentity(m_link->databaseName);
    // A file that is gone, or one whose device or inode changed, counts as moved.
    return !identity || identity->first != m_fileDevice || identity->second != m_fileInode;
}

// A file replaced at the path (a restore) or gone: what the old connection would write would be lost.
void Connection::checkFile() {
    if (fileMoved())
        closeDatabase();
}

Dialect Connection::dialect() {
    open();
    return *m_dialect;
}

QSqlDatabase Connection::acquire() {
    // The file is checked, and m_unitWritten reset, only outside a unit and a transaction, so a
    // call inside either never changes the connection under them.
    if (!m_inTransaction && m_unitDepth == 0) {
        checkFile();
        m_unitWritten = false;
    }
    open();
    return m_db;
}

void Connection::beginUnit() {
    // Only the outermost beginUnit checks the file and resets m_unitWritten; nested ones just
    // count.
    if (m_unitDepth++ > 0)
        return;
    if (!m_inTransaction)
        checkFile();
    m_unitWritten = false;
}

void Connection::endUnit() {
    // An endUnit without a matching beginUnit leaves the depth at 0.
    if (m_unitDepth > 0)
        --m_unitDepth;
}

QSqlQuery* Connection::prepared(const QString& text, QSqlError* error) {
    // Cached by the exact statement text, so texts that differ only in spacing are prepared
    // separately.
    const auto it = m_statements.find(text);
    if (it != m_statements.end())
        return it->second.get();
    // Built on m_db as it stands, so the connection must already be open (acquire()) when this is
    // called.
    auto query = std::make_unique<QSqlQuery>(m_db);
    query->setForwardOnly(true);
    // Money and decimals come as exact text from SQL Server, not as doubles.
    if (m_dialect == Dialect::TSql)
        query->setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A failed prepare is not cached; the error goes to *error, so the caller must pass a non-null
    // pointer.
    if (!query->prepare(text)) {
        *error = query->lastError();
        return nullptr;
    }
    // A station runs a fixed set of statements; texts made up on the fly must not pile up.
    if (m_statements.size() >= MaxPreparedStatements)
        m_statements.clear();
    return m_statements.emplace(text, std::move(query)).first->second.get();
}

bool Connection::isConnectionLoss(const QSqlError& error, Dialect dialect) {
    bool numeric = false;
    if (dialect == Dialect::SQLite) {
        const int code = error.nativeErrorCode().toInt(&numeric);
        // Extended SQLite codes keep the primary code in the low byte, so IoError and CannotOpen
        // are compared there, and MovedDatabase as a whole.
        constexpr int IoError = 10, CannotOpen = 14, MovedDatabase = 1032;
        return numeric && ((code & 0xFF) == IoError || (code & 0xFF) == CannotOpen || code == MovedDatabase);
    }
    // ODBC's "communication link failure" and "connection does not exist", and FreeTDS's own numbers for a
    // server that stopped answering: read or write failed, end of stream, dead connection.
    static const QRegularExpression state(QStringLiteral("\\b(08S01|08003|08007)\\b"));
    const QString text = error.databaseText() + u' ' + error.driverText();
    if (state.match(text).hasMatch() || state.match(error.nativeErrorCode()).hasMatch())
        return true;
    // The native code may hold several numbers separated by ';', and each is tested.
    for (const QString& code : error.nativeErrorCode().split(u';')) {
        const int n = code.trimmed().toInt(&numeric);
        if (numeric && (n == 20004 || n == 20006 || n == 20017 || n == 20047))
            return true;
    }
    static const QRegularExpression phrase(
        QStringLiteral("Communication link failure|Read from the server failed|Write to the server failed|"
                       "Unexpected EOF from the server|DBPROCESS is dead|Connection is dead"),
        QRegularExpression::CaseInsensitiveOption);
    return phrase.match(text).hasMatch();
}

bool Connection::isBusy(const QSqlError& error, Dialect dialect) {
    bool numeric = false;
    if (dialect == Dialect::SQLite) {
        const int code = error.nativeErrorCode().toInt(&numeric);
        constexpr int Busy = 5, Locked = 6;
        // Busy and locked are compared on the low byte, so their extended codes count too.
        return numeric && ((code & 0xFF) == Busy || (code & 0xFF) == Locked);
    }
    // SQL Server's "Lock request time out period exceeded".
    for (const QString& code : error.nativeErrorCode().split(u';'))
        if (code.trimmed().toInt(&numeric) == 1222 && numeric)
            return true;
    return false;
}

bool Connection::lostAndMayRetry(const QSqlError& error) {
    // A closed connection has nothing to retry.
    if (!m_open)
        return false;
    // A moved SQLite file counts as a lost connection even when the error itself looks ordinary.
    if (!isConnectionLoss(error, *m_dialect) && !fileMoved())
        return false;
    // A transaction goes with its connection; a write already made stays made.
    const bool mayRetry = !m_inTransaction && !m_unitWritten;
    // Closing here makes the next acquire() open a fresh connection.
    closeDatabase();
    return mayRetry;
}

void Connection::BeginTrans() {
    if (m_inTransaction)
        fail(QStringLiteral("A transaction is already active on the %1").arg(linkName(description())));
    // Only attempt 0 may retry, so a connection lost twice in a row fails.
    for (int attempt = 0;; ++attempt) {
        acquire();
        if (m_db.transaction()) {
            m_inTransaction = true;
            return;
        }
        const QSqlError e = m_db.lastError();
        if (attempt == 0 && lostAndMayRetry(e))
            continue;
        fail(QStringLiteral("Cannot start a transaction on the %1: %2").arg(where(), scrub(e.text())));
    }
}

// Ends the transaction either way; a refused commit or rollback closes the connection, which discards
// whatever the transaction had done.
void Connection::endTransaction(bool commit) {
    if (!m_inTransaction)
        fail(QStringLiteral("No transaction is active on the %1").arg(linkName(description())));
    // Cleared before the commit or rollback, so a failure leaves no transaction marked and
    // closeDatabase does not roll back a second time.
    m_inTransaction = false;
    if (commit ? m_db.commit() : m_db.rollback())
        return;
    const QString error = scrub(m_db.lastError().text());
    closeDatabase();
    fail(QStringLiteral("Cannot %1 the transaction on the %2: %3")
             .arg(commit ? QStringLiteral("commit") : QStringLiteral("roll back"), where(), error));
}

void Connection::CommitTrans() {
    endTransaction(true);
}

void Connection::RollbackTrans() {
    endTransaction(false);
}

Transaction::Transaction(Connection& connection) : m_connection(connection) {
    m_connection.BeginTrans();
}

Transaction::~Transaction() {
    // Nothing is done after commit(), or when the transaction was already ended through the
    // Connection.
    if (m_done || !m_connection.InTransaction())
        return;
    try {
        // The rollback runs in a try block because a destructor must not let an exception out.
        m_connection.RollbackTrans();
    } catch (const Exception&) {
        // Nothing more to undo: a failed rollback has closed the connection, which discards the work.
    }
}

void Transaction::commit() {
    // Set before committing, so a commit that throws is not followed by a rollback from the
    // destructor; the failed commit has closed the connection already.
    m_done = true;
    m_connection.CommitTrans();
}

} // namespace platform
