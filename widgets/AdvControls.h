#pragma once
// TMS kinds with texts of their own: a flat combo box, a panel with a caption bar and the folder dialog.
#include "platform/Component.h"
#include "widgets/TextObject.h"

#include <QColor>
#include <QComboBox>
#include <QObject>
#include <QStringList>
#include <QWidget>

// A drop-down list with a flat look. Filling the items keeps the selection (-1 at first); positions
// outside the items raise EListError "List index out of bounds (i)".
class TAdvComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
public:
    explicit TAdvComboBox(QWidget* parent = nullptr);
    QStringList Items() const;
    void setItems(const QStringList& items);
    int ItemCount() const { return count(); }
    QString Item(int index) const;
    void setItem(int index, const QString& text);
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index);
};

// A text held by an object of its own (a caption bar, a label's caption and shadow); changed() repaints
// the widget that owns it.
class TCaptionText : public TTextObject {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE setColor NOTIFY changed)
public:
    using TTextObject::TTextObject;
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);

private:
    QColor m_color{Qt::black};
};

// The caption bar of an advanced panel: Text on a bar Height pixels high along the panel's top edge,
// filled with Color; Visible false leaves the whole panel to its contents.
class TPanelCaption : public TCaptionText {
    Q_OBJECT
    Q_PROPERTY(int Height READ Height WRITE setHeight NOTIFY changed)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible NOTIFY changed)
    Q_PROPERTY(QColor FillColor READ FillColor WRITE setFillColor NOTIFY changed)
public:
    explicit TPanelCaption(QObject* parent = nullptr);
    int Height() const { return m_height; }
    void setHeight(int height);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    QColor FillColor() const { return m_fill; }
    void setFillColor(const QColor& color);

private:
    int m_height = 20;
    bool m_visible = true;
    QColor m_fill{0x3e, 0x6e, 0xb4};
};

// A panel with a caption bar at its top (left-aligned bold text, elided when too long) above a body in
// the panel colour; contents go below the bar (the panel's contents margins leave room for it).
class TAdvPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAdvPanel(QWidget* parent = nullptr);
    TPanelCaption* Caption() const { return m_caption; }
    // Where the caption bar is drawn (empty when it is hidden).
    QRect captionRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void captionChanged();
    TPanelCaption* m_caption;
};

// The folder chooser, not a visible control: Execute() opens a modal folder dialog whose window caption is
// Caption and whose prompt is Title, starting at Directory; it returns true and sets Directory to the
// chosen folder when the user accepts.
class TFolderDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Directory READ Directory WRITE setDirectory)
public:
    explicit TFolderDialog(QObject* parent = nullptr);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    QString Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString Directory() const { return m_directory; }
    void setDirectory(const QString& directory) { m_directory = directory; }
    bool Execute();

private:
    QString m_caption;
    QString m_title;
    QString m_directory;
};
