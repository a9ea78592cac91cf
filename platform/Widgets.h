#pragma once
// The widget kinds the station's windows place, as plain Qt widgets. Each class carries the name that the
// language files and the translator registry use, and publishes its texts (Caption, Text, Items) as
// Q_PROPERTYs so that window translation finds them by name. Give each one a Name (objectName) and an
// owner through platform::make or platform::setOwner (platform/Component.h).
#include "platform/Component.h"
#include "platform/DBGrid.h"

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// The caption object of a fill band: an object, never a text of its own, so window translation leaves it be.
class TLMDCaption : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY changed)
public:
    explicit TLMDCaption(QObject* parent = nullptr) : QObject(parent) {}
    QString Text() const { return m_text; }
    void setText(const QString& text);

signals:
    void changed();

private:
    QString m_text;
};

// A band filled with a vertical gradient drawn in ColorCount steps, with an optional caption object.
class TLMDFill : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TLMDCaption* Caption READ Caption)
    Q_PROPERTY(QColor StartColor READ StartColor WRITE setStartColor)
    Q_PROPERTY(QColor EndColor READ EndColor WRITE setEndColor)
    Q_PROPERTY(int ColorCount READ ColorCount WRITE setColorCount)
public:
    explicit TLMDFill(QWidget* parent = nullptr);

    TLMDCaption* Caption() const { return m_caption; }
    QColor StartColor() const { return m_start; }
    void setStartColor(const QColor& color);
    QColor EndColor() const { return m_end; }
    void setEndColor(const QColor& color);
    // Number of colour steps between start and end (at least 2).
    int ColorCount() const { return m_colorCount; }
    void setColorCount(int count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TLMDCaption* m_caption;
    QColor m_start{Qt::white};
    QColor m_end{0xc0, 0xc0, 0xc0}; // silver
    int m_colorCount = 128;
};

// Plain-text label with Caption, font colour and alignment (QLabel's font and alignment).
class TLMDSimpleLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
public:
    explicit TLMDSimpleLabel(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QColor FontColor() const;
    void setFontColor(const QColor& color);
};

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
};

// A label with an optional single border and its own background colour.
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
};

// A plain container. Transparent (the default) lets the parent's background show through.
class TLMDSimplePanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
public:
    explicit TLMDSimplePanel(QWidget* parent = nullptr);
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color{Qt::black};
    bool m_transparent = true;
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

// A picture with a mirrored, fading reflection below it. The picture is drawn from the top left at its own
// size, shrunk to the width when wider; the reflection starts ReflectionAxis pixels below the picture's
// bottom edge (negative values tuck it under the picture) and fades from ReflectionOpacityStart to
// ReflectionOpacityEnd percent over its height. An opacity start of 0 draws no reflection.
class TAdvReflectionImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ReflectionOpacityStart READ ReflectionOpacityStart WRITE setReflectionOpacityStart)
    Q_PROPERTY(int ReflectionOpacityEnd READ ReflectionOpacityEnd WRITE setReflectionOpacityEnd)
    Q_PROPERTY(int ReflectionAxis READ ReflectionAxis WRITE setReflectionAxis)
public:
    explicit TAdvReflectionImage(QWidget* parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    // Loads a BMP, JPEG or PNG file. Returns false and keeps the old picture when it cannot be read.
    bool loadFromFile(const QString& path);

    int ReflectionOpacityStart() const { return m_opacityStart; }
    void setReflectionOpacityStart(int percent);
    int ReflectionOpacityEnd() const { return m_opacityEnd; }
    void setReflectionOpacityEnd(int percent);
    int ReflectionAxis() const { return m_axis; }
    void setReflectionAxis(int axis);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    int m_opacityStart = 95;
    int m_opacityEnd = 0;
    int m_axis = 0;
};

// A picture centred in the widget, shrunk keeping its aspect when larger, never enlarged.
class TAdvPicture : public QWidget {
    Q_OBJECT
public:
    explicit TAdvPicture(QWidget* parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    // Bytes of any image format Qt reads. Bytes that are no image clear the picture and return false.
    bool loadFromBytes(const QByteArray& bytes);
    void clear() { setPicture(QPixmap()); }
    bool isEmpty() const { return m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

// A frameless button: picture at the left, caption centred in the space to its right. clicked() as usual.
class TPNGButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
public:
    explicit TPNGButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);
    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QColor m_fontColor{Qt::black};
};

// A glass key: black rounded body with a glossy top half and a bold caption (white unless CaptionColor
// says otherwise). Takes focus by click and tab unless the focus policy is changed.
class TAdvGlassButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor CaptionColor READ CaptionColor WRITE setCaptionColor)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
public:
    explicit TAdvGlassButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QColor CaptionColor() const { return m_captionColor; }
    void setCaptionColor(const QColor& color);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_captionColor{Qt::white};
    QColor m_backColor{Qt::black};
};

// A timer component: Enabled starts and stops it (switching on a stopped timer begins a full interval;
// switching on a running one changes nothing); a new Interval on a running timer restarts the count
// (QTimer::setInterval).
// Fires timeout() as QTimer does. Not single-shot: the handler stops it when it should run once.
class TTimer : public QTimer {
    Q_OBJECT
    Q_PROPERTY(int Interval READ interval WRITE setInterval)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
public:
    explicit TTimer(QObject* parent = nullptr);
    bool Enabled() const { return isActive(); }
    void setEnabled(bool enabled);
};
