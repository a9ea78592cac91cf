/*
 * Paints three LMD-style widgets. TLMDFill draws a vertical gradient in stepped bands between two
 * colours and centres the text of its TLMDCaption object; the caption's changed signal triggers a
 * repaint. TLMDSimpleLabel paints through the shared label helpers and falls back to QLabel's own
 * painting. TLMDSimplePanel fills its colour only when it is not transparent, then lets QFrame
 * draw.
 */
#include "widgets/LMDControls.h"

#include "widgets/WidgetHelpers.h"

using namespace widgets;

#include <QPainter>

TLMDFill::TLMDFill(QWidget* parent) : QWidget(parent), m_caption(new TLMDCaption(this)) {
    // qOverload picks the no-argument slot, since QWidget::update is overloaded.
    connect(m_caption, &TLMDCaption::changed, this, qOverload<>(&QWidget::update));
}

void TLMDFill::setStartColor(const QColor& color) {
    m_start = color;
    update();
}

void TLMDFill::setEndColor(const QColor& color) {
    m_end = color;
    update();
}

void TLMDFill::setColorCount(int count) {
    // Clamped from below; setColorCount(0) stores 2.
    m_colorCount = qMax(2, count);
    update();
}

void TLMDFill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int h = height();
    // Bands are capped at the height, so each is at least one pixel tall; for example, a height of
    // 50 with 128 colours gives 50 bands.
    const int steps = qMax(1, qMin(m_colorCount, h));
    // Banded on purpose: the look is a gradient of a fixed number of colours.
    for (int i = 0; i < steps; ++i) {
        // Integer band edges cover 0..h with no gaps; for example, h=10 with 3 steps gives edges
        // 0, 3, 6 and 10.
        const int top = i * h / steps;
        const int bottom = (i + 1) * h / steps;
        // t runs from 0 to 1, so the first band is the start colour and the last is the end
        // colour.
        const double t = steps > 1 ? double(i) / (steps - 1) : 0.0;
        painter.fillRect(0, top, width(), bottom - top, mix(m_start, m_end, t));
    }
    if (!m_caption->Text().isEmpty()) {
        painter.setPen(textColor(this));
        painter.drawText(rect(), Qt::AlignCenter, m_caption->Text());
    }
}

TLMDSimpleLabel::TLMDSimpleLabel(QWidget* parent) : QLabel(parent) {
    plainLabel(this);
}
QColor TLMDSimpleLabel::FontColor() const {
    return textColor(this);
}
void TLMDSimpleLabel::setFontColor(const QColor& color) {
    setTextColor(this, color);
}

QFont TLMDSimpleLabel::drawnFont() const {
    return labelFont(this);
}

void TLMDSimpleLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!paintLabelText(this, painter)) {
        // The painter is ended so that QLabel::paintEvent can open its own painter on this widget.
        painter.end();
        QLabel::paintEvent(event);
    }
}

TLMDSimplePanel::TLMDSimplePanel(QWidget* parent) : QFrame(parent) {}

void TLMDSimplePanel::setColor(const QColor& color) {
    m_color = color;
    update();
}

void TLMDSimplePanel::setTransparent(bool transparent) {
    m_transparent = transparent;
    update();
}

void TLMDSimplePanel::paintEvent(QPaintEvent* event) {
    // A transparent panel skips the fill, so only the frame is drawn over the parent.
    if (!m_transparent) {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }
    QFrame::paintEvent(event);
}
