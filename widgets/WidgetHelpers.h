#pragma once
// Small drawing and error helpers shared by the widget kinds.
#include "platform/Errors.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace widgets {

inline QColor textColor(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

inline void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

inline void plainLabel(QLabel* label) {
    // Captions come from language files: never let them turn into markup or links.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
}

[[noreturn]] inline void outOfBounds(int index) {
    throw platform::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Draws text that is too wide smaller rather than cutting it: the font shrinks down to three quarters of its
// size; what still does not fit is elided. Returns the text to draw and sets font to the size to draw it in.
inline QString fitText(const QString& text, QFont& font, int width) {
    const bool pixels = font.pointSizeF() <= 0;
    const double size = pixels ? font.pixelSize() : font.pointSizeF();
    for (double s = size; s >= size * 0.75; s -= size / 16) {
        pixels ? font.setPixelSize(int(s)) : font.setPointSizeF(s);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return text;
    }
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

inline QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace widgets
