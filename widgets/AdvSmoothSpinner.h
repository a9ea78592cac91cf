#pragma once
// A spinning-wheel picker: side by side columns of equal width, each a drum of items turning behind a
// selection band across the middle. Drawing: a frame in the style's frame colours, in each column a drum that
// is lightest at the band and darkens towards the top and bottom edges, items one rowHeight() apart centred
// on their slot (the hovered item in HoverFont when ColumnAppearance.AllowHovering is on), and over them the
// band, bandRect(), a translucent glass strip of one row.
// The selected item of a column is the one under the band once the wheel stands still. A person turns a
// column with the mouse wheel (one item per notch), by dragging (it settles on the nearest item), with
// Up / Down (the column last used, at first column 0), or by clicking an item above or below the band. A
// cyclic column wraps round from its last item to its first; any other stops at its ends. With
// SmoothScrolling the wheel glides to the item and settled() follows when it stands; without, it jumps and
// settled() follows at once. SelectedValue always gives the item the wheel stands on or is settling on.
#include "platform/Component.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QWidget>

class TAdvSmoothSpinnerCustomItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY changed)
public:
    explicit TAdvSmoothSpinnerCustomItem(QObject* parent = nullptr) : QObject(parent) {}
    QString Text() const { return m_text; }
    void setText(const QString& text);

signals:
    void changed();

private:
    QString m_text;
};

// A column's own items, in order; Items throws "List index out of bounds (%d)".
class TAdvSmoothSpinnerCustomItems : public QObject {
    Q_OBJECT
public:
    explicit TAdvSmoothSpinnerCustomItems(QObject* parent = nullptr) : QObject(parent) {}
    TAdvSmoothSpinnerCustomItem* Add();
    void Clear();
    int Count() const { return int(m_items.size()); }
    TAdvSmoothSpinnerCustomItem* Items(int index) const;

signals:
    void changed();

private:
    QList<TAdvSmoothSpinnerCustomItem*> m_items;
};

// One drum. With rtNumber its values are RangeFrom, RangeFrom + Step, ... up to RangeTo, shown as numbers;
// with rtCustom its values are the positions 0 to Count-1 of its custom items, shown by their Text.
class TAdvSmoothSpinnerColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(TSpinnerRangeType RangeType READ RangeType WRITE setRangeType NOTIFY changed)
    Q_PROPERTY(TAdvSmoothSpinnerCustomItems* CustomItems READ CustomItems)
    Q_PROPERTY(bool Cyclic READ Cyclic WRITE setCyclic NOTIFY changed)
    Q_PROPERTY(double Step READ Step WRITE setStep NOTIFY changed)
    Q_PROPERTY(double RangeFrom READ RangeFrom WRITE setRangeFrom NOTIFY changed)
    Q_PROPERTY(double RangeTo READ RangeTo WRITE setRangeTo NOTIFY changed)
    Q_PROPERTY(double SelectedValue READ SelectedValue WRITE setSelectedValue NOTIFY changed)
    Q_PROPERTY(QFont Font READ Font WRITE setFont NOTIFY changed)
    Q_PROPERTY(QFont HoverFont READ HoverFont WRITE setHoverFont NOTIFY changed)
public:
    enum TSpinnerRangeType { rtNumber, rtCustom };
    Q_ENUM(TSpinnerRangeType)

    explicit TAdvSmoothSpinnerColumn(QObject* parent = nullptr);

    TSpinnerRangeType RangeType() const { return m_rangeType; }
    void setRangeType(TSpinnerRangeType type);
    TAdvSmoothSpinnerCustomItems* CustomItems() const { return m_customItems; }
    bool Cyclic() const { return m_cyclic; }
    void setCyclic(bool on);
    double Step() const { return m_step; }
    void setStep(double step);
    double RangeFrom() const { return m_rangeFrom; }
    void setRangeFrom(double value);
    double RangeTo() const { return m_rangeTo; }
    void setRangeTo(double value);
    // The value of the selected item. Writing turns the wheel at once to the item of that value (for rtCustom
    // the position, truncated); a value outside the range shows the nearest end item.
    double SelectedValue() const;
    void setSelectedValue(double value);
    QFont Font() const { return m_font; }
    void setFont(const QFont& font);
    QFont HoverFont() const { return m_hoverFont; }
    void setHoverFont(const QFont& font);

    int itemCount() const;
    QString itemText(int index) const;
    // Position of the selected item, 0 to itemCount()-1 (0 for an empty column).
    int selectedIndex() const;

signals:
    void changed();

private:
    friend class TAdvSmoothSpinner;
    // The wheel: m_slot is the slot it stands on or is heading for (any integer while a cyclic wheel moves,
    // otherwise 0..itemCount()-1); m_shown is the slot shown at the band now. They are equal when it stands.
    int wrap(int slot) const;
    void normalize();

    TSpinnerRangeType m_rangeType = rtNumber;
    TAdvSmoothSpinnerCustomItems* m_customItems;
    bool m_cyclic = false;
    double m_step = 1;
    double m_rangeFrom = 0;
    double m_rangeTo = 100;
    QFont m_font;
    QFont m_hoverFont;
    int m_slot = 0;
    double m_shown = 0;
};

// The spinner's columns, in order; Items throws "List index out of bounds (%d)".
class TAdvSmoothSpinnerColumns : public QObject {
    Q_OBJECT
public:
    explicit TAdvSmoothSpinnerColumns(QObject* parent = nullptr) : QObject(parent) {}
    TAdvSmoothSpinnerColumn* Add();
    void Clear();
    int Count() const { return int(m_items.size()); }
    TAdvSmoothSpinnerColumn* Items(int index) const;

signals:
    void changed();

private:
    QList<TAdvSmoothSpinnerColumn*> m_items;
};

class TAdvSmoothSpinnerColumnAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool AllowHovering READ AllowHovering WRITE setAllowHovering NOTIFY changed)
public:
    explicit TAdvSmoothSpinnerColumnAppearance(QObject* parent = nullptr) : QObject(parent) {}
    bool AllowHovering() const { return m_allowHovering; }
    void setAllowHovering(bool on);

signals:
    void changed();

private:
    bool m_allowHovering = true;
};

class TAdvSmoothSpinner : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TAdvSmoothSpinnerColumns* Columns READ Columns)
    Q_PROPERTY(TAdvSmoothSpinnerColumnAppearance* ColumnAppearance READ ColumnAppearance)
    Q_PROPERTY(bool SmoothScrolling READ SmoothScrolling WRITE setSmoothScrolling)
    Q_PROPERTY(bool TabStop READ TabStop WRITE setTabStop)
    Q_PROPERTY(int Width READ width WRITE setWidth)
    Q_PROPERTY(int Height READ height WRITE setHeight)
public:
    // The pack's colour schemes; the spinner draws the Office 2007 ones.
    enum TTMSStyle {
        tsOffice2003Blue,
        tsOffice2003Silver,
        tsOffice2003Olive,
        tsOffice2003Classic,
        tsOffice2007Luna,
        tsOffice2007Obsidian,
        tsWindowsXP,
        tsWhidbey,
        tsCustom,
        tsOffice2007Silver
    };
    Q_ENUM(TTMSStyle)

    explicit TAdvSmoothSpinner(QWidget* parent = nullptr);
    ~TAdvSmoothSpinner() override;

    TAdvSmoothSpinnerColumns* Columns() const { return m_columns; }
    TAdvSmoothSpinnerColumnAppearance* ColumnAppearance() const { return m_columnAppearance; }
    bool SmoothScrolling() const { return m_smoothScrolling; }
    void setSmoothScrolling(bool on);
    // Off: the Tab key passes the spinner by; a click still gives it the focus.
    bool TabStop() const { return focusPolicy() == Qt::StrongFocus; }
    void setTabStop(bool on);
    void setWidth(int width) { resize(width, height()); }
    void setHeight(int height) { resize(width(), height); }
    void SetComponentStyle(TTMSStyle style);
    TTMSStyle componentStyle() const { return m_style; }

    // Geometry, used by painting, hit-testing and tests alike.
    int rowHeight() const;
    QRect columnRect(int column) const;
    QRect bandRect() const;
    // Where the item in the given slot of the column is drawn now (slot = item position for a wheel standing
    // on its first item; the slots of a cyclic wheel run on past both ends).
    QRect slotRect(int column, int slot) const;
    bool isSettling() const { return m_glide.isActive(); }

    QSize sizeHint() const override;

signals:
    // The wheel stands still after the user or the code turned it.
    void settled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int columnAt(const QPoint& pos) const;
    int slotAt(int column, const QPoint& pos) const;
    void turnTo(int column, int slot);
    void glideStep();
    void columnsChanged();

    TAdvSmoothSpinnerColumns* m_columns;
    TAdvSmoothSpinnerColumnAppearance* m_columnAppearance;
    bool m_smoothScrolling = true;
    TTMSStyle m_style = tsOffice2007Luna;
    QTimer m_glide;
    int m_activeColumn = 0;
    // A drag in progress: the column, the press point, the shown slot at the press, whether it moved.
    int m_dragColumn = -1;
    QPoint m_dragStart;
    double m_dragShown = 0;
    bool m_dragMoved = false;
    QPoint m_hover{-1, -1};
    int m_wheelRest = 0; // wheel movement short of a whole notch
};
