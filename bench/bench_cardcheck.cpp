// The card check end to end on a venue-sized embedded point of sale, beside its floor. The station: the
// number typed as key events on the main window, then Enter, timed until the check returns and until the
// verdict (grid included) is painted. The floor: the same statements in the same order with the same
// writes, on one open connection with every statement prepared once, through the SQLite C API, on a copy
// of the same database. Tones are recorded, not played. Prints the median and the 99th percentile of
// each for every outcome, and the station's median over the floor's.
//
//   bench_cardcheck [checks per outcome, default 500] [--plans] [--copy-to FILE]
//
// The databases are built in /dev/shm when there is one (unless TMPDIR says otherwise), so the disk's
// sync times do not drown what the station itself costs. --plans prints SQLite's plan of each statement;
// --copy-to keeps a copy of the point-of-sale database as it was built, for a look with sqlite3.
#include "bench/BenchSupport.h"
#include "platform/Query.h"
#include "station/Statements.h"
#include "station/_main.h"
#include "tests/support/StationFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

using testsupport::StationFixture;

namespace {

constexpr int Cards = 100000;
constexpr int LinesPerCard = 10; // 1 000 000 consumption lines

QString n(qint64 value) {
    return QString::number(value);
}

// Card classes by number: n % 5 decides what a check of card n finds.
//   0 open consumption (kind 0, two open lines), 1 entry (state 0), 2 refused (blocked),
//   3 exit (state 4, with the day's sales), 4 refused for its minimum (state 1, minimum 10)
// Texts are put together without QString::arg: its placeholders would eat printf's "%02d".
void fill(testsupport::SqlFile& db) {
    const QString upTo =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ");
    db.exec(QStringLiteral("BEGIN"));
    db.exec(upTo + n(Cards / 2) +
            QStringLiteral(") INSERT INTO clientes (codigo, nome) SELECT i, 'Cliente ' || i FROM n"));
    db.exec(
        upTo + n(Cards) +
        QStringLiteral(
            ") INSERT INTO cartoes (numero, gravacao, estado, minimo, cliente, data, prepago, serie, maximo)"
            " SELECT i, printf('%08d', i),"
            "  CASE i % 5 WHEN 1 THEN 0 WHEN 2 THEN 2 WHEN 3 THEN 4 ELSE 1 END,"
            "  CASE i % 5 WHEN 4 THEN 10 ELSE 0 END,"
            "  CASE WHEN i % 2 = 0 THEN i / 2 ELSE 0 END,"
            "  '2024-05-10 20:00:00', 0, 1 + i % 3, 100 FROM n"));
    db.exec(QStringLiteral("INSERT INTO seriescartoes (codigo, descricao) VALUES (1, 'Normal'), (2, 'VIP'),"
                           " (3, 'Pre-pago')"));
    // Ten lines per card over the last days, written in rounds as a venue writes them: line i belongs to
    // card 1 + i % Cards, so one card's lines lie far apart in the table. Only cards of class 0 keep
    // the lines of their first two rounds open.
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
            n(qint64(Cards) * LinesPerCard - 1) +
            QStringLiteral(") INSERT INTO consumo (mesa, id2, datahora, codigo, descricao, qtd, valor)"
                           " SELECT 2000 + c, CASE WHEN c % 5 = 0 AND r < 2 THEN 0 ELSE 1 + i % 7 END,"
                           "  printf('2024-05-%02d %02d:%02d:%02d', 10 + r % 8, 20 + r % 4, (c + 7 * r) % 60,"
                           "         i % 60),"
                           "  i % 500, 'Artigo ' || (i % 500), 1 + i % 3, 2.5 + (i % 20)"
                           " FROM (SELECT i, 1 + i % ") +
            n(Cards) + QStringLiteral(" AS c, i / ") + n(Cards) + QStringLiteral(" AS r FROM n)"));
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 30)"
                           " INSERT INTO caixadia (data, aberto)"
                           " SELECT date('2024-05-17', '-' || i || ' days') || ' 00:00:00', CASE i WHEN 0 "
                           "THEN 1 ELSE 0 END FROM n"));
    // Last week's movements, processed.
    db.exec(upTo + n(Cards) +
            QStringLiteral(
                ") INSERT INTO cartoesmov (sync, cartao, data, entrada, minimo, consumo, serie, processado)"
                " SELECT 1, i, '2024-05-10 00:00:00', '2024-05-10 21:00:00', 0, 20, 1, 1 FROM n"));
    // Today's sales of the cards that leave (class 3): a sale with two lines each, and older documents.
    db.exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 5 FROM n WHERE i + 5 <= ") +
        n(Cards) +
        QStringLiteral(") INSERT INTO documentos (doc, numero, serie, mesa, data, anulado, total)"
                       " SELECT 'VD', i, 'A', 2000 + i, d.data, 0, 12.5 FROM n,"
                       " (SELECT '2024-05-17 00:00:00' AS data UNION ALL SELECT '2024-05-16 00:00:00') d"));
    db.exec(QStringLiteral(
        "INSERT INTO vendas (origem, doc, numero, serie, datahora, codigo, descricao, qtd, total)"
        " SELECT d.mesa, d.doc, d.numero, d.serie, substr(d.data, 1, 11) || l.t, 1, l.a, 1, l.v"
        " FROM documentos d, (SELECT '21:15:00' AS t, 'Cerveja' AS a, 5.0 AS v"
        "                     UNION ALL SELECT '22:05:00', 'Gin', 7.5) l"));
    db.exec(QStringLiteral("COMMIT"));
    db.exec(QStringLiteral("ANALYZE"));
}

struct Outcome {
    const char* name;
    int firstCard;            // numbers first, first + 5, first + 10, ...
    const char* visibleLabel; // the element that shows the verdict
    QString text;             // its text
};

const QStringList CheckStatements{QStringLiteral("q_cartaogravacao"), QStringLiteral("q_cartao"),
                                  QStringLiteral("q_clientes"),       QStringLiteral("q_cons"),
                                  QStringLiteral("q_constotal"),      QStringLiteral("q_serie"),
                                  QStringLiteral("q_react"),          QStringLiteral("q_dataval"),
                                  QStringLiteral("q_cartoesmov"),     QStringLiteral("q_insertcartoesmov"),
                                  QStringLiteral("q_data"),           QStringLiteral("q_cons_doc"),
                                  QStringLiteral("q_cons_doctotal"),  QStringLiteral("q_bloq"),
                                  QStringLiteral("q_testdia"),        QStringLiteral("q_testdiafechado")};

QString sqliteText(const QString& name) {
    const platform::SqlText& sql = Statement(name);
    return sql.sqlite.isEmpty() ? sql.tsql : sql.sqlite;
}

// SQLite's plan of each statement of the check, its parameters written in as literals.
void printPlans(testsupport::SqlFile& db) {
    for (const QString& name : CheckStatements) {
        QString text = sqliteText(name);
        text.replace(QRegularExpression(QStringLiteral(":(data|entrada)\\b")),
                     QStringLiteral("'2024-05-17 00:00:00'"));
        text.replace(QRegularExpression(QStringLiteral(":gravacao\\b")), QStringLiteral("'00000008'"));
        text.replace(QRegularExpression(QStringLiteral(":[a-z]+\\b")), QStringLiteral("8"));
        std::printf("%s\n", qPrintable(name));
        for (const QVariantList& row : db.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + text))
            std::printf("    %s\n", qPrintable(row.value(3).toString()));
    }
}

// ---------------------------------------------------------------------------------------------------
// The floor: the check's statements on bare SQLite.

class Floor {
public:
    Floor(const QString& pos, const QString& local) {
        open(pos, &m_pos);
        open(local, &m_local);
        for (const QString& name : CheckStatements)
            m_statements[name] = prepare(m_pos, sqliteText(name));
        m_statements[QStringLiteral("q_mdb")] = prepare(m_local, sqliteText(QStringLiteral("q_mdb")));
        m_begin = prepare(m_pos, QStringLiteral("BEGIN"));
        m_commit = prepare(m_pos, QStringLiteral("COMMIT"));
        sqlite3_exec(m_local, "DELETE FROM tabela", nullptr, nullptr, nullptr);
    }
    ~Floor() {
        for (auto& [name, stmt] : m_statements)
            sqlite3_finalize(stmt);
        sqlite3_finalize(m_begin);
        sqlite3_finalize(m_commit);
        sqlite3_close(m_pos);
        sqlite3_close(m_local);
    }

    // One check of card, as the station runs it with the benchmark's settings (code kind 0, no series
    // minimum, movements shown, verdicts shown, no reactivation).
    void check(int card, const std::string& now) {
        std::string clientName = "(desconhecido)";
        sqlite3_stmt* cartao = bind(QStringLiteral("q_cartao"), {{":cartao", card}});
        if (sqlite3_step(cartao) == SQLITE_ROW) {
            readRow(cartao);
            const int estado = sqlite3_column_int(cartao, 0);
            const double minimo = sqlite3_column_double(cartao, 1);
            const int cliente = sqlite3_column_int(cartao, 2);
            const int prepago = sqlite3_column_int(cartao, 4);
            const int serie = sqlite3_column_int(cartao, 5);
            if (cliente != 0) {
                sqlite3_stmt* q = bind(QStringLiteral("q_clientes"), {{":codigo", cliente}});
                if (sqlite3_step(q) == SQLITE_ROW) {
                    readRow(q);
                    clientName = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
                }
                sqlite3_reset(q);
            }
            const int open = rows(bind(QStringLiteral("q_cons"), {{":cartao", card}}));
            if (prepago != 1 && prepago != 4 && open > 0) {
                rows(bind(QStringLiteral("q_constotal"), {{":cartao", card}}));
            } else if (estado == 0) {
                run(m_begin);
                sqlite3_stmt* react = bind(QStringLiteral("q_react"), {{":cartao", card}, {":estado", 1}});
                sqlite3_bind_double(react, sqlite3_bind_parameter_index(react, ":minimo"), minimo);
                run(react);
                sqlite3_stmt* dataval = statement(QStringLiteral("q_dataval"));
                if (sqlite3_step(dataval) == SQLITE_ROW) {
                    const std::string day = reinterpret_cast<const char*>(sqlite3_column_text(dataval, 0));
                    sqlite3_stmt* mov = bind(QStringLiteral("q_cartoesmov"), {{":cartao", card}});
                    bindText(mov, ":data", day);
                    if (rows(mov) == 0) {
                        sqlite3_stmt* insert = bind(QStringLiteral("q_insertcartoesmov"),
                                                    {{":cartao", card}, {":serie", serie}});
                        bindText(insert, ":data", day);
                        bindText(insert, ":entrada", now);
                        sqlite3_bind_double(insert, sqlite3_bind_parameter_index(insert, ":minimo"), minimo);
                        run(insert);
                    }
                }
                sqlite3_reset(dataval);
                run(m_commit);
            } else if (estado == 4 || ((estado != 2 && estado != 3) && (minimo == 0 || prepago == 4))) {
                sqlite3_stmt* data = statement(QStringLiteral("q_data"));
                std::string day = "2024-05-17 00:00:00";
                if (sqlite3_step(data) == SQLITE_ROW)
                    day = std::string(reinterpret_cast<const char*>(sqlite3_column_text(data, 0)))
                              .substr(0, 10) +
                          " 00:00:00";
                sqlite3_reset(data);
                sqlite3_stmt* doc = bind(QStringLiteral("q_cons_doc"), {{":cartao", card}});
                bindText(doc, ":data", day);
                if (rows(doc) > 0) {
                    sqlite3_stmt* total = bind(QStringLiteral("q_cons_doctotal"), {{":cartao", card}});
                    bindText(total, ":data", day);
                    rows(total);
                }
            }
        }
        sqlite3_reset(cartao);
        sqlite3_stmt* log = bind(QStringLiteral("q_mdb"), {});
        bindText(log, ":cartao", std::to_string(card));
        bindText(log, ":nome", clientName);
        run(log);
    }

private:
    static void open(const QString& path, sqlite3** db) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open " + path.toStdString());
        sqlite3_busy_timeout(*db, 5000);
    }
    static sqlite3_stmt* prepare(sqlite3* db, const QString& text) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray utf8 = text.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot prepare: ") + sqlite3_errmsg(db));
        return stmt;
    }
    sqlite3_stmt* statement(const QString& name) { return m_statements.at(name); }
    sqlite3_stmt* bind(const QString& name, std::initializer_list<std::pair<const char*, int>> values) {
        sqlite3_stmt* stmt = statement(name);
        for (const auto& [parameter, value] : values)
            sqlite3_bind_int(stmt, sqlite3_bind_parameter_index(stmt, parameter), value);
        return stmt;
    }
    static void bindText(sqlite3_stmt* stmt, const char* parameter, const std::string& value) {
        sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, parameter), value.c_str(),
                          int(value.size()), SQLITE_TRANSIENT);
    }
    // Every column of the row read, as the station reads them into its result.
    static void readRow(sqlite3_stmt* stmt) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                sqlite3_column_double(stmt, c);
                break;
            case SQLITE_TEXT:
                sqlite3_column_text(stmt, c);
                break;
            case SQLITE_BLOB:
                sqlite3_column_blob(stmt, c);
                sqlite3_column_bytes(stmt, c);
                break;
            default:
                break;
            }
        }
    }
    static int rows(sqlite3_stmt* stmt) {
        int count = 0;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            readRow(stmt);
            ++count;
        }
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errstr(rc));
        return count;
    }
    static void run(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errstr(rc));
    }

    sqlite3* m_pos = nullptr;
    sqlite3* m_local = nullptr;
    std::map<QString, sqlite3_stmt*> m_statements;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
};

struct Timings {
    std::vector<double> returned, painted, floor; // ms
};

} // namespace

int main(int argc, char** argv) {
    bench::prepareEnvironment();
    QApplication app(argc, argv);
    int perOutcome = 500;
    bool plans = false;
    QString copyTo;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--plans")
            plans = true;
        else if (arg == u"--copy-to" && i + 1 < argc)
            copyTo = QString::fromLocal8Bit(argv[++i]);
        else if (arg.toInt() > 0)
            perOutcome = std::min(arg.toInt(), Cards / 5 - 100);
    }

    StationFixture f;
    f.setting(QStringLiteral("Numero Maximo de Digitos"), QStringLiteral("6"));
    f.setting(QStringLiteral("Mostrar Movimentos"), QStringLiteral("1"));

    QElapsedTimer clock;
    clock.start();
    fill(f.pos().pos());
    std::printf("point of sale in %s: %d cards, %d consumption lines, built in %.1f s\n", qPrintable(f.dir()),
                f.pos().value(QStringLiteral("SELECT count(*) FROM cartoes")).toInt(),
                f.pos().value(QStringLiteral("SELECT count(*) FROM consumo")).toInt(),
                clock.elapsed() / 1000.0);
    std::printf("consumption lines of card 5:\n");
    for (const QVariantList& row : f.pos().pos().rows(QStringLiteral(
             "SELECT rowid, mesa, id2, datahora FROM consumo WHERE mesa = 2005 ORDER BY rowid")))
        std::printf("    rowid %7lld  mesa %d  id2 %d  %s\n", row.value(0).toLongLong(), row.value(1).toInt(),
                    row.value(2).toInt(), qPrintable(row.value(3).toString()));
    if (!copyTo.isEmpty()) {
        QFile::remove(copyTo);
        QFile::copy(f.pos().posPath(), copyTo);
    }
    if (plans)
        printPlans(f.pos().pos());

    // The floor works on a copy, so that both start from the same rows and make the same writes.
    const QString floorPos = f.dir() + QStringLiteral("/floor-pos.db");
    const QString floorLocal = f.dir() + QStringLiteral("/floor-local.db");
    QFile::copy(f.pos().posPath(), floorPos);
    QFile::copy(f.pos().localPath(), floorLocal);
    Floor floor(floorPos, floorLocal);

    Tmain& station = f.start();
    station.repaint();
    const Outcome outcomes[] = {
        {"open consumption", 5, "naoautorizada", QStringLiteral("AINDA HÁ MOVIMENTOS")},
        {"entry", 1, "autorizada", QStringLiteral("BEM VINDO(A)")},
        {"refused", 2, "naoautorizada", QStringLiteral("BLOQUEADO EM: 10/05/24")},
        {"exit authorised", 3, "autorizada", QStringLiteral("SAIDA AUTORIZADA")},
        {"card not found", Cards + 1, "naoexiste", QStringLiteral("CARTÃO NÃO AUTORIZADO")},
    };
    const int warmUp = 20;
    const std::string now = "2024-05-17 22:00:00";
    std::printf("%d checks per outcome (after %d untimed), window %dx%d\n", perOutcome, warmUp,
                station.width(), station.height());
    int failures = 0;
    std::vector<Timings> results;
    for (const Outcome& outcome : outcomes) {
        Timings t;
        for (int i = 0; i < warmUp + perOutcome; ++i) {
            const int number = outcome.firstCard + 5 * i;
            f.tones().clear();
            f.type(QString::number(number));
            QCoreApplication::processEvents();
            clock.restart();
            f.enter();
            const qint64 returned = clock.nsecsElapsed();
            station.repaint();
            const qint64 painted = clock.nsecsElapsed();
            if (!f.visible(outcome.visibleLabel) || f.caption(outcome.visibleLabel) != outcome.text ||
                !f.dialogs().entries().isEmpty()) {
                std::fprintf(stderr, "card %d: not \"%s\" (%s)\n", number, qPrintable(outcome.text),
                             qPrintable(f.dialogs().entries().value(0).text));
                ++failures;
                f.dialogs().clear();
                break;
            }
            if (i >= warmUp) {
                t.returned.push_back(double(returned) / 1e6);
                t.painted.push_back(double(painted) / 1e6);
            }
            station.ttTimer();
            station.repaint();
            QCoreApplication::processEvents();
            // The floor checks the same card in the same state of the processor's caches.
            clock.restart();
            floor.check(number, now);
            const qint64 floorNs = clock.nsecsElapsed();
            if (i >= warmUp)
                t.floor.push_back(double(floorNs) / 1e6);
        }
        results.push_back(std::move(t));
    }

    std::printf("\n%-17s | %-19s | %-19s | %-19s | %s\n", "", "check returned", "verdict painted",
                "floor (C API)", "station / floor, median");
    std::printf("%-17s | %8s %10s | %8s %10s | %8s %10s | %8s %8s\n", "outcome (ms)", "median", "p99",
                "median", "p99", "median", "p99", "check", "painted");
    for (size_t k = 0; k < results.size(); ++k) {
        const Timings& t = results[k];
        const double floorMedian = bench::percentile(t.floor, 0.5);
        std::printf("%-17s | %8.3f %10.3f | %8.3f %10.3f | %8.3f %10.3f | %7.2fx %7.2fx\n", outcomes[k].name,
                    bench::percentile(t.returned, 0.5), bench::percentile(t.returned, 0.99),
                    bench::percentile(t.painted, 0.5), bench::percentile(t.painted, 0.99), floorMedian,
                    bench::percentile(t.floor, 0.99), bench::percentile(t.returned, 0.5) / floorMedian,
                    bench::percentile(t.painted, 0.5) / floorMedian);
    }

    // Both wrote the same rows.
    const QString admittedSql =
        QStringLiteral("SELECT count(*) FROM cartoes c JOIN cartoesmov m ON m.cartao ="
                       " c.numero AND m.data = '2024-05-17 00:00:00'"
                       " WHERE c.estado = 1 AND c.numero % 5 = 1");
    const int admitted = f.pos().value(admittedSql).toInt();
    const int logged = f.pos().local().value(QStringLiteral("SELECT count(*) FROM tabela")).toInt();
    testsupport::SqlFile floorDb(floorPos);
    testsupport::SqlFile floorLog(floorLocal);
    const int floorAdmitted = floorDb.value(admittedSql).toInt();
    const int floorLogged = floorLog.value(QStringLiteral("SELECT count(*) FROM tabela")).toInt();
    std::printf("\nentries written: station %d, floor %d; reads logged: station %d, floor %d\n", admitted,
                floorAdmitted, logged, floorLogged);
    const int expected = warmUp + perOutcome;
    if (admitted != expected || floorAdmitted != expected || logged != 5 * expected ||
        floorLogged != 5 * expected)
        ++failures;
    f.stop();
    return failures == 0 ? 0 : 1;
}
