#pragma once
// The LMD kinds the main window places: a gradient fill band with a caption object, a plain label and a
// plain container.
// Each class carries the name that the language files and the translator registry use, and publishes its
// texts (Caption, Text, Items) as Q_PROPERTYs so that window translation finds them by name. Give each one a
// Name (objectName) and an owner through platform::make or platform::setOwner (platform/Component.h).
#include "platform/Component.h"
#include "widgets/TextObject.h"

#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

// The caption object of a fill band: an object, never a text of its own, so window translation leaves it be.
class TLMDCaption : public TTextObject {
    Q_OBJECT
public:
    using TTextObject::TTextObject;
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

// Plain-text label with Caption, font colour and alignment (QLabel's font and alignment), on one line.
// A caption wider or taller than the label's fixed box is drawn at the largest smaller size that fits.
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
    // The font the caption is drawn with in the present size.
    QFont drawnFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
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
