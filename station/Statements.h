#pragma once
// The station's statements by name (q_cartao, q_cons, ...): the Transact-SQL text that the venue's
// SQL Server runs, and beside it the SQLite text of the embedded database where that one differs.
#include "platform/Query.h"

#include <QString>
#include <QStringList>
#include <memory>

// The statement named name (e.g. "q_cartao"); throws EDatabaseError for a name it does not hold.
const platform::SqlText& Statement(const QString& name);

// A query on connection that runs the statement named name, and bears that name in its messages.
std::unique_ptr<platform::Query> StatementQuery(platform::Connection* connection, const QString& name);

// Every statement name, in the order of the catalogue.
QStringList StatementNames();
