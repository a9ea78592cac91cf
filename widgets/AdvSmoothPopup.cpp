/*
 * Implements the popup's button list and the popup window. Buttons are children of a TPopupButtons
 * list, and every change, addition, removal or destruction of one emits its changed signal, which
 * repaints the popup. All geometry comes from bodyRect: the header sits at its top and the footer
 * at its bottom, with the control between them and the buttons inside those two bands. relayout
 * sizes the window (AutoSize) or the control, and placeControlAndShape then moves the control and
 * masks the window. PopupAt and PopupAtControl both record the opener window and call open;
 * hideEvent later reactivates that window. OnClose runs unguarded from ClosePopup and guarded when
 * the popup hides by itself, and m_closingByCall decides which of the two applies.
 */
#include "widgets/AdvSmoothPopup.h"

#include "platform/Dialogs.h"
#include "widgets/WidgetHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <utility>

// Returning when nothing changed keeps changed, and with it a repaint, from firing for no
// difference.
void TPopupButton::setCaption(const QString& caption) {
    if (m_caption == caption)
        return;
    m_caption = caption;
    emit changed();
}

void TPopupButton::setPosition(TPopupButtonPosition position) {
    if (m_position == position)
        return;
    m_position = position;
    emit changed();
}

// The list parents each button, and each button's changed is forwarded as the list's own changed.
TPopupButton* TPopupButtons::Add() {
    auto* button = new TPopupButton(this);
    connect(button, &TPopupButton::changed, this, &TPopupButtons::changed);
    // A button its owner frees leaves the list, so that nothing draws or presses it afterwards.
    connect(button, &QObject::destroyed, this, [this, button] {
        // The captured pointer is only compared here, since the object is already being destroyed.
        m_items.removeAll(button);
        emit changed();
    });
    m_items.append(button);
    emit changed();
    return button;
}

void TPopupButtons::Clear() {
    // std::exchange empties m_items before the deletions, so each deleted button's destroyed
    // handler finds nothing to remove and only emits changed.
    qDeleteAll(std::exchange(m_items, {}));
    emit changed();
}

// Indexes outside 0..Count()-1 go to widgets::outOfBounds before m_items.at is reached.
TPopupButton* TPopupButtons::Items(int index) const {
    if (index < 0 || index >= Count())
        widgets::outOfBounds(index);
    return m_items.at(index);
}

namespace {
// buttonGap is the space between a band's edge and its first button, and between neighbouring
// buttons. captionIndent is the space a caption keeps from the band edges and from buttons.
constexpr int buttonGap = 6;
constexpr int captionIndent = 10;

// isTop picks the header band over the footer band, and isLeft picks the corner a button lines up
// from.
bool isTop(TPopupButton::TPopupButtonPosition p) {
    return p == TPopupButton::bpTopLeft || p == TPopupButton::bpTopRight;
}
bool isLeft(TPopupButton::TPopupButtonPosition p) {
    return p == TPopupButton::bpTopLeft || p == TPopupButton::bpBottomLeft;
}
} // namespace

// With Qt::Popup, Qt closes the window on a click outside it. The final relayout gives even an
// empty popup its initial mask.
TAdvSmoothPopup::TAdvSmoothPopup(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_buttons(new TPopupButtons(this)) {
    m_buttonFont = font();
    setFocusPolicy(Qt::StrongFocus);
    connect(m_buttons, &TPopupButtons::changed, this, [this] { update(); });
    relayout();
}

// When m_homeGoing is set, the control is left as a child of this popup, and QWidget's destructor
// deletes it along with the other children instead of reparenting it into a dying widget.
TAdvSmoothPopup::~TAdvSmoothPopup() {
    if (!m_control)
        return;
    // When the control's former parent is going (and takes this popup along), the control goes with them.
    if (m_homeGoing)
        return;
    releaseControl(m_controlHome);
}

// The event filter is removed first so that the control's later resizes no longer relayout this
// popup.
void TAdvSmoothPopup::releaseControl(QWidget* to) {
    if (!m_control)
        return;
    disconnect(m_homeWatch);
    m_control->removeEventFilter(this);
    m_control->hide();
    m_control->setParent(to);
    m_control = nullptr;
}

void TAdvSmoothPopup::setArrowPosition(TPopupArrowPosition position) {
    if (m_arrowPosition == position)
        return;
    m_arrowPosition = position;
    relayout();
}

// A negative size becomes 0, and arrowPolygon treats 0 as no arrow.
void TAdvSmoothPopup::setArrowSize(int size) {
    size = std::max(0, size);
    if (m_arrowSize == size)
        return;
    m_arrowSize = size;
    relayout();
}

void TAdvSmoothPopup::setAutoSize(bool on) {
    if (m_autoSize == on)
        return;
    m_autoSize = on;
    relayout();
}

void TAdvSmoothPopup::setButtonFont(const QFont& font) {
    m_buttonFont = font;
    update();
}

// The previous control goes back home before the new one is taken. The new control is shown
// explicitly because Qt hides a widget when setParent reparents it.
void TAdvSmoothPopup::setControl(QWidget* control) {
    if (m_control == control)
        return;
    releaseControl(m_controlHome);
    m_control = control;
    if (m_control) {
        m_controlHome = m_control->parentWidget();
        m_homeGoing = false;
        if (m_controlHome)
            m_homeWatch = connect(m_controlHome, &QObject::destroyed, this, [this] { m_homeGoing = true; });
        m_control->setParent(this);
        m_control->installEventFilter(this);
        m_control->show();
    }
    relayout();
}

void TAdvSmoothPopup::setFooterCaption(const QString& caption) {
    m_footerCaption = caption;
    update();
}

void TAdvSmoothPopup::setFooterHeight(int height) {
    m_footerHeight = std::max(0, height);
    relayout();
}

// Changing a window flag on a visible widget hides it in Qt, so a popup that was open is shown
// again.
void TAdvSmoothPopup::setFormStyle(TFormStyle style) {
    if (m_formStyle == style)
        return;
    m_formStyle = style;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, style == fsStayOnTop);
    if (shown)
        show();
}

void TAdvSmoothPopup::setHeaderCaption(const QString& caption) {
    m_headerCaption = caption;
    update();
}

void TAdvSmoothPopup::setHeaderHeight(int height) {
    m_headerHeight = std::max(0, height);
    relayout();
}

// While the popup is hidden, the stored value takes effect on the next open.
void TAdvSmoothPopup::setOpacity(int opacity) {
    m_opacity = std::clamp(opacity, 0, 255);
    if (isVisible())
        setWindowOpacity(m_opacity / 255.0);
}

void TAdvSmoothPopup::setShadowIntensity(double intensity) {
    m_shadowIntensity = std::clamp(intensity, 0.0, 1.0);
    update();
}

void TAdvSmoothPopup::setColor(platform::TColor color) {
    m_color = color;
    update();
}

void TAdvSmoothPopup::setButtonColor(platform::TColor color) {
    m_buttonColor = color;
    update();
}

bool TAdvSmoothPopup::arrowOnTop() const {
    return m_arrowPosition == paTopLeft || m_arrowPosition == paTopCenter || m_arrowPosition == paTopRight;
}

// Example: a 200x100 control with header 30, footer 20 and arrow 17 gives 206x167.
QSize TAdvSmoothPopup::autoSizeFor(const QSize& controlSize) const {
    const int band = m_arrowPosition == paNone ? 0 : m_arrowSize;
    return {controlSize.width() + 2 * contentMargin(),
            controlSize.height() + m_headerHeight + m_footerHeight + band};
}

// Example: at height 167 with the arrow on top, the body is y 17, height 150. With the arrow at
// the bottom it is y 0, height 150.
QRect TAdvSmoothPopup::bodyRect() const {
    const int band = m_arrowPosition == paNone ? 0 : m_arrowSize;
    return {0, arrowOnTop() ? band : 0, width(), std::max(0, height() - band)};
}

QRect TAdvSmoothPopup::headerRect() const {
    const QRect body = bodyRect();
    return {body.left(), body.top(), body.width(), std::min(m_headerHeight, body.height())};
}

// The footer is aligned to the body's bottom. Example: a body from 17 to 166 with footer 20 gives
// y 147. On a body shorter than header plus footer, the two bands overlap.
QRect TAdvSmoothPopup::footerRect() const {
    const QRect body = bodyRect();
    const int h = std::min(m_footerHeight, body.height());
    return {body.left(), body.bottom() + 1 - h, body.width(), h};
}

QRect TAdvSmoothPopup::controlRect() const {
    const QRect body = bodyRect();
    return {body.left() + contentMargin(), body.top() + m_headerHeight, body.width() - 2 * contentMargin(),
            std::max(0, body.height() - m_headerHeight - m_footerHeight)};
}

// The button height is fm.height()+8 or band height minus 16, whichever is larger, but at most
// band height minus 2. Example: a 30-pixel band with a 16-pixel font gives max(24,14)=24, placed
// at 3 pixels from the band's top.
QRect TAdvSmoothPopup::buttonRect(int index) const {
    const TPopupButton* button = m_buttons->Items(index);
    const QFontMetrics fm(m_buttonFont);
    const QRect band = isTop(button->Position()) ? headerRect() : footerRect();
    const int h = std::min(band.height() - 2, std::max(fm.height() + 8, band.height() - 16));
    // A caption wider than the popup is drawn smaller inside it, never past its edge.
    const auto widthOf = [&](const TPopupButton* b) {
        return std::min(fm.horizontalAdvance(b->Caption()) + 20, std::max(0, band.width() - 2 * buttonGap));
    };
    const int w = widthOf(button);
    const int y = band.top() + (band.height() - h) / 2;
    // Buttons of the same corner line up from that corner inwards, in the order they were added.
    int x = isLeft(button->Position()) ? band.left() + buttonGap : band.right() + 1 - buttonGap;
    for (int i = 0; i < index; ++i) {
        const TPopupButton* other = m_buttons->Items(i);
        if (other->Position() != button->Position())
            continue;
        const int ow = widthOf(other);
        x += isLeft(button->Position()) ? ow + buttonGap : -(ow + buttonGap);
    }
    return isLeft(button->Position()) ? QRect(x, y, w, h) : QRect(x - w, y, w, h);
}

// The base is 2*ArrowSize wide and the arrow is ArrowSize tall, with its tip on the window edge
// and its base on the body edge. Example: at width 206 and size 17, a left arrow sits at
// x=min(103,34)=34 and a right arrow at max(103,172)=172.
QPolygon TAdvSmoothPopup::arrowPolygon() const {
    if (m_arrowPosition == paNone || m_arrowSize == 0)
        return {};
    const int half = m_arrowSize;
    int x = width() / 2;
    if (m_arrowPosition == paTopLeft || m_arrowPosition == paBottomLeft)
        x = std::min(width() / 2, 2 * half);
    else if (m_arrowPosition == paTopRight || m_arrowPosition == paBottomRight)
        x = std::max(width() / 2, width() - 2 * half);
    const QRect body = bodyRect();
    if (arrowOnTop())
        return QPolygon({QPoint(x, 0), QPoint(x + half, body.top()), QPoint(x - half, body.top())});
    return QPolygon(
        {QPoint(x, height()), QPoint(x - half, body.bottom() + 1), QPoint(x + half, body.bottom() + 1)});
}

// With AutoSize the window follows the control's size; without it the control is fitted into
// controlRect. placeControlAndShape is also called directly because resize sends no resize event
// when the size stays the same, as when the arrow moves from top to bottom.
void TAdvSmoothPopup::relayout() {
    if (m_autoSize && m_control)
        resize(autoSizeFor(m_control->size()));
    else if (m_control)
        m_control->setGeometry(controlRect());
    placeControlAndShape();
    update();
}

void TAdvSmoothPopup::placeControlAndShape() {
    if (m_control)
        m_control->move(controlRect().topLeft());
    // The mask clips the window to the body plus the arrow triangle.
    setMask(QRegion(bodyRect()) + QRegion(arrowPolygon()));
}

void TAdvSmoothPopup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControlAndShape();
}

// Only with AutoSize, because otherwise relayout resizes the control itself, which would re-enter
// here.
bool TAdvSmoothPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_control && event->type() == QEvent::Resize && m_autoSize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

// Without a parent, the active window is taken as the window the popup opened from.
void TAdvSmoothPopup::PopupAt(int X, int Y) {
    m_opener = parentWidget() != nullptr ? parentWidget()->window() : QApplication::activeWindow();
    relayout();
    open(QPoint(X, Y));
}

// Example: a control at (100,50) of size 80x20 and a popup 206 wide with pdBottomCenter gives
// x=100+40-103=37 and y=70.
void TAdvSmoothPopup::PopupAtControl(QWidget* Control, TAdvSmoothPopupDirection Direction) {
    if (Control == nullptr)
        return;
    m_opener = Control->window();
    const bool below = Direction == pdBottomCenter;
    // setArrowPosition relayouts only on a change. The explicit relayout after it also picks up
    // any new control size before height() is used.
    setArrowPosition(below ? paTopCenter : paBottomCenter);
    relayout();
    const QPoint origin = Control->mapToGlobal(QPoint(0, 0));
    const int x = origin.x() + Control->width() / 2 - width() / 2;
    const int y = below ? origin.y() + Control->height() : origin.y() - height();
    open(QPoint(x, y));
}

void TAdvSmoothPopup::open(const QPoint& topLeft) {
    move(topLeft);
    m_pressed = -1;
    const double opacity = m_opacity / 255.0;
    // A previous fade still running is stopped so that its valueChanged no longer sets the
    // opacity. The new animation deletes itself when it stops, and m_fade, a QPointer, then
    // becomes null.
    if (m_animation) {
        if (m_fade)
            m_fade->stop();
        auto* fade = new QVariantAnimation(this);
        m_fade = fade;
        fade->setStartValue(0.0);
        fade->setEndValue(opacity);
        fade->setDuration(150);
        connect(fade, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { setWindowOpacity(v.toDouble()); });
        // The opacity starts at 0 before show, so the window never appears at full opacity before
        // fading.
        setWindowOpacity(0.0);
        show();
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        setWindowOpacity(opacity);
        show();
    }
    raise();
    activateWindow();
    // The control takes the focus only if it accepts it. Otherwise the popup takes it, so Escape
    // and Enter reach keyPressEvent.
    if (m_control && m_control->focusPolicy() != Qt::NoFocus)
        m_control->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
    emit opened();
}

void TAdvSmoothPopup::ClosePopup() {
    if (!isVisible())
        return;
    // The flag keeps hideEvent from raising OnClose a second time. OnClose is then called outside
    // guarded, so its errors reach ClosePopup's caller.
    m_closingByCall = true;
    hide();
    m_closingByCall = false;
    if (m_onClose)
        m_onClose(this);
}

void TAdvSmoothPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_pressed = -1;
    // A fade still running belongs to this opening, not to the next.
    if (m_fade)
        m_fade->stop();
    // Open, the popup holds the keyboard. When the window it opened from never had the focus (no window
    // manager, focus following the mouse), the focus now falls to nowhere and the window system reports the
    // application inactive a moment later - and Qt closes every popup then, one reopened meanwhile too.
    // Handing the focus back at once leaves no such report pending. Not when the application has lost the
    // focus already (another program took it): that focus stays where the user put it.
    if (m_opener && m_opener->isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive)
        m_opener->activateWindow();
    // closed is emitted on every hide, including one done by ClosePopup.
    emit closed();
    // Closed by itself (Escape, a click elsewhere): no caller to hand an error to.
    if (!m_closingByCall && m_onClose)
        platform::guarded([this] { m_onClose(this); });
}

// Where buttons overlap, the lowest index wins. Returns -1 when no button is under the point.
int TAdvSmoothPopup::buttonAt(const QPoint& pos) const {
    for (int i = 0; i < m_buttons->Count(); ++i)
        if (buttonRect(i).contains(pos))
            return i;
    return -1;
}

void TAdvSmoothPopup::pressButton(int index) {
    if (index < 0 || index >= m_buttons->Count() || !m_onButtonClick)
        return;
    // The pressed button is passed as Sender. guarded keeps a handler's error from escaping the
    // event handler.
    platform::guarded([this, index] { m_onButtonClick(m_buttons->Items(index), index); });
}

void TAdvSmoothPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // guarded here because ClosePopup calls OnClose unguarded.
        platform::guarded([this] { ClosePopup(); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no buttons or no handler, pressButton does nothing.
        pressButton(0);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TAdvSmoothPopup::mousePressEvent(QMouseEvent* event) {
    // Only a left press records a button. The repaint draws it pressed.
    m_pressed = event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint()) : -1;
    update();
    QWidget::mousePressEvent(event);
}

void TAdvSmoothPopup::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    // A click counts only when the release happens over the same button that was pressed.
    // m_pressed is cleared first so the repaint draws the button up again.
    if (event->button() == Qt::LeftButton && pressed >= 0 && buttonAt(event->position().toPoint()) == pressed)
        pressButton(pressed);
}

void TAdvSmoothPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor body = m_color.toQColor();
    // An invalid Color falls back to the palette's window colour.
    if (!body.isValid())
        body = palette().color(QPalette::Window);
    const QRect b = bodyRect();

    // Lit at the top, shaded towards the bottom edge: the deeper the shadow, the darker.
    const int shade = int(100 + 80 * m_shadowIntensity);
    QLinearGradient fill(b.topLeft(), b.bottomLeft());
    fill.setColorAt(0, body.lighter(shade));
    fill.setColorAt(0.5, body);
    fill.setColorAt(1, body.darker(shade));
    QPainterPath shape;
    shape.addRect(QRectF(b));
    shape.addPolygon(QPolygonF(arrowPolygon()));
    shape.setFillRule(Qt::WindingFill);
    // simplified merges the rectangle and the triangle into one outline, so the border stroke
    // draws no line across the arrow's base.
    const QPainterPath outline = shape.simplified();
    p.fillPath(outline, fill);

    p.save();
    const QRect header = headerRect();
    QLinearGradient gloss(header.topLeft(), header.bottomLeft());
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 25));
    // The jump from 0.5 to 0.51 gives the gloss a sharp lower edge at mid-header.
    gloss.setColorAt(0.51, QColor(255, 255, 255, 0));
    p.fillRect(header, gloss);
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(header.bottomLeft(), header.bottomRight());
    p.setPen(body.darker(int(150 + 100 * m_shadowIntensity)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.restore();

    // Captions take the room the buttons of their band leave.
    const auto freeText = [this](const QRect& band, bool top) {
        // Example: in a header 206 wide the caption starts as 10..195. A top-left button ending at
        // x=60 moves the caption's left edge to 70.
        QRect r = band.adjusted(captionIndent, 0, -captionIndent, 0);
        for (int i = 0; i < m_buttons->Count(); ++i) {
            if (isTop(m_buttons->Items(i)->Position()) != top)
                continue;
            const QRect br = buttonRect(i);
            if (isLeft(m_buttons->Items(i)->Position()))
                r.setLeft(std::max(r.left(), br.right() + captionIndent));
            else
                r.setRight(std::min(r.right(), br.left() - captionIndent));
        }
        return r;
    };
    p.save();
    QFont captionFont = font();
    captionFont.setBold(true);
    p.setPen(Qt::white);
    for (const auto& [caption, band] : {std::pair{m_headerCaption, freeText(header, true)},
                                        std::pair{m_footerCaption, freeText(footerRect(), false)}}) {
        // fittedText receives f and f is then used for drawing, so each caption starts from a
        // fresh copy of captionFont.
        QFont f = captionFont;
        const QString shown = widgets::fittedText(caption, f, band.width());
        p.setFont(f);
        p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    p.restore();

    QColor face = m_buttonColor.toQColor();
    // Without a valid ButtonColor, buttons take the body colour.
    if (!face.isValid())
        face = body;
    for (int i = 0; i < m_buttons->Count(); ++i) {
        // The half-pixel inset puts the one-pixel outline on pixel centres.
        const QRectF r = QRectF(buttonRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool down = i == m_pressed;
        // Glass: a light upper half over the button colour, darker while pressed.
        const double light = down ? 0.1 : 0.35;
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, widgets::mix(face, Qt::white, light + 0.15));
        g.setColorAt(0.5, widgets::mix(face, Qt::white, light));
        // The jump from 0.5 to 0.51 splits each button into a light upper half and a darker lower
        // half.
        g.setColorAt(0.51, widgets::mix(face, Qt::white, light / 3));
        g.setColorAt(1, widgets::mix(face, Qt::white, light / 1.5));
        p.save();
        p.setPen(QColor(255, 255, 255, 120));
        p.setBrush(g);
        p.drawRoundedRect(r, 4, 4);
        QFont f = m_buttonFont;
        const QString shown = widgets::fittedText(m_buttons->Items(i)->Caption(), f, int(r.width()) - 4);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, shown);
        p.restore();
    }
}
