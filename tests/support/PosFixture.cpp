/*
 * Builds throwaway SQLite databases for tests. PosFixture wipes and recreates pos.db and local.db
 * in a folder, runs the demo SQL scripts into them, and writes a link file for each that points at
 * it through a SQLite init string. SqlFile holds one named Qt SQL connection per file. Every
 * statement goes through run, which prepares it, binds the values with dates converted to the
 * stored text form, executes it, and throws EDatabaseError on failure. QV_SOURCE_DIR must be
 * defined at build time so that the demo scripts can be found.
 */
#include "tests/support/PosFixture.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#ifndef QV_SOURCE_DIR
#error "QV_SOURCE_DIR must name the source tree (set by CMake)"
#endif

namespace testsupport {

namespace {

[[noreturn]] void fail(const QString& what, const QSqlError& error) {
    // The message has the form "what: driver text", where what is the failing SQL or the open that
    // failed.
    throw platform::EDatabaseError(QStringLiteral("%1: %2").arg(what, error.text()));
}

// Date-times go in as the point-of-sale database stores them; Qt would write an ISO "T" form.
QVariant stored(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return PosFixture::dateTimeText(v.toDateTime());
    // A QDate is stored as its day with a midnight time.
    if (v.typeId() == QMetaType::QDate)
        return PosFixture::dayText(v.toDate());
    return v;
}

// Splits a script at ";" outside quotes, dropping "--" comments.
QStringList splitScript(const QString& script) {
    QStringList statements;
    QString current;
    bool inQuote = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        // A comment is skipped up to its newline, and one newline is kept so the text on either
        // side does not run together. A "--" inside quotes is kept as text.
        if (!inQuote && c == u'-' && i + 1 < script.size() && script[i + 1] == u'-') {
            while (i < script.size() && script[i] != u'\n')
                ++i;
            current += u'\n';
            continue;
        }
        // A doubled quote inside a string flips the flag twice, so the quoting state stays
        // correct.
        if (c == u'\'')
            inQuote = !inQuote;
        if (!inQuote && c == u';') {
            // Empty statements are dropped: "a;;b" yields "a" and "b".
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QString readText(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EFileError(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

} // namespace

SqlFile::SqlFile(const QString& path)
    : m_path(path),
      m_connection(QStringLiteral("posfixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    // Waits up to 5000 ms on a locked database instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        fail(QStringLiteral("Cannot open %1").arg(path), db.lastError());
}

SqlFile::~SqlFile() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

namespace {

QSqlQuery run(const QString& connection, const QString& sql, const QVariantList& binds) {
    // The false argument fetches the connection without reopening it; the binds are positional and
    // taken in list order.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.prepare(sql))
        fail(sql, q.lastError());
    for (const QVariant& b : binds)
        q.addBindValue(stored(b));
    if (!q.exec())
        fail(sql, q.lastError());
    return q;
}

} // namespace

int SqlFile::exec(const QString& sql, const QVariantList& binds) {
    // Gives the number of rows the statement changed, as the Qt driver reports it.
    return run(m_connection, sql, binds).numRowsAffected();
}

void SqlFile::runScript(const QString& fileName) {
    for (const QString& statement : splitScript(readText(fileName)))
        exec(statement);
}

QVariant SqlFile::value(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = run(m_connection, sql, binds);
    // Returns the first column of the first row, or an invalid QVariant when there are no rows.
    return q.next() ? q.value(0) : QVariant();
}

int SqlFile::count(const QString& sql, const QVariantList& binds) {
    // Counts the rows by fetching all of them.
    return int(rows(sql, binds).size());
}

QList<QVariantList> SqlFile::rows(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = run(m_connection, sql, binds);
    QList<QVariantList> result;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        result << row;
    }
    return result;
}

PosFixture::PosFixture(const QString& dir) : m_dir(QDir(dir).absolutePath()) {
    if (!QDir().mkpath(m_dir))
        throw platform::EFileError(QStringLiteral("Cannot create %1").arg(m_dir));
    for (const QString& f : {posPath(), localPath()}) {
        // Old database and journal files are deleted, so each fixture starts from an empty
        // database before the schema runs.
        QFile::remove(f);
        QFile::remove(f + QStringLiteral("-journal"));
    }
    m_pos = std::make_unique<SqlFile>(posPath());
    m_pos->runScript(demoDir() + QStringLiteral("/schema.sql"));
    m_local = std::make_unique<SqlFile>(localPath());
    m_local->runScript(demoDir() + QStringLiteral("/local.sql"));
    writeLinkFile(posLinkPath(), sqliteInitString(posPath()));
    writeLinkFile(localLinkPath(), sqliteInitString(localPath()));
}

QString PosFixture::posPath() const {
    return m_dir + QStringLiteral("/pos.db");
}
QString PosFixture::localPath() const {
    return m_dir + QStringLiteral("/local.db");
}
QString PosFixture::posLinkPath() const {
    return m_dir + QStringLiteral("/QVRest.udl");
}
QString PosFixture::localLinkPath() const {
    return m_dir + QStringLiteral("/QVCheckout.UDL");
}
QString PosFixture::posConnectionString() const {
    return QStringLiteral("FILE NAME=") + posLinkPath();
}
QString PosFixture::localConnectionString() const {
    return QStringLiteral("FILE NAME=") + localLinkPath();
}

void PosFixture::addCard(const Card& c) {
    exec(
        QStringLiteral("INSERT INTO cartoes (numero, estado, minimo, cliente, data, prepago, serie, gravacao,"
                       " maximo, mingrupo, maxgrupo, id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1)"),
        {c.numero, c.estado, c.minimo, c.cliente, c.data, c.prepago, c.serie, c.gravacao, c.maximo});
}

void PosFixture::addCustomer(int codigo, const QString& nome, const QByteArray& foto) {
    exec(QStringLiteral("INSERT INTO clientes (codigo, nome, foto) VALUES (?, ?, ?)"),
         {codigo, nome, foto.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(foto)});
}

qint64 PosFixture::addConsumption(int card, double valor, const QVariant& datahora, int id2,
                                  const QString& descricao, double qtd) {
    exec(QStringLiteral("INSERT INTO consumo (mesa, id2, datahora, codigo, descricao, qtd, valor)"
                        " VALUES (?, ?, ?, 1, ?, ?, ?)"),
         {2000 + card, id2, datahora, descricao, qtd, valor});
    return value(QStringLiteral("SELECT max(id) FROM consumo")).toLongLong();
}

void PosFixture::addCashDay(const QVariant& data, bool aberto) {
    exec(QStringLiteral("INSERT INTO caixadia (data, aberto) VALUES (?, ?)"), {data, aberto ? 1 : 0});
}

void PosFixture::addSeries(int codigo, const QString& descricao, const QVariant& saldoexpira) {
    exec(QStringLiteral("INSERT INTO seriescartoes (codigo, descricao, saldoexpira) VALUES (?, ?, ?)"),
         {codigo, descricao, saldoexpira});
}

void PosFixture::addDocument(const QString& doc, int numero, const QVariant& serie, int mesa,
                             const QVariant& data, bool anulado, double total) {
    exec(QStringLiteral("INSERT INTO documentos (doc, numero, serie, mesa, data, anulado, total)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {doc, numero, serie, mesa, data, anulado ? 1 : 0, total});
}

void PosFixture::addSaleLine(int origem, const QString& doc, int numero, const QVariant& serie,
                             const QVariant& datahora, double total, const QString& descricao, double qtd) {
    exec(QStringLiteral(
             "INSERT INTO vendas (origem, doc, numero, serie, datahora, codigo, descricao, qtd, total)"
             " VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)"),
         {origem, doc, numero, serie, datahora, descricao, qtd, total});
}

QByteArray PosFixture::linkFileBytes(const QString& initString) {
    const QString text =
        QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n") + initString +
        QStringLiteral("\r\n");
    // The link file is UTF-16 little-endian behind the FF FE byte-order mark: each UTF-16 unit is
    // written low byte first, and the lines end in CRLF.
    QByteArray bytes("\xff\xfe", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

void PosFixture::writeLinkFile(const QString& path, const QString& initString) {
    QFile file(path);
    // A failed open or a write that returns −1 throws EFileError.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(linkFileBytes(initString)) < 0)
        throw platform::EFileError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

QString PosFixture::sqliteInitString(const QString& databasePath) {
    QString source = databasePath;
    // A path that contains ";" or a double quote is quoted and its double quotes are doubled: a"b
    // becomes "a""b".
    if (source.contains(u';') || source.contains(u'"'))
        source = u'"' + source.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return QStringLiteral("Provider=SQLite;Data Source=") + source;
}

QString PosFixture::dateTimeText(const QDateTime& value) {
    // The date and time are separated by a space, not the ISO "T".
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString PosFixture::dayText(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString PosFixture::demoDir() {
    // The string literals join at compile time into the source tree's demo folder.
    return QStringLiteral(QV_SOURCE_DIR "/demo");
}

} // namespace testsupport
