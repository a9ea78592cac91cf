#pragma once
// OLE DB data link files ("*.udl") read into Qt SQL terms, and the connection that opens them (our
// TADOConnection). A link names a provider; SQLite opens QSQLITE, the SQL Server providers open QODBC
// through FreeTDS, MSDASQL opens QODBC with its own ODBC connection string. The link's password is a
// secret: it never appears in a message of ours, and driver messages are scrubbed of it.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

class QSqlDatabase;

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
    // message with every trace of the password replaced by "****".
    QString scrub(const QString& message) const;
};

// An ADO-style connection. Set a connection string ("FILE NAME=" + link file, or an init string) or the
// link file bytes themselves; the link is read and the database opened on demand when a statement runs.
// The database is closed again after each statement outside a transaction (ADO's behaviour: a database
// file or server that goes away and comes back is simply reached afresh), so every statement after a
// failure tries anew. One object per thread, like the Qt SQL connection behind it.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void setConnectionString(const QString& connectionString);
    const QString& connectionString() const { return m_connectionString; }
    // Link file content held in memory only (a descrambled link is never written to disk).
    void setLinkContent(const QByteArray& bytes, const QString& description);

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

    // One transaction at a time; a nested BeginTrans is an error. All throw EDatabaseError.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return m_inTransaction; }

    // For Query: the open database (opens it, throws), and the end of one statement.
    QSqlDatabase acquire();
    void release();
    QString scrub(const QString& message) const { return m_link ? m_link->scrub(message) : message; }

private:
    void openLink();
    void endTransaction(bool commit);
    DataLink loadLink() const;

    QString m_name;
    QString m_connectionString;
    std::optional<QByteArray> m_content;
    QString m_contentDescription;
    std::optional<DataLink> m_link; // of the open connection
    std::optional<Dialect> m_dialect;
    bool m_inTransaction = false;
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
