#pragma once
// The columns of the spinning wheel and their items: what a column holds and which of its items is selected.
// The wheel (TAdvSmoothSpinner) draws and turns them.
#include <QFont>
#include <QList>
#include <QObject>

#include "widgets/TextObject.h"

class TAdvSmoothSpinner;

class TAdvSmoothSpinnerCustomItem : public TTextObject {
    Q_OBJECT
public:
    using TTextObject::TTextObject;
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
