/*
 * Wraps Qt's tree widget and tab widget as a tree view, a report-style list view and a page
 * control with tab sheets, all reached by position. Tree nodes are counted and found by walking
 * the whole tree in pre-order on each call. List columns are small handles, a view plus an index,
 * that read and write the view's header item. The view keeps its own column count because Qt's
 * tree never reports fewer than one column. A tab sheet reads its caption and tab visibility from
 * its control's tab while it sits in a control, and from its own fields otherwise.
 */
#include "widgets/ComCtrls.h"

#include "widgets/WidgetHelpers.h"

#include <QHeaderView>
#include <QTabBar>
#include <QTreeWidgetItemIterator>

using namespace widgets;

// ---- tree view ----

// QTreeWidgetItemIterator walks in pre-order, which is the AbsoluteIndex order.
int TTreeNodes::Count() const {
    // Each call walks every node, so a root with two children counts 3.
    int count = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        ++count;
    return count;
}

// Root A with children B and C gives A at 0, B at 1 and C at 2; a negative index skips the walk,
// and an index past the last node ends the loop, so both reach outOfBounds.
QTreeWidgetItem* TTreeNodes::operator[](int absoluteIndex) const {
    if (absoluteIndex >= 0) {
        int i = 0;
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it, ++i) {
            if (i == absoluteIndex)
                return *it;
        }
    }
    outOfBounds(absoluteIndex);
}

QTreeWidgetItem* TTreeNodes::Add(QTreeWidgetItem* parent, const QString& text) {
    // Qt appends an item built on a parent item to the end of that parent's children, and an item
    // built on the tree as a new top-level node.
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    node->setText(0, text);
    return node;
}

void TTreeNodes::Clear() {
    m_tree->clear();
}

TTreeView::TTreeView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
}

// Nodes are matched by pointer, so a node of another tree walks the whole tree and yields -1.
int TTreeView::AbsoluteIndex(const QTreeWidgetItem* node) const {
    int i = 0;
    for (QTreeWidgetItemIterator it(const_cast<TTreeView*>(this)); *it; ++it, ++i) {
        if (*it == node)
            return i;
    }
    return -1;
}

// ---- list view ----

QString TListColumn::Caption() const {
    return m_view->headerItem()->text(m_index);
}

void TListColumn::setCaption(const QString& caption) {
    m_view->headerItem()->setText(m_index, caption);
    // A longer caption (a translation) widens its column rather than being cut.
    QHeaderView* header = m_view->header();
    // The column only grows: a section 100 wide with a caption hint of 140 becomes 140, while a
    // hint of 80 leaves it at 100.
    header->resizeSection(m_index, qMax(header->sectionSize(m_index), header->sectionSizeHint(m_index)));
}

int TListColumn::Width() const {
    return m_view->columnWidth(m_index);
}

void TListColumn::setWidth(int width) {
    m_view->setColumnWidth(m_index, width);
}

TListColumn TListColumns::operator[](int index) const {
    if (index < 0 || index >= Count())
        outOfBounds(index);
    return TListColumn(m_view, index);
}

int TListColumns::Count() const {
    // The view's own count is used, so a fresh view reports 0 even though Qt shows one column.
    return m_view->m_columnCount;
}

TListColumn TListColumns::Add(const QString& caption, int width) {
    // The first Add takes index 0 and keeps Qt's one column; the second takes index 1 and raises
    // it to 2.
    const int index = m_view->m_columnCount++;
    m_view->setColumnCount(index + 1);
    // The constructor hid the header, which appears only once there is a first column.
    m_view->header()->show();
    TListColumn column(m_view, index);
    column.setCaption(caption);
    // The width is set after the caption, so the width asked for here overrides any widening that
    // setCaption did.
    column.setWidth(width);
    return column;
}

TListView::TListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setColumnCount(1);
    // A non-stretching last section keeps each column at the width setWidth gave it.
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->hide();
}

QTreeWidgetItem* TListView::AddItem(const QStringList& texts) {
    auto* item = new QTreeWidgetItem(this);
    for (int i = 0; i < texts.size(); ++i)
        item->setText(i, texts.at(i));
    return item;
}

// ---- page control ----

TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent) {}

// A tab widget keeps its pages in a stack of its own.
TPageControl* TTabSheet::PageControl() const {
    // The tab widget's stack is the sheet's parent, so the control is its grandparent; a loose
    // sheet, or one in another container, yields nullptr.
    const QWidget* stack = parentWidget();
    return stack ? qobject_cast<TPageControl*>(stack->parentWidget()) : nullptr;
}

int TTabSheet::PageIndex() const {
    const TPageControl* control = PageControl();
    return control ? control->indexOf(const_cast<TTabSheet*>(this)) : -1;
}

QString TTabSheet::Caption() const {
    const int index = PageIndex();
    // Inside a control the tab text is used, and m_caption only answers for a loose sheet.
    return index >= 0 ? PageControl()->tabText(index) : m_caption;
}

void TTabSheet::setCaption(const QString& caption) {
    m_caption = caption;
    if (const int index = PageIndex(); index >= 0)
        PageControl()->setTabText(index, caption);
}

bool TTabSheet::TabVisible() const {
    const int index = PageIndex();
    return index >= 0 ? PageControl()->isTabVisible(index) : m_tabVisible;
}

void TTabSheet::setTabVisible(bool visible) {
    m_tabVisible = visible;
    if (const int index = PageIndex(); index >= 0)
        PageControl()->setTabVisible(index, visible);
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    tabBar()->setExpanding(false);
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= count())
        outOfBounds(index);
    if (auto* sheet = qobject_cast<TTabSheet*>(widget(index)))
        return sheet;
    throw platform::EInvalidCast(QStringLiteral("Invalid class typecast"));
}

TTabSheet* TPageControl::AddPage(const QString& caption) {
    // The sheet starts without a parent; addTab places it in the control's stack, which is the
    // chain PageControl follows.
    auto* sheet = new TTabSheet;
    addTab(sheet, caption);
    return sheet;
}

void TPageControl::setActivePageIndex(int index) {
    // An index outside the pages is ignored, unlike Pages, which raises.
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}
