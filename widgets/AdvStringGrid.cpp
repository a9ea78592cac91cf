/*
 * Shows a string grid as a QTableView over TAdvStringGridModel, which holds the row data. A
 * delegate routes every cell's painting and size back to the grid. Row 0 reads and writes
 * m_columnHeaders for the columns that list covers, and its OnChange repaints the grid.
 * BeginUpdate and EndUpdate nest: while held, the model keeps back its change notifications. Rows
 * waiting in m_pendingAutoSize get their heights at the outermost EndUpdate, or when ScrollInView
 * needs exact positions. Fixed rows and columns never become current by mouse or keyboard, and
 * OnSelectCell can veto any other cell.
 */
#include "widgets/AdvStringGrid.h"

#include "widgets/AdvStringGridModel.h"
#include "widgets/WidgetHelpers.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <utility>

using platform::TColor;

namespace {

constexpr int DefaultColWidth = 64;
constexpr int DefaultRowHeight = 22;

} // namespace

// The grid, not the view's style, decides how cells look and how large they are; the style option
// is ignored for sizes.
class TAdvStringGridDelegate : public QStyledItemDelegate {
public:
    explicit TAdvStringGridDelegate(TAdvStringGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        m_grid->paintCell(painter, option.rect, index.column(), index.row(),
                          option.state.testFlag(QStyle::State_Selected));
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return m_grid->cellContentSize(index.column(), index.row());
    }

private:
    TAdvStringGrid* m_grid;
};

TAdvStringGrid::TAdvStringGrid(QWidget* parent) : QTableView(parent), m_model(new TAdvStringGridModel(this)) {
    setModel(m_model);
    setItemDelegate(new TAdvStringGridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum of 0 lets a width or height of 0 hide a column or row.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The headers are never shown (row 0 is the header row). A header that repaints finds where a resized
    // section lies by walking every section before it: sizing each new row or column would be quadratic.
    // The table repaints the resized rows and columns itself.
    horizontalHeader()->setUpdatesEnabled(false);
    verticalHeader()->setUpdatesEnabled(false);
    setShowGrid(false);
    // Cells cannot be edited in place; text changes only through setCells.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    m_fixedFont = font();
    // A header text change repaints row 0 through the model, then the whole grid.
    m_columnHeaders.OnChange = [this] {
        m_model->changed(0, 0);
        Invalidate();
    };
    applySelectionMode();
}

TAdvStringGrid::~TAdvStringGrid() {
    // The callback captures this; clearing it keeps a header change made during destruction from
    // reaching the grid.
    m_columnHeaders.OnChange = nullptr;
}

void TAdvStringGrid::checkCell(int col, int row) const {
    if (col < 0 || col >= ColCount())
        widgets::outOfBounds(col);
    checkRow(row);
}

void TAdvStringGrid::checkRow(int row) const {
    if (row < 0 || row >= RowCount())
        widgets::outOfBounds(row);
}

int TAdvStringGrid::ColCount() const {
    return m_model->cols;
}

// At least one column remains, and at least one is not fixed: shrinking to 2 columns with 2 fixed
// leaves 1 fixed.
void TAdvStringGrid::setColCount(int count) {
    count = std::max(count, 1);
    const int fixedBefore = m_fixedCols;
    if (count <= m_fixedCols)
        m_fixedCols = count - 1;
    m_model->resize(RowCount(), count);
    // Only a change of the fixed part changes the cells' flags; a relayout at every new column would
    // make growing a grid one column at a time quadratic.
    if (m_fixedCols != fixedBefore)
        m_model->fixedChanged();
    Invalidate();
}

int TAdvStringGrid::RowCount() const {
    return int(m_model->rows.size());
}

void TAdvStringGrid::setRowCount(int count) {
    count = std::max(count, 1);
    const int fixedBefore = m_fixedRows;
    // With FixedRowAlways the header row stays fixed even when the grid has a single row.
    if (count <= m_fixedRows && !m_fixedRowAlways)
        m_fixedRows = count - 1;
    m_model->resize(count, ColCount());
    if (m_fixedRows != fixedBefore) // as for columns
        m_model->fixedChanged();
    Invalidate();
}

void TAdvStringGrid::setFixedCols(int count) {
    if (count < 0 || count >= ColCount())
        widgets::outOfBounds(count);
    m_fixedCols = count;
    m_model->fixedChanged();
    Invalidate();
}

void TAdvStringGrid::setFixedRows(int count) {
    // At most one fixed row, and it may be the only row only with FixedRowAlways set.
    if (count < 0 || count > 1 || (count >= RowCount() && !m_fixedRowAlways))
        widgets::outOfBounds(count);
    m_fixedRows = count;
    m_model->fixedChanged();
    Invalidate();
}

void TAdvStringGrid::setFixedRowAlways(bool always) {
    m_fixedRowAlways = always;
    // Turning the setting off leaves an existing fixed row in place.
    if (always && m_fixedRows == 0) {
        m_fixedRows = 1;
        m_model->fixedChanged();
        Invalidate();
    }
}

int TAdvStringGrid::ColWidths(int col) const {
    if (col < 0 || col >= ColCount())
        widgets::outOfBounds(col);
    return columnWidth(col);
}

void TAdvStringGrid::setColWidths(int col, int width) {
    if (col < 0 || col >= ColCount())
        widgets::outOfBounds(col);
    // The header view ignores sizes past its maximum; such a width takes the maximum instead.
    setColumnWidth(col, std::clamp(width, 0, horizontalHeader()->maximumSectionSize()));
}

int TAdvStringGrid::RowHeights(int row) const {
    checkRow(row);
    // A row still waiting for its automatic height reports the height it will get, so reads agree
    // with what will be set.
    const int pending = m_model->rows[row].pendingAutoSize;
    return pending >= 0 ? autoRowHeight(row) + pending : rowHeight(row);
}

void TAdvStringGrid::setRowHeights(int row, int height) {
    checkRow(row);
    m_model->rows[row].pendingAutoSize = -1; // a height set later wins over a held-back AutoSizeRow
    setRowHeight(row, std::clamp(height, 0, verticalHeader()->maximumSectionSize()));
}

void TAdvStringGrid::BeginUpdate() {
    // Only the outermost call holds the model's changes; nested calls just count.
    if (m_updateCount++ == 0)
        m_model->holdChanges = true;
}

// The list is taken out first, so each entry is handled once and the member is left empty. A row
// listed twice is sized once, because the first pass resets its pendingAutoSize to -1.
void TAdvStringGrid::sizePendingRows() {
    std::vector<int> pending;
    pending.swap(m_pendingAutoSize);
    for (const int row : pending) {
        if (row >= RowCount() || m_model->rows[row].pendingAutoSize < 0)
            continue; // dropped, or sized explicitly since
        const int padding = std::exchange(m_model->rows[row].pendingAutoSize, -1);
        setRowHeight(row, autoRowHeight(row) + padding);
    }
}

void TAdvStringGrid::EndUpdate() {
    // An unmatched EndUpdate is ignored.
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    // Rows are sized before the held changes are released, so the view lays out with the final
    // heights.
    sizePendingRows();
    m_model->releaseChanges();
    viewport()->update();
}

QString TAdvStringGrid::Cells(int col, int row) const {
    checkCell(col, row);
    // Header texts take the place of row 0's stored text in the columns they cover.
    if (row == 0 && col < m_columnHeaders.Count())
        return m_columnHeaders.Strings(col);
    return m_model->rows[row].cells[col].text;
}

void TAdvStringGrid::setCells(int col, int row, const QString& text) {
    checkCell(col, row);
    if (row == 0 && col < m_columnHeaders.Count()) {
        m_columnHeaders.setStrings(col, text);
        return;
    }
    Cell& cell = m_model->rows[row].cells[col];
    cell.text = text;
    // Drops the cell's shown form, so it no longer reflects the previous text.
    cell.shown.reset();
    m_model->changed(row, row);
}

TCellProperties& TAdvStringGrid::CellProperties(int col, int row) {
    checkCell(col, row);
    return m_model->rows[row].cells[col].properties;
}

TColor TAdvStringGrid::RowColor(int row) const {
    checkRow(row);
    return m_model->rows[row].color;
}

void TAdvStringGrid::setRowColor(int row, TColor color) {
    checkRow(row);
    m_model->rows[row].color = color;
    viewport()->update();
}

TColor TAdvStringGrid::RowFontColor(int row) const {
    checkRow(row);
    return m_model->rows[row].fontColor;
}

void TAdvStringGrid::setRowFontColor(int row, TColor color) {
    checkRow(row);
    m_model->rows[row].fontColor = color;
    viewport()->update();
}

TColor TAdvStringGrid::FontColors(int col, int row) const {
    checkCell(col, row);
    return m_model->rows[row].cells[col].fontColor;
}

void TAdvStringGrid::setFontColors(int col, int row, TColor color) {
    checkCell(col, row);
    m_model->rows[row].cells[col].fontColor = color;
    viewport()->update();
}

void TAdvStringGrid::AddPicture(int ACol, int ARow, const TPicture* APicture, bool, TStretchMode stretchmode,
                                int padding, TCellHAlign hal, TCellVAlign val) {
    checkCell(ACol, ARow);
    Cell& cell = m_model->rows[ARow].cells[ACol];
    // A null or empty picture removes any picture, and a negative padding counts as 0. The unnamed
    // bool argument is not used.
    if (APicture && !APicture->isNull())
        cell.picture.reset(
            new TAdvStringGridCellPicture{*APicture, stretchmode, std::max(padding, 0), hal, val});
    else
        cell.picture.reset();
    viewport()->update();
}

bool TAdvStringGrid::HasPicture(int ACol, int ARow) const {
    checkCell(ACol, ARow);
    return m_model->rows[ARow].cells[ACol].picture != nullptr;
}

void TAdvStringGrid::RemovePicture(int ACol, int ARow) {
    checkCell(ACol, ARow);
    m_model->rows[ARow].cells[ACol].picture.reset();
    viewport()->update();
}

void TAdvStringGrid::ClearRows(int RowIndex, int RCount) {
    // In 64 bits: a count up to MaxInt ("all the rest") must not wrap round.
    const int first = std::max(RowIndex, 0);
    // RowIndex 5 with RCount MaxInt would overflow as int; in 64 bits it clamps to RowCount. A
    // negative count clears nothing.
    const int last = int(std::clamp<qint64>(qint64(RowIndex) + std::max(RCount, 0), 0, RowCount())) - 1;
    for (int r = first; r <= last; ++r) {
        RowData& row = m_model->rows[r];
        // Every per-row field goes back to its default, then the row gets one empty cell per
        // column again.
        row = RowData();
        row.cells.resize(ColCount());
    }
    m_model->changed(first, last);
    viewport()->update();
}

void TAdvStringGrid::ClearRowSelect() {
    selectionModel()->clearSelection();
}

void TAdvStringGrid::SelectRows(int RowIndex, int RCount) {
    // Selection starts at the first normal row and the first normal column: with one fixed row,
    // SelectRows(0, 3) selects rows 1 and 2.
    const int first = std::max(RowIndex, m_fixedRows);
    // In 64 bits, like ClearRows.
    const int last = int(std::clamp<qint64>(qint64(RowIndex) + RCount, 0, RowCount())) - 1;
    if (last < first)
        return;
    const int col = std::min(m_fixedCols, ColCount() - 1);
    // NoUpdate moves the current cell without touching the selection, which the next call replaces
    // whole.
    selectionModel()->setCurrentIndex(m_model->index(first, col), QItemSelectionModel::NoUpdate);
    const QItemSelection rows(m_model->index(first, col), m_model->index(last, ColCount() - 1));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TAdvStringGrid::RowSelect(int ARow) const {
    // Out-of-range rows answer false instead of throwing.
    return ARow >= 0 && ARow < RowCount() && selectionModel()->rowIntersectsSelection(ARow);
}

int TAdvStringGrid::Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

int TAdvStringGrid::Col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void TAdvStringGrid::ScrollInView(int ColIndex, int RowIndex, TScrollPosition Position) {
    checkCell(ColIndex, RowIndex);
    sizePendingRows(); // where a row lies depends on the heights of the rows above it
    // spMiddle centres the cell, spLeading puts it at the top, and any other position at the
    // bottom.
    const ScrollHint hint = Position == spMiddle    ? PositionAtCenter
                            : Position == spLeading ? PositionAtTop
                                                    : PositionAtBottom;
    scrollTo(m_model->index(RowIndex, ColIndex), hint);
}

void TAdvStringGrid::setSelectionColor(TColor color) {
    m_selectionColor = color;
    viewport()->update();
}

void TAdvStringGrid::setSelectionColorTo(TColor color) {
    m_selectionColorTo = color;
    viewport()->update();
}

void TAdvStringGrid::setSelectionTextColor(TColor color) {
    m_selectionTextColor = color;
    viewport()->update();
}

void TAdvStringGrid::setColor(TColor color) {
    m_color = color;
    viewport()->update();
}

void TAdvStringGrid::setFixedColor(TColor color) {
    m_fixedColor = color;
    viewport()->update();
}

void TAdvStringGrid::setDefaultAlignment(platform::TAlignment alignment) {
    m_defaultAlignment = alignment;
    viewport()->update();
}

void TAdvStringGrid::setOptions(TGridOptions options) {
    m_options = options;
    applySelectionMode();
    viewport()->update();
}

void TAdvStringGrid::applySelectionMode() {
    // goRowSelect selects whole rows, goRangeSelect allows extended selection, and goTabs lets Tab
    // move between cells.
    setSelectionBehavior(m_options.testFlag(goRowSelect) ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
    setSelectionMode(m_options.testFlag(goRangeSelect) ? ExtendedSelection : SingleSelection);
    setTabKeyNavigation(m_options.testFlag(goTabs));
}

void TAdvStringGrid::setVAlignment(TVAlignment alignment) {
    m_vAlignment = alignment;
    viewport()->update();
}

void TAdvStringGrid::setFixedFont(const QFont& font) {
    m_fixedFont = font;
    viewport()->update();
}

void TAdvStringGrid::setMultilinecells(bool on) {
    m_multilineCells = on;
    viewport()->update();
}

void TAdvStringGrid::setWordWrap(bool on) {
    m_wordWrap = on;
    viewport()->update();
}

void TAdvStringGrid::setScrollBars(TScrollStyle style) {
    m_scrollBars = style;
    // ssNone turns both bars off; otherwise a bar appears only when needed.
    const bool h = style == ssHorizontal || style == ssBoth;
    const bool v = style == ssVertical || style == ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Besides repainting, listeners of repaintRequested are told.
void TAdvStringGrid::Invalidate() {
    viewport()->update();
    emit repaintRequested();
}

QRect TAdvStringGrid::cellRect(int col, int row) const {
    // Out-of-range cells give an empty rect instead of throwing.
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    return visualRect(m_model->index(row, col));
}

// Cells are selectable unless an OnSelectCell handler clears the flag.
bool TAdvStringGrid::canSelect(int col, int row) {
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, can);
    return can;
}

// The view computes the move first. The move is cancelled, keeping the current cell, if it lands
// on a fixed row or column or OnSelectCell vetoes it. With one fixed row, Up from row 1 stays on
// row 1.
QModelIndex TAdvStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (!next.isValid() || next == current)
        return next;
    if (next.row() < m_fixedRows || next.column() < m_fixedCols || !canSelect(next.column(), next.row()))
        return current;
    return next;
}

// Presses on empty space, on fixed cells or on vetoed cells never reach the view, so they change
// neither the selection nor the current cell.
void TAdvStringGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.row() < m_fixedRows || index.column() < m_fixedCols)
        return;
    if (!canSelect(index.column(), index.row()))
        return;
    QTableView::mousePressEvent(event);
}
