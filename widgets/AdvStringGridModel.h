#pragma once
// The string grid's cells, shared by its model, its painting and its operations; private to widgets/.
#include "widgets/AdvStringGrid.h"

#include <QAbstractTableModel>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

// A picture drawn in a cell; most cells have none, so it is kept apart.
struct TAdvStringGridCellPicture {
    QPixmap pixmap;
    TStretchMode stretch = noStretch;
    int padding = 0;
    TCellHAlign hal = haLeft;
    TCellVAlign val = vaTop;
};

struct TAdvStringGrid::Cell {
    QString text;
    TCellProperties properties;
    platform::TColor fontColor = platform::clNone;
    std::unique_ptr<TAdvStringGridCellPicture> picture; // none when null
    // The text as drawn (cut when it is too long to draw whole), made once per text; it shares the text's
    // data when nothing is cut.
    mutable std::optional<QString> shown;
};

struct TAdvStringGrid::RowData {
    std::vector<Cell> cells;
    platform::TColor color = platform::clNone;
    platform::TColor fontColor = platform::clNone;
    int pendingAutoSize = -1; // the padding of an AutoSizeRow held back by BeginUpdate; -1 none
};

// The cells, row by row; row 0 shows the header texts. Views reach the texts through data(); the grid
// paints from the cells directly.
class TAdvStringGridModel : public QAbstractTableModel {
public:
    explicit TAdvStringGridModel(TAdvStringGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {
        rows.resize(5);
        for (auto& row : rows)
            row.cells.resize(cols);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : cols;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        if (role == Qt::DisplayRole)
            return m_grid->Cells(index.column(), index.row());
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        if (index.row() < m_grid->FixedRows() || index.column() < m_grid->FixedCols())
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    void resize(int newRows, int newCols) {
        if (newCols > cols) {
            beginInsertColumns(QModelIndex(), cols, newCols - 1);
            setCols(newCols);
            endInsertColumns();
        } else if (newCols < cols) {
            beginRemoveColumns(QModelIndex(), newCols, cols - 1);
            setCols(newCols);
            endRemoveColumns();
        }
        const int oldRows = int(rows.size());
        if (newRows > oldRows) {
            beginInsertRows(QModelIndex(), oldRows, newRows - 1);
            rows.resize(newRows);
            for (int r = oldRows; r < newRows; ++r)
                rows[r].cells.resize(cols);
            endInsertRows();
        } else if (newRows < oldRows) {
            beginRemoveRows(QModelIndex(), newRows, oldRows - 1);
            rows.resize(newRows);
            endRemoveRows();
        }
    }

    void changed(int firstRow, int lastRow) {
        if (lastRow < firstRow)
            return;
        if (holdChanges) {
            // One notice at the end of the update, for every row changed in it.
            dirtyFirst = std::min(dirtyFirst, firstRow);
            dirtyLast = std::max(dirtyLast, lastRow);
            return;
        }
        if (cols > 0)
            emit dataChanged(index(firstRow, 0), index(lastRow, cols - 1));
    }
    void releaseChanges() {
        holdChanges = false;
        const int last = std::min(dirtyLast, int(rows.size()) - 1);
        if (dirtyFirst <= last)
            changed(dirtyFirst, last);
        dirtyFirst = INT_MAX;
        dirtyLast = -1;
    }
    void fixedChanged() {
        // Flags changed: views re-read them with the layout.
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }

    std::vector<TAdvStringGrid::RowData> rows;
    int cols = 5;
    bool holdChanges = false;
    int dirtyFirst = INT_MAX;
    int dirtyLast = -1;

private:
    void setCols(int n) {
        cols = n;
        for (auto& row : rows)
            row.cells.resize(n);
    }
    TAdvStringGrid* m_grid;
};
