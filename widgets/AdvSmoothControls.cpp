/*
 * Implements the smooth label, panel and slider. Each widget works out its size hint from its font
 * and caption texts and draws itself in paintEvent. The changed signals of the caption and
 * appearance objects trigger updateGeometry and update, so layouts and pixels follow edits. The
 * panel keeps its caption line clear through its contents margins. The slider is a checkable
 * button, and its checked state picks the appearance, the knob's side and the caption rectangle.
 */
#include "widgets/AdvSmoothControls.h"

#include "widgets/WidgetHelpers.h"

#include <QPainter>
#include <QPainterPath>

// ---- label ----

TAdvSmoothLabel::TAdvSmoothLabel(QWidget* parent)
    : QWidget(parent), m_caption(new TAdvSmoothLabelCaption(this)),
      m_shadow(new TAdvSmoothLabelCaption(this)) {
    // The widget font is enlarged by half, so an 8 point font becomes 12 points.
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    setFont(big);
    m_caption->setColor(QColor(0x20, 0x40, 0x80));
    m_shadow->setColor(QColor(0xb0, 0xb0, 0xb0));
    // Both caption objects share one handler. updateGeometry is needed because sizeHint measures
    // their texts, and update repaints them.
    for (TCaptionText* text : {static_cast<TCaptionText*>(m_caption), static_cast<TCaptionText*>(m_shadow)}) {
        connect(text, &TCaptionText::changed, this, [this] {
            updateGeometry();
            update();
        });
    }
}

// Setting the same offset returns before any relayout or repaint.
void TAdvSmoothLabel::setShadowOffset(int offset) {
    if (offset == m_offset)
        return;
    m_offset = offset;
    updateGeometry();
    update();
}

QSize TAdvSmoothLabel::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics(font());
    const int width =
        qMax(metrics.horizontalAdvance(m_caption->Text()), metrics.horizontalAdvance(m_shadow->Text()));
    // Room is left for the shifted copy plus 2 pixels. Texts 80 and 60 pixels wide, a font height
    // of 16 and offset 2 give 84 by 20.
    return QSize(width + qAbs(m_offset) + 2, metrics.height() + qAbs(m_offset) + 2);
}

void TAdvSmoothLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Leaving |offset| pixels at the right and bottom keeps the shifted shadow inside the widget.
    const QRect area = rect().adjusted(0, 0, -qAbs(m_offset), -qAbs(m_offset));
    // The font is fitted to the wider of the two texts, so caption and shadow are drawn at the
    // same size.
    const QString widest = QFontMetrics(font()).horizontalAdvance(m_caption->Text()) >=
                                   QFontMetrics(font()).horizontalAdvance(m_shadow->Text())
                               ? m_caption->Text()
                               : m_shadow->Text();
    p.setFont(widgets::fittedFont(font(), widest, area.width()));
    p.setPen(m_shadow->Color());
    // The shadow is drawn first so that the caption paints over it.
    p.drawText(area.translated(m_offset, m_offset), Qt::AlignLeft | Qt::AlignTop, m_shadow->Text());
    p.setPen(m_caption->Color());
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop, m_caption->Text());
}

// ---- panel ----

TAdvSmoothPanel::TAdvSmoothPanel(QWidget* parent)
    : QWidget(parent), m_caption(new TAdvSmoothPanelCaption(this)) {
    m_caption->setColor(Qt::white);
    connect(m_caption, &TCaptionText::changed, this, &TAdvSmoothPanel::captionChanged);
    // Called once here so the contents margins are right before the first layout.
    captionChanged();
}

QRect TAdvSmoothPanel::captionRect() const {
    // The caption bar is inset 6 pixels left and right and 4 from the top, and is one line plus 4
    // tall. Width 200 with font height 16 gives QRect(6, 4, 188, 20).
    return QRect(6, 4, width() - 12, QFontMetrics(font()).height() + 4);
}

QSize TAdvSmoothPanel::sizeHint() const {
    ensurePolished();
    // The width fits the caption plus 24 pixels. The height is always 100.
    return QSize(QFontMetrics(font()).horizontalAdvance(m_caption->Text()) + 24, 100);
}

void TAdvSmoothPanel::captionChanged() {
    // The top margin ends 4 pixels below the bar. With the bar above, bottom() is 23, so child
    // widgets start at y 27.
    setContentsMargins(4, captionRect().bottom() + 4, 4, 4);
    updateGeometry();
    update();
}

void TAdvSmoothPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        captionChanged(); // the caption's room follows the font
}

void TAdvSmoothPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    // The half-pixel inset puts the 1-pixel border stroke inside the widget instead of half
    // outside.
    body.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(0x5a, 0x8c, 0xd2));
    fill.setColorAt(1, QColor(0x1e, 0x46, 0x82));
    p.fillPath(body, fill);
    p.setPen(QColor(0x14, 0x32, 0x64));
    p.drawPath(body);
    const QRect bar = captionRect();
    p.setFont(widgets::fittedFont(font(), m_caption->Text(), bar.width()));
    p.setPen(m_caption->Color());
    p.drawText(bar, Qt::AlignCenter, m_caption->Text());
}

// ---- slider ----

TAdvSmoothSliderAppearance::TAdvSmoothSliderAppearance(const QColor& color, QObject* parent)
    : QObject(parent), m_color(color) {}

void TAdvSmoothSliderAppearance::setCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit changed();
}

void TAdvSmoothSliderAppearance::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
}

TAdvSmoothSlider::TAdvSmoothSlider(QWidget* parent)
    : QAbstractButton(parent), m_on(new TAdvSmoothSliderAppearance(QColor(0x3c, 0xa0, 0x46), this)),
      m_off(new TAdvSmoothSliderAppearance(QColor(0x96, 0x96, 0x96), this)) {
    // Being checkable lets QAbstractButton flip isChecked on a click or the space key. State is
    // just that flag.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    m_on->setCaption(QStringLiteral("ON"));
    m_off->setCaption(QStringLiteral("OFF"));
    for (TAdvSmoothSliderAppearance* side : {m_on, m_off}) {
        connect(side, &TAdvSmoothSliderAppearance::changed, this, [this] {
            updateGeometry();
            update();
        });
    }
    // toggled is passed on as stateChanged with the same bool.
    connect(this, &QAbstractButton::toggled, this, &TAdvSmoothSlider::stateChanged);
}

QString TAdvSmoothSlider::shownCaption() const {
    return (State() ? m_on : m_off)->Caption();
}

QRect TAdvSmoothSlider::knobRect() const {
    // The knob is a square of height minus 4 with a 2-pixel margin. At 80 by 24 it is 20 wide and
    // sits at x 58 when on and x 2 when off.
    const int side = height() - 4;
    return QRect(State() ? width() - side - 2 : 2, 2, side, side);
}

QRect TAdvSmoothSlider::captionRect() const {
    const QRect knob = knobRect();
    // The caption takes the track on the side away from the knob. At 80 by 24, on gives x 6 to 53,
    // ending 5 pixels before the knob. Off gives x 26 to 73, starting 4 pixels after the knob's
    // right edge at 21.
    return State() ? QRect(6, 0, knob.left() - 10, height())
                   : QRect(knob.right() + 5, 0, width() - knob.right() - 11, height());
}

QSize TAdvSmoothSlider::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics(font());
    const int text =
        qMax(metrics.horizontalAdvance(m_on->Caption()), metrics.horizontalAdvance(m_off->Caption()));
    // The height is one text line plus 12. The width adds one height for the knob and 16 for
    // padding.
    const int h = metrics.height() + 12;
    return QSize(text + h + 16, h);
}

void TAdvSmoothSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TAdvSmoothSliderAppearance* side = State() ? m_on : m_off;
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    QColor color = side->Color();
    // A disabled slider keeps its side's hue but is drawn lighter.
    if (!isEnabled())
        color = color.lighter(150);
    p.setPen(color.darker(130));
    p.setBrush(color);
    p.drawRoundedRect(track, radius, radius);

    p.setPen(Qt::white);
    const QRect caption = captionRect();
    p.setFont(widgets::fittedFont(font(), side->Caption(), caption.width()));
    p.drawText(caption, Qt::AlignCenter, side->Caption());

    QRadialGradient knobFill(knobRect().center(), knobRect().width() / 2.0);
    knobFill.setColorAt(0, Qt::white);
    knobFill.setColorAt(1, QColor(0xdc, 0xdc, 0xdc));
    // Focus is shown as a 2-pixel highlight ring around the knob instead of a frame.
    p.setPen(hasFocus() ? QPen(palette().color(QPalette::Highlight), 2) : QPen(color.darker(150)));
    p.setBrush(knobFill);
    p.drawEllipse(knobRect());
}
