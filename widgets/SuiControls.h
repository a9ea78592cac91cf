#pragma once
// The SUIPack page control: its own flat tab strip over a stack of pages, each page a TsuiTabSheet whose
// own Caption is the text of its tab.
#include "platform/Component.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>

class TsuiPageControl;

class TsuiTabSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit TsuiTabSheet(QWidget* parent = nullptr);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    TsuiPageControl* PageControl() const { return m_control; }

private:
    friend class TsuiPageControl;
    TsuiPageControl* m_control = nullptr;
    QString m_caption;
};

// Tabs in a row along the top (the active one joined to the page below it), pages under them; a click on a
// tab shows its page. Positions outside the pages raise EListError.
class TsuiPageControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ActivePageIndex READ ActivePageIndex WRITE setActivePageIndex)
public:
    explicit TsuiPageControl(QWidget* parent = nullptr);
    int PageCount() const { return m_stack->count(); }
    TsuiTabSheet* Pages(int index) const;
    TsuiTabSheet* AddPage(const QString& caption);
    int ActivePageIndex() const { return m_stack->currentIndex(); }
    void setActivePageIndex(int index);
    QTabBar* tabBar() const { return m_tabs; }

private:
    friend class TsuiTabSheet;
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
};
