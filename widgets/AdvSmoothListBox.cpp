/*
 * Implements a painted list box, the item collection behind it, and a combo box that reuses the
 * list box both for itself and for its popup. The collection keeps three things in step: its
 * vector, the list's selected index and the first shown row m_top. Each add, removal or caption
 * edit ends in itemsChanged, which clamps m_top and relays out the widget. Rows ItemHeight tall
 * are stacked from m_top downwards. setSelectedItemIndex scrolls the chosen row into view and
 * emits selectedItemChanged. The combo box paints only the selected caption and an arrow. It opens
 * a separate top-level list filled with copies of the captions, and a click there is passed back
 * through itemClicked.
 */
#include "widgets/AdvSmoothListBox.h"

#include "widgets/WidgetHelpers.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <utility>

using namespace widgets;

// ---- items ----

void TAdvSmoothListBoxItem::setCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit changed();
}

TAdvSmoothListBoxItem* TAdvSmoothListBoxItems::operator[](int index) const {
    // An index outside 0 to Count()-1 goes to outOfBounds before at() is reached.
    if (index < 0 || index >= Count())
        outOfBounds(index);
    return m_items.at(index);
}

TAdvSmoothListBoxItem* TAdvSmoothListBoxItems::Add(const QString& caption) {
    auto* item = new TAdvSmoothListBoxItem(m_list);
    item->setCaption(caption);
    // The lambda captures the list by value, so a caption edit goes straight to itemsChanged.
    QObject::connect(item, &TAdvSmoothListBoxItem::changed, m_list,
                     [list = m_list] { list->itemsChanged(); });
    // An item its owner frees leaves the list as Delete would take it out.
    QObject::connect(item, &QObject::destroyed, m_list, [this, item] {
        // indexOf gives -1 when Delete, Clear or the destructor has already taken the item out, so
        // an item is never removed twice.
        if (const int index = int(m_items.indexOf(item)); index >= 0)
            removeAt(index);
    });
    m_items.append(item);
    m_list->itemsChanged();
    return item;
}

void TAdvSmoothListBoxItems::Delete(int index) {
    TAdvSmoothListBoxItem* item = (*this)[index];
    // The item leaves the vector before it is freed, so its destroyed handler finds nothing to
    // remove.
    removeAt(index);
    delete item;
}

void TAdvSmoothListBoxItems::removeAt(int index) {
    m_items.removeAt(index);
    // If the selected item is removed, the selection clears and the signal is emitted. If it lies
    // after the removed one, it shifts down silently, since it is still the same item. Selected 4
    // with 2 removed becomes 3.
    if (m_list->m_selected == index)
        m_list->setSelectedItemIndex(-1);
    else if (m_list->m_selected > index)
        --m_list->m_selected;
    m_list->itemsChanged();
}

void TAdvSmoothListBoxItems::Clear() {
    // Swapping in an empty vector before deleting means each item's destroyed handler finds no
    // entry.
    qDeleteAll(std::exchange(m_items, {}));
    m_list->setSelectedItemIndex(-1);
    m_list->itemsChanged();
}

// ---- list box ----

TAdvSmoothListBox::TAdvSmoothListBox(QWidget* parent) : QWidget(parent), m_items(this) {
    setFocusPolicy(Qt::StrongFocus);
}

TAdvSmoothListBox::~TAdvSmoothListBox() {
    // Freed while the item list still stands: a freed item takes itself out of it.
    qDeleteAll(std::exchange(m_items.m_items, {}));
}

void TAdvSmoothListBox::setSelectedItemIndex(int index) {
    // An out-of-range index, such as 5 with three items, becomes -1, meaning no selection. Setting
    // the current value again emits nothing.
    if (index < 0 || index >= m_items.Count())
        index = -1;
    if (index == m_selected)
        return;
    m_selected = index;
    if (index >= 0)
        scrollTo(index);
    update();
    emit selectedItemChanged(index);
}

int TAdvSmoothListBox::ItemHeight() const {
    // The row pitch is one text line plus 14. itemRect draws each row 2 pixels shorter, which
    // leaves a gap between rows.
    return QFontMetrics(font()).height() + 14;
}

int TAdvSmoothListBox::visibleRows() const {
    // At least one row is counted even when the widget is shorter than a row, so scrolling and
    // clamping still work.
    return qMax(1, height() / ItemHeight());
}

QRect TAdvSmoothListBox::itemRect(int index) const {
    if (index < m_top || index >= m_items.Count())
        return {};
    // With ItemHeight 30 and m_top 2, item 4 starts at y 62 and is 28 tall. Rows that start at or
    // below the bottom edge give an empty rectangle.
    const QRect row(2, 2 + (index - m_top) * ItemHeight(), width() - 4, ItemHeight() - 2);
    return row.top() < height() ? row : QRect();
}

int TAdvSmoothListBox::itemAt(const QPoint& pos) const {
    // Points in the gaps between rows, or below the last row, give -1.
    for (int i = m_top; i < m_items.Count(); ++i) {
        if (itemRect(i).contains(pos))
            return i;
    }
    return -1;
}

void TAdvSmoothListBox::scrollTo(int index) {
    const int rows = visibleRows();
    int top = m_top;
    // The top moves only as far as needed. With 5 visible rows, top 0 and index 7, the top becomes
    // 3, so item 7 is the last row shown.
    if (index < top)
        top = index;
    else if (index >= top + rows)
        top = index - rows + 1;
    top = qBound(0, top, qMax(0, m_items.Count() - rows));
    if (top != m_top) {
        m_top = top;
        update();
    }
}

QSize TAdvSmoothListBox::sizeHint() const {
    ensurePolished();
    int width = 120;
    for (const TAdvSmoothListBoxItem* item : m_items.m_items)
        width = qMax(width, QFontMetrics(font()).horizontalAdvance(item->Caption()) + 28);
    // The height fits between 3 and 8 rows, whatever the item count.
    return QSize(width, ItemHeight() * qBound(3, m_items.Count(), 8) + 4);
}

void TAdvSmoothListBox::itemsChanged() {
    // This clamp keeps rows filled after removals. With 4 visible rows and top 6, shrinking to 7
    // items pulls the top back to 3.
    m_top = qBound(0, m_top, qMax(0, m_items.Count() - visibleRows()));
    updateGeometry();
    update();
}

void TAdvSmoothListBox::paintItem(QPainter& p, const QRect& rect, const QString& caption,
                                  bool selected) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    if (selected) {
        fill.setColorAt(0, QColor(0x7a, 0xaa, 0xe6));
        fill.setColorAt(1, QColor(0x2e, 0x6a, 0xc0));
    } else {
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, QColor(0xe8, 0xec, 0xf2));
    }
    p.fillPath(shape, fill);
    p.setPen(QColor(0xa8, 0xb4, 0xc8));
    p.drawPath(shape);
    const QRect text = rect.adjusted(8, 0, -8, 0);
    p.setFont(fittedFont(font(), caption, text.width()));
    p.setPen(selected ? Qt::white : QColor(0x20, 0x20, 0x20));
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, caption);
    p.restore();
}

void TAdvSmoothListBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf4, 0xf6, 0xfa));
    for (int i = m_top; i < m_items.Count(); ++i) {
        const QRect row = itemRect(i);
        // itemRect turns empty at the first row below the bottom edge, so no later row can show.
        if (row.isEmpty())
            break;
        paintItem(p, row, m_items[i]->Caption(), i == m_selected);
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TAdvSmoothListBox::mousePressEvent(QMouseEvent* event) {
    const int index = itemAt(event->position().toPoint());
    // A press with another button, or one that misses every row, goes to QWidget.
    if (event->button() != Qt::LeftButton || index < 0)
        return QWidget::mousePressEvent(event);
    setSelectedItemIndex(index);
    emit itemClicked(index);
}

void TAdvSmoothListBox::wheelEvent(QWheelEvent* event) {
    // Each 120 units of angleDelta is one row, and a positive delta lowers m_top. Deltas smaller
    // than 120 give no step.
    const int steps = event->angleDelta().y() / 120;
    const int top = qBound(0, m_top - steps, qMax(0, m_items.Count() - visibleRows()));
    if (top != m_top) {
        m_top = top;
        update();
    }
    // The event is accepted even when the list cannot move.
    event->accept();
}

void TAdvSmoothListBox::keyPressEvent(QKeyEvent* event) {
    // With no items last is -1. Any move then resolves to -1 in setSelectedItemIndex. With no
    // selection, both Up and Down select item 0.
    const int last = m_items.Count() - 1;
    switch (event->key()) {
    case Qt::Key_Up:
        setSelectedItemIndex(qMax(0, m_selected - 1));
        break;
    case Qt::Key_Down:
        setSelectedItemIndex(qMin(last, m_selected + 1));
        break;
    case Qt::Key_Home:
        setSelectedItemIndex(0);
        break;
    case Qt::Key_End:
        setSelectedItemIndex(last);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected >= 0)
            emit itemClicked(m_selected);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// ---- combo box ----

TAdvSmoothComboBox::TAdvSmoothComboBox(QWidget* parent) : TAdvSmoothListBox(parent) {}

TAdvSmoothComboBox::~TAdvSmoothComboBox() {
    // The popup is created without a parent, so it is not freed along with the combo box.
    delete m_popup;
}

QRect TAdvSmoothComboBox::buttonRect() const {
    // The arrow area is a square as wide as the widget is high, at the right edge.
    return QRect(width() - height(), 0, height(), height());
}

QSize TAdvSmoothComboBox::sizeHint() const {
    const QSize list = TAdvSmoothListBox::sizeHint();
    // One row plus the border is tall, and one ItemHeight wider than the list box to make room for
    // the arrow.
    return QSize(list.width() + ItemHeight(), ItemHeight() + 4);
}

void TAdvSmoothComboBox::itemsChanged() {
    TAdvSmoothListBox::itemsChanged();
    CloseUp(); // the open list would show stale captions
}

void TAdvSmoothComboBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect box = rect().adjusted(1, 1, -1, -1);
    const QString caption = SelectedItemIndex() >= 0 ? Items()[SelectedItemIndex()]->Caption() : QString();
    paintItem(p, box, caption, false);
    const QRect button = buttonRect().adjusted(4, 4, -4, -4);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? QColor(0x2e, 0x6a, 0xc0) : QColor(0xa0, 0xa0, 0xa0));
    const QPointF c = QRectF(button).center();
    // At height 30 the inset button is 22 wide, so r is 5.5 and the arrow is 11 wide and 5.5 tall.
    const qreal r = button.width() / 4.0;
    p.drawPolygon(QPolygonF({QPointF(c.x() - r, c.y() - r / 2), QPointF(c.x() + r, c.y() - r / 2),
                             QPointF(c.x(), c.y() + r / 2)}));
    p.restore();
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TAdvSmoothComboBox::DropDown() {
    // No second popup opens while one exists, and none opens for an empty list.
    if (m_popup || Items().Count() == 0)
        return;
    auto* list = new TAdvSmoothListBox(nullptr);
    list->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // It is a top-level popup window, freed on close by WA_DeleteOnClose.
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->setFont(font());
    // The popup holds copies of the captions. A later change to the combo's items calls
    // itemsChanged, which closes it.
    for (int i = 0; i < Items().Count(); ++i)
        list->Items().Add(Items()[i]->Caption());
    const int rows = qMin(Items().Count(), 8);
    // The popup shows at most 8 rows and is at least as wide as the combo box.
    list->resize(qMax(width(), list->sizeHint().width()), rows * list->ItemHeight() + 4);
    list->setSelectedItemIndex(SelectedItemIndex());
    list->move(mapToGlobal(QPoint(0, height())));
    // A click, or Enter on the popup's selection, sets the combo's selection and closes the popup.
    connect(list, &TAdvSmoothListBox::itemClicked, this, [this](int index) {
        setSelectedItemIndex(index);
        CloseUp();
    });
    m_popup = list;
    list->show();
    list->setFocus();
}

void TAdvSmoothComboBox::CloseUp() {
    if (m_popup)
        m_popup->close();
}

void TAdvSmoothComboBox::mousePressEvent(QMouseEvent* event) {
    // Other buttons do nothing, and QWidget's handler is not called.
    if (event->button() == Qt::LeftButton)
        DropDown();
}

void TAdvSmoothComboBox::wheelEvent(QWheelEvent* event) {
    // The wheel is accepted and ignored, so it neither scrolls nor reaches a parent.
    event->accept();
}

void TAdvSmoothComboBox::keyPressEvent(QKeyEvent* event) {
    // F4, Space or Alt+Down opens the list. Other keys go to the list box handling, so Up and Down
    // change the selection without opening it.
    const bool drop = event->key() == Qt::Key_F4 || event->key() == Qt::Key_Space ||
                      (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (drop)
        DropDown();
    else
        TAdvSmoothListBox::keyPressEvent(event);
}
