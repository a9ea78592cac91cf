/*
 * Implements the component widgets on Qt: labels are set to plain, unwrapped text, font colours
 * are written into the palette, the fill band paints a banded gradient, and the list and combo
 * wrappers throw EListError for positions outside their items while out-of-range selections become
 * no selection.
 */
#include "platform/Widgets.h"

#include "platform/Errors.h"

#include <QPainter>
#include <QSignalBlocker>

namespace {

QColor textColor(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

// The colour goes into the WindowText, Text and ButtonText roles so that it shows whichever role
// the widget paints with; FontColor reads back only WindowText.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void plainLabel(QLabel* label) {
    // Captions come from language files: never let them turn into markup or links.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
}

[[noreturn]] void outOfBounds(int index) {
    throw platform::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Straight interpolation per channel: t=0 gives a, t=1 gives b, and the result is opaque whatever
// the alphas.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

void TLMDCaption::setText(const QString& text) {
    // An unchanged text emits nothing, so no repaint follows.
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

TLMDFill::TLMDFill(QWidget* parent) : QWidget(parent), m_caption(new TLMDCaption(this)) {
    // A new caption text repaints the band; qOverload<> picks update() without arguments.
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
    // Counts below 2 become 2.
    m_colorCount = qMax(2, count);
    update();
}

void TLMDFill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int h = height();
    // There are never more bands than pixel rows, and at least one even at height 0. With height
    // 10 and ColorCount 4 the bands span rows 0-2, 2-5, 5-7 and 7-10 in colours at t = 0, 1/3, 2/3
    // and 1.
    const int steps = qMax(1, qMin(m_colorCount, h));
    // Banded on purpose: the look is a gradient of a fixed number of colours.
    for (int i = 0; i < steps; ++i) {
        const int top = i * h / steps;
        const int bottom = (i + 1) * h / steps;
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

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    plainLabel(this);
}
QColor TLabel::FontColor() const {
    return textColor(this);
}
void TLabel::setFontColor(const QColor& color) {
    setTextColor(this, color);
}

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {
    plainLabel(this);
}
QColor TStaticText::FontColor() const {
    return textColor(this);
}
void TStaticText::setFontColor(const QColor& color) {
    setTextColor(this, color);
}
QColor TStaticText::Color() const {
    return palette().color(QPalette::Window);
}

void TStaticText::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    // Without auto-fill a QLabel does not paint its Window role, so the colour would not show.
    setAutoFillBackground(true);
}

void TStaticText::setBorderSingle(bool single) {
    setFrameShape(single ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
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
    if (!m_transparent) {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }
    // The frame is drawn after the fill so the fill does not cover it.
    QFrame::paintEvent(event);
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {}

QStringList TListBox::Items() const {
    QStringList items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

void TListBox::setItems(const QStringList& items) {
    clear();
    addItems(items);
}

QString TListBox::Item(int index) const {
    if (index < 0 || index >= count())
        outOfBounds(index);
    return item(index)->text();
}

void TListBox::setItem(int index, const QString& text) {
    if (index < 0 || index >= count())
        outOfBounds(index);
    item(index)->setText(text);
}

// Positions outside the list clear the selection instead of throwing.
void TListBox::setItemIndex(int index) {
    setCurrentRow(index >= 0 && index < count() ? index : -1);
}

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Typed text is never added as an item.
    setInsertPolicy(QComboBox::NoInsert);
}

QStringList TComboBox::Items() const {
    QStringList items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::setItems(const QStringList& items) {
    // QComboBox selects the first item of a list it fills; a list box of the original kind does not.
    const int index = currentIndex();
    const QString text = currentText();
    clear();
    addItems(items);
    setCurrentIndex(index < count() ? index : -1);
    if (currentIndex() < 0)
        setEditText(text);
}

QString TComboBox::Item(int index) const {
    if (index < 0 || index >= count())
        outOfBounds(index);
    return itemText(index);
}

void TComboBox::setItem(int index, const QString& text) {
    if (index < 0 || index >= count())
        outOfBounds(index);
    setItemText(index, text);
}

void TComboBox::setText(const QString& text) {
    // Exact, case-sensitive match; setCurrentIndex(-1) clears any selection before the text is
    // shown.
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    if (index < 0)
        setEditText(text);
}

void TComboBox::setItemIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

TTimer::TTimer(QObject* parent) : QTimer(parent) {}

// Calling start() on an active QTimer would restart its interval, which this check avoids.
void TTimer::setEnabled(bool enabled) {
    if (enabled == isActive())
        return;
    if (enabled)
        start();
    else
        stop();
}
