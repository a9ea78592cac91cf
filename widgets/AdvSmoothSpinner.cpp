/*
 * Draws a row of item drums behind a one-row selection band and turns them. Each column keeps an
 * integer target slot (m_slot) and a fractional slot drawn at the band (m_shown). Wheel, key and
 * click input go through turnTo. turnTo either snaps m_shown to the target or starts the 16 ms
 * glide timer. glideStep then eases every column that is not being dragged and emits settled once
 * all stand. A drag writes m_shown straight from the pointer and hands over to turnTo on release.
 * Painting and hit-testing share rowHeight, columnRect, bandRect and slotRect.
 */
#include "widgets/AdvSmoothSpinner.h"

#include "widgets/WidgetHelpers.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace {
// Inset in pixels of the drums and band from each edge of the widget.
constexpr int frameWidth = 4;
constexpr int columnGap = 3;
// In slots: a column this close to its target snaps onto it, and no glide step is smaller than
// this.
constexpr double settleDistance = 0.02;

struct Scheme {
    QColor frameTop, frameBottom, drumEdge, drumCentre, band, bandLine, text;
};

Scheme schemeFor(TAdvSmoothSpinner::TTMSStyle style) {
    switch (style) {
    case TAdvSmoothSpinner::tsOffice2007Obsidian:
        return {QColor(0x6e, 0x6e, 0x6e), QColor(0x23, 0x23, 0x23),     QColor(0x8c, 0x8c, 0x8c),
                QColor(0xff, 0xff, 0xff), QColor(0x5c, 0x5c, 0x70, 80), QColor(0x3a, 0x3a, 0x46),
                QColor(0x10, 0x10, 0x10)};
    case TAdvSmoothSpinner::tsOffice2007Silver:
        return {QColor(0xf2, 0xf2, 0xf2), QColor(0xa8, 0xab, 0xb4),     QColor(0xb4, 0xb4, 0xb4),
                QColor(0xff, 0xff, 0xff), QColor(0x8c, 0x96, 0xb4, 80), QColor(0x6e, 0x78, 0x96),
                QColor(0x10, 0x10, 0x10)};
    // Luna and every style without its own case share this scheme.
    default:
        return {QColor(0xc4, 0xda, 0xf3), QColor(0x65, 0x91, 0xcd),     QColor(0x9e, 0xb4, 0xd2),
                QColor(0xff, 0xff, 0xff), QColor(0x5a, 0x8c, 0xdc, 80), QColor(0x3b, 0x6a, 0xb0),
                QColor(0x10, 0x10, 0x10)};
    }
}
} // namespace

TAdvSmoothSpinner::TAdvSmoothSpinner(QWidget* parent)
    : QWidget(parent), m_columns(new TAdvSmoothSpinnerColumns(this)),
      m_columnAppearance(new TAdvSmoothSpinnerColumnAppearance(this)) {
    // Strong focus is what TabStop() reports as true, so a new spinner is a tab stop.
    setFocusPolicy(Qt::StrongFocus);
    // Move events then arrive without a pressed button, which the hover highlight needs.
    setMouseTracking(true);
    resize(150, 140);
    m_glide.setInterval(16);
    connect(&m_glide, &QTimer::timeout, this, &TAdvSmoothSpinner::glideStep);
    // Every column change, including each turn made by turnTo, reaches columnsChanged through the
    // collection's forwarded signal.
    connect(m_columns, &TAdvSmoothSpinnerColumns::changed, this, &TAdvSmoothSpinner::columnsChanged);
    connect(m_columnAppearance, &TAdvSmoothSpinnerColumnAppearance::changed, this,
            qOverload<>(&QWidget::update));
}

TAdvSmoothSpinner::~TAdvSmoothSpinner() = default;

// Removing columns may leave the active column past the end; it falls back to column 0. Geometry
// is refreshed because sizeHint depends on the column count.
void TAdvSmoothSpinner::columnsChanged() {
    if (m_activeColumn >= m_columns->Count())
        m_activeColumn = 0;
    updateGeometry();
    update();
}

void TAdvSmoothSpinner::setSmoothScrolling(bool on) {
    m_smoothScrolling = on;
}

void TAdvSmoothSpinner::setTabStop(bool on) {
    setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void TAdvSmoothSpinner::SetComponentStyle(TTMSStyle style) {
    m_style = style;
    update();
}

// All columns share one row pitch: the tallest of the widget font and every column's Font and
// HoverFont, plus 10 pixels.
int TAdvSmoothSpinner::rowHeight() const {
    int h = fontMetrics().height();
    for (int c = 0; c < m_columns->Count(); ++c) {
        const TAdvSmoothSpinnerColumn* column = m_columns->Items(c);
        h = std::max({h, QFontMetrics(column->Font()).height(), QFontMetrics(column->HoverFont()).height()});
    }
    return h + 10;
}

// Columns are equal, with columnGap between them, and the last takes the pixels integer division
// leaves over. For a 150 wide spinner with two columns, the inner width is 142 and w = (142 - 3) /
// 2 = 69. Column 0 then spans x 4 to 72 and column 1 spans 76 to 145.
QRect TAdvSmoothSpinner::columnRect(int column) const {
    const QRect inner = rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    const int n = std::max(1, m_columns->Count());
    const int w = (inner.width() - (n - 1) * columnGap) / n;
    const int left = inner.left() + column * (w + columnGap);
    const int right = column == n - 1 ? inner.right() : left + w - 1;
    return QRect(QPoint(left, inner.top()), QPoint(right, inner.bottom()));
}

QRect TAdvSmoothSpinner::bandRect() const {
    const QRect inner = rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    const int h = rowHeight();
    return {inner.left(), inner.top() + (inner.height() - h) / 2, inner.width(), h};
}

// Slots are placed relative to the band: the slot equal to m_shown lies exactly on it, and each
// step moves one row. With m_shown 2.5, slot 2 starts half a row above the band.
QRect TAdvSmoothSpinner::slotRect(int column, int slot) const {
    const TAdvSmoothSpinnerColumn* c = m_columns->Items(column);
    const QRect col = columnRect(column);
    const int h = rowHeight();
    const double top = bandRect().top() + (slot - c->m_shown) * h;
    return {col.left(), int(std::lround(top)), col.width(), h};
}

// A point in the gap right of a column counts for that column, and one right of the last column
// counts for the last. With no columns this yields -1, which callers treat as no column.
int TAdvSmoothSpinner::columnAt(const QPoint& pos) const {
    for (int c = 0; c < m_columns->Count(); ++c)
        if (pos.x() <= columnRect(c).right() + columnGap)
            return c;
    return m_columns->Count() - 1;
}

// Inverse of slotRect. For m_shown 3, band top 60, row height 25 and y 40 it gives floor(3 - 20 /
// 25) = floor(2.2) = 2, which may lie outside the item range.
int TAdvSmoothSpinner::slotAt(int column, const QPoint& pos) const {
    const TAdvSmoothSpinnerColumn* c = m_columns->Items(column);
    return int(std::floor(c->m_shown + double(pos.y() - bandRect().top()) / rowHeight()));
}

QSize TAdvSmoothSpinner::sizeHint() const {
    return {std::max(100, 80 * std::max(1, m_columns->Count())), 140};
}

// An unknown or empty column is ignored. A cyclic column keeps the unwrapped slot, so moving from
// the last item to slot n glides forward past the end instead of back across every item. A
// non-cyclic slot is clamped at once.
void TAdvSmoothSpinner::turnTo(int column, int slot) {
    if (column < 0 || column >= m_columns->Count())
        return;
    TAdvSmoothSpinnerColumn* c = m_columns->Items(column);
    if (c->itemCount() == 0)
        return;
    m_activeColumn = column;
    c->m_slot = c->m_cyclic ? slot : c->wrap(slot);
    // Emitted before any movement, so SelectedValue already reports the target while the wheel
    // glides.
    emit c->changed();
    if (m_smoothScrolling) {
        if (!m_glide.isActive())
            m_glide.start();
        return;
    }
    // Without gliding, the shown position jumps straight to the target and is wrapped together
    // with it.
    c->m_shown = c->m_slot;
    c->normalize();
    update();
    emit settled();
}

// Each tick moves a column 30 % of its remaining distance, but at least settleDistance, and snaps
// it once within settleDistance. From a distance of 1 the steps are 0.3, 0.21, 0.147 and so on.
// Below about 0.067 the fixed 0.02 steps take over.
void TAdvSmoothSpinner::glideStep() {
    bool moving = false;
    for (int i = 0; i < m_columns->Count(); ++i) {
        TAdvSmoothSpinnerColumn* c = m_columns->Items(i);
        if (i == m_dragColumn)
            continue;
        const double d = c->m_slot - c->m_shown;
        if (std::abs(d) <= settleDistance) {
            c->m_shown = c->m_slot;
            c->normalize();
            continue;
        }
        c->m_shown += std::abs(d) * 0.3 < settleDistance ? std::copysign(settleDistance, d) : d * 0.3;
        moving = true;
    }
    update();
    // The timer keeps running during a drag; it stops, emitting settled, only when no column moved
    // and no drag is in progress.
    if (!moving && m_dragColumn < 0) {
        m_glide.stop();
        emit settled();
    }
}

void TAdvSmoothSpinner::wheelEvent(QWheelEvent* event) {
    const int column = columnAt(event->position().toPoint());
    if (column < 0) {
        event->ignore();
        return;
    }
    event->accept();
    // Fine-grained wheels and touchpads send parts of a notch; a whole notch turns one item.
    m_wheelRest += event->angleDelta().y();
    // Division truncates towards zero, so the remainder keeps its sign: -50 stays waiting, and
    // three deltas of +40 make one notch.
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    if (notches == 0)
        return;
    // Turning the wheel away from you brings the earlier items down into the band.
    turnTo(column, m_columns->Items(column)->m_slot - notches);
}

void TAdvSmoothSpinner::keyPressEvent(QKeyEvent* event) {
    if (m_columns->Count() == 0 || (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Down turns to the next item and Up to the previous, in the column last pressed or turned.
    const int column = std::clamp(m_activeColumn, 0, m_columns->Count() - 1);
    turnTo(column, m_columns->Items(column)->m_slot + (event->key() == Qt::Key_Down ? 1 : -1));
}

void TAdvSmoothSpinner::mousePressEvent(QMouseEvent* event) {
    const int column = columnAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || column < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_activeColumn = column;
    // A press only records the drag start; the wheel turns when the pointer moves or the button is
    // released.
    m_dragColumn = column;
    m_dragStart = event->position().toPoint();
    m_dragShown = m_columns->Items(column)->m_shown;
    m_dragMoved = false;
}

void TAdvSmoothSpinner::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_columnAppearance->AllowHovering() && pos != m_hover) {
        m_hover = pos;
        update();
    }
    if (m_dragColumn < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const int dy = pos.y() - m_dragStart.y();
    // Movements under 4 pixels are no drag, so a slightly shaky click still selects by clicking;
    // past that any distance counts.
    if (!m_dragMoved && std::abs(dy) < 4)
        return;
    m_dragMoved = true;
    TAdvSmoothSpinnerColumn* c = m_columns->Items(m_dragColumn);
    const int n = c->itemCount();
    // Dragging down one row shows the previous slot: shown 5 at the press, dy 25 and row height 25
    // give 4.
    double shown = m_dragShown - double(dy) / rowHeight();
    // A non-cyclic drum can be pulled at most 0.45 of a row past either end.
    if (!c->m_cyclic)
        shown = std::clamp(shown, -0.45, std::max(0, n - 1) + 0.45);
    c->m_shown = shown;
    // The target follows the nearest slot during the drag, so SelectedValue tracks it live.
    c->m_slot = int(std::lround(shown));
    if (!c->m_cyclic)
        c->m_slot = c->wrap(c->m_slot);
    emit c->changed();
    update();
}

void TAdvSmoothSpinner::mouseReleaseEvent(QMouseEvent* event) {
    const int column = m_dragColumn;
    m_dragColumn = -1;
    if (column < 0 || event->button() != Qt::LeftButton)
        return;
    TAdvSmoothSpinnerColumn* c = m_columns->Items(column);
    if (m_dragMoved) {
        turnTo(column, int(std::lround(c->m_shown)));
        return;
    }
    // A click without movement turns to the item under the pointer. On a non-cyclic drum, a click
    // beyond the first or last item does nothing.
    const int slot = slotAt(column, event->position().toPoint());
    if (c->m_cyclic || (slot >= 0 && slot < c->itemCount()))
        turnTo(column, slot);
}

void TAdvSmoothSpinner::leaveEvent(QEvent* event) {
    m_hover = QPoint(-1, -1);
    update();
    QWidget::leaveEvent(event);
}

// Paints the frame, then each column's drum and items clipped to the column, then the band over
// the items, then the focus marker.
void TAdvSmoothSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Scheme s = schemeFor(m_style);

    QLinearGradient frame(0, 0, 0, height());
    frame.setColorAt(0, s.frameTop);
    frame.setColorAt(1, s.frameBottom);
    p.setPen(s.frameBottom.darker(130));
    p.setBrush(frame);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    const int h = rowHeight();
    const QRect band = bandRect();
    for (int ci = 0; ci < m_columns->Count(); ++ci) {
        const TAdvSmoothSpinnerColumn* c = m_columns->Items(ci);
        const QRect col = columnRect(ci);
        QLinearGradient drum(col.topLeft(), col.bottomLeft());
        drum.setColorAt(0, s.drumEdge);
        drum.setColorAt(0.5, s.drumCentre);
        drum.setColorAt(1, s.drumEdge);
        p.fillRect(col, drum);

        const int n = c->itemCount();
        if (n == 0)
            continue;
        p.save();
        p.setClipRect(col);
        // Half the rows that fit in a column, plus two for rows cut at the edges: a column 132
        // high with 25 pixel rows gives 132 / 25 / 2 + 2 = 4.
        const int reach = col.height() / h / 2 + 2;
        const int centre = int(std::floor(c->m_shown));
        const bool hoverColumn = m_columnAppearance->AllowHovering() && col.contains(m_hover);
        // One extra slot below, because a fractional position leaves part of the next slot
        // showing.
        for (int slot = centre - reach; slot <= centre + reach + 1; ++slot) {
            if (!c->m_cyclic && (slot < 0 || slot >= n))
                continue;
            const QRect r = slotRect(ci, slot);
            const bool hovered = hoverColumn && r.contains(m_hover);
            QFont f = hovered ? c->HoverFont() : c->Font();
            const QString shown = widgets::fittedText(c->itemText(c->wrap(slot)), f, r.width() - 8);
            // Items fade as they turn away from the band, like the faces of a drum, and are gone at its rim.
            const double away =
                std::min(1.0, std::abs(r.center().y() - band.center().y()) / (col.height() / 2.0));
            QColor text = s.text;
            // Opacity falls with the square of the distance: an item half way to the rim is drawn
            // at 0.75.
            text.setAlphaF(float(1.0 - away * away));
            p.setFont(f);
            p.setPen(text);
            p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignCenter, shown);
        }
        p.restore();
    }

    // The glass band across all columns.
    p.save();
    QLinearGradient glass(band.topLeft(), band.bottomLeft());
    QColor top = s.band.lighter(160);
    // The lighter top stop gets the band's alpha, so the whole strip is equally translucent.
    top.setAlpha(s.band.alpha());
    glass.setColorAt(0, top);
    glass.setColorAt(0.5, s.band);
    glass.setColorAt(1, s.band.darker(120));
    p.fillRect(band, glass);
    p.setPen(s.bandLine);
    p.drawLine(band.topLeft(), band.topRight());
    p.drawLine(band.bottomLeft(), band.bottomRight());
    // The dotted marker around the active column's part of the band appears only while focused and
    // only for a tab-stop spinner.
    if (hasFocus() && TabStop() && m_columns->Count() > 0) {
        const QRect col = columnRect(std::clamp(m_activeColumn, 0, m_columns->Count() - 1));
        p.setPen(QPen(s.bandLine, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(col.left() + 1, band.top() + 1, col.width() - 3, band.height() - 3));
    }
    p.restore();
}
