#pragma once
// The common-control kinds: tree view, report-style list view and page control with tab sheets.
// Texts are reached the way language files number them: tree nodes by AbsoluteIndex (a node, then its
// children, then its next sibling), list columns and pages by position from 0. Positions outside the
// list raise EListError "List index out of bounds (i)".
#include "platform/Component.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>

class TTreeView;

// All nodes of a tree at every level, in one sequence by AbsoluteIndex.
class TTreeNodes {
public:
    int Count() const;
    QTreeWidgetItem* operator[](int absoluteIndex) const;
    // A new node at the end of parent's children; nullptr parent adds a root.
    QTreeWidgetItem* Add(QTreeWidgetItem* parent, const QString& text);
    void Clear();

private:
    friend class TTreeView;
    explicit TTreeNodes(QTreeWidget* tree) : m_tree(tree) {}
    QTreeWidget* m_tree;
};

// A tree of text nodes with lines and expand buttons; a node's text is column 0.
class TTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TTreeView(QWidget* parent = nullptr);
    TTreeNodes Items() const { return TTreeNodes(const_cast<TTreeView*>(this)); }
    // The node's place in Items, or -1 for a node of another tree.
    int AbsoluteIndex(const QTreeWidgetItem* node) const;
};

class TListView;

// One report column: its Caption is the header text above it.
class TListColumn {
public:
    QString Caption() const;
    void setCaption(const QString& caption);
    int Width() const;
    void setWidth(int width);

private:
    friend class TListColumns;
    TListColumn(QTreeWidget* view, int index) : m_view(view), m_index(index) {}
    QTreeWidget* m_view;
    int m_index;
};

class TListColumns {
public:
    int Count() const;
    TListColumn operator[](int index) const;
    TListColumn Add(const QString& caption, int width = 100);

private:
    friend class TListView;
    explicit TListColumns(TListView* view) : m_view(view) {}
    TListView* m_view;
};

// A list in report style: a header of column captions over rows of texts (caption, then sub-items).
// A view without columns shows no header.
class TListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TListView(QWidget* parent = nullptr);
    TListColumns Columns() const { return TListColumns(const_cast<TListView*>(this)); }
    // A row: its caption in the first column, the sub-items in the next ones.
    QTreeWidgetItem* AddItem(const QStringList& texts);

private:
    friend class TListColumns;
    int m_columnCount = 0; // Qt's tree always reports at least one column
};

class TPageControl;

// One page of a page control. Its Caption is its tab's text; a page whose TabVisible is false keeps its
// place (and its number) among the pages but shows no tab. While the page sits in a page control its tab
// holds both, however the page was added; a loose page keeps them itself.
class TTabSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool TabVisible READ TabVisible WRITE setTabVisible)
public:
    explicit TTabSheet(QWidget* parent = nullptr);
    TPageControl* PageControl() const;
    QString Caption() const;
    void setCaption(const QString& caption);
    bool TabVisible() const;
    void setTabVisible(bool visible);
    int PageIndex() const;

private:
    QString m_caption;
    bool m_tabVisible = true;
};

class TPageControl : public QTabWidget {
    Q_OBJECT
    Q_PROPERTY(int ActivePageIndex READ ActivePageIndex WRITE setActivePageIndex)
public:
    explicit TPageControl(QWidget* parent = nullptr);
    // Every page, hidden tabs included.
    int PageCount() const { return count(); }
    // EListError outside the pages; EInvalidCast for a page that is no TTabSheet.
    TTabSheet* Pages(int index) const;
    // A new last page; the control takes the sheet over as its Qt parent.
    TTabSheet* AddPage(const QString& caption);
    int ActivePageIndex() const { return currentIndex(); }
    void setActivePageIndex(int index);
};
