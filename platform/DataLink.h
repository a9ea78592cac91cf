#pragma once
// OLE DB data link files ("*.udl") read into Qt SQL terms, and the connection that opens them (our
// TADOConnection). A link names a provider; SQLite opens QSQLITE, the SQL Server providers open QODBC
// through FreeTDS, MSDASQL opens QODBC with its own ODBC connection string. The link's password is a
// secret: it never appears in a message of ours, and driver messages are scrubbed of it.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>

class QSqlError;
class QSqlQuery;

namespace platform {

// The SQL dialect a statement text is written in; chosen from the open database.
enum class Dialect { SQLite, TSql };

struct DataLink {
    QString description;    // what messages call the link: the link file's path or a caller's name
    QString provider;       // as written in the link, e.g. "SQLOLEDB.1"
    QString driver;         // "QSQLITE" or "QODBC"
    QString databaseName;   // QSQLITE: absolute database file; QODBC: connection string (holds the password)
    QString connectOptions; // for QSqlDatabase::setConnectOptions
    QString password;       // kept only to scrub messages
    int loginTimeoutSeconds = 0; // QODBC only

    // All throw EDatabaseError naming the link (file) and, where known, the provider.
    static DataLink fromFile(const QString& path);
    static DataLink fromContent(const QByteArray& bytes, const QString& description);
    static DataLink fromInitString(const QString& initString, const QString& description);

    // Link file bytes to text: UTF-16LE with BOM, else UTF-8 (BOM or not).
    static QString decode(const QByteArray& bytes);
    // The init string of a link file's text: the first line that is neither blank, "[oledb]" nor a ";"
    // comment. Empty when there is none.
    static QString initStringOf(const QString& text);
    // "key=value;key=value" to lower-case trimmed keys and values; a value may be in double quotes, in
    // which a doubled quote stands for one. A later key wins.
    static QHash<QString, QString> parseInitString(QStringView initString);
    // The link file a connection string names: "FILE NAME=path" (also when other pairs follow, if the
    // path is quoted). nullopt when the string names no link file; an empty text when it names nothing.
    static std::optional<QString> fileNameOf(const QString& connectionString);
    // A Windows-style path made usable here: '\' accepted as separator, relative to the working folder,
    // and when the exact name does not exist, each part is looked up in its folder without regard to
    // case. Returns the absolute path (the best guess when nothing matches).
    static QString resolvePath(const QString& path);
    // The FreeTDS ODBC driver as the DRIVER= value: "FreeTDS" when odbcinst registers a usable one,
    // else the library's path; empty when neither is found.
    static QString freeTdsDriver();
    // Whether the bytes hold a link file: an init string with at least one OLE DB property.
    static bool holdsLink(const QByteArray& bytes);
    // message with every password value (PWD=, Password=) as "****", whatever it is; a message that
    // still holds the password elsewhere is withheld whole, so that nothing shows which word it was.
    QString scrub(const QString& message) const;
    // "database file 'x' of the data link 'y'", or "data link 'y' (provider p)" for a server.
    QString where() const;
};

// An ADO-style connection. Set a connection string ("FILE NAME=" + link file, or an init string) or the
// link file bytes themselves; the link is read and decoded once, on the first statement, and the database
// stays open between statements (opening costs more than a whole card check). What keeps that safe:
// - an SQLite file replaced under the open connection (a restore from backup puts a new file at the path)
//   is noticed when a unit of work or a statement outside one begins, and the new file is opened;
// - a statement that fails because the connection was lost reopens it once and runs again, but only
//   outside a transaction and while nothing of the current unit of work may have been written.
// One object per thread, like the Qt SQL connection behind it.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void setConnectionString(const QString& connectionString);
    const QString& connectionString() const { return m_connectionString; }
    // Link file content held in memory only (a descrambled link is never written to disk). notALink is
    // the message for bytes that hold no link file at all; empty for the usual one.
    void setLinkContent(const QByteArray& bytes, const QString& description, const QString& notALink = {});
    // How long a statement waits for a database another program holds locked: SQLite's busy wait, SQL
    // Server's lock timeout. Negative: the link's own (5 s on SQLite, none on SQL Server).
    void setBusyTimeout(int milliseconds);

    // Opens now; throws EDatabaseError. Open on an open connection does nothing.
    void open();
    void close();
    bool isOpen() const;
    // Opens when needed. SQLite or TSql; any other database is an EDatabaseError.
    Dialect dialect();
    // The Qt SQL connection name, unique per object.
    const QString& connectionName() const { return m_name; }
    // The link file or description that messages name; empty before anything was set.
    QString description() const;
    // What a message about a statement names besides the statement: the database file and the link.
    QString where() const;

    // One transaction at a time; a nested BeginTrans is an error. All throw EDatabaseError.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return m_inTransaction; }

    // A unit of work (one card check): its statements stay on one database file, and a lost connection
    // runs a statement again only while no statement of the unit may have written. Units nest; the
    // outermost one counts. Outside a unit every statement is a unit of its own.
    void beginUnit();
    void endUnit();

    // For Query: the open database (opens it, throws), the statement prepared once per text and kept
    // while the connection is open (nullptr and error set when it cannot be prepared).
    QSqlDatabase acquire();
    QSqlQuery* prepared(const QString& text, QSqlError* error);
    // For Query, around each statement: a write reached (or may have reached) the database.
    void noteWrite() { m_unitWritten = true; }
    // For Query, after a failed statement: when the failure lost the connection, closes it and says
    // whether the statement may run again on a fresh one.
    bool lostAndMayRetry(const QSqlError& error);
    QString scrub(const QString& message) const { return m_link ? m_link->scrub(message) : message; }

    // A failure that means the connection is gone (the server or the network dropped it).
    static bool isConnectionLoss(const QSqlError& error, Dialect dialect);
    // A failure that means another connection holds the database locked past the busy wait.
    static bool isBusy(const QSqlError& error, Dialect dialect);

signals:
    // The database was opened (the first time or again).
    void opened();

private:
    void openDatabase();
    void closeDatabase();
    void forgetLink();
    void endTransaction(bool commit);
    bool fileMoved() const;
    void checkFile();
    DataLink loadLink() const;

    QString m_name;
    QString m_connectionString;
    std::optional<QByteArray> m_content;
    QString m_contentDescription;
    QString m_notALink;
    int m_busyTimeout = -1;
    std::optional<DataLink> m_link; // read once per connection string or content
    QSqlDatabase m_db;
    std::optional<Dialect> m_dialect; // of the open database
    bool m_open = false;
    bool m_inTransaction = false;
    int m_unitDepth = 0;
    bool m_unitWritten = false;
    // The SQLite file as opened: a new inode at the path means the file was replaced.
    quint64 m_fileDevice = 0;
    quint64 m_fileInode = 0;
    struct TextHash {
        size_t operator()(const QString& text) const { return qHash(text); }
    };
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>, TextHash> m_statements;
};

// A unit of work on a connection for as long as it lives.
class Unit {
public:
    explicit Unit(Connection& connection) : m_connection(connection) { m_connection.beginUnit(); }
    ~Unit() { m_connection.endUnit(); }
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

private:
    Connection& m_connection;
};

// Rolls back on scope exit unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace platform
