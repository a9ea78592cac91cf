// The card check end to end on a venue-sized embedded point of sale: the number typed as key events on
// the main window, the verdict on screen, the card's rows written and the read logged. Tones are
// recorded, not played. Prints the median and the 99th percentile of one check for each outcome.
//
//   bench_cardcheck [checks per outcome, default 500] [--plans]
//
// --plans also prints SQLite's query plan of each statement the check runs.
#include "platform/Query.h"
#include "station/Statements.h"
#include "station/_main.h"
#include "tests/support/StationFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using testsupport::StationFixture;

namespace {

constexpr int Cards = 100000;
constexpr int LinesPerCard = 10; // 1 000 000 consumption lines

// Card classes by number: n % 5 decides what a check of card n finds.
//   0 open consumption (kind 0, two open lines), 1 entry (state 0), 2 refused (blocked),
//   3 exit (state 4, with the day's sales), 4 refused for its minimum (state 1, minimum 10)
void fill(testsupport::SqlFile& db) {
    db.exec(QStringLiteral("BEGIN"));
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                           " INSERT INTO clientes (codigo, nome) SELECT i, 'Cliente ' || i FROM n")
                .arg(Cards / 2));
    db.exec(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO cartoes (numero, gravacao, estado, minimo, cliente, data, prepago, serie, maximo)"
            " SELECT i, printf('%08d', i),"
            "  CASE i % 5 WHEN 1 THEN 0 WHEN 2 THEN 2 WHEN 3 THEN 4 ELSE 1 END,"
            "  CASE i % 5 WHEN 4 THEN 10 ELSE 0 END,"
            "  CASE WHEN i % 2 = 0 THEN i / 2 ELSE 0 END,"
            "  '2024-05-10 20:00:00', 0, 1 + i % 3, 100 FROM n")
            .arg(Cards));
    db.exec(QStringLiteral("INSERT INTO seriescartoes (codigo, descricao) VALUES (1, 'Normal'), (2, 'VIP'),"
                           " (3, 'Pre-pago')"));
    // Ten lines per card over the last days; only cards of class 0 keep two lines open.
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                           " INSERT INTO consumo (mesa, id2, datahora, codigo, descricao, qtd, valor)"
                           " SELECT 2001 + i / %2,"
                           "  CASE WHEN (1 + i / %2) % 5 = 0 AND i % %2 < 2 THEN 0 ELSE 1 + i % 7 END,"
                           "  printf('2024-05-%02d %02d:%02d:00', 10 + i % 8, 20 + i % 4, i % 60),"
                           "  i % 500, 'Artigo ' || (i % 500), 1 + i % 3, 2.5 + (i % 20) FROM n")
                .arg(Cards * LinesPerCard - 1)
                .arg(LinesPerCard));
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 30)"
                           " INSERT INTO caixadia (data, aberto)"
                           " SELECT date('2024-05-17', '-' || i || ' days') || ' 00:00:00', CASE i WHEN 0 "
                           "THEN 1 ELSE 0 END FROM n"));
    // Last week's movements, processed.
    db.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                " INSERT INTO cartoesmov (sync, cartao, data, entrada, minimo, consumo, serie, processado)"
                " SELECT 1, i, '2024-05-10 00:00:00', '2024-05-10 21:00:00', 0, 20, 1, 1 FROM n")
                .arg(Cards));
    // Today's sales of the cards that leave (class 3): a sale with two lines each, and older documents.
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 5 FROM n WHERE i + 5 <= %1)"
                           " INSERT INTO documentos (doc, numero, serie, mesa, data, anulado, total)"
                           " SELECT 'VD', i, 'A', 2000 + i, d.data, 0, 12.5 FROM n,"
                           " (SELECT '2024-05-17 00:00:00' AS data UNION ALL SELECT '2024-05-16 00:00:00') d")
                .arg(Cards));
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

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t rank = size_t(std::ceil(p * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// SQLite's plan of each statement of the check, its parameters written in as literals.
void printPlans(testsupport::SqlFile& db) {
    const QStringList names{QStringLiteral("q_cartaogravacao"), QStringLiteral("q_cartao"),
                            QStringLiteral("q_clientes"),       QStringLiteral("q_cons"),
                            QStringLiteral("q_constotal"),      QStringLiteral("q_serie"),
                            QStringLiteral("q_react"),          QStringLiteral("q_dataval"),
                            QStringLiteral("q_cartoesmov"),     QStringLiteral("q_data"),
                            QStringLiteral("q_cons_doc"),       QStringLiteral("q_cons_doctotal"),
                            QStringLiteral("q_bloq"),           QStringLiteral("q_testdia"),
                            QStringLiteral("q_testdiafechado")};
    for (const QString& name : names) {
        const platform::SqlText& sql = Statement(name);
        QString text = sql.sqlite.isEmpty() ? sql.tsql : sql.sqlite;
        text.replace(QRegularExpression(QStringLiteral(":(data|entrada)\\b")),
                     QStringLiteral("'2024-05-17 00:00:00'"));
        text.replace(QRegularExpression(QStringLiteral(":gravacao\\b")), QStringLiteral("'00000008'"));
        text.replace(QRegularExpression(QStringLiteral(":[a-z]+\\b")), QStringLiteral("8"));
        std::printf("%s\n", qPrintable(name));
        for (const QVariantList& row : db.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + text))
            std::printf("    %s\n", qPrintable(row.value(3).toString()));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int perOutcome = 500;
    bool plans = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--plans")
            plans = true;
        else if (arg.toInt() > 0)
            perOutcome = std::min(arg.toInt(), Cards / 5 - 1);
    }

    StationFixture f;
    f.setting(QStringLiteral("Numero Maximo de Digitos"), QStringLiteral("6"));
    f.setting(QStringLiteral("Mostrar Movimentos"), QStringLiteral("1"));

    QElapsedTimer clock;
    clock.start();
    fill(f.pos().pos());
    std::printf("point of sale: %d cards, %d consumption lines, built in %.1f s\n",
                f.pos().value(QStringLiteral("SELECT count(*) FROM cartoes")).toInt(),
                f.pos().value(QStringLiteral("SELECT count(*) FROM consumo")).toInt(),
                clock.elapsed() / 1000.0);
    if (plans)
        printPlans(f.pos().pos());

    Tmain& station = f.start();
    const Outcome outcomes[] = {
        {"open consumption", 5, "naoautorizada", QStringLiteral("AINDA HÁ MOVIMENTOS")},
        {"entry", 1, "autorizada", QStringLiteral("BEM VINDO(A)")},
        {"refused", 2, "naoautorizada", QStringLiteral("BLOQUEADO EM: 10/05/24")},
        {"exit authorised", 3, "autorizada", QStringLiteral("SAIDA AUTORIZADA")},
        {"card not found", Cards + 1, "naoexiste", QStringLiteral("CARTÃO NÃO AUTORIZADO")},
    };
    const int warmUp = 20;
    std::printf("%d checks per outcome (after %d untimed)\n", perOutcome, warmUp);
    int failures = 0;
    for (const Outcome& outcome : outcomes) {
        std::vector<double> ms;
        ms.reserve(size_t(perOutcome));
        for (int i = 0; i < warmUp + perOutcome; ++i) {
            const int number = outcome.firstCard + 5 * i;
            f.tones().clear();
            clock.restart();
            f.swipe(QString::number(number));
            const qint64 ns = clock.nsecsElapsed();
            if (!f.visible(outcome.visibleLabel) || f.caption(outcome.visibleLabel) != outcome.text ||
                !f.dialogs().entries().isEmpty()) {
                std::fprintf(stderr, "card %d: not \"%s\" (%s)\n", number, qPrintable(outcome.text),
                             qPrintable(f.dialogs().entries().value(0).text));
                ++failures;
                f.dialogs().clear();
                break;
            }
            if (i >= warmUp)
                ms.push_back(double(ns) / 1e6);
            station.ttTimer();
            QCoreApplication::processEvents();
        }
        if (!ms.empty())
            std::printf("%-18s median %7.3f ms   p99 %7.3f ms   (n=%zu)\n", outcome.name, percentile(ms, 0.5),
                        percentile(ms, 0.99), ms.size());
    }

    // The entries wrote their rows.
    const int admitted =
        f.pos()
            .value(QStringLiteral("SELECT count(*) FROM cartoes c JOIN cartoesmov m ON m.cartao ="
                                  " c.numero AND m.data = '2024-05-17 00:00:00'"
                                  " WHERE c.estado = 1 AND c.numero % 5 = 1"))
            .toInt();
    const int logged = f.pos().local().value(QStringLiteral("SELECT count(*) FROM tabela")).toInt();
    std::printf("entries written: %d, reads logged: %d\n", admitted, logged);
    if (admitted != warmUp + perOutcome || logged != 5 * (warmUp + perOutcome))
        ++failures;
    f.stop();
    return failures == 0 ? 0 : 1;
}
