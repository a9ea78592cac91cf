// The statement catalogue: the SQL Server texts as the venue's server expects them, and the SQLite texts
// run on a fresh point-of-sale database with the rows each statement is about.
#include "platform/DataLink.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "station/Statements.h"
#include "tests/support/PosFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::Query;
using testsupport::PosFixture;

namespace {

// A fixed day keeps every expected date text constant; DayText is that day at midnight in the form
// the database stores date-times.
const QDate Day(2024, 5, 17);
const QString DayText = QStringLiteral("2024-05-17 00:00:00");

QDateTime at(const QDate& day, int h, int m) {
    return QDateTime(day, QTime(h, m));
}

// ":name" parameters of a text, lower-case and sorted (T-SQL "@minimo" is a variable, not a parameter).
QStringList paramsOf(const QString& text) {
    // A colon followed by a name that starts with a letter or underscore; "@minimo" starts with
    // "@" and is skipped, and a time such as '22:30' is skipped because a digit follows the colon.
    static const QRegularExpression param(QStringLiteral(":([A-Za-z_]\\w*)"));
    QStringList names;
    for (auto it = param.globalMatch(text); it.hasNext();)
        names << it.next().captured(1).toLower();
    // A name used more than once counts once, so only the set of names is compared.
    names.removeDuplicates();
    names.sort();
    return names;
}

// Rows as texts, NULL as "NULL", so that comparisons do not hinge on the driver's value types.
QList<QStringList> texts(const QList<QVariantList>& rows) {
    QList<QStringList> out;
    for (const QVariantList& row : rows) {
        QStringList t;
        for (const QVariant& v : row)
            t << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << t;
    }
    return out;
}

// Walks from First to Eof, so the query is left past its last row; a later read must call First
// again.
QStringList column(Query& q, const QString& field) {
    QStringList values;
    for (q.First(); !q.Eof(); q.Next())
        values << q.FieldAsString(field);
    return values;
}

} // namespace

// QtTest runs init before each test function and cleanup after it, so every function gets a fresh
// point-of-sale database and local log in its own temporary folder.
class TestStatements : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void catalogue();
    void unknownNameThrows();
    void tsqlTexts_data();
    void tsqlTexts();
    void bothDialectsTakeTheSameParameters();
    void everyStatementRunsOnSqlite_data();
    void everyStatementRunsOnSqlite();

    void openLinesOfTheCardInTimeOrder();
    void totalSumsEveryLineOfTheCard();
    void daySalesListAndTotal();
    void reactivationWritesTheMinimumTwice_data();
    void reactivationWritesTheMinimumTwice();
    void blockingMarksTheCard();
    void latestOpenCashDay_data();
    void latestOpenCashDay();
    void earliestOpenCashDayFirst();
    void closedCashDayByItsDate();
    void movementRowIsWrittenAndFound();
    void cardByRecordedCode();
    void seriesRowWithItsColumns();
    void localLog();

private:
    std::unique_ptr<Query> query(const QString& name, bool local = false);

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<PosFixture> m_fx;
    std::unique_ptr<platform::Connection> m_cn;
    std::unique_ptr<platform::Connection> m_cnmdb;
};

void TestStatements::init() {
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    m_fx = std::make_unique<PosFixture>(m_tmp->path());
    m_cn = std::make_unique<platform::Connection>();
    m_cn->setConnectionString(m_fx->posConnectionString());
    m_cnmdb = std::make_unique<platform::Connection>();
    m_cnmdb->setConnectionString(m_fx->localConnectionString());
}

// Released in the reverse of the order init built them: the two connections first, then the
// fixture, then the folder holding the files.
void TestStatements::cleanup() {
    m_cn.reset();
    m_cnmdb.reset();
    m_fx.reset();
    m_tmp.reset();
}

// Every query is built from the catalogue under its own name; local picks the local log connection
// instead of the point-of-sale one.
std::unique_ptr<Query> TestStatements::query(const QString& name, bool local) {
    return std::make_unique<Query>(local ? m_cnmdb.get() : m_cn.get(), name, Statement(name));
}

// The catalogue holds eighteen names in this order, and each one must carry a T-SQL text that is
// not blank.
void TestStatements::catalogue() {
    const QStringList expected{
        "q_cartaogravacao", "q_cartao",   "q_clientes",      "q_cons",       "q_constotal",
        "q_serie",          "q_react",    "q_dataval",       "q_cartoesmov", "q_insertcartoesmov",
        "q_data",           "q_cons_doc", "q_cons_doctotal", "q_bloq",       "q_mdb",
        "q_delmdb",         "q_testdia",  "q_testdiafechado"};
    QCOMPARE(StatementNames(), expected);
    for (const QString& name : expected)
        QVERIFY2(!Statement(name).tsql.trimmed().isEmpty(), qPrintable(name));
}

void TestStatements::unknownNameThrows() {
    QVERIFY_THROWS_EXCEPTION(platform::EDatabaseError, Statement(QStringLiteral("q_nothing")));
    // Names are exact: the catalogue is keyed as the query objects were named.
    QVERIFY_THROWS_EXCEPTION(platform::EDatabaseError, Statement(QStringLiteral("Q_CARTAO")));
}

// Expected texts are exact, with their CRLF line ends, doubled blanks and trailing line ends kept.
void TestStatements::tsqlTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("q_react")
        << "q_react"
        << "DECLARE @minimo MONEY\r\nSET @minimo=:minimo\r\nUPDATE cartoes\r\n"
           " SET estado=:estado, minimo=@minimo, mingrupo=@minimo, maxgrupo=maximo, id = 0\r\n"
           "WHERE numero=:cartao";
    QTest::newRow("q_cons_doctotal")
        << "q_cons_doctotal"
        << "SELECT SUM(c.total) AS total  FROM vendas c\r\n"
           "INNER JOIN documentos d ON d.doc=c.doc AND d.numero=c.numero AND "
           "ISNULL(d.serie,'')=ISNULL(c.serie,'')\r\n"
           "WHERE c.origem-2000=:cartao\r\nAND d.doc in ('VD','FA','TK','NC')\r\nAND d.data=:data\r\n";
    QTest::newRow("q_cons") << "q_cons"
                            << "SELECT datahora, codigo, descricao, qtd, valor  FROM consumo\r\n"
                               "WHERE mesa-2000=:cartao\r\nAND id2=0\r\nORDER BY datahora";
    QTest::newRow("q_bloq") << "q_bloq"
                            << QString::fromUtf8(
                                   "UPDATE cartoes SET estado=2, data=GETDATE(), motivo='Cartão já "
                                   "saiu', id=0 WHERE numero=:cartao");
    QTest::newRow("q_serie") << "q_serie"
                             << "SELECT top 1 * FROM seriescartoes WHERE codigo=:serie";
    QTest::newRow("q_delmdb") << "q_delmdb"
                              << "DELETE FROM tabela";
}

void TestStatements::tsqlTexts() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(Statement(name).tsql, expected);
}

// Only statements that carry a SQLite text are compared; order and case of the names do not count.
void TestStatements::bothDialectsTakeTheSameParameters() {
    for (const QString& name : StatementNames()) {
        const platform::SqlText& s = Statement(name);
        if (!s.sqlite.isEmpty())
            QVERIFY2(paramsOf(s.sqlite) == paramsOf(s.tsql), qPrintable(name));
    }
}

// One row per catalogue name; params must name every parameter the statement takes, local runs it
// on the local log, and returnsRows chooses Open over ExecSQL.
void TestStatements::everyStatementRunsOnSqlite_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("returnsRows");

    const QDateTime entry = at(Day, 22, 30);
    auto row = [](const char* name, QVariantMap params, bool local, bool rows) {
        QTest::newRow(name) << QString::fromLatin1(name) << params << local << rows;
    };
    row("q_cartaogravacao", {{"gravacao", "A1"}}, false, true);
    row("q_cartao", {{"cartao", 7}}, false, true);
    row("q_clientes", {{"codigo", 3}}, false, true);
    row("q_cons", {{"cartao", 7}}, false, true);
    row("q_constotal", {{"cartao", 7}}, false, true);
    row("q_serie", {{"serie", 1}}, false, true);
    row("q_react", {{"minimo", 10.5}, {"estado", 1}, {"cartao", 7}}, false, false);
    row("q_dataval", {}, false, true);
    row("q_cartoesmov", {{"data", DayText}, {"cartao", 7}}, false, true);
    row("q_insertcartoesmov",
        {{"cartao", 7}, {"data", DayText}, {"entrada", entry}, {"minimo", 10.0}, {"serie", 1}}, false, false);
    row("q_data", {}, false, true);
    row("q_cons_doc", {{"cartao", 7}, {"data", QDateTime(Day, QTime(0, 0))}}, false, true);
    row("q_cons_doctotal", {{"cartao", 7}, {"data", QDateTime(Day, QTime(0, 0))}}, false, true);
    row("q_bloq", {{"cartao", 7}}, false, false);
    row("q_mdb", {{"cartao", "7"}, {"nome", "Ana"}}, true, false);
    row("q_delmdb", {}, true, false);
    row("q_testdia", {}, false, true);
    row("q_testdiafechado", {{"data", DayText}}, false, true);
}

void TestStatements::everyStatementRunsOnSqlite() {
    QFETCH(QString, name);
    QFETCH(QVariantMap, params);
    QFETCH(bool, local);
    QFETCH(bool, returnsRows);

    // Seeds one matching row for each statement: series 1, customer 3, card 7 with code "A1", an
    // open cash day, a sale on document VD 1 A, an unprocessed movement and one local log row, so
    // that each change touches exactly one row.
    m_fx->addSeries(1, "Normal", 0);
    m_fx->addCustomer(3, "Ana");
    m_fx->addCard({.numero = 7, .estado = 1, .minimo = 5.0, .cliente = 3, .gravacao = "A1"});
    m_fx->addConsumption(7, 2.5, at(Day, 21, 0));
    m_fx->addCashDay(Day, true);
    m_fx->addDocument("VD", 1, "A", 2007, Day);
    m_fx->addSaleLine(2007, "VD", 1, "A", at(Day, 21, 0), 2.5);
    m_fx->exec("INSERT INTO cartoesmov (cartao, data, processado) VALUES (7, ?, 0)", {Day});
    m_fx->local().exec("INSERT INTO tabela (cartao, nome) VALUES ('1', 'x')");

    // The case table must name every parameter the statement takes.
    auto q = query(name, local);
    // Sorted, so that a missing or surplus parameter shows up by name in the checks below, after
    // the counts are compared.
    QStringList given = params.keys();
    given.sort();
    QCOMPARE(q->paramNames().size(), given.size());
    for (const QString& p : given)
        QVERIFY2(q->paramNames().contains(p), qPrintable(p));

    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q->setParam(it.key(), it.value());
    // A database exception becomes a test failure carrying its message instead of ending the run.
    try {
        if (returnsRows) {
            q->Open();
            QVERIFY(!q->IsEmpty());
        } else {
            QCOMPARE(q->ExecSQL(), 1);
        }
    } catch (const platform::Exception& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// The T-SQL text matches mesa-2000 to the card and keeps only id2=0, so the line attached to
// "early", card 8's line and the row with mesa 7 (card −1993) are left out.
void TestStatements::openLinesOfTheCardInTimeOrder() {
    m_fx->addConsumption(7, 3.0, at(Day, 23, 0), 0, "late");
    const qint64 main = m_fx->addConsumption(7, 2.0, at(Day, 21, 0), 0, "early");
    m_fx->addConsumption(7, 1.0, at(Day, 21, 30), int(main), "attached");
    m_fx->addConsumption(8, 9.0, at(Day, 22, 0), 0, "other card");
    m_fx->exec(
        "INSERT INTO consumo (mesa, id2, datahora, descricao, valor) VALUES (7, 0, ?, 'plain table 7', 4)",
        {at(Day, 22, 0)});

    auto q = query("q_cons");
    q->setParam("cartao", 7);
    q->Open();
    QCOMPARE(q->fieldNames(), (QStringList{"datahora", "codigo", "descricao", "qtd", "valor"}));
    QCOMPARE(column(*q, "descricao"), (QStringList{"early", "late"}));
    q->First();
    QCOMPARE(q->FieldAsDateTime("datahora"), at(Day, 21, 0));
    // The first row is the 21:00 "early" line, worth 2.
    QCOMPARE(q->FieldAsCurrency("valor"), platform::Currency::fromInt(2));

    // A card with no lines gives an empty result.
    q->setParam("cartao", 9);
    q->Open();
    QVERIFY(q->IsEmpty());
}

// 2.25 + 1.5 = 3.75, whose raw currency value is 37500, that is four decimal places.
void TestStatements::totalSumsEveryLineOfTheCard() {
    const qint64 main = m_fx->addConsumption(7, 2.25, at(Day, 21, 0));
    m_fx->addConsumption(7, 1.5, at(Day, 21, 5), int(main)); // not open: still counted
    m_fx->addConsumption(8, 100, at(Day, 21, 0));

    auto q = query("q_constotal");
    q->setParam("cartao", 7);
    q->Open();
    QCOMPARE(q->FieldAsCurrency("total"), platform::Currency::fromRaw(37500));

    q->setParam("cartao", 9);
    q->Open();
    // A sum over no rows still gives one row, with a NULL total.
    QCOMPARE(q->RecordCount(), 1);
    QVERIFY(q->FieldIsNull("total"));
}

// Table 2007 is card 7, since the text matches origem-2000 to the card; listed rows come in time
// order from 20:00 to 21:00, and the total is 2 + 3 + 4 + 5 − 1 + 30 + 10 + 20 = 73.
void TestStatements::daySalesListAndTotal() {
    const int table = 2007;
    const QDate before = Day.addDays(-1);
    // Listed: the four document kinds of the card's table that day, series compared with NULL as ''.
    m_fx->addDocument("VD", 1, "A", table, Day);
    m_fx->addSaleLine(table, "VD", 1, "A", at(Day, 21, 0), 2.0, "vd late");
    m_fx->addSaleLine(table, "VD", 1, "A", at(Day, 20, 0), 3.0, "vd early");
    m_fx->addDocument("TK", 2, QVariant(), table, Day);
    m_fx->addSaleLine(table, "TK", 2, QVariant(), at(Day, 20, 30), 4.0, "tk null series");
    m_fx->addDocument("FA", 3, QVariant(), table, Day);
    m_fx->addSaleLine(table, "FA", 3, "", at(Day, 20, 40), 5.0, "fa empty series");
    m_fx->addDocument("NC", 4, "A", table, Day);
    m_fx->addSaleLine(table, "NC", 4, "A", at(Day, 20, 50), -1.0, "nc");
    // The venue's server compares texts without regard to case and ignores trailing blanks.
    m_fx->addDocument("vd", 11, "b", table, Day);
    m_fx->addSaleLine(table, "VD", 11, "B ", at(Day, 20, 55), 30.0, "series in another case");
    // In the total only: a cancelled document, a document of another table.
    m_fx->addDocument("VD", 6, "A", table, Day, true);
    m_fx->addSaleLine(table, "VD", 6, "A", at(Day, 22, 0), 10.0, "cancelled");
    m_fx->addDocument("VD", 7, "A", table + 1, Day);
    m_fx->addSaleLine(table, "VD", 7, "A", at(Day, 22, 10), 20.0, "other table's document");
    // In neither: another kind, another day, another series, another card.
    m_fx->addDocument("OR", 5, "A", table, Day);
    m_fx->addSaleLine(table, "OR", 5, "A", at(Day, 22, 20), 100.0, "order");
    m_fx->addDocument("VD", 8, "A", table, before);
    m_fx->addSaleLine(table, "VD", 8, "A", at(before, 22, 0), 200.0, "yesterday");
    m_fx->addDocument("VD", 9, "B", table, Day);
    m_fx->addSaleLine(table, "VD", 9, "A", at(Day, 22, 30), 400.0, "series differs");
    m_fx->addDocument("VD", 10, "A", table + 1, Day);
    m_fx->addSaleLine(table + 1, "VD", 10, "A", at(Day, 22, 40), 800.0, "other card");

    auto list = query("q_cons_doc");
    list->setParam("cartao", 7);
    list->setParam("data", QDateTime(Day, QTime(0, 0)));
    list->Open();
    QCOMPARE(list->fieldNames(), (QStringList{"datahora", "codigo", "descricao", "qtd", "valor"}));
    QCOMPARE(column(*list, "descricao"), (QStringList{"vd early", "tk null series", "fa empty series", "nc",
                                                      "series in another case", "vd late"}));

    auto total = query("q_cons_doctotal");
    total->setParam("cartao", 7);
    total->setParam("data", QDateTime(Day, QTime(0, 0)));
    total->Open();
    QCOMPARE(total->FieldAsCurrency("total"), platform::Currency::fromInt(2 + 3 + 4 + 5 - 1 + 30 + 10 + 20));
}

// A null minimum writes NULL to both minimum columns; the other row writes 12.5 to both.
void TestStatements::reactivationWritesTheMinimumTwice_data() {
    QTest::addColumn<QVariant>("minimo");
    QTest::addColumn<int>("estado");
    QTest::newRow("entry with a minimum") << QVariant(12.5) << 1;
    QTest::newRow("reactivation, no minimum given") << QVariant() << 0;
}

void TestStatements::reactivationWritesTheMinimumTwice() {
    QFETCH(QVariant, minimo);
    QFETCH(int, estado);
    m_fx->addCard({.numero = 7, .estado = 3, .minimo = 1.0, .maximo = 50});
    m_fx->addCard({.numero = 8, .estado = 3, .minimo = 1.0, .maximo = 60});

    auto q = query("q_react");
    q->setParam("minimo", minimo);
    q->setParam("estado", estado);
    q->setParam("cartao", 7);
    QCOMPARE(q->ExecSQL(), 1);

    // The expected text of the minimum, in the form texts() gives.
    const QString m = minimo.isNull() ? QStringLiteral("NULL") : minimo.toString();
    QCOMPARE(
        texts(m_fx->pos().rows("SELECT estado, minimo, mingrupo, maxgrupo, id FROM cartoes ORDER BY numero")),
        (QList<QStringList>{{QString::number(estado), m, m, "50", "0"},
                            {"3", "1", "0", "0", "1"}})); // the other card is untouched
}

// Blocking sets estado 2, the reason text, id 0 and the current date-time on card 7 only.
void TestStatements::blockingMarksTheCard() {
    m_fx->addCard({.numero = 7, .estado = 1});
    m_fx->addCard({.numero = 8, .estado = 1});

    auto q = query("q_bloq");
    q->setParam("cartao", 7);
    QCOMPARE(q->ExecSQL(), 1);

    const auto rows =
        m_fx->pos().rows("SELECT estado, motivo, id, data,"
                         " abs(strftime('%s', data) - strftime('%s', datetime('now', 'localtime')))"
                         " FROM cartoes ORDER BY numero");
    QCOMPARE(rows[0][0].toInt(), 2);
    QCOMPARE(rows[0][1].toString(), QString::fromUtf8("Cartão já saiu"));
    QCOMPARE(rows[0][2].toInt(), 0);
    // Stored the way every date-time of the database is, and it is now.
    QVERIFY(QDateTime::fromString(rows[0][3].toString(), "yyyy-MM-dd HH:mm:ss").isValid());
    // The stored time lies within 3600 seconds of the local time now.
    QVERIFY(rows[0][4].toInt() < 3600);
    QCOMPARE(rows[1][0].toInt(), 1);
    // Card 8 keeps estado 1 and a NULL date.
    QVERIFY(rows[1][3].isNull());
}

void TestStatements::latestOpenCashDay_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("q_dataval") << "q_dataval";
    QTest::newRow("q_data") << "q_data";
}

// Both statements give no row on an empty table; with several open days they give only the latest
// open one, so the closed next day is passed over.
void TestStatements::latestOpenCashDay() {
    QFETCH(QString, name);
    auto q = query(name);
    q->Open();
    QVERIFY(q->IsEmpty());

    m_fx->addCashDay(Day.addDays(-2), true);
    m_fx->addCashDay(Day, true);
    m_fx->addCashDay(Day.addDays(-1), true);
    m_fx->addCashDay(Day.addDays(1), false);
    q->Open();
    QCOMPARE(q->RecordCount(), 1);
    QCOMPARE(q->FieldAsString("data"), DayText);
}

// Only open days, earliest first: the closed day three days back is left out, and the day before
// Day comes first.
void TestStatements::earliestOpenCashDayFirst() {
    m_fx->addCashDay(Day, true);
    m_fx->addCashDay(Day.addDays(-3), false);
    m_fx->addCashDay(Day.addDays(-1), true);
    auto q = query("q_testdia");
    q->Open();
    QCOMPARE(column(*q, "data"), (QStringList{"2024-05-16 00:00:00", DayText}));
}

// The closed day is found by its date; the next day has no row.
void TestStatements::closedCashDayByItsDate() {
    m_fx->addCashDay(Day, false);
    auto q = query("q_testdiafechado");
    q->setParam("data", QDateTime(Day, QTime(0, 0)));
    q->Open();
    QCOMPARE(q->RecordCount(), 1);
    q->setParam("data", QDateTime(Day.addDays(1), QTime(0, 0)));
    q->Open();
    QVERIFY(q->IsEmpty());
}

// An unprocessed movement is found by day and card; once it is marked processed it is no longer
// found.
void TestStatements::movementRowIsWrittenAndFound() {
    auto find = query("q_cartoesmov");
    find->setParam("data", DayText);
    find->setParam("cartao", 7);
    find->Open();
    QVERIFY(find->IsEmpty());

    auto insert = query("q_insertcartoesmov");
    insert->setParam("cartao", 7);
    insert->setParam("data", DayText);
    insert->setParam("entrada", at(Day, 22, 15));
    insert->setParam("minimo", 10.0);
    insert->setParam("serie", 2);
    QCOMPARE(insert->ExecSQL(), 1);
    QCOMPARE(texts(m_fx->pos().rows("SELECT sync, cartao, data, entrada, saida, minimo, consumo, serie,"
                                    " processado FROM cartoesmov")),
             (QList<QStringList>{{"1", "7", DayText, "2024-05-17 22:15:00", "NULL", "10", "0", "2", "0"}}));

    find->Open();
    QCOMPARE(find->RecordCount(), 1);
    m_fx->exec("UPDATE cartoesmov SET processado = 1");
    find->Open();
    QVERIFY(find->IsEmpty());
}

// The code is matched without regard to case: "cd34" finds card 8's "CD34".
void TestStatements::cardByRecordedCode() {
    m_fx->addCard({.numero = 7, .gravacao = "ab12"});
    m_fx->addCard({.numero = 8, .gravacao = "CD34"});
    auto q = query("q_cartaogravacao");
    q->setParam("gravacao", "cd34");
    q->Open();
    QCOMPARE(column(*q, "numero"), QStringList{"8"});
    q->setParam("gravacao", "zz");
    q->Open();
    QVERIFY(q->IsEmpty());
}

// The series row is read with all its columns, including the optional saldoexpira.
void TestStatements::seriesRowWithItsColumns() {
    m_fx->addSeries(1, "Normal", 0);
    m_fx->addSeries(2, "VIP", 1);
    auto q = query("q_serie");
    q->setParam("serie", 2);
    q->Open();
    QCOMPARE(q->RecordCount(), 1);
    QCOMPARE(q->FieldAsString("descricao"), QStringLiteral("VIP"));
    QCOMPARE(q->FieldAsInteger("saldoexpira"), 1);

    // Venues without the optional column.
    m_fx->exec("ALTER TABLE seriescartoes DROP COLUMN saldoexpira");
    // The query still opens after the column is dropped; the field is simply absent.
    q->Open();
    QVERIFY(!q->hasField("saldoexpira"));
}

// The log keeps rows in insertion order and stores the card as text, so −1 comes back as "-1".
void TestStatements::localLog() {
    auto add = query("q_mdb", true);
    add->setParam("cartao", QString::number(-1));
    add->setParam("nome", QString::fromUtf8("(desconhecido)"));
    add->ExecSQL();
    add->setParam("cartao", "7");
    add->setParam("nome", QString::fromUtf8("João"));
    add->ExecSQL();
    QCOMPARE(texts(m_fx->local().rows("SELECT cartao, nome FROM tabela ORDER BY rowid")),
             (QList<QStringList>{{"-1", "(desconhecido)"}, {"7", QString::fromUtf8("João")}}));

    // q_delmdb empties the local log.
    query("q_delmdb", true)->ExecSQL();
    QCOMPARE(m_fx->local().count("SELECT * FROM tabela"), 0);
}

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
