// The picture-drawing kinds: reflection image, picture, picture button, glass key.
#include "widgets/PictureWidgets.h"

#include "widgets/WidgetHelpers.h"

#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

namespace {

// The size a picture is drawn at inside bounds: its own size, or shrunk keeping its aspect.
QSize shrunkToFit(const QSize& picture, const QSize& bounds) {
    // Never enlarges; a 200x100 picture in 100x100 bounds becomes 100x50.
    if (picture.width() <= bounds.width() && picture.height() <= bounds.height())
        return picture;
    return picture.scaled(bounds, Qt::KeepAspectRatio);
}

} // namespace

TAdvReflectionImage::TAdvReflectionImage(QWidget* parent) : QWidget(parent) {}

void TAdvReflectionImage::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

bool TAdvReflectionImage::loadFromFile(const QString& path) {
    QImageReader reader(path);
    // The format is read from the file's content, not its extension. A failed read returns false
    // before setPicture, so the old picture stays.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    setPicture(QPixmap::fromImage(image));
    return true;
}

void TAdvReflectionImage::setReflectionOpacityStart(int percent) {
    // Clamped to a percentage; 150 is stored as 100.
    m_opacityStart = qBound(0, percent, 100);
    update();
}

void TAdvReflectionImage::setReflectionOpacityEnd(int percent) {
    m_opacityEnd = qBound(0, percent, 100);
    update();
}

void TAdvReflectionImage::setReflectionAxis(int axis) {
    m_axis = axis;
    update();
}

void TAdvReflectionImage::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The bounds height is kept at 1 or more, so a collapsed widget still gets a valid size.
    const QSize size = shrunkToFit(m_picture.size(), QSize(width(), qMax(1, height())));
    const QRect target(QPoint(0, 0), size);

    // First row below the drawn picture, moved by the axis; an 80-pixel-tall picture with axis -10
    // gives top 70.
    const int top = target.bottom() + 1 + m_axis;
    // Limited by both the picture height and the room left; with a widget 120 tall and top 80, 40
    // rows are reflected.
    const int reflectionHeight = qMin(size.height(), height() - top);
    if (m_opacityStart > 0 && reflectionHeight > 0) {
        // Mirror the lower part of the picture and fade it out with a gradient mask.
        QImage mirrored = m_picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .mirrored(false, true)
                              .copy(0, 0, size.width(), reflectionHeight);
        // The image was scaled to the drawn size, flipped and cut to reflectionHeight rows, so the
        // picture's bottom rows sit nearest it. Premultiplied ARGB gives it an alpha channel for
        // the mask.
        QPainter mask(&mirrored);
        // DestinationIn keeps each pixel scaled by the gradient's alpha, fading the reflection.
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, 0, reflectionHeight);
        // Percent to alpha: 95 becomes 95*255/100 = 242.
        fade.setColorAt(0, QColor(0, 0, 0, m_opacityStart * 255 / 100));
        fade.setColorAt(1, QColor(0, 0, 0, m_opacityEnd * 255 / 100));
        mask.fillRect(mirrored.rect(), fade);
        mask.end();
        // The reflection is drawn before the picture, so with a negative axis the picture covers
        // the overlap.
        painter.drawImage(QPoint(0, top), mirrored);
    }
    painter.drawPixmap(target, m_picture);
}

TAdvPicture::TAdvPicture(QWidget* parent) : QWidget(parent) {}

void TAdvPicture::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

bool TAdvPicture::loadFromBytes(const QByteArray& bytes) {
    QPixmap picture;
    // Empty bytes skip decoding; any failure clears the picture, unlike loadFromFile, which keeps
    // the old one.
    const bool ok = !bytes.isEmpty() && picture.loadFromData(bytes);
    setPicture(ok ? picture : QPixmap());
    return ok;
}

void TAdvPicture::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = shrunkToFit(m_picture.size(), this->size());
    QRect target(QPoint(0, 0), size);
    // Centred both ways; a picture smaller than the widget is not enlarged.
    target.moveCenter(rect().center());
    painter.drawPixmap(target, m_picture);
}

TPNGButton::TPNGButton(QWidget* parent) : QAbstractButton(parent) {
    // Never takes focus, so it cannot be pressed from the keyboard.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TPNGButton::setFontColor(const QColor& color) {
    m_fontColor = color;
    update();
}

void TPNGButton::setPicture(const QPixmap& picture) {
    m_picture = picture;
    // The size hint depends on the picture, so layouts are told to ask again.
    updateGeometry();
    update();
}

QSize TPNGButton::sizeHint() const {
    const QSize caption =
        fontMetrics().size(Qt::TextSingleLine, text().isEmpty() ? QStringLiteral("0") : text());
    // An empty caption is measured as "0" so the hint keeps one text line of height. A 32x32
    // picture with a 50x16 caption gives 98x36.
    return QSize(m_picture.width() + 8 + caption.width() + 8, qMax(m_picture.height(), caption.height()) + 4);
}

void TPNGButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // Repaints so the hover plate follows underMouse.
    update();
}

void TPNGButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}

QRect TPNGButton::pictureRect() const {
    if (m_picture.isNull())
        return QRect();
    const QSize size = shrunkToFit(m_picture.size(), this->size());
    // Left-aligned and centred vertically, shrunk to fit the widget.
    return QRect(QPoint(0, (height() - size.height()) / 2), size);
}

QRect TPNGButton::captionRect() const {
    QRect area = rect();
    if (!m_picture.isNull())
        area.setLeft(pictureRect().right() + 1);
    return area;
}

QFont TPNGButton::captionFont() const {
    return widgets::fittedFont(font(), text(), captionRect().size());
}

void TPNGButton::paintEvent(QPaintEvent*) {
    enum class State { Normal, Hover, Down, Disabled };
    // Disabled outranks down, and down outranks hover.
    const State state = !isEnabled()   ? State::Disabled
                        : isDown()     ? State::Down
                        : underMouse() ? State::Hover
                                       : State::Normal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (state == State::Hover || state == State::Down) {
        painter.save();
        // The half-pixel inset keeps the 1-pixel pen inside the widget.
        const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Capped at 8, or a quarter of the height on short buttons; a height of 20 gives 5.
        const qreal radius = qMin(8.0, height() / 4.0);
        painter.setPen(QPen(QColor(255, 255, 255, state == State::Down ? 90 : 150), 1));
        painter.setBrush(state == State::Down ? QColor(0, 0, 0, 110) : QColor(255, 255, 255, 45));
        painter.drawRoundedRect(plate, radius, radius);
        painter.restore();
    }
    // Picture and caption both shift by this offset while the button is held down.
    const int offset = state == State::Down ? 1 : 0;
    if (!m_picture.isNull()) {
        painter.save();
        if (state == State::Disabled)
            painter.setOpacity(0.4);
        painter.drawPixmap(pictureRect().translated(offset, offset), m_picture);
        painter.restore();
    }
    if (!text().isEmpty()) {
        QColor color = m_fontColor;
        if (state == State::Disabled)
            color.setAlphaF(0.4f);
        painter.setPen(color);
        painter.setFont(captionFont());
        painter.drawText(captionRect().translated(offset, offset), Qt::AlignCenter | Qt::TextSingleLine,
                         text());
    }
}

TAdvGlassButton::TAdvGlassButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    QFont f = font();
    f.setBold(true);
    // The caption is bold by default, but setFont can still replace it.
    setFont(f);
}

void TAdvGlassButton::setCaptionColor(const QColor& color) {
    m_captionColor = color;
    update();
}

void TAdvGlassButton::setBackColor(const QColor& color) {
    m_backColor = color;
    update();
}

QSize TAdvGlassButton::sizeHint() const {
    const QSize caption = fontMetrics().size(Qt::TextSingleLine, text());
    // At least 40x40; a 30x14 caption gives 50x40.
    return QSize(qMax(40, caption.width() + 20), qMax(40, caption.height() + 16));
}

void TAdvGlassButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The corner radius is 15% of the shorter side.
    const qreal radius = qMin(body.width(), body.height()) * 0.15;

    QColor base = m_backColor;
    if (isDown())
        base = base.value() < 40 ? QColor(60, 60, 60) : base.darker(130);
    else if (underMouse() && isEnabled())
        base = base.value() < 40 ? QColor(35, 35, 35) : base.lighter(110);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    painter.fillPath(path, base);

    // Glossy upper half: white fading to nothing.
    QPainterPath gloss;
    // The gloss covers the top half, inset by 2 pixels.
    gloss.addRoundedRect(body.adjusted(2, 2, -2, -body.height() / 2), radius * 0.8, radius * 0.8);
    QLinearGradient shine(body.topLeft(), QPointF(body.left(), body.center().y()));
    shine.setColorAt(0, QColor(255, 255, 255, 110));
    shine.setColorAt(1, QColor(255, 255, 255, 20));
    painter.fillPath(gloss, shine);

    // Focus shows as a lighter border.
    painter.setPen(QPen(hasFocus() ? QColor(170, 170, 170) : QColor(90, 90, 90), 1));
    painter.drawPath(path);

    QColor caption = m_captionColor;
    if (!isEnabled())
        caption.setAlphaF(0.4f);
    painter.setPen(caption);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
