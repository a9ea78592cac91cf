#pragma once
// The TMS "smooth" kinds with caption objects: a label drawn over its shadow, a rounded gradient panel with
// a caption, and an on/off slider that shows the caption of the side it is on.
#include "widgets/AdvControls.h"

#include <QAbstractButton>
#include <QFont>

class TAdvSmoothLabelCaption : public TCaptionText {
    Q_OBJECT
public:
    using TCaptionText::TCaptionText;
};

// A label drawn twice: CaptionShadow.Text in the shadow colour ShadowOffset pixels right of and below the
// text's place, then Caption.Text over it. Both texts start at the top left; the font shrinks rather than
// letting a text run past the right edge.
class TAdvSmoothLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ShadowOffset READ ShadowOffset WRITE setShadowOffset)
public:
    explicit TAdvSmoothLabel(QWidget* parent = nullptr);
    TAdvSmoothLabelCaption* Caption() const { return m_caption; }
    TAdvSmoothLabelCaption* CaptionShadow() const { return m_shadow; }
    int ShadowOffset() const { return m_offset; }
    void setShadowOffset(int offset);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TAdvSmoothLabelCaption* m_caption;
    TAdvSmoothLabelCaption* m_shadow;
    int m_offset = 2;
};

class TAdvSmoothPanelCaption : public TCaptionText {
    Q_OBJECT
public:
    using TCaptionText::TCaptionText;
};

// A rounded panel filled with a vertical gradient; Caption.Text is centred in a line at its top, above the
// contents (the contents margins leave room for it).
class TAdvSmoothPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAdvSmoothPanel(QWidget* parent = nullptr);
    TAdvSmoothPanelCaption* Caption() const { return m_caption; }
    QRect captionRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void captionChanged();
    TAdvSmoothPanelCaption* m_caption;
};

// The look of one side of a slider: the caption shown while the slider is on that side, on its colour.
class TAdvSmoothSliderAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY changed)
    Q_PROPERTY(QColor Color READ Color WRITE setColor NOTIFY changed)
public:
    TAdvSmoothSliderAppearance(const QColor& color, QObject* parent);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void changed();

private:
    QString m_caption;
    QColor m_color;
};

// An on/off switch: a rounded track in the colour of the current side with a round knob at one end (right
// when on, left when off) and the current side's caption in the rest of the track. A click or the space
// key flips it; State is the switch, stateChanged its signal.
class TAdvSmoothSlider : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool State READ State WRITE setState NOTIFY stateChanged)
public:
    explicit TAdvSmoothSlider(QWidget* parent = nullptr);
    TAdvSmoothSliderAppearance* AppearanceOn() const { return m_on; }
    TAdvSmoothSliderAppearance* AppearanceOff() const { return m_off; }
    bool State() const { return isChecked(); }
    void setState(bool on) { setChecked(on); }
    // The caption on display now, and where knob and caption are drawn.
    QString shownCaption() const;
    QRect knobRect() const;
    QRect captionRect() const;
    QSize sizeHint() const override;

signals:
    void stateChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TAdvSmoothSliderAppearance* m_on;
    TAdvSmoothSliderAppearance* m_off;
};
