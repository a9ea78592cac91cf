#include "widgets/AdvStringGrid.h"

#include "widgets/WidgetHelpers.h"

#include <QAbstractTableModel>
#include <QAbstractTextDocumentLayout>
#include <QHeaderView>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <cmath>

using platform::TColor;

namespace {

constexpr int TextMargin = 2;
constexpr int DefaultColWidth = 64;
constexpr int DefaultRowHeight = 22;

Qt::Alignment horizontal(platform::TAlignment alignment) {
    switch (alignment) {
    case platform::taRightJustify:
        return Qt::AlignRight;
    case platform::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

struct TAdvStringGrid::Cell {
    QString text;
    TCellProperties properties;
    TColor fontColor = platform::clNone;
    QPixmap picture;
    TStretchMode stretch = noStretch;
    int padding = 0;
    TCellHAlign hal = haLeft;
    TCellVAlign val = vaTop;
};

struct TAdvStringGrid::RowData {
    std::vector<Cell> cells;
    TColor color = platform::clNone;
    TColor fontColor = platform::clNone;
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
        if (cols > 0 && lastRow >= firstRow)
            emit dataChanged(index(firstRow, 0), index(lastRow, cols - 1));
    }
    void fixedChanged() {
        // Flags changed: views re-read them with the layout.
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }

    std::vector<TAdvStringGrid::RowData> rows;
    int cols = 5;

private:
    void setCols(int n) {
        cols = n;
        for (auto& row : rows)
            row.cells.resize(n);
    }
    TAdvStringGrid* m_grid;
};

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
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    m_fixedFont = font();
    m_columnHeaders.OnChange = [this] {
        m_model->changed(0, 0);
        Invalidate();
    };
    applySelectionMode();
}

TAdvStringGrid::~TAdvStringGrid() {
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

void TAdvStringGrid::setColCount(int count) {
    count = std::max(count, 1);
    if (count <= m_fixedCols)
        m_fixedCols = count - 1;
    m_model->resize(RowCount(), count);
    m_model->fixedChanged();
    Invalidate();
}

int TAdvStringGrid::RowCount() const {
    return int(m_model->rows.size());
}

void TAdvStringGrid::setRowCount(int count) {
    count = std::max(count, 1);
    if (count <= m_fixedRows && !m_fixedRowAlways)
        m_fixedRows = count - 1;
    m_model->resize(count, ColCount());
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
    if (count < 0 || count > 1 || (count >= RowCount() && !m_fixedRowAlways))
        widgets::outOfBounds(count);
    m_fixedRows = count;
    m_model->fixedChanged();
    Invalidate();
}

void TAdvStringGrid::setFixedRowAlways(bool always) {
    m_fixedRowAlways = always;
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
    setColumnWidth(col, std::max(width, 0));
}

int TAdvStringGrid::RowHeights(int row) const {
    checkRow(row);
    return rowHeight(row);
}

void TAdvStringGrid::setRowHeights(int row, int height) {
    checkRow(row);
    setRowHeight(row, std::max(height, 0));
}

QString TAdvStringGrid::Cells(int col, int row) const {
    checkCell(col, row);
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
    m_model->rows[row].cells[col].text = text;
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
    cell.picture = APicture ? *APicture : QPixmap();
    cell.stretch = stretchmode;
    cell.padding = std::max(padding, 0);
    cell.hal = hal;
    cell.val = val;
    viewport()->update();
}

bool TAdvStringGrid::HasPicture(int ACol, int ARow) const {
    checkCell(ACol, ARow);
    return !m_model->rows[ARow].cells[ACol].picture.isNull();
}

void TAdvStringGrid::RemovePicture(int ACol, int ARow) {
    checkCell(ACol, ARow);
    m_model->rows[ARow].cells[ACol].picture = QPixmap();
    viewport()->update();
}

void TAdvStringGrid::AutoSizeRow(int ARow, int Padding) {
    checkRow(ARow);
    int height = QFontMetrics(ARow < m_fixedRows ? m_fixedFont : font()).height() + 2 * TextMargin;
    for (int c = 0; c < ColCount(); ++c)
        height = std::max(height, cellContentSize(c, ARow).height());
    setRowHeight(ARow, height + std::max(Padding, 0));
}

void TAdvStringGrid::ClearRows(int RowIndex, int RCount) {
    const int first = std::max(RowIndex, 0);
    const int last = std::min(RowIndex + std::max(RCount, 0), RowCount()) - 1;
    for (int r = first; r <= last; ++r) {
        RowData& row = m_model->rows[r];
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
    const int first = std::max(RowIndex, m_fixedRows);
    const int last = std::min(RowIndex + RCount, RowCount()) - 1;
    if (last < first)
        return;
    const int col = std::min(m_fixedCols, ColCount() - 1);
    selectionModel()->setCurrentIndex(m_model->index(first, col), QItemSelectionModel::NoUpdate);
    const QItemSelection rows(m_model->index(first, col), m_model->index(last, ColCount() - 1));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TAdvStringGrid::RowSelect(int ARow) const {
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
    setSelectionBehavior(m_options.testFlag(goRowSelect) ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
    setSelectionMode(m_options.testFlag(goRangeSelect) ? ExtendedSelection : SingleSelection);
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
    const bool h = style == ssHorizontal || style == ssBoth;
    const bool v = style == ssVertical || style == ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TAdvStringGrid::Invalidate() {
    viewport()->update();
    emit repaintRequested();
}

QRect TAdvStringGrid::cellRect(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    return visualRect(m_model->index(row, col));
}

bool TAdvStringGrid::canSelect(int col, int row) {
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, can);
    return can;
}

QModelIndex TAdvStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (!next.isValid() || next == current)
        return next;
    if (next.row() < m_fixedRows || next.column() < m_fixedCols || !canSelect(next.column(), next.row()))
        return current;
    return next;
}

void TAdvStringGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.row() < m_fixedRows || index.column() < m_fixedCols)
        return;
    if (!canSelect(index.column(), index.row()))
        return;
    QTableView::mousePressEvent(event);
}

QFont TAdvStringGrid::cellFont(int col, int row) const {
    if (row < m_fixedRows || col < m_fixedCols)
        return m_fixedFont;
    QFont f = font();
    const TCellProperties& p = m_model->rows[row].cells[col].properties;
    if (!p.FontName.isEmpty())
        f.setFamily(p.FontName);
    if (p.FontSize > 0)
        f.setPointSize(p.FontSize);
    if (p.FontStyle) {
        f.setBold(p.FontStyle->testFlag(platform::fsBold));
        f.setItalic(p.FontStyle->testFlag(platform::fsItalic));
        f.setUnderline(p.FontStyle->testFlag(platform::fsUnderline));
        f.setStrikeOut(p.FontStyle->testFlag(platform::fsStrikeOut));
    }
    return f;
}

QString TAdvStringGrid::markupToHtml(const QString& text, bool multiline) {
    static const QRegularExpression tag(
        QStringLiteral(R"re(<(/?)(i|b|u)>|<font\s+color\s*=\s*"?(#[0-9a-f]{6})"?\s*>|</font>)re"),
        QRegularExpression::CaseInsensitiveOption);
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (!multiline)
        plain.replace(u'\n', u' ');
    QString html = QStringLiteral("<p style=\"white-space:pre; margin:0\">");
    qsizetype at = 0;
    for (auto it = tag.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        html += plain.mid(at, m.capturedStart() - at).toHtmlEscaped();
        if (m.capturedLength(2))
            html += u'<' + m.captured(1) + m.captured(2).toLower() + u'>';
        else if (m.capturedLength(3))
            html += QStringLiteral("<font color=\"%1\">").arg(m.captured(3));
        else
            html += QStringLiteral("</font>");
        at = m.capturedEnd();
    }
    html += plain.mid(at).toHtmlEscaped();
    html.replace(u'\n', QStringLiteral("<br>"));
    return html + QStringLiteral("</p>");
}

namespace {

struct CellDocument {
    QTextDocument doc;
    CellDocument(const QString& html, const QFont& font, Qt::Alignment align, bool wrap, int width) {
        doc.setDocumentMargin(0);
        doc.setDefaultFont(font);
        QTextOption option(align);
        option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        doc.setDefaultTextOption(option);
        doc.setHtml(html);
        doc.setTextWidth(std::max(width, 1));
    }
};

} // namespace

QSize TAdvStringGrid::cellContentSize(int col, int row) const {
    const Cell& cell = m_model->rows[row].cells[col];
    const int width = columnWidth(col) - 2 * TextMargin;
    CellDocument text(markupToHtml(Cells(col, row), m_multilineCells), cellFont(col, row), Qt::AlignLeft,
                      m_wordWrap, width);
    QSize size(int(std::ceil(text.doc.idealWidth())) + 2 * TextMargin,
               int(std::ceil(text.doc.size().height())) + 2 * TextMargin);
    if (!cell.picture.isNull())
        size = size.expandedTo(cell.picture.deviceIndependentSize().toSize() +
                               QSize(2 * cell.padding, 2 * cell.padding));
    return size;
}

void TAdvStringGrid::paintCell(QPainter* painter, const QRect& rect, int col, int row, bool selected) const {
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    const RowData& rowData = m_model->rows[row];
    const Cell& cell = rowData.cells[col];
    const auto colourOr = [](TColor color, TColor fallback) {
        const QColor c = color.toQColor();
        return c.isValid() ? c : fallback.toQColor();
    };

    painter->save();
    if (fixed) {
        painter->fillRect(rect, colourOr(m_fixedColor, platform::clBtnFace));
    } else if (selected) {
        const QColor from = colourOr(m_selectionColor, platform::clHighlight);
        const QColor to = colourOr(m_selectionColorTo, m_selectionColor);
        if (from == to) {
            painter->fillRect(rect, from);
        } else {
            QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
            gradient.setColorAt(0, from);
            gradient.setColorAt(1, to);
            painter->fillRect(rect, gradient);
        }
    } else if (cell.properties.BrushColor.toQColor().isValid()) {
        painter->fillRect(rect, cell.properties.BrushColor.toQColor());
    } else {
        painter->fillRect(
            rect, colourOr(rowData.color, m_color.toQColor().isValid() ? m_color : platform::clWindow));
    }

    const QRect inner = rect.adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin);
    if (!cell.picture.isNull()) {
        const QRect box = rect.adjusted(cell.padding, cell.padding, -cell.padding, -cell.padding);
        QSize size = cell.picture.deviceIndependentSize().toSize();
        if (cell.stretch == Stretch)
            size = box.size();
        else if (cell.stretch == StretchWithAspectRatio ||
                 ((cell.stretch == ShrinkWithAspectRatio || cell.stretch == Shrink) &&
                  (size.width() > box.width() || size.height() > box.height())))
            size.scale(box.size(), Qt::KeepAspectRatio);
        const int x = cell.hal == haLeft    ? box.left()
                      : cell.hal == haRight ? box.right() - size.width() + 1
                                            : box.center().x() - size.width() / 2;
        const int y = cell.val == vaTop      ? box.top()
                      : cell.val == vaBottom ? box.bottom() - size.height() + 1
                                             : box.center().y() - size.height() / 2;
        painter->drawPixmap(QRect(QPoint(x, y), size), cell.picture);
    }

    const QString text = Cells(col, row);
    if (!text.isEmpty()) {
        QColor color;
        if (selected && !fixed)
            color = colourOr(m_selectionTextColor, platform::clHighlightText);
        else if (!fixed && cell.fontColor.toQColor().isValid())
            color = cell.fontColor.toQColor();
        else if (!fixed && rowData.fontColor.toQColor().isValid())
            color = rowData.fontColor.toQColor();
        else
            color = platform::clWindowText.toQColor();
        const Qt::Alignment align = horizontal(cell.properties.Alignment.value_or(m_defaultAlignment));
        CellDocument doc(markupToHtml(text, m_multilineCells), cellFont(col, row), align, m_wordWrap,
                         inner.width());
        const int height = int(std::ceil(doc.doc.size().height()));
        const int y = m_vAlignment == vtaTop      ? inner.top()
                      : m_vAlignment == vtaBottom ? inner.bottom() + 1 - height
                                                  : inner.top() + (inner.height() - height) / 2;
        painter->setClipRect(inner);
        painter->translate(inner.left(), y);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, color);
        doc.doc.documentLayout()->draw(painter, context);
        painter->restore();
        painter->save();
    }

    const bool horzLine = m_options.testFlag(fixed ? goFixedHorzLine : goHorzLine);
    const bool vertLine = m_options.testFlag(fixed ? goFixedVertLine : goVertLine);
    painter->setPen(platform::clSilver.toQColor());
    if (horzLine)
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (vertLine)
        painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->restore();
}
