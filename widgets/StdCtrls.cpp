/*
 * Standard-kind widgets. The labels paint through the shared label helpers and fall back to
 * QLabel's own painting. TStaticText adds a background colour, set through the palette's Window
 * role with auto-fill, and an optional single box border. TListBox and TComboBox expose their
 * items as string lists, with index checks on single items. TComboBox is editable but never
 * inserts typed text, and it keeps the current index or text across setItems.
 */
#include "widgets/StdCtrls.h"

#include "widgets/WidgetHelpers.h"

using namespace widgets;

#include <QPainter>
#include <QSignalBlocker>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    plainLabel(this);
}
QColor TLabel::FontColor() const {
    return textColor(this);
}
void TLabel::setFontColor(const QColor& color) {
    setTextColor(this, color);
}
void TLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!paintLabelText(this, painter)) {
        // Ends this painter so that QLabel::paintEvent can open its own.
        painter.end();
        QLabel::paintEvent(event);
    }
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
    // Without auto-fill, the palette's Window colour would not be painted behind the text.
    setAutoFillBackground(true);
}

void TStaticText::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!paintLabelText(this, painter)) {
        painter.end();
        // The fallback returns here because QLabel's own paint already draws the frame.
        QLabel::paintEvent(event);
        return;
    }
    // On the helper path the frame is drawn after the text.
    drawFrame(&painter);
}

void TStaticText::setBorderSingle(bool single) {
    setFrameShape(single ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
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

void TListBox::setItemIndex(int index) {
    // An out-of-range index clears the selection; setItemIndex(5) on three items gives -1.
    setCurrentRow(index >= 0 && index < count() ? index : -1);
}

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Editable, but typed text is never added to the list.
    setInsertPolicy(QComboBox::NoInsert);
}

QStringList TComboBox::Items() const {
    return comboItems(this);
}

void TComboBox::setItems(const QStringList& items) {
    // QComboBox selects the first item of a list it fills; a list box of the original kind does not.
    const int index = currentIndex();
    const QString text = currentText();
    clear();
    addItems(items);
    // A kept index must exist in the new list; index 4 with three new items gives -1, and the old
    // text is restored as edit text.
    setCurrentIndex(index < count() ? index : -1);
    if (currentIndex() < 0)
        setEditText(text);
}

QString TComboBox::Item(int index) const {
    return comboItem(this, index);
}

void TComboBox::setItem(int index, const QString& text) {
    setComboItem(this, index, text);
}

void TComboBox::setText(const QString& text) {
    // An exact, case-sensitive match selects that item; otherwise nothing is selected and the text
    // is shown in the edit field.
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    if (index < 0)
        setEditText(text);
}

void TComboBox::setItemIndex(int index) {
    setComboItemIndex(this, index);
}
