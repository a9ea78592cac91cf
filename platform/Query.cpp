/*
 * Runs one named statement through a Connection and keeps its whole result in memory. Each
 * statement text is rewritten into '?' form, with its parameter names in order, when the query is
 * built or given new text. run binds the stored values by those names, executes through the
 * connection's prepared statement, copies every row into m_rows, and tries once more when the link
 * was lost. Open, ExecSQL and Close all close first. The cursor and field readers work only on
 * m_rows and m_row, and QueryModel shows the same rows to a grid, reset around each load or close.
 */
#include "platform/Query.h"

#include "platform/Errors.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace platform {

// A read-only table over the query's loaded rows: counts come from the query, cells from the rows
// pointer the query sets, headers are field names across and 1-based numbers down.
class QueryModel : public QAbstractTableModel {
public:
    QueryModel(const Query& query, QObject* parent) : QAbstractTableModel(parent), m_query(query) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // Active is checked first because RecordCount and fieldCount's companions throw on a
        // closed query, and a view may ask for counts at any time.
        return parent.isValid() || !m_query.Active() ? 0 : m_query.RecordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !m_query.Active() ? 0 : m_query.fieldCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // rows stays null until the Query constructor sets it; display and edit roles both give
        // the stored value.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || !rows)
            return {};
        return (*rows)[index.row()][index.column()];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 1;
        return section < m_query.fieldCount() ? m_query.fieldNames()[section] : QVariant();
    }
    // beginResetModel and endResetModel are protected in QAbstractTableModel; these let Query
    // bracket its changes to m_rows.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

    const QVector<QVector<QVariant>>* rows = nullptr;

private:
    // The owning query, which is also this model's QObject parent.
    const Query& m_query;
};

namespace {

using Positional = Query::Positional;

// A parameter name starts with a letter or '_', so ":1" or ": x" stays as text.
bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Both drivers get positional '?' placeholders: QODBC knows no others, and Qt's own named-placeholder
// emulation would not let one name stand twice. Quoted texts and [names] are left alone, and so are '@'
// variables and "::". Comments are dropped: Qt scans the prepared text for ":name" once more, and one in
// a comment would upset its count of the values bound.
Positional toPositional(const QString& sql) {
    Positional out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Moves i past the next occurrence of end, or to the end of the text when none follows, so an
    // unclosed comment swallows the rest.
    auto skipPast = [&](QStringView end) {
        const qsizetype at = sql.indexOf(end, i);
        i = at < 0 ? n : at + end.size();
    };
    while (i < n) {
        const QChar c = sql[i];
        // Quoted text and [names] are copied unchanged, so a ':' or "--" inside them is not taken
        // for a parameter or comment; an unclosed one copies through to the end.
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            out.text += c;
            ++i;
            while (i < n) {
                out.text += sql[i];
                if (sql[i] == close) {
                    if (i + 1 < n && sql[i + 1] == close) { // doubled: stands for one, still inside
                        out.text += sql[i + 1];
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The newline that ends a line comment is written back so the lines on either side
            // stay apart.
            skipPast(u"\n");
            out.text += u'\n';
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i += 2;
            skipPast(u"*/");
            out.text += u' ';
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out.text += QStringLiteral("::");
            i += 2;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql[end]))
                ++end;
            // ":Id1 = :id1" gives "? = ?" and names "id1", "id1": a repeated name gets one '?'
            // each. Lower-case matches the keys setParam stores.
            out.names << sql.mid(i + 1, end - i - 1).toLower();
            out.text += u'?';
            i = end;
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

// No time zone or milliseconds: the text form SQLite stores and FieldAsString gives back.
QString sqliteDateTime(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Converts a stored parameter value into what the driver binds for the given dialect.
QVariant bindable(const QVariant& value, Dialect dialect) {
    if (!value.isValid() || value.isNull())
        // QODBC wants a type even for NULL; text converts to any column type.
        return dialect == Dialect::TSql ? QVariant(QMetaType(QMetaType::QString)) : QVariant();
    if (value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>().toDouble();
    QDateTime dt;
    if (value.typeId() == QMetaType::QDate)
        dt = value.toDate().startOfDay();
    else if (value.typeId() == QMetaType::QDateTime)
        dt = value.toDateTime();
    else if (value.typeId() == QMetaType::Bool)
        return int(value.toBool());
    else
        return value;
    // An invalid date binds as NULL, typed for T-SQL like any other NULL.
    if (!dt.isValid())
        return bindable(QVariant(), dialect);
    return dialect == Dialect::SQLite ? QVariant(sqliteDateTime(dt)) : QVariant(dt);
}

// The driver's message, each part scrubbed of the link's password on its own, so that a part withheld
// for it leaves the other standing.
QString errorText(const QSqlError& e, const Connection& connection) {
    const QString db = connection.scrub(e.databaseText().trimmed());
    const QString driver = connection.scrub(e.driverText().trimmed());
    if (db.isEmpty())
        return driver;
    // When the database text already holds the driver text, only it is used; otherwise the result
    // reads "db (driver)".
    if (driver.isEmpty() || db.contains(driver))
        return db;
    return QStringLiteral("%1 (%2)").arg(db, driver);
}

} // namespace

Query::Query(Connection* connection, const QString& name, SqlText sql, QObject* parent)
    : QObject(parent), m_connection(connection), m_sql(std::move(sql)), m_model(new QueryModel(*this, this)) {
    setObjectName(name);
    // The model reads the rows through this pointer and shows nothing until it is set.
    m_model->rows = &m_rows;
    // Parsed at once so that paramNames and setParam work before the first run.
    parseSql();
}

void Query::parseSql() {
    m_tsql = toPositional(m_sql.tsql);
    // With no sqlite text, the T-SQL parse and its names serve both dialects.
    m_sqlite = m_sql.sqlite.isEmpty() ? m_tsql : toPositional(m_sql.sqlite);
    // removeDuplicates keeps first appearances, so the list is both texts' names in order;
    // setParam accepts a name from either text.
    m_paramNames = m_tsql.names + m_sqlite.names;
    m_paramNames.removeDuplicates();
}

Query::~Query() = default;

void Query::setConnection(Connection* connection) {
    Close();
    m_connection = connection;
}

void Query::setSql(SqlText sql) {
    // Stored values whose names the new text lacks stay in m_params but are never bound, since run
    // binds only the statement's own names.
    Close();
    m_sql = std::move(sql);
    parseSql();
}

void Query::setParam(const QString& name, const QVariant& value) {
    const QString key = name.toLower();
    if (!m_paramNames.contains(key))
        throw EDatabaseError(QStringLiteral("%1: Parameter '%2' not found").arg(objectName(), name));
    // A later value for the same name, in any case, replaces the earlier one.
    m_params.insert(key, value);
}

QVariant Query::param(const QString& name) const {
    // An invalid QVariant for a name never set, which bindable turns into NULL.
    return m_params.value(name.toLower());
}

void Query::clearParams() {
    m_params.clear();
}

void Query::Open() {
    Close();
    // The reset brackets the load so a grid sees the new rows only at endReset; the catch ends the
    // reset on failure too, so a begin is never left without its end.
    m_model->beginReset();
    try {
        run(true, nullptr);
    } catch (...) {
        m_model->endReset();
        throw;
    }
    m_model->endReset();
}

int Query::ExecSQL() {
    Close();
    int affected = -1;
    // No model reset is needed: with wantRows false run leaves m_rows alone, and Close has already
    // emptied them.
    run(false, &affected);
    return affected;
}

void Query::run(bool wantRows, int* rowsAffected) {
    if (!m_connection)
        throw EDatabaseError(QStringLiteral("%1: no database connection").arg(objectName()));
    Connection& connection = *m_connection;
    // The second round runs only on a fresh connection after the first one was lost.
    for (int attempt = 0;; ++attempt) {
        Dialect dialect;
        try {
            connection.acquire();
            dialect = connection.dialect();
        } catch (const EDatabaseError& e) {
            // A failure to acquire the connection is reported with the statement's name in front.
            throw EDatabaseError(QStringLiteral("%1: %2").arg(objectName(), e.message()));
        }
        const Positional& statement = dialect == Dialect::SQLite ? m_sqlite : m_tsql;
        // A text that is blank after trimming, such as one holding only comments, is refused
        // before it reaches the driver.
        if (statement.text.trimmed().isEmpty())
            throw EDatabaseError(QStringLiteral("%1: the statement is empty").arg(objectName()));

        QSqlError failure;
        bool noRows = false;
        QStringList fields;
        QVector<QVector<QVariant>> rows;
        // When preparing fails, prepared leaves the reason in failure, and the retry and report
        // steps below handle it as an execution failure.
        if (QSqlQuery* q = connection.prepared(statement.text, &failure)) {
            for (qsizetype i = 0; i < statement.names.size(); ++i)
                q->bindValue(int(i), bindable(m_params.value(statement.names[i]), dialect));
            // A server may carry out a write whose answer is lost on the way back.
            if (!wantRows && dialect == Dialect::TSql)
                connection.noteWrite();
            if (!q->exec()) {
                failure = q->lastError();
            } else if (wantRows) {
                // T-SQL batches may answer with row counts before the rows (DECLARE/SET, then SELECT).
                while (!q->isSelect() && q->nextResult()) {
                }
                // After every result was passed with no row set found, the statement may have
                // changed data, so it is noted as a write before it is refused below.
                if (!q->isSelect()) {
                    noRows = true;
                    connection.noteWrite();
                } else {
                    const QSqlRecord record = q->record();
                    for (int c = 0; c < record.count(); ++c)
                        fields << record.fieldName(c);
                    while (q->next()) {
                        QVector<QVariant> row;
                        row.reserve(fields.size());
                        for (int c = 0; c < fields.size(); ++c)
                            row << q->value(c);
                        rows << std::move(row);
                    }
                    // An error while fetching rows counts as a failure even though exec succeeded.
                    if (q->lastError().isValid())
                        failure = q->lastError();
                }
            } else {
                if (rowsAffected)
                    *rowsAffected = q->numRowsAffected();
                connection.noteWrite();
            }
            q->finish(); // the prepared statement stays for the next run, holding nothing
        }
        if (failure.isValid()) {
            // Only a first failure that the connection judges a lost link restarts the loop with a
            // fresh acquire; rows fetched in this attempt are dropped.
            if (attempt == 0 && connection.lostAndMayRetry(failure))
                continue;
            const QString message =
                QStringLiteral("%1: %2, in the %3")
                    .arg(objectName(), errorText(failure, connection), connection.where());
            if (Connection::isBusy(failure, dialect))
                throw EDatabaseBusy(message);
            throw EDatabaseError(message);
        }
        if (noRows)
            throw EDatabaseError(QStringLiteral("%1: the statement returns no rows").arg(objectName()));
        // Only Open replaces the result; ExecSQL leaves the query closed.
        if (wantRows) {
            m_fields = std::move(fields);
            m_rows = std::move(rows);
            m_row = 0;
            m_active = true;
        }
        return;
    }
}

void Query::Close() {
    if (!m_active)
        return;
    m_model->beginReset();
    m_active = false;
    m_fields.clear();
    m_rows.clear();
    m_row = 0;
    m_model->endReset();
}

void Query::requireActive() const {
    if (!m_active)
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
}

bool Query::IsEmpty() const {
    requireActive();
    return m_rows.isEmpty();
}

int Query::RecordCount() const {
    requireActive();
    return int(m_rows.size());
}

bool Query::Eof() const {
    requireActive();
    // Also true at once for an empty result, where m_row 0 equals size 0.
    return m_row >= m_rows.size();
}

void Query::First() {
    requireActive();
    m_row = 0;
}

void Query::Next() {
    requireActive();
    // Stops at the row count, so Eof stays true and Field reads NULL rather than leaving the rows.
    if (m_row < m_rows.size())
        ++m_row;
}

int Query::fieldIndex(const QString& name) const {
    // A case-insensitive linear search; with duplicate column names the first wins, and a closed
    // query has no fields and gives -1.
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool Query::hasField(const QString& name) const {
    return fieldIndex(name) >= 0;
}

QVariant Query::Field(int index) const {
    requireActive();
    if (index < 0 || index >= m_fields.size())
        throw EDatabaseError(QStringLiteral("%1: Field index %2 out of range").arg(objectName()).arg(index));
    // At Eof a field reads as an invalid QVariant, that is NULL.
    return m_row < m_rows.size() ? m_rows[m_row][index] : QVariant();
}

QVariant Query::FieldByName(const QString& name) const {
    requireActive();
    const int c = fieldIndex(name);
    if (c < 0)
        throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    return m_row < m_rows.size() ? m_rows[m_row][c] : QVariant();
}

bool Query::FieldIsNull(const QString& name) const {
    return FieldByName(name).isNull();
}

QString Query::FieldAsString(const QString& name) const {
    const QVariant v = FieldByName(name);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return sqliteDateTime(v.toDateTime());
    return v.toString();
}

qint64 Query::FieldAsInteger(const QString& name) const {
    const QVariant v = FieldByName(name);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // A decimal such as "12.0000" from SQL Server: whole when it has no fraction.
    const auto c = Currency::parse(v.toString());
    // Only a value with no fraction passes: "12.0000" gives 12, while "12.5000" or any other
    // non-number throws EConvertError.
    if (c && c->raw() % Currency::Scale == 0)
        return c->raw() / Currency::Scale;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
}

Currency Query::FieldAsCurrency(const QString& name) const {
    return Currency::fromVariant(FieldByName(name));
}

QDateTime Query::FieldAsDateTime(const QString& name) const {
    return toDateTime(FieldByName(name));
}

QDateTime Query::toDateTime(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    // The stored form "YYYY-MM-DD HH:MM:SS" read by hand: the grid reads one per row at every paint, and
    // QDateTime::fromString costs more than the statement that fetched it.
    const auto digits = [&text](qsizetype at, qsizetype count) {
        // Returns -1 on any non-digit, so "20x4" fails the year part.
        int number = 0;
        for (qsizetype i = at; i < at + count; ++i) {
            if (!text[i].isDigit())
                return -1;
            number = number * 10 + text[i].digitValue();
        }
        return number;
    };
    // The fast path takes only 19 characters with '-' at 4 and 7, ' ' or 'T' at 10, and ':' at 13
    // and 16.
    if (text.size() == 19 && text[4] == u'-' && text[7] == u'-' && (text[10] == u' ' || text[10] == u'T') &&
        text[13] == u':' && text[16] == u':') {
        const int part[6] = {digits(0, 4),  digits(5, 2),  digits(8, 2),
                             digits(11, 2), digits(14, 2), digits(17, 2)};
        if (std::all_of(std::begin(part), std::end(part), [](int n) { return n >= 0; })) {
            const QDate date(part[0], part[1], part[2]);
            const QTime time(part[3], part[4], part[5]);
            // Digits that make no real date or time, such as month 13, fall through to the slower
            // formats below.
            if (date.isValid() && time.isValid())
                return QDateTime(date, time);
        }
    }
    // Milliseconds, missing seconds and the 'T' form are tried in turn; the first valid parse
    // wins.
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
          QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
        const QDateTime dt = QDateTime::fromString(text, format);
        if (dt.isValid())
            return dt;
    }
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return date.startOfDay();
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

QAbstractItemModel* Query::model() const {
    return m_model;
}

} // namespace platform
