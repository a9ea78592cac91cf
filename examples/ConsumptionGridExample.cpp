// The consumption grid at work on the demo point of sale: a button list of the tables and seats that have
// open lines, and a grid with all ten column types that loads the chosen one. The executable sits in the
// demo folder (scripts/run grid) and may be started from any folder: the grid finds QVRest.udl beside it,
// as at a venue, and the table list reads the same link file.
#include "components/ButtonList.h"
#include "components/ConsumptionGrid.h"
#include "platform/DataLink.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Executable.h"
#include "platform/Query.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>
#include <vector>

namespace {

// The demo's tables and seats with open lines; a card's lines (table 2000 and up) are the door's.
const platform::SqlText TablesAndSeats = {
    QStringLiteral("SELECT DISTINCT mesa, lugar FROM consumo WHERE mesa < 2000 ORDER BY mesa, lugar"),
    QString()};

class ConsumptionWindow : public QWidget {
public:
    ConsumptionWindow() {
        setWindowTitle(QStringLiteral("Consumos por mesa"));
        m_grid = new TQVConsumptionGrid(this);
        m_grid->setObjectName(QStringLiteral("grid"));
        const struct {
            TColumnType type;
            int width;
        } columns[] = {{1, 70}, {2, 300}, {3, 45}, {4, 45}, {5, 80},
                       {6, 80}, {7, 70},  {8, 70}, {9, 32}, {10, 55}};
        for (const auto& c : columns)
            m_grid->AddColumn(c.type, c.width, QString());

        m_group = new QCheckBox(QStringLiteral("Agrupar quantidades"), this);
        m_group->setObjectName(QStringLiteral("group"));
        connect(m_group, &QCheckBox::toggled, this, [this](bool on) {
            m_grid->setGroupQuantities(on);
            reload();
        });
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("title"));

        m_tables = platform::make<TButtonList>(this, this, QStringLiteral("mesas"));
        m_tables->setFixedSize(190, 40);
        platform::guarded([this] {
            fillTables();
            m_tablesRead = true;
        });
        m_tables->setOnChange([this](QObject*) {
            const auto [table, seat] = m_places.at(std::size_t(m_tables->ItemIndex()));
            showTable(table, seat, m_group->isChecked());
        });
        auto* left = new QVBoxLayout;
        left->addWidget(new QLabel(QStringLiteral("Mesa e lugar"), this));
        left->addWidget(m_tables);
        left->addStretch();

        auto* right = new QVBoxLayout;
        auto* top = new QHBoxLayout;
        top->addWidget(m_title, 1);
        top->addWidget(m_group);
        right->addLayout(top);
        right->addWidget(m_grid, 1);
        auto* layout = new QHBoxLayout(this);
        layout->addLayout(left);
        layout->addLayout(right, 1);
        resize(1120, 620);
    }

private:
    void fillTables() {
        const QString link = m_grid->FindLinkFile();
        if (link.isEmpty())
            throw platform::EFileError(QStringLiteral("No data link file (QVRest.udl or QVPos.udl) in %1")
                                           .arg(platform::ExecutableFolder()));
        platform::Connection connection;
        connection.setConnectionString(QStringLiteral("FILE NAME=") + link);
        platform::Query query(&connection, QStringLiteral("mesas"), TablesAndSeats);
        query.Open();
        QStringList items;
        for (; !query.Eof(); query.Next()) {
            const int table = int(query.FieldAsInteger(QStringLiteral("mesa")));
            const int seat = int(query.FieldAsInteger(QStringLiteral("lugar")));
            m_places.emplace_back(table, seat);
            items << QStringLiteral("Mesa %1 · Lugar %2").arg(table).arg(seat);
        }
        m_tables->setItems(items);
    }

public:
    // The table list could be read: the database is there to load from.
    bool tablesRead() const { return m_tablesRead; }

    void showTable(int table, int seat, bool grouped = false) {
        m_table = table;
        m_seat = seat;
        for (std::size_t i = 0; i < m_places.size(); ++i)
            if (m_places[i] == std::pair{table, seat} && m_tables->ItemIndex() != int(i))
                m_tables->setItemIndex(int(i));
        if (m_group->isChecked() != grouped)
            m_group->setChecked(grouped); // loads again
        else
            reload();
    }

private:
    void reload() {
        if (m_table < 0)
            return;
        m_title->setText(QStringLiteral("Mesa %1, lugar %2").arg(m_table).arg(m_seat));
        platform::guarded([this] { m_grid->RefreshList(m_table, m_seat, true); });
    }

    TButtonList* m_tables;
    std::vector<std::pair<int, int>> m_places; // the list's items, in order
    TQVConsumptionGrid* m_grid;
    QCheckBox* m_group;
    QLabel* m_title;
    int m_table = -1;
    int m_seat = 0;
    bool m_tablesRead = false;
};

} // namespace

// ConsumptionGridExample [TABLE SEAT [--group] [--grab FILE]]: opens TABLE and SEAT at once, with grouped
// quantities after --group; with --grab it saves a picture of the window to FILE and ends (for screenshots
// without a person at the screen).
int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Consumos por mesa"));
    const QStringList args = app.arguments();
    // A link file names its database relative to the working folder (the demo's: "pos.db"). Work in the
    // executable's folder, as a venue's shortcut starts the program, so it runs from wherever it is called.
    QDir::setCurrent(platform::ExecutableFolder());
    ConsumptionWindow window;
    window.show();
    // Without a table list there is no database to load from: its error box is the only one.
    if (args.size() >= 3 && window.tablesRead())
        window.showTable(args[1].toInt(), args[2].toInt(), args.contains(QStringLiteral("--group")));
    const qsizetype grab = args.indexOf(QStringLiteral("--grab"));
    if (grab > 0 && grab + 1 < args.size()) {
        QTimer::singleShot(300, &window, [&] {
            window.grab().save(args[grab + 1]);
            app.quit();
        });
    }
    return app.exec();
}
