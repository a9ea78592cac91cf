#pragma once
// The standard control kinds: labels, static text, push button, edit, list box and combo box.
// Each class carries the name that the language files and the translator registry use, and publishes its
// texts (Caption, Text, Items) as Q_PROPERTYs so that window translation finds them by name. Give each one a
// Name (objectName) and an owner through platform::make or platform::setOwner (platform/Component.h).
#include "platform/Component.h"

#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
public:
    explicit TLabel(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QColor FontColor() const;
    void setFontColor(const QColor& color);

protected:
    // One line of text, drawn smaller when it does not fit the label's box.
    void paintEvent(QPaintEvent* event) override;
};

// A label with an optional single border and its own background colour; its one line of text is drawn
// smaller when it does not fit the box.
class TStaticText : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(bool BorderSingle READ BorderSingle WRITE setBorderSingle)
public:
    explicit TStaticText(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QColor FontColor() const;
    void setFontColor(const QColor& color);
    QColor Color() const;
    void setColor(const QColor& color);
    bool BorderSingle() const { return frameShape() != QFrame::NoFrame; }
    void setBorderSingle(bool single);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit TButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
};

class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
public:
    explicit TEdit(QWidget* parent = nullptr);
};

class TListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
public:
    explicit TListBox(QWidget* parent = nullptr);
    QStringList Items() const;
    void setItems(const QStringList& items);
    int ItemCount() const { return count(); }
    // Throws EListError "List index out of bounds (i)" outside 0..ItemCount()-1.
    QString Item(int index) const;
    void setItem(int index, const QString& text);
    int ItemIndex() const { return currentRow(); }
    void setItemIndex(int index);
};

// An editable drop-down list: Text is the edit text, which need not be one of the items.
// Filling the items keeps the selection and the text as they were (-1 and "" at first).
class TComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
public:
    explicit TComboBox(QWidget* parent = nullptr);
    QStringList Items() const;
    void setItems(const QStringList& items);
    int ItemCount() const { return count(); }
    // Throws EListError "List index out of bounds (i)" outside 0..ItemCount()-1.
    QString Item(int index) const;
    void setItem(int index, const QString& text);
    QString text() const { return currentText(); }
    // Selects the item with exactly this text when there is one, else shows the text with no selection.
    void setText(const QString& text);
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index);
};
