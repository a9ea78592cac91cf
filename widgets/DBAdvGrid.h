#pragma once
// The data-aware string grid: a TAdvStringGrid whose columns are the items of its Columns collection.
// The header row shows each column item's Header in FixedFont on FixedColor; the header texts the grid
// inherits (ColumnHeaders) are kept but not shown, and row 0 of the string grid stays out of view.
// Data rows are 1 .. RowCount - 1, filled from a model by each column's FieldName.
#include "widgets/AdvStringGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QList>
#include <QObject>

class TDBAdvGrid;

class TDBGridColumnItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Header READ Header WRITE setHeader NOTIFY changed)
    Q_PROPERTY(QString FieldName READ FieldName WRITE setFieldName NOTIFY changed)
public:
    explicit TDBGridColumnItem(QObject* parent = nullptr) : QObject(parent) {}
    QString Header() const { return m_header; }
    void setHeader(const QString& header);
    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString& fieldName);

signals:
    void changed();

private:
    QString m_header;
    QString m_fieldName;
};

// The column items, owned by the grid; the grid has as many columns as items (at least one). Positions
// outside the collection raise EListError.
class TDBGridColumnCollection {
public:
    int Count() const { return int(m_items.size()); }
    TDBGridColumnItem* operator[](int index) const;
    TDBGridColumnItem* Add(const QString& fieldName, const QString& header, int width = 64);
    void Clear();

private:
    friend class TDBAdvGrid;
    explicit TDBGridColumnCollection(TDBAdvGrid* grid) : m_grid(grid) {}
    TDBAdvGrid* m_grid;
    QList<TDBGridColumnItem*> m_items;
};

class TDBAdvGrid : public TAdvStringGrid {
    Q_OBJECT
public:
    explicit TDBAdvGrid(QWidget* parent = nullptr);
    ~TDBAdvGrid() override;

    TDBGridColumnCollection& Columns() { return m_columns; }
    const TDBGridColumnCollection& Columns() const { return m_columns; }
    // The text the header row shows above column i.
    QString headerText(int column) const;
    // Copies the model's rows into the data rows, column by column through FieldName (the model's
    // horizontal header, letters compared without regard to case); nullptr leaves no data row.
    void LoadFromModel(const QAbstractItemModel* model);

private:
    friend class TDBGridColumnCollection;
    void columnsChanged();
    TDBGridColumnCollection m_columns;
};
