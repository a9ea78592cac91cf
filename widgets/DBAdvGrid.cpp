/*
 * Builds a data-aware grid on the string grid, whose columns come from a collection of column
 * items. A replacement header paints each item's Header text, and LoadFromModel copies model rows
 * into string-grid rows 1 and up by matching each item's FieldName against the model's header
 * texts. Items are QObjects parented to the grid. Each Add connects an item's changed signal to a
 * header repaint and its destroyed signal to removal from the list. Every change to the list goes
 * through columnsChanged, which sets the column count and repaints the header.
 */
#include "widgets/DBAdvGrid.h"

#include "widgets/WidgetHelpers.h"

#include <QPainter>
#include <utility>

using namespace widgets;

namespace {

// The header row of the data grid: the column items' headers, drawn like the string grid's fixed cells.
class TDBAdvGridHeader : public QHeaderView {
public:
    explicit TDBAdvGridHeader(TDBAdvGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->save();
        // Colour and font are read from the grid on every paint, so a change to FixedColor or
        // FixedFont shows at the next repaint.
        painter->fillRect(rect, m_grid->FixedColor().toQColor());
        painter->setPen(m_grid->palette().color(QPalette::Mid));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        // The text area is inset 4 pixels on each side, so a 64-pixel section leaves 56 pixels for
        // fitting the header.
        const QRect text = rect.adjusted(4, 0, -4, 0);
        const QString header = m_grid->headerText(logicalIndex);
        painter->setFont(fittedFont(m_grid->FixedFont(), header, text.width()));
        painter->setPen(m_grid->palette().color(QPalette::WindowText));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, header);
        painter->restore();
    }
    QSize sectionSizeFromContents(int) const override {
        // The height is the fixed font's height plus 8; section widths come from setColWidths,
        // since the sections are in Fixed mode.
        return QSize(64, QFontMetrics(m_grid->FixedFont()).height() + 8);
    }

private:
    TDBAdvGrid* m_grid;
};

} // namespace

void TDBGridColumnItem::setHeader(const QString& header) {
    // Setting an equal value returns early, so changed, and the header repaint tied to it, fire
    // only on a real change.
    if (header == m_header)
        return;
    m_header = header;
    emit changed();
}

void TDBGridColumnItem::setFieldName(const QString& fieldName) {
    if (fieldName == m_fieldName)
        return;
    m_fieldName = fieldName;
    emit changed();
}

TDBGridColumnItem* TDBGridColumnCollection::operator[](int index) const {
    if (index < 0 || index >= Count())
        outOfBounds(index);
    return m_items.at(index);
}

TDBGridColumnItem* TDBGridColumnCollection::Add(const QString& fieldName, const QString& header, int width) {
    // With the grid as parent, Qt frees any items still alive when the grid goes.
    auto* item = new TDBGridColumnItem(m_grid);
    item->setFieldName(fieldName);
    item->setHeader(header);
    QObject::connect(item, &TDBGridColumnItem::changed, m_grid->horizontalHeader()->viewport(),
                     qOverload<>(&QWidget::update));
    // A column its owner frees leaves the list, so that the header never reads it afterwards.
    QObject::connect(item, &QObject::destroyed, m_grid, [this, item] {
        // Lists emptied by Clear or the destructor no longer hold the item, so removeAll returns 0
        // and no columnsChanged follows.
        if (m_items.removeAll(item) > 0)
            m_grid->columnsChanged();
    });
    m_items.append(item);
    // The column count is raised first so that the new column exists when its width is set at
    // Count() - 1.
    m_grid->columnsChanged();
    m_grid->setColWidths(Count() - 1, width);
    return item;
}

void TDBGridColumnCollection::Clear() {
    // The list is swapped out before deleting, so each destroyed handler finds nothing, and a
    // single columnsChanged follows.
    qDeleteAll(std::exchange(m_items, {}));
    m_grid->columnsChanged();
}

TDBAdvGrid::TDBAdvGrid(QWidget* parent) : TAdvStringGrid(parent), m_columns(this) {
    const QHeaderView* inherited = horizontalHeader();
    auto* header = new TDBAdvGridHeader(this);
    // The replacement header takes over the inherited header's minimum and default section sizes.
    header->setMinimumSectionSize(inherited->minimumSectionSize());
    header->setDefaultSectionSize(inherited->defaultSectionSize());
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    setHorizontalHeader(header);
    header->show();
    setFixedCols(0);
    setFixedRowAlways(true);
    // The string grid's own header row stays out of view, also after the rows were rebuilt.
    const auto hideRowZero = [this] { setRowHidden(0, true); };
    connect(model(), &QAbstractItemModel::modelReset, this, hideRowZero);
    connect(model(), &QAbstractItemModel::rowsInserted, this, hideRowZero);
    connect(model(), &QAbstractItemModel::layoutChanged, this, hideRowZero);
    hideRowZero();
}

TDBAdvGrid::~TDBAdvGrid() {
    // Freed while the collection still stands: a freed item takes itself out of it.
    qDeleteAll(std::exchange(m_columns.m_items, {}));
}

QString TDBAdvGrid::headerText(int column) const {
    // Sections past the last item paint an empty header instead of raising.
    return column >= 0 && column < m_columns.Count() ? m_columns[column]->Header() : QString();
}

void TDBAdvGrid::columnsChanged() {
    setColCount(m_columns.Count());
    horizontalHeader()->viewport()->update();
}

void TDBAdvGrid::LoadFromModel(const QAbstractItemModel* model) {
    const int rows = model ? model->rowCount() : 0;
    // Five model rows give RowCount 6: the hidden row 0 plus data rows 1 to 5; a null model leaves
    // only row 0.
    setRowCount(rows + 1);
    ClearRows(1, rows);
    if (!model)
        return;
    for (int c = 0; c < m_columns.Count(); ++c) {
        int source = -1;
        // The first model column whose header equals the FieldName without regard to case wins,
        // for example "Name" for "name"; later duplicates are ignored.
        for (int s = 0; s < model->columnCount() && source < 0; ++s) {
            if (model->headerData(s, Qt::Horizontal)
                    .toString()
                    .compare(m_columns[c]->FieldName(), Qt::CaseInsensitive) == 0)
                source = s;
        }
        // A column with no matching model column gets no cells from the model.
        if (source < 0)
            continue;
        for (int r = 0; r < rows; ++r)
            setCells(c, r + 1, model->data(model->index(r, source)).toString());
    }
}
