/*
 * Implements a button painted as two stacked gradient halves, a face and a mirror below it, using
 * colour sets for the normal, hot and down states from an appearance object whose changed()
 * repaints the button. Mouse, Space, Return and Enter clicks all end in userClick(), which runs
 * the virtual Click() under platform::guarded; Click() calls m_onClick when it is set. Face()
 * picks the state from the enabled, down and hover flags. refreshFace() brings the down flag and
 * the hover record back in line with the real cursor. Size hints and painting share captionRect()
 * and dropDownWidth().
 */
#include "widgets/AdvGlowButton.h"

#include "platform/Dialogs.h"
#include "widgets/WidgetHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QWindow>

namespace {

constexpr int captionPadding = 6;
constexpr int cornerRadius = 3;

// An invalid end colour repeats the start colour, giving a solid fill. An invalid start colour
// gives Qt::NoBrush, so that half is left unfilled.
QBrush gradientBrush(const QRectF& r, QColor from, QColor to,
                     TGlowButtonAppearance::TGlowGradientDirection d) {
    if (!to.isValid())
        to = from;
    if (!from.isValid())
        return Qt::NoBrush;
    if (d == TGlowButtonAppearance::ggRadial) {
        // Radial gradients put `to` at the centre and fade to `from` at half the longer side; a
        // 100x15 half gets radius 50.
        QRadialGradient g(r.center(), std::max(r.width(), r.height()) / 2);
        g.setColorAt(0, to);
        g.setColorAt(1, from);
        return g;
    }
    QLinearGradient g;
    switch (d) {
    case TGlowButtonAppearance::ggDiagonalForward:
        g = QLinearGradient(r.topLeft(), r.bottomRight());
        break;
    case TGlowButtonAppearance::ggDiagonalBackward:
        g = QLinearGradient(r.topRight(), r.bottomLeft());
        break;
    // Any other direction runs from top to bottom.
    default:
        g = QLinearGradient(r.topLeft(), r.bottomLeft());
        break;
    }
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

} // namespace

TAdvGlowButton::TAdvGlowButton(QWidget* parent)
    : QAbstractButton(parent), m_appearance(new TGlowButtonAppearance(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    connect(m_appearance, &TGlowButtonAppearance::changed, this, qOverload<>(&QWidget::update));
    // A click by mouse or Space comes through QAbstractButton; the virtual Click does the work.
    connect(this, &QAbstractButton::clicked, this, &TAdvGlowButton::userClick);
}

TAdvGlowButton::~TAdvGlowButton() = default;

void TAdvGlowButton::setCaption(const QString& caption) {
    if (caption == text())
        return;
    setText(caption);
    updateGeometry();
}

void TAdvGlowButton::setAntiAlias(TAntiAlias antiAlias) {
    if (m_antiAlias == antiAlias)
        return;
    m_antiAlias = antiAlias;
    update();
}

void TAdvGlowButton::setDropDownButton(bool on) {
    if (m_dropDownButton == on)
        return;
    m_dropDownButton = on;
    update();
    updateGeometry();
}

void TAdvGlowButton::setDropDownSplit(bool on) {
    if (m_dropDownSplit == on)
        return;
    m_dropDownSplit = on;
    update();
}

void TAdvGlowButton::setRounded(bool on) {
    if (m_rounded == on)
        return;
    m_rounded = on;
    update();
}

void TAdvGlowButton::setWordWrap(bool on) {
    if (m_wordWrap == on)
        return;
    m_wordWrap = on;
    update();
}

void TAdvGlowButton::Click() {
    if (m_onClick)
        m_onClick(this);
}

void TAdvGlowButton::userClick() {
    // Nothing a handler throws may leave a Qt event handler.
    platform::guarded([this] { Click(); });
}

TAdvGlowButton::TButtonFace TAdvGlowButton::Face() const {
    // A disabled button always shows the normal face, even when pressed or hovered.
    if (!isEnabled())
        return bfNormal;
    if (isDown())
        return bfDown;
    return underMouse() ? bfHot : bfNormal;
}

void TAdvGlowButton::refreshFace() {
    // With the down flag cleared first, Face() can only report hot or normal afterwards.
    setDown(false);
    const QPoint global = QCursor::pos();
    const QWidget* at = QApplication::widgetAt(global);
    // A popup that is just closing may still be found at the cursor; what lies beneath it counts.
    const bool over = isVisible() && rect().contains(mapFromGlobal(global)) &&
                      (at == this || isAncestorOf(at) || (at != nullptr && !at->isVisible()));
    // The cursor counts as over the button only when the button is visible, the cursor is inside
    // its rect, and the widget found there is the button, a child of it, or a hidden widget.
    if (over) {
        // Through the window, so that Qt records the button as the widget under the mouse and sends it the
        // Leave when the mouse goes.
        if (QWindow* handle = window()->windowHandle()) {
            const QPointF local = handle->mapFromGlobal(QPointF(global));
            QEnterEvent enter(local, local, QPointF(global));
            QCoreApplication::sendEvent(handle, &enter);
        }
    } else if (underMouse()) {
        // A stale hover record is cleared by hand, and the Leave lets the hot face go.
        setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(this, &leave);
    }
    update();
}

int TAdvGlowButton::dropDownWidth() const {
    // The 16-pixel arrow part at the right exists only when the drop-down is on.
    return m_dropDownButton ? 16 : 0;
}

QRect TAdvGlowButton::captionRect() const {
    // For a 100x30 button with the drop-down, this gives x 6, y 2, width 100-12-16 = 72 and height
    // 26.
    return rect().adjusted(captionPadding, 2, -captionPadding - dropDownWidth(), -2);
}

QSize TAdvGlowButton::sizeHint() const {
    ensurePolished();
    const QFontMetrics fm(font());
    // A 50-pixel caption with the drop-down asks for 50+12+16+4 = 82 pixels.
    return {fm.horizontalAdvance(text()) + 2 * captionPadding + dropDownWidth() + 4, fm.height() + 12};
}

QSize TAdvGlowButton::minimumSizeHint() const {
    ensurePolished();
    const QFontMetrics fm(font());
    // Room for the padding, the arrow part and about three average characters.
    return {2 * captionPadding + dropDownWidth() + fm.averageCharWidth() * 3, fm.height() + 4};
}

bool TAdvGlowButton::hitButton(const QPoint& pos) const {
    // The whole rect counts as the button, including the arrow part.
    return rect().contains(pos);
}

void TAdvGlowButton::keyPressEvent(QKeyEvent* event) {
    // Return and Enter click at once on the press, with no pressed look and no clicked() signal.
    // Auto-repeats are ignored, so holding the key clicks once. Space and other keys go to
    // QAbstractButton.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        userClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TAdvGlowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool smooth = m_antiAlias != aaNone;
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setRenderHint(QPainter::TextAntialiasing, smooth);

    const TGlowButtonAppearance& a = *m_appearance;
    const bool enabled = isEnabled();
    struct Colors {
        platform::TColor color, colorTo, mirror, mirrorTo, border;
        TGlowButtonAppearance::TGlowGradientDirection gradient, gradientMirror;
    };
    const TButtonFace state = Face();
    // Seven appearance values are taken per face, from the Down, Hot or plain group.
    const Colors face =
        state == bfDown
            ? Colors{a.ColorDown(),       a.ColorDownTo(),  a.ColorMirrorDown(),   a.ColorMirrorDownTo(),
                     a.BorderColorDown(), a.GradientDown(), a.GradientMirrorDown()}
        : state == bfHot
            ? Colors{a.ColorHot(),       a.ColorHotTo(),  a.ColorMirrorHot(),   a.ColorMirrorHotTo(),
                     a.BorderColorHot(), a.GradientHot(), a.GradientMirrorHot()}
            : Colors{a.Color(),       a.ColorTo(),  a.ColorMirror(),   a.ColorMirrorTo(),
                     a.BorderColor(), a.Gradient(), a.GradientMirror()};

    // The half-pixel inset puts the one-pixel outline on pixel centres inside the widget.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    if (m_rounded)
        shape.addRoundedRect(outer, cornerRadius, cornerRadius);
    else
        shape.addRect(outer);

    p.save();
    // Clipping to the shape keeps both fills out of the rounded corners.
    p.setClipPath(shape);
    const QRectF top(outer.left(), outer.top(), outer.width(), outer.height() / 2);
    // The bottom half starts where the top ends and takes the rest of the height.
    const QRectF bottom(outer.left(), top.bottom(), outer.width(), outer.bottom() - top.bottom());
    p.fillRect(top, gradientBrush(top, face.color.toQColor(), face.colorTo.toQColor(), face.gradient));
    p.fillRect(bottom,
               gradientBrush(bottom, face.mirror.toQColor(), face.mirrorTo.toQColor(), face.gradientMirror));
    p.restore();

    p.save();
    QColor border = face.border.toQColor();
    // An invalid border colour falls back to the palette's Mid colour.
    if (!border.isValid())
        border = palette().color(QPalette::Mid);
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(outer.adjusted(2, 2, -2, -2));
    }
    p.restore();

    const QColor textColor = enabled ? palette().color(QPalette::ButtonText)
                                     : palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (m_dropDownButton) {
        const QRect part(width() - dropDownWidth(), 0, dropDownWidth(), height());
        p.save();
        // Split mode draws a separator line in the border colour, stopping 3 pixels short of each
        // end.
        if (m_dropDownSplit) {
            p.setPen(border);
            p.drawLine(part.topLeft() + QPoint(0, 3), part.bottomLeft() - QPoint(0, 3));
        }
        const QPointF c = QRectF(part).center();
        QPolygonF arrow;
        // The arrow is a downward triangle, 8 pixels wide and 4 high, centred in the arrow part
        // and drawn in the text colour.
        arrow << QPointF(c.x() - 4, c.y() - 2) << QPointF(c.x() + 4, c.y() - 2) << QPointF(c.x(), c.y() + 2);
        p.setPen(Qt::NoPen);
        p.setBrush(textColor);
        p.drawPolygon(arrow);
        p.restore();
    }

    QFont f = font();
    // aaNone also turns off font smoothing.
    if (!smooth)
        f.setStyleStrategy(QFont::NoAntialias);
    const QRect area = captionRect();
    int flags = Qt::AlignCenter;
    QString shown = text();
    // Wrapping is used only when the text is too wide for one line and the wrapped block fits the
    // height. Otherwise the single line goes through fittedText for the area's width.
    if (m_wordWrap && QFontMetrics(f).horizontalAdvance(shown) > area.width() &&
        QFontMetrics(f).boundingRect(area, flags | Qt::TextWordWrap, shown).height() <= area.height())
        flags |= Qt::TextWordWrap;
    else
        shown = widgets::fittedText(shown, f, area.width());
    p.setFont(f);
    p.setPen(textColor);
    p.drawText(area, flags, shown);
}
