/*
 * Puts the tab bar above the stacked pages in a zero-margin layout, with the stack taking all
 * spare height. AddPage appends a tab and a page together, so a tab's position matches its page's
 * position in the stack, and the tab bar's currentChanged switches the stack. A sheet learns its
 * control only in AddPage, so setCaption renames a tab only after that. Pages raises EListError
 * for a position outside the pages, while setActivePageIndex ignores one.
 */
#include "widgets/SuiControls.h"

#include "widgets/WidgetHelpers.h"

#include <QVBoxLayout>

using namespace widgets;

TsuiTabSheet::TsuiTabSheet(QWidget* parent) : QWidget(parent) {}

void TsuiTabSheet::setCaption(const QString& caption) {
    m_caption = caption;
    if (!m_control)
        return;
    if (const int index = m_control->m_stack->indexOf(this); index >= 0)
        m_control->m_tabs->setTabText(index, caption);
}

TsuiPageControl::TsuiPageControl(QWidget* parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_stack(new QStackedWidget(this)) {
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: #c8d4e4; color: #1e3250; border: 1px solid #7890b0; border-bottom: none;"
        " padding: 4px 12px; margin-right: 2px; }"
        "QTabBar::tab:selected { background: #eef2f8; font-weight: bold; }"));
    m_stack->setObjectName(QStringLiteral("suiPages"));
    m_stack->setStyleSheet(QStringLiteral("#suiPages { background: #eef2f8; border: 1px solid #7890b0; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    // Keeps the shown page in step with the current tab, including changes made through
    // setActivePageIndex.
    connect(m_tabs, &QTabBar::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);
}

TsuiTabSheet* TsuiPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount())
        outOfBounds(index);
    return qobject_cast<TsuiTabSheet*>(m_stack->widget(index));
}

TsuiTabSheet* TsuiPageControl::AddPage(const QString& caption) {
    auto* sheet = new TsuiTabSheet;
    sheet->m_control = this;
    sheet->m_caption = caption;
    m_stack->addWidget(sheet);
    m_tabs->addTab(caption);
    return sheet;
}

void TsuiPageControl::setActivePageIndex(int index) {
    if (index >= 0 && index < PageCount())
        m_tabs->setCurrentIndex(index);
}
