#pragma once
// The smooth list box (a list of rounded item rows, each with a Caption) and the smooth combo box, the
// same list shown collapsed to its selected item that drops the list down when clicked.
#include "platform/Component.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class TAdvSmoothListBox;

class TAdvSmoothListBoxItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY changed)
public:
    explicit TAdvSmoothListBoxItem(QObject* parent = nullptr) : QObject(parent) {}
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

signals:
    void changed();

private:
    QString m_caption;
};

// The items of a smooth list box, owned by it. Positions outside the list raise EListError.
class TAdvSmoothListBoxItems {
public:
    int Count() const { return int(m_items.size()); }
    TAdvSmoothListBoxItem* operator[](int index) const;
    TAdvSmoothListBoxItem* Add(const QString& caption);
    void Delete(int index);
    void Clear();

private:
    friend class TAdvSmoothListBox;
    explicit TAdvSmoothListBoxItems(TAdvSmoothListBox* list) : m_list(list) {}
    // Takes the item at index out of the list and keeps the selection on the same item (or none).
    void removeAt(int index);
    TAdvSmoothListBox* m_list;
    QList<TAdvSmoothListBoxItem*> m_items;
};

// Item rows of ItemHeight pixels, one under the other from the top, scrolled by whole rows with the wheel
// or the arrow keys; a click on a row selects it (SelectedItemIndex, -1 for none) and emits itemClicked.
// The selected row is drawn in the highlight gradient. The font shrinks rather than cut a caption.
class TAdvSmoothListBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(
        int SelectedItemIndex READ SelectedItemIndex WRITE setSelectedItemIndex NOTIFY selectedItemChanged)
public:
    explicit TAdvSmoothListBox(QWidget* parent = nullptr);
    ~TAdvSmoothListBox() override;

    TAdvSmoothListBoxItems& Items() { return m_items; }
    const TAdvSmoothListBoxItems& Items() const { return m_items; }
    int SelectedItemIndex() const { return m_selected; }
    // -1, or an index outside the items, selects nothing.
    void setSelectedItemIndex(int index);
    int ItemHeight() const;
    // Where row i is drawn now (empty when it is scrolled out of view); the item under a point, or -1.
    QRect itemRect(int index) const;
    int itemAt(const QPoint& pos) const;
    int topIndex() const { return m_top; }
    void scrollTo(int index);
    QSize sizeHint() const override;

signals:
    void selectedItemChanged(int index);
    void itemClicked(int index);

protected:
    // Called whenever an item is added, removed or renamed.
    virtual void itemsChanged();
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Draws one row into rect: rounded, in the highlight gradient when selected.
    void paintItem(QPainter& p, const QRect& rect, const QString& caption, bool selected) const;

private:
    friend class TAdvSmoothListBoxItems;
    int visibleRows() const;
    TAdvSmoothListBoxItems m_items;
    int m_selected = -1; // always -1 or a valid index
    int m_top = 0;       // first row in view
};

// Shows the selected item's caption in one row with a drop-down arrow at the right; a click (or Alt+Down,
// F4, space) drops down a list of all captions under it, and a click there selects that item and closes
// the list. Arrow keys step the selection while it is closed.
class TAdvSmoothComboBox : public TAdvSmoothListBox {
    Q_OBJECT
public:
    explicit TAdvSmoothComboBox(QWidget* parent = nullptr);
    ~TAdvSmoothComboBox() override;
    void DropDown();
    void CloseUp();
    // The dropped-down list while it is open.
    TAdvSmoothListBox* dropDownList() const { return m_popup; }
    QRect buttonRect() const;
    QSize sizeHint() const override;

protected:
    void itemsChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<TAdvSmoothListBox> m_popup;
};
