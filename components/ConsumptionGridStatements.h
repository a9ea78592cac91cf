#pragma once
// The consumption grid's statements: the Transact-SQL text the venue's SQL Server runs and beside it the
// SQLite text of the embedded database, chosen by the open connection. The main statement is one of
// four templates filled with the select list, the table and the seat (integers, so they stand in the
// text); the sub-queries take their values as bound parameters.
#include "platform/Query.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

namespace consumptiongrid {

enum class Template {
    Plain,              // no transparente column on empregados
    Transparent,        // empregados.transparente exists
    Grouped,            // GroupQuantities, no transparente column
    GroupedTransparent, // GroupQuantities with the transparente column
};

Template chooseTemplate(bool groupQuantities, bool transparentExists);

// The main statement's template with its three "%s": select list, table, seat.
const platform::SqlText& templateText(Template t);
// Does empregados carry transparente? Returns a record when it does.
const platform::SqlText& probeText();
// Lines attached to an attached line (:id2).
const platform::SqlText& subLineText();
// A product's characteristics (:uid, :codigo).
const platform::SqlText& characteristicText();
// The properties chosen for a line at a table and seat (:mesa, :lugar, :codigo, :uid).
const platform::SqlText& propertyText();

// The mapping of column type to field, as the comma text of a name=value list: "1=db1.codigo, ...".
QString columnToFieldMappingText();
// The select list of the shown column types, each type's field in mapping, joined by "," without blanks.
// A type without a field contributes NULL, so its column reads empty instead of breaking the statement.
QString selectList(const platform::TStringList& mapping, const platform::TStringList& types);
// Fills the three "%s" of text in order, then selects podeapagar, and codigo when the list lacks it,
// right behind db1.uid_propriedade.
QString fillTemplate(const QString& text, const QString& selectList, int table, int seat);
platform::SqlText mainStatement(Template t, const QString& selectList, int table, int seat);

} // namespace consumptiongrid
