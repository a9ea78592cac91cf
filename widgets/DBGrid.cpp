/*
 * Shows the rows of any item model in a read-only table whose columns come from the grid's own
 * column collection. TDBGridModel sits between the view and the source model. It matches each grid
 * column to a source column by comparing the column's field name with the source's horizontal
 * header text, ignoring case. Cells take the source's EditRole value and pass it through the
 * column's display text. Every column or title setter calls TColumn::changed, which reaches
 * TDBGrid::columnsChanged; that resets the model, remaps the columns and reapplies the widths. Any
 * signal from the source also resets the model and remaps the columns.
 */
#include "widgets/DBGrid.h"

#include "platform/Errors.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>

// Maps the grid's columns onto the source model's columns by field name. Any change of the source
// resets the whole view: the grids here show a few dozen rows at most.
class TDBGridModel : public QAbstractTableModel {
public:
    // The model is parented to the grid, and the columns pointer is the grid's own member
    // collection, so both live as long as the grid.
    TDBGridModel(TDBGrid* grid, TDBGridColumns* columns)
        : QAbstractTableModel(grid), m_grid(grid), m_columns(columns) {}

    // The old connections are dropped before the new ones are made, so a former source no longer
    // triggers resets, and setting the same source twice never leaves duplicate connections. The
    // destroyed connection clears the source again, and m_source is a QPointer, so a deleted model
    // reads as null.
    void setSource(QAbstractItemModel* source) {
        beginResetModel();
        for (const QMetaObject::Connection& c : m_connections)
            disconnect(c);
        m_connections.clear();
        m_source = source;
        if (source) {
            // Even a one-cell dataChanged causes a full reset and remap; only the column mapping,
            // not per-cell state, is rebuilt.
            const auto reset = [this] { refresh(); };
            m_connections = {
                connect(source, &QAbstractItemModel::modelReset, this, reset),
                connect(source, &QAbstractItemModel::rowsInserted, this, reset),
                connect(source, &QAbstractItemModel::rowsRemoved, this, reset),
                connect(source, &QAbstractItemModel::rowsMoved, this, reset),
                connect(source, &QAbstractItemModel::columnsInserted, this, reset),
                connect(source, &QAbstractItemModel::columnsRemoved, this, reset),
                connect(source, &QAbstractItemModel::layoutChanged, this, reset),
                connect(source, &QAbstractItemModel::headerDataChanged, this, reset),
                connect(source, &QAbstractItemModel::dataChanged, this, reset),
                connect(source, &QObject::destroyed, this, [this] { setSource(nullptr); }),
            };
        }
        // The mapping is rebuilt inside the reset bracket, so the view rereads the row and column
        // counts only after they match the new source.
        mapColumns();
        endResetModel();
    }

    QAbstractItemModel* source() const { return m_source; }

    // Called for each source signal and by TDBGrid::columnsChanged, so a renamed field is matched
    // again at once.
    void refresh() {
        beginResetModel();
        mapColumns();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // Flat table: valid parents have no children. Without a source there are no rows, but
        // columnCount still gives the grid's columns, so the headers stay visible.
        if (parent.isValid() || !m_source)
            return 0;
        return m_source->rowCount();
    }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        // The column count comes from the collection, not the source; a column whose field is
        // absent still shows, with empty cells.
        return parent.isValid() ? 0 : m_columns->Count();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // Columns past the collection, and invalid indexes, give an empty QVariant rather than
        // reaching operator[], which would throw.
        if (!index.isValid() || index.column() >= m_columns->Count())
            return {};
        const TColumn& column = (*m_columns)[index.column()];
        switch (role) {
        case Qt::DisplayRole:
            // A column with no matching field gets an invalid value; without a display format that
            // shows as an empty string.
            return column.displayText(sourceValue(index.row(), index.column()));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.Alignment());
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Vertical headers and sections outside the collection fall back to the base class; only
        // horizontal in-range sections use the column titles.
        if (orientation != Qt::Horizontal || section < 0 || section >= m_columns->Count())
            return QAbstractTableModel::headerData(section, orientation, role);
        const TColumnTitle& title = (*m_columns)[section].Title();
        switch (role) {
        case Qt::DisplayRole:
            return title.Caption();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(title.Alignment());
        case Qt::FontRole: {
            // Starts from the grid's font, so a bold title changes only the weight and keeps the
            // family and size.
            QFont font = m_grid->font();
            font.setBold(title.Bold());
            return font;
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // No ItemIsEditable flag; together with NoEditTriggers this keeps the grid read-only.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QVariant sourceValue(int row, int column) const {
        // Gives an invalid QVariant when there is no source, the column lies outside the mapping,
        // or the column is unmatched (-1). EditRole is read so that a display format sees the raw
        // value rather than the source's own display text.
        if (!m_source || column < 0 || column >= int(m_sourceColumn.size()) || m_sourceColumn[column] < 0)
            return {};
        return m_source->data(m_source->index(row, m_sourceColumn[column]), Qt::EditRole);
    }

private:
    void mapColumns() {
        // Every entry starts at -1 so that no stale match survives a rename or a new source. On
        // duplicate header names the first matching source column wins; for example, field "name"
        // matches a header "NAME".
        m_sourceColumn.assign(m_columns->Count(), -1);
        if (!m_source)
            return;
        const int sourceColumns = m_source->columnCount();
        for (int i = 0; i < m_columns->Count(); ++i) {
            const QString field = (*m_columns)[i].FieldName();
            for (int s = 0; s < sourceColumns; ++s) {
                if (m_source->headerData(s, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) ==
                    0) {
                    m_sourceColumn[i] = s;
                    break;
                }
            }
        }
    }

    TDBGrid* m_grid;
    TDBGridColumns* m_columns;
    // A QPointer, so it reads as null once the source model is deleted.
    QPointer<QAbstractItemModel> m_source;
    // One entry per grid column, holding its source column index or -1.
    std::vector<int> m_sourceColumn;
    // Kept so that setSource can disconnect exactly these connections and no others.
    QList<QMetaObject::Connection> m_connections;
};

QString TColumnTitle::Caption() const {
    // The fallback depends on m_hasCaption rather than on emptiness, so setCaption("") shows an
    // empty caption, not the field name.
    return m_hasCaption ? m_caption : m_column->FieldName();
}

void TColumnTitle::setCaption(const QString& caption) {
    m_caption = caption;
    m_hasCaption = true;
    // Each setter notifies the owning column, which resets the whole grid model.
    m_column->changed();
}

void TColumnTitle::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    m_column->changed();
}

void TColumnTitle::setBold(bool bold) {
    m_bold = bold;
    m_column->changed();
}

void TColumn::setFieldName(const QString& fieldName) {
    m_fieldName = fieldName;
    changed();
}

void TColumn::setWidth(int width) {
    m_width = width;
    changed();
}

void TColumn::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    changed();
}

void TColumn::setDisplayFormat(DisplayFormat format) {
    m_format = std::move(format);
    changed();
}

QString TColumn::displayText(const QVariant& value) const {
    if (m_format)
        return m_format(value);
    return value.isNull() ? QString() : value.toString();
}

void TColumn::changed() {
    // TDBGrid's destructor nulls m_grid, so changes made during teardown notify nobody.
    if (m_grid)
        m_grid->columnsChanged();
}

TColumn& TDBGridColumns::operator[](int index) {
    if (index < 0 || index >= Count())
        throw platform::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *m_columns[size_t(index)];
}

const TColumn& TDBGridColumns::operator[](int index) const {
    if (index < 0 || index >= Count())
        throw platform::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *m_columns[size_t(index)];
}

TColumn& TDBGridColumns::Add() {
    // Columns are held by unique_ptr, so a returned reference stays valid when the vector grows,
    // until Clear.
    m_columns.push_back(std::unique_ptr<TColumn>(new TColumn(m_grid)));
    m_grid->columnsChanged();
    return *m_columns.back();
}

TColumn& TDBGridColumns::Add(const QString& fieldName, const QString& caption, int width) {
    // Each step notifies the grid, so this overload refreshes the model four times: once for Add
    // and once for each of the three setters.
    TColumn& column = Add();
    column.setFieldName(fieldName);
    column.Title().setCaption(caption);
    column.setWidth(width);
    return column;
}

void TDBGridColumns::Clear() {
    // Destroys every column; references returned by Add no longer refer to anything.
    m_columns.clear();
    m_grid->columnsChanged();
}

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), m_columns(this), m_model(nullptr) {
    // m_model starts as nullptr, so columnsChanged returns early if it is reached before the model
    // exists.
    m_model = new TDBGridModel(this, &m_columns);
    setModel(m_model);
    // Read-only, with single whole-row selection and no row header.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
}

TDBGrid::~TDBGrid() {
    // The model reads the columns, which die before the view's base classes: let go of it first.
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    // After the model is gone, nulling each column's grid pointer keeps columns from calling back
    // into the grid while it is being destroyed.
    for (auto& column : m_columns.m_columns)
        column->m_grid = nullptr;
}

void TDBGrid::setDataModel(QAbstractItemModel* model) {
    m_model->setSource(model);
}

QAbstractItemModel* TDBGrid::dataModel() const {
    return m_model->source();
}

QString TDBGrid::cellText(int row, int column) const {
    // Goes through the same data() path the view draws with, display format included; a column
    // outside the collection gives an empty string.
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

int TDBGrid::rowCount() const {
    return m_model->rowCount();
}

void TDBGrid::columnsChanged() {
    // m_model is null only while the constructor or destructor runs.
    if (!m_model)
        return;
    m_model->refresh();
    // Widths are applied after the reset, so every column shows its Width whenever any column
    // changes.
    for (int i = 0; i < m_columns.Count(); ++i)
        setColumnWidth(i, m_columns[i].Width());
}
