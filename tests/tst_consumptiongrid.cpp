#include "components/ConsumptionGrid.h"

#include <QtTest>

class TestConsumptionGrid : public QObject {
    Q_OBJECT
private slots:
    void newGrid() {
        TQVConsumptionGrid grid;
        QCOMPARE(grid.RowCount(), 3);
        QCOMPARE(grid.GetGridSetup(), QString());
        QCOMPARE(grid.corComentariosHTML(), QStringLiteral("#0000FF"));
        grid.AddColumn(TColumnType(2), 200, QString());
        QCOMPARE(grid.ColCount(), 1);
        QCOMPARE(grid.GetGridSetup(), QStringLiteral("2;200;Descrição"));
    }
};

QTEST_MAIN(TestConsumptionGrid)
#include "tst_consumptiongrid.moc"
