/*
 * Implements the flat combo box, the caption objects, the captioned panel and the folder dialog.
 * The caption setters here store a value and emit changed() only when it differs. TAdvPanel
 * connects that signal to captionChanged(), which sizes the bar to the font, reserves its height
 * as the top contents margin and repaints; paintEvent then draws the bar from captionRect().
 * TFolderDialog keeps its three strings until Execute() builds a modal Qt dialog from them.
 */
#include "widgets/AdvControls.h"

#include "widgets/WidgetHelpers.h"

#include <QApplication>
#include <QFileDialog>
#include <QPainter>

using namespace widgets;

// ---- combo box ----

TAdvComboBox::TAdvComboBox(QWidget* parent) : QComboBox(parent) {
    setStyleSheet(QStringLiteral("TAdvComboBox { border: 1px solid #8aa4c8; padding: 1px 4px; background: "
                                 "white; }"));
}

QStringList TAdvComboBox::Items() const {
    return comboItems(this);
}

// The old index goes back through setComboItemIndex, the same path as setItemIndex, so an index
// past the end of the new list is handled as that helper handles any other.
void TAdvComboBox::setItems(const QStringList& items) {
    // QComboBox selects the first item of a list it fills; the original kind keeps its selection.
    const int index = currentIndex();
    clear();
    addItems(items);
    setComboItemIndex(this, index);
}

QString TAdvComboBox::Item(int index) const {
    return comboItem(this, index);
}

void TAdvComboBox::setItem(int index, const QString& text) {
    setComboItem(this, index, text);
}

void TAdvComboBox::setItemIndex(int index) {
    setComboItemIndex(this, index);
}

// ---- caption objects ----

void TCaptionText::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
}

TPanelCaption::TPanelCaption(QObject* parent) : TCaptionText(parent) {
    setColor(Qt::white);
}

void TPanelCaption::setHeight(int height) {
    // Negative heights are clamped, so -5 stores 0.
    height = qMax(0, height);
    if (height == m_height)
        return;
    m_height = height;
    emit changed();
}

void TPanelCaption::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit changed();
}

void TPanelCaption::setFillColor(const QColor& color) {
    if (color == m_fill)
        return;
    m_fill = color;
    emit changed();
}

// ---- panel ----

TAdvPanel::TAdvPanel(QWidget* parent) : QWidget(parent), m_caption(new TPanelCaption(this)) {
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    // The connect comes first; the direct call then fits the bar to the bold font and sets the top
    // margin before the panel is shown.
    connect(m_caption, &TCaptionText::changed, this, &TAdvPanel::captionChanged);
    captionChanged();
}

QRect TAdvPanel::captionRect() const {
    if (!m_caption->Visible())
        return {};
    return QRect(0, 0, width(), m_caption->Height());
}

QSize TAdvPanel::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics(font());
    // Caption text width plus 16, and caption height plus 60 for the body; the height counts even
    // when the bar is hidden.
    return QSize(metrics.horizontalAdvance(m_caption->Text()) + 16, m_caption->Height() + 60);
}

void TAdvPanel::captionChanged() {
    // The bar grows with the font so its text is never cut at the top or bottom.
    const int needed = QFontMetrics(font()).height() + 4;
    // Raising the height emits changed() and re-enters this method, and the inner pass finds the
    // height enough and stops. With a font height of 20, needed is 24: a 20-pixel bar becomes 24,
    // and the inner call sees 24 ≥ 24. The bar never shrinks here.
    if (m_caption->Height() < needed)
        m_caption->setHeight(needed);
    // A hidden caption gives the whole panel to its contents.
    setContentsMargins(0, m_caption->Visible() ? m_caption->Height() : 0, 0, 0);
    updateGeometry();
    update();
}

void TAdvPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        captionChanged(); // the caption's room follows the font
}

void TAdvPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(QColor(0x8a, 0xa4, 0xc8));
    // Shrinking by one pixel keeps the frame inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect bar = captionRect();
    if (bar.isEmpty())
        return;
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    // The bar shades from the fill lightened by 30 percent at the top to the plain fill at the
    // bottom.
    fill.setColorAt(0, m_caption->FillColor().lighter(130));
    fill.setColorAt(1, m_caption->FillColor());
    p.fillRect(bar, fill);
    p.setPen(m_caption->Color());
    // Six pixels of padding on each side; the text is elided to the width that remains.
    const QRect textRect = bar.adjusted(6, 0, -6, 0);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_caption->Text(), Qt::ElideRight, textRect.width()));
}

// ---- folder dialog ----

TFolderDialog::TFolderDialog(QObject* parent) : QObject(parent) {}

bool TFolderDialog::Execute() {
    QFileDialog dialog(QApplication::activeWindow(), m_caption, m_directory);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // Our own dialog, so the prompt shows the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setObjectName(QStringLiteral("folderDialog"));
    if (!m_title.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, m_title);
    // Cancel or an empty selection returns false and leaves Directory unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    m_directory = dialog.selectedFiles().constFirst();
    return true;
}
