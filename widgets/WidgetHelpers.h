#pragma once
// Small drawing and error helpers shared by the widget kinds.
#include "platform/Errors.h"

#include <QColor>
#include <QComboBox>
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

// font, made smaller step by step (not below 6 points) until text fits into width; never larger. Texts
// from language files may be longer than the designer planned: drawn smaller rather than cut.
inline QFont fittedFont(QFont font, const QString& text, int width) {
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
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
