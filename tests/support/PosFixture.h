#pragma once
// A fresh point-of-sale database for one test: pos.db from demo/schema.sql, the local log local.db from
// demo/local.sql, and their link files QVRest.udl and QVCheckout.UDL (UTF-16LE with BOM, as Windows
// writes them), all in one folder. Helpers add the rows a test needs and read values back. Every failure
// throws platform::EDatabaseError with the statement and the driver's message.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace testsupport {

// One SQLite file opened through Qt SQL for the test's own reads and writes. "?" placeholders are bound
// in order; a QDateTime binds as "YYYY-MM-DD HH:MM:SS" and a QDate as that day's midnight, like the
// point-of-sale database stores them.
class SqlFile {
public:
    explicit SqlFile(const QString& path);
    ~SqlFile();
    SqlFile(const SqlFile&) = delete;
    SqlFile& operator=(const SqlFile&) = delete;

    const QString& path() const { return m_path; }

    // Returns the rows affected.
    int exec(const QString& sql, const QVariantList& binds = {});
    // Runs a script of ";"-separated statements ("--" comments allowed), e.g. demo/seed.sql.
    void runScript(const QString& fileName);
    // The first column of the first row; an invalid QVariant when there is no row.
    QVariant value(const QString& sql, const QVariantList& binds = {});
    // The number of rows the statement returns.
    int count(const QString& sql, const QVariantList& binds = {});
    QList<QVariantList> rows(const QString& sql, const QVariantList& binds = {});

private:
    QString m_path;
    QString m_connection;
};

class PosFixture {
public:
    // Creates dir when missing and (re)creates the databases and link files in it.
    explicit PosFixture(const QString& dir);

    const QString& dir() const { return m_dir; }
    QString posPath() const;       // dir/pos.db
    QString localPath() const;     // dir/local.db
    QString posLinkPath() const;   // dir/QVRest.udl
    QString localLinkPath() const; // dir/QVCheckout.UDL
    // "FILE NAME=" + the point-of-sale link file, as the station hands it to a connection.
    QString posConnectionString() const;
    QString localConnectionString() const;

    SqlFile& pos() { return *m_pos; }
    SqlFile& local() { return *m_local; }
    // Shorthands on the point-of-sale database.
    int exec(const QString& sql, const QVariantList& binds = {}) { return m_pos->exec(sql, binds); }
    QVariant value(const QString& sql, const QVariantList& binds = {}) { return m_pos->value(sql, binds); }
    int count(const QString& sql, const QVariantList& binds = {}) { return m_pos->count(sql, binds); }

    // A card row; a null QVariant writes NULL.
    struct Card {
        int numero = 0;
        QVariant estado = 0;
        QVariant minimo = 0.0;
        int cliente = 0;
        QVariant data;
        int prepago = 0;
        QVariant serie = 1;
        QVariant gravacao;
        double maximo = 0;
    };
    void addCard(const Card& card);
    // An empty photograph writes NULL.
    void addCustomer(int codigo, const QString& nome, const QByteArray& foto = {});
    // A consumption line at table 2000 + card; id2 0 is an open line. Returns the line's id.
    qint64 addConsumption(int card, double valor,
                          const QVariant& datahora = QDateTime(QDate(2024, 5, 17), QTime(22, 0)), int id2 = 0,
                          const QString& descricao = QStringLiteral("Artigo"), double qtd = 1);
    void addCashDay(const QVariant& data, bool aberto);
    void addSeries(int codigo, const QString& descricao, const QVariant& saldoexpira = {});
    // A sale document; mesa is the table it was sold at (2000 + card for a card).
    void addDocument(const QString& doc, int numero, const QVariant& serie, int mesa, const QVariant& data,
                     bool anulado = false, double total = 0);
    // A sale line of a document; origem is the table (2000 + card).
    void addSaleLine(int origem, const QString& doc, int numero, const QVariant& serie,
                     const QVariant& datahora, double total,
                     const QString& descricao = QStringLiteral("Artigo"), double qtd = 1);

    // Link file bytes the way Windows writes them: UTF-16LE, BOM, CRLF lines.
    static QByteArray linkFileBytes(const QString& initString);
    static void writeLinkFile(const QString& path, const QString& initString);
    // "Provider=SQLite;Data Source=<path>", quoting the path when it needs it.
    static QString sqliteInitString(const QString& databasePath);
    // The stored form of date-times: "YYYY-MM-DD HH:MM:SS"; a day is its midnight.
    static QString dateTimeText(const QDateTime& value);
    static QString dayText(const QDate& day);
    // The source tree's demo folder.
    static QString demoDir();

private:
    QString m_dir;
    std::unique_ptr<SqlFile> m_pos;
    std::unique_ptr<SqlFile> m_local;
};

} // namespace testsupport
