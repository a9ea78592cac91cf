#pragma once
// Small drawing and error helpers shared by the widget kinds.
#include "platform/Errors.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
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

// The font at which text fits box on one line: font itself when it fits, else the largest smaller size
// that does (never below 6 px). A text that does not fit its fixed box is drawn smaller, never cut.
inline QFont fittedFont(const QFont& font, const QString& text, const QSize& box) {
    const auto fits = [&](const QFont& f) {
        const QFontMetrics metrics(f);
        const int width = qMax(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
        return width <= box.width() && metrics.height() <= qMax(box.height(), 1);
    };
    if (text.isEmpty() || fits(font))
        return font;
    QFont smaller = font;
    int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    while (size > 6) {
        --size;
        smaller.setPixelSize(size);
        if (fits(smaller))
            break;
    }
    return smaller;
}

// The font a one-line plain label draws its text with in its present box.
inline QFont labelFont(const QLabel* label) {
    return fittedFont(label->font(), label->text(), label->contentsRect().size());
}

// Paints a one-line plain label's text at labelFont(), where QLabel would cut it at the box's edges.
// Returns false for a text of several lines, which the caller leaves to QLabel.
inline bool paintLabelText(const QLabel* label, QPainter& painter) {
    if (label->text().contains(u'\n'))
        return false;
    painter.save();
    painter.setFont(labelFont(label));
    painter.setPen(label->palette().color(label->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                          QPalette::WindowText));
    painter.drawText(label->contentsRect(), int(label->alignment()) | Qt::TextSingleLine, label->text());
    painter.restore();
    return true;
}

[[noreturn]] inline void outOfBounds(int index) {
    throw platform::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// The font at which text fits into width on one line (fittedFont above, any height).
inline QFont fittedFont(const QFont& font, const QString& text, int width) {
    return fittedFont(font, text, QSize(width, QWIDGETSIZE_MAX));
}

// A combo box's items as the original kinds reach them: the whole list, or one item by position.
inline QStringList comboItems(const QComboBox* combo) {
    QStringList items;
    items.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

inline QString comboItem(const QComboBox* combo, int index) {
    if (index < 0 || index >= combo->count())
        outOfBounds(index);
    return combo->itemText(index);
}

inline void setComboItem(QComboBox* combo, int index, const QString& text) {
    if (index < 0 || index >= combo->count())
        outOfBounds(index);
    combo->setItemText(index, text);
}

// Any position outside the items selects nothing.
inline void setComboItemIndex(QComboBox* combo, int index) {
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

inline QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The text as it fits into width: font is made smaller first (fittedFont); only what does not fit even then
// is elided.
inline QString fittedText(const QString& text, QFont& font, int width) {
    font = fittedFont(font, text, width);
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

} // namespace widgets
