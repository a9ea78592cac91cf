#pragma once
// Our TADOQuery: one statement in both dialects, named ":name" parameters bound by name, and a result
// read whole into memory when opened, so its rows outlive the statement and even the connection (the
// station's result sets are a handful of rows). A failure throws EDatabaseError naming the statement
// (EDatabaseBusy when the database stayed locked past the busy wait).
#include "platform/Currency.h"
#include "platform/DataLink.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;

namespace platform {

// A statement's text per dialect; an empty sqlite text means the tsql text serves both.
struct SqlText {
    QString tsql;
    QString sqlite;
};

class QueryModel;

class Query : public QObject {
    Q_OBJECT
public:
    // name is the statement's name in messages (also the object name), e.g. "q_cartao".
    Query(Connection* connection, const QString& name, SqlText sql, QObject* parent = nullptr);
    ~Query() override;

    Connection* connection() const { return m_connection; }
    void setConnection(Connection* connection);
    const SqlText& sql() const { return m_sql; }
    // Closes the query; parameter values are kept.
    void setSql(SqlText sql);
    // The ":name" parameters of either text, lower-case, in order of first appearance.
    const QStringList& paramNames() const { return m_paramNames; }

    // Names without regard to case. A value stays set across runs until changed; a parameter never
    // set binds NULL. A name neither text holds throws EDatabaseError "Parameter 'x' not found".
    // QDateTime/QDate bind as "YYYY-MM-DD HH:MM:SS" on SQLite; a Currency binds as a double.
    void setParam(const QString& name, const QVariant& value);
    void setParam(const QString& name, Currency value) { setParam(name, QVariant::fromValue(value)); }
    QVariant param(const QString& name) const;
    void clearParams();

    // Runs the statement and loads its rows (the first row set it returns). Closes first when active.
    void Open();
    // Runs a statement without rows; returns the rows affected (-1 when the driver cannot tell).
    int ExecSQL();
    void Close();
    bool Active() const { return m_active; }

    // Cursor over the loaded rows; all but Active throw EDatabaseError on a closed query.
    bool IsEmpty() const;
    int RecordCount() const;
    bool Eof() const;
    void First();
    void Next();
    int currentRow() const { return m_row; } // 0-based

    // Field values of the current row, names without regard to case. At Eof (an empty result) a field
    // reads as NULL. An unknown name throws EDatabaseError "Field 'x' not found".
    QVariant FieldByName(const QString& name) const;
    QVariant Field(int index) const;
    bool hasField(const QString& name) const;
    const QStringList& fieldNames() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    // Typed reads: NULL is "" / 0 / 0 / an invalid QDateTime.
    QString FieldAsString(const QString& name) const;
    qint64 FieldAsInteger(const QString& name) const;
    Currency FieldAsCurrency(const QString& name) const;
    QDateTime FieldAsDateTime(const QString& name) const;
    bool FieldIsNull(const QString& name) const;

    // The loaded rows for a data grid; headers are the field names. Empty while closed. Owned by the
    // query.
    QAbstractItemModel* model() const;

    // A date-time value as it comes from either database (QDateTime, or SQLite's text); invalid for NULL.
    static QDateTime toDateTime(const QVariant& value);

    // A statement text with '?' in place of each ":name", and the names in their order.
    struct Positional {
        QString text;
        QStringList names; // lower-case, one per '?'
    };

private:
    void parseSql();
    void run(bool wantRows, int* rowsAffected);
    int fieldIndex(const QString& name) const;
    void requireActive() const;

    QPointer<Connection> m_connection; // a connection destroyed first makes a run fail, not crash
    SqlText m_sql;
    Positional m_tsql, m_sqlite; // parsed once per text
    QStringList m_paramNames;
    QHash<QString, QVariant> m_params; // lower-case names
    bool m_active = false;
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
    int m_row = 0;
    QueryModel* m_model;
};

} // namespace platform
