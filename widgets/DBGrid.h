#pragma once
// A read-only data grid: a column collection (field name, title, width, display format) over any
// QAbstractItemModel whose horizontal header gives the field names (a QSqlQueryModel does).
#include <QAbstractItemModel>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDBGrid;
class TColumn;

class TColumnTitle {
public:
    // The own caption, or the column's field name when none was set.
    QString Caption() const;
    void setCaption(const QString& caption);
    bool hasCaption() const { return m_hasCaption; }
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool Bold() const { return m_bold; }
    void setBold(bool bold);

private:
    friend class TColumn;
    explicit TColumnTitle(TColumn* column) : m_column(column) {}
    TColumn* m_column;
    QString m_caption;
    bool m_hasCaption = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_bold = false;
};

class TColumn {
public:
    using DisplayFormat = std::function<QString(const QVariant&)>;

    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString& fieldName);
    TColumnTitle& Title() { return m_title; }
    const TColumnTitle& Title() const { return m_title; }
    int Width() const { return m_width; }
    void setWidth(int width);
    // Alignment of the cells.
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // Turns a field value into the text shown; without one the value's own text is shown.
    const DisplayFormat& displayFormat() const { return m_format; }
    void setDisplayFormat(DisplayFormat format);
    // The text shown for a value of this column.
    QString displayText(const QVariant& value) const;

private:
    friend class TDBGridColumns;
    friend class TColumnTitle;
    friend class TDBGrid;
    explicit TColumn(TDBGrid* grid) : m_grid(grid), m_title(this) {}
    void changed();

    TDBGrid* m_grid;
    QString m_fieldName;
    TColumnTitle m_title;
    int m_width = 64;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    DisplayFormat m_format;
};

class TDBGridColumns {
public:
    int Count() const { return int(m_columns.size()); }
    // Throws EListError "List index out of bounds (i)" outside 0..Count()-1.
    TColumn& operator[](int index);
    const TColumn& operator[](int index) const;
    TColumn& Items(int index) { return (*this)[index]; }
    TColumn& Add();
    TColumn& Add(const QString& fieldName, const QString& caption, int width);
    void Clear();

private:
    friend class TDBGrid;
    explicit TDBGridColumns(TDBGrid* grid) : m_grid(grid) {}
    TDBGrid* m_grid;
    std::vector<std::unique_ptr<TColumn>> m_columns;
};

class TDBGridModel;

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    TDBGridColumns& Columns() { return m_columns; }
    const TDBGridColumns& Columns() const { return m_columns; }

    // The rows to show; columns are matched by field name (the model's horizontal header, without regard
    // to case). nullptr shows an empty grid. The grid does not own the model and lets go of it when it is
    // destroyed.
    void setDataModel(QAbstractItemModel* model);
    QAbstractItemModel* dataModel() const;

    // The text a cell shows (row and grid column), as drawn.
    QString cellText(int row, int column) const;
    int rowCount() const;

private:
    friend class TColumn;
    friend class TDBGridColumns;
    void columnsChanged();

    TDBGridColumns m_columns;
    TDBGridModel* m_model;
};
