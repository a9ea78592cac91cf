// The consumption grid's load beside its floor. A SQLite point of sale per size holds N open lines at one
// table and seat (an extra under every third) and a few hundred lines at other tables. The grid: one
// RefreshList of that table and seat with all ten column types, shown at 1000x700. The floor: the grid's
// own main statement on one Qt SQLite connection, prepared once, every column of every row read. The two
// are timed alternately in one run. Also timed: a 10 000-column setup string applied, and the grid painted
// (grabbed) after a load.
//
//   bench_gridload [loads at 10 000 lines, default 15] [--only LINES]
//
// The databases are built in /dev/shm when there is one (unless TMPDIR says otherwise).
#include "bench/BenchSupport.h"
#include "components/ConsumptionGrid.h"
#include "components/ConsumptionGridStatements.h"
#include "platform/Dialogs.h"
#include "platform/Executable.h"
#include "tests/support/GridLines.h"
#include "tests/support/PosFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

using testsupport::PosFixture;

namespace {

constexpr int Table = 7;
constexpr int Seat = 1;
constexpr int OtherLines = 300; // at tables 20 to 29

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

void check(bool ok, const QString& what) {
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

std::unique_ptr<TQVConsumptionGrid> makeGrid() {
    auto grid = std::make_unique<TQVConsumptionGrid>();
    const int widths[] = {70, 300, 45, 45, 80, 80, 70, 70, 32, 55};
    for (int t = 1; t <= 10; ++t)
        grid->AddColumn(TColumnType(t), widths[t - 1], QString());
    grid->resize(1000, 700);
    grid->show();
    return grid;
}

// The data as meant: N main lines at the table, an extra under every third, valid booking times, the
// other tables' lines elsewhere.
void checkData(testsupport::SqlFile& pos, int lines) {
    const QVariantList at{Table, Seat};
    check(
        pos.value(QStringLiteral("SELECT count(*) FROM consumo WHERE mesa = ? AND lugar = ? AND id2 = 0"), at)
                .toInt() == lines,
        QStringLiteral("main lines"));
    check(pos.value(QStringLiteral("SELECT count(*) FROM consumo c JOIN consumo m ON m.id = c.id2"
                                   " WHERE c.mesa = ? AND c.lugar = ? AND m.id2 = 0"),
                    at)
                  .toInt() == lines / 3,
          QStringLiteral("extras"));
    check(pos.value(QStringLiteral("SELECT count(*) FROM consumo WHERE datahora IS NULL"
                                   " OR datetime(datahora) IS NOT datahora"
                                   " OR date(datahora) <> date('now', 'localtime')"))
                  .toInt() == 0,
          QStringLiteral("booking times"));
    check(pos.value(QStringLiteral("SELECT count(*) FROM consumo WHERE mesa <> ?"), {Table}).toInt() >=
              OtherLines,
          QStringLiteral("other tables"));
}

// The floor: the grid's main statement, prepared once on its own connection.
class Floor {
public:
    Floor(const QString& path, const QString& statement) : m_name(QStringLiteral("floor-") + path) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(path);
            check(db.open(), db.lastError().text());
        }
        m_query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_name));
        m_query->setForwardOnly(true);
        check(m_query->prepare(statement), m_query->lastError().text());
    }
    ~Floor() {
        m_query.reset();
        QSqlDatabase::removeDatabase(m_name);
    }
    int run() {
        check(m_query->exec(), m_query->lastError().text());
        int rows = 0;
        const int columns = m_query->record().count();
        while (m_query->next()) {
            for (int c = 0; c < columns; ++c)
                m_sink += m_query->value(c).isNull() ? 0 : 1;
            ++rows;
        }
        m_query->finish();
        return rows;
    }

private:
    QString m_name;
    std::unique_ptr<QSqlQuery> m_query;
    long m_sink = 0;
};

struct Row {
    int lines;
    std::vector<double> grid, floor;
    double paint;
};

} // namespace

int main(int argc, char** argv) {
    bench::prepareEnvironment();
    QApplication app(argc, argv);
    const int runsAtLargest = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int only = argc > 3 && QByteArray(argv[2]) == "--only" ? std::atoi(argv[3]) : 0;
    auto recording = std::make_unique<platform::RecordingDialogs>();
    platform::RecordingDialogs* dialogs = recording.get();
    platform::setDialogService(std::move(recording));

    try {
        QTemporaryDir tmp;
        check(tmp.isValid(), QStringLiteral("temporary folder"));
        std::vector<Row> table;
        const struct {
            int lines, runs;
        } sizes[] = {{10, 300}, {100, 150}, {1000, 40}, {10000, runsAtLargest}};
        for (const auto& size : sizes) {
            if (only && size.lines != only)
                continue;
            PosFixture fx(tmp.filePath(QString::number(size.lines)));
            testsupport::addOpenLines(fx.pos(),
                                      {.table = Table, .seat = Seat, .lines = size.lines, .firstId = 1000});
            for (int t = 0; t < 10; ++t)
                testsupport::addOpenLines(
                    fx.pos(),
                    {.table = 20 + t, .seat = 0, .lines = OtherLines / 10, .firstId = 1000000 + 1000 * t});
            checkData(fx.pos(), size.lines);
            platform::SetExecutableFolder(fx.dir());

            auto grid = makeGrid();
            grid->RefreshList(Table, Seat, true); // finds the link file, probes, warms up
            check(dialogs->entries().empty(), QStringLiteral("the load reported an error"));
            check(grid->RowCount() == size.lines + 1, QStringLiteral("rows after a load"));
            check(grid->RowSelect(size.lines), QStringLiteral("last row selected"));

            platform::TStringList mapping;
            mapping.setCommaText(consumptiongrid::columnToFieldMappingText());
            const QString statement =
                consumptiongrid::mainStatement(
                    consumptiongrid::chooseTemplate(false, grid->transparentExists()),
                    consumptiongrid::selectList(mapping, grid->customColumnsHeaders()), Table, Seat)
                    .sqlite;
            Floor floor(fx.posPath(), statement);
            // One record per line: each carries at most one comment.
            check(floor.run() == size.lines, QStringLiteral("floor rows"));

            Row row{size.lines, {}, {}, 0};
            for (int i = 0; i < size.runs; ++i) {
                QElapsedTimer t;
                t.start();
                grid->RefreshList(Table, Seat, true);
                row.grid.push_back(msSince(t));
                QApplication::processEvents();
                t.start();
                floor.run();
                row.floor.push_back(msSince(t));
            }
            check(grid->RowCount() == size.lines + 1, QStringLiteral("rows after the runs"));

            std::vector<double> paints;
            for (int i = 0; i < 20; ++i) {
                QElapsedTimer t;
                t.start();
                const QPixmap shot = grid->grab();
                paints.push_back(msSince(t));
            }
            row.paint = bench::percentile(paints, 0.5);
            table.push_back(row);
            std::fprintf(stderr, "%d lines done\n", size.lines);
        }

        std::printf("\n%-8s | %-6s | %10s %10s | %10s %10s | %8s | %s\n", "lines", "loads", "grid med",
                    "grid p99", "floor med", "floor p99", "ratio", "paint after load (grab, median)");
        const Row* previous = nullptr;
        for (const Row& r : table) {
            const double gm = bench::percentile(r.grid, 0.5), fm = bench::percentile(r.floor, 0.5);
            std::printf("%-8d | %-6zu | %8.3f ms %8.3f ms | %8.3f ms %8.3f ms | %7.1fx | %.2f ms", r.lines,
                        r.grid.size(), gm, bench::percentile(r.grid, 0.99), fm,
                        bench::percentile(r.floor, 0.99), gm / fm, r.paint);
            if (previous)
                std::printf("   (%.1fx the time of %d lines)", gm / bench::percentile(previous->grid, 0.5),
                            previous->lines);
            std::printf("\n");
            previous = &r;
        }

        // The setup string of 10 000 columns, applied to a fresh grid.
        QString setup;
        for (int c = 0; c < 10000; ++c) {
            if (c)
                setup += u';';
            setup += QString::number(1 + c % 10) + u';' + QString::number(30 + c % 50) + u';' +
                     QStringLiteral("H") + QString::number(c);
        }
        std::vector<double> setups;
        for (int i = 0; i < 5; ++i) {
            auto grid = makeGrid();
            QElapsedTimer t;
            t.start();
            grid->SetGridSetup(setup);
            setups.push_back(msSince(t));
            check(grid->ColCount() == 10000 && grid->GetGridSetup() == setup,
                  QStringLiteral("setup string round trip"));
        }
        std::printf("\n10 000-column setup string applied: median %.1f ms, worst %.1f ms (%zu runs)\n",
                    bench::percentile(setups, 0.5), bench::percentile(setups, 1.0), setups.size());
        // The same columns added one call at a time, as a host may add them.
        std::vector<double> adds;
        for (int i = 0; i < 3; ++i) {
            auto grid = std::make_unique<TQVConsumptionGrid>();
            grid->resize(1000, 700);
            grid->show();
            QElapsedTimer t;
            t.start();
            for (int c = 0; c < 10000; ++c)
                grid->AddColumn(QString::number(1 + c % 10), 30 + c % 50,
                                QStringLiteral("H") + QString::number(c));
            adds.push_back(msSince(t));
            check(grid->GetGridSetup() == setup, QStringLiteral("columns added one at a time"));
        }
        std::printf("10 000 columns added by AddColumn: median %.1f ms (%zu runs)\n",
                    bench::percentile(adds, 0.5), adds.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_gridload: %s\n", e.what());
        return 1;
    }
    return 0;
}
