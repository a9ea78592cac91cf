// The consumption grid at work on the demo point of sale: a button per table and seat that has open
// lines, and a grid with all ten column types that loads the chosen one. Start it in the demo folder
// (scripts/run grid): the grid finds QVRest.udl beside the executable, as at a venue.
#include "components/ConsumptionGrid.h"
#include "platform/DataLink.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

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

        auto* buttons = new QWidget;
        auto* buttonLayout = new QVBoxLayout(buttons);
        platform::guarded([&] { addTableButtons(buttonLayout); });
        buttonLayout->addStretch();
        auto* scroll = new QScrollArea(this);
        scroll->setWidget(buttons);
        scroll->setWidgetResizable(true);
        scroll->setFixedWidth(170);

        auto* right = new QVBoxLayout;
        auto* top = new QHBoxLayout;
        top->addWidget(m_title, 1);
        top->addWidget(m_group);
        right->addLayout(top);
        right->addWidget(m_grid, 1);
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(scroll);
        layout->addLayout(right, 1);
        resize(1120, 620);
    }

private:
    void addTableButtons(QVBoxLayout* layout) {
        platform::Connection connection;
        connection.setConnectionString(QStringLiteral("FILE NAME=QVRest.udl"));
        platform::Query query(&connection, QStringLiteral("mesas"), TablesAndSeats);
        query.Open();
        for (; !query.Eof(); query.Next()) {
            const int table = int(query.FieldAsInteger(QStringLiteral("mesa")));
            const int seat = int(query.FieldAsInteger(QStringLiteral("lugar")));
            auto* button = new QPushButton(QStringLiteral("Mesa %1 · Lugar %2").arg(table).arg(seat));
            button->setObjectName(QStringLiteral("mesa%1lugar%2").arg(table).arg(seat));
            connect(button, &QPushButton::clicked, this, [this, table, seat] { showTable(table, seat); });
            layout->addWidget(button);
        }
    }

public:
    void showTable(int table, int seat, bool grouped = false) {
        m_table = table;
        m_seat = seat;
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

    TQVConsumptionGrid* m_grid;
    QCheckBox* m_group;
    QLabel* m_title;
    int m_table = -1;
    int m_seat = 0;
};

} // namespace

// ConsumptionGridExample [TABLE SEAT [--group] [--grab FILE]]: opens TABLE and SEAT at once, with grouped
// quantities after --group; with --grab it saves a picture of the window to FILE and ends (for screenshots
// without a person at the screen).
int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Consumos por mesa"));
    const QStringList args = app.arguments();
    ConsumptionWindow window;
    window.show();
    if (args.size() >= 3)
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
