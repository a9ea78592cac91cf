#pragma once
// The picture-drawing kinds: reflection image, picture, picture button, glass key.
#include "platform/Component.h"

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QWidget>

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
// It shows that it can be pressed: under the mouse a light rounded plate lies behind picture and caption;
// held down the plate darkens and both move one pixel down and right. A caption wider than its space is
// drawn smaller. Disabled, picture and caption fade and there is no plate.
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
    // Where the picture and the caption are drawn in the present size (not counting the pressed offset),
    // and the caption's font there.
    QRect pictureRect() const;
    QRect captionRect() const;
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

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
