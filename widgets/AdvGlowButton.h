#pragma once
// A gradient push button. Drawing: the face is split at half height; the upper half runs from Color to
// ColorTo, the lower ("mirror") half from ColorMirror to ColorMirrorTo, each along its own gradient
// direction; the hot (mouse over) and down (pressed) states use their own sets of the same colours and their
// own border colour. Rounded draws corners of radius 3, otherwise square. The caption is centred in the face
// left of the drop-down part, elided when it does not fit (wrapped first with WordWrap). DropDownButton
// reserves dropDownWidth() pixels at the right for a small down arrow; DropDownSplit separates that part with
// a line. AntiAlias aaNone draws edges and text without smoothing. Click() is the click operation: a mouse
// click, or Space / Enter on the focused button, calls it; it raises OnClick. What a handler throws from a
// user's click goes to the default error dialog; from code, to the caller.
#include "platform/Color.h"
#include "platform/Component.h"

#include <QAbstractButton>
#include <QObject>

// The colours of the button's three states (normal, hot, down). Changing any of them repaints the button.
class TGlowButtonAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(platform::TColor BorderColor READ BorderColor WRITE setBorderColor NOTIFY changed)
    Q_PROPERTY(platform::TColor BorderColorHot READ BorderColorHot WRITE setBorderColorHot NOTIFY changed)
    Q_PROPERTY(platform::TColor BorderColorDown READ BorderColorDown WRITE setBorderColorDown NOTIFY changed)
    Q_PROPERTY(platform::TColor Color READ Color WRITE setColor NOTIFY changed)
    Q_PROPERTY(platform::TColor ColorTo READ ColorTo WRITE setColorTo NOTIFY changed)
    Q_PROPERTY(platform::TColor ColorMirror READ ColorMirror WRITE setColorMirror NOTIFY changed)
    Q_PROPERTY(platform::TColor ColorMirrorTo READ ColorMirrorTo WRITE setColorMirrorTo NOTIFY changed)
    Q_PROPERTY(platform::TColor ColorHot READ ColorHot WRITE setColorHot NOTIFY changed)
    Q_PROPERTY(platform::TColor ColorHotTo READ ColorHotTo WRITE setColorHotTo NOTIFY changed)
    Q_PROPERTY(platform::TColor ColorMirrorHot READ ColorMirrorHot WRITE setColorMirrorHot NOTIFY changed)
    Q_PROPERTY(
        platform::TColor ColorMirrorHotTo READ ColorMirrorHotTo WRITE setColorMirrorHotTo NOTIFY changed)
    Q_PROPERTY(platform::TColor ColorDown READ ColorDown WRITE setColorDown NOTIFY changed)
    Q_PROPERTY(platform::TColor ColorDownTo READ ColorDownTo WRITE setColorDownTo NOTIFY changed)
    Q_PROPERTY(platform::TColor ColorMirrorDown READ ColorMirrorDown WRITE setColorMirrorDown NOTIFY changed)
    Q_PROPERTY(
        platform::TColor ColorMirrorDownTo READ ColorMirrorDownTo WRITE setColorMirrorDownTo NOTIFY changed)
    Q_PROPERTY(TGlowGradientDirection Gradient READ Gradient WRITE setGradient NOTIFY changed)
    Q_PROPERTY(
        TGlowGradientDirection GradientMirror READ GradientMirror WRITE setGradientMirror NOTIFY changed)
    Q_PROPERTY(TGlowGradientDirection GradientHot READ GradientHot WRITE setGradientHot NOTIFY changed)
    Q_PROPERTY(TGlowGradientDirection GradientMirrorHot READ GradientMirrorHot WRITE setGradientMirrorHot
                   NOTIFY changed)
    Q_PROPERTY(TGlowGradientDirection GradientDown READ GradientDown WRITE setGradientDown NOTIFY changed)
    Q_PROPERTY(TGlowGradientDirection GradientMirrorDown READ GradientMirrorDown WRITE setGradientMirrorDown
                   NOTIFY changed)
public:
    enum TGlowGradientDirection { ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward };
    Q_ENUM(TGlowGradientDirection)

    explicit TGlowButtonAppearance(QObject* parent = nullptr) : QObject(parent) {}

    platform::TColor BorderColor() const { return m_BorderColor; }
    void setBorderColor(platform::TColor value) { assign(m_BorderColor, value); }
    platform::TColor BorderColorHot() const { return m_BorderColorHot; }
    void setBorderColorHot(platform::TColor value) { assign(m_BorderColorHot, value); }
    platform::TColor BorderColorDown() const { return m_BorderColorDown; }
    void setBorderColorDown(platform::TColor value) { assign(m_BorderColorDown, value); }
    platform::TColor Color() const { return m_Color; }
    void setColor(platform::TColor value) { assign(m_Color, value); }
    platform::TColor ColorTo() const { return m_ColorTo; }
    void setColorTo(platform::TColor value) { assign(m_ColorTo, value); }
    platform::TColor ColorMirror() const { return m_ColorMirror; }
    void setColorMirror(platform::TColor value) { assign(m_ColorMirror, value); }
    platform::TColor ColorMirrorTo() const { return m_ColorMirrorTo; }
    void setColorMirrorTo(platform::TColor value) { assign(m_ColorMirrorTo, value); }
    platform::TColor ColorHot() const { return m_ColorHot; }
    void setColorHot(platform::TColor value) { assign(m_ColorHot, value); }
    platform::TColor ColorHotTo() const { return m_ColorHotTo; }
    void setColorHotTo(platform::TColor value) { assign(m_ColorHotTo, value); }
    platform::TColor ColorMirrorHot() const { return m_ColorMirrorHot; }
    void setColorMirrorHot(platform::TColor value) { assign(m_ColorMirrorHot, value); }
    platform::TColor ColorMirrorHotTo() const { return m_ColorMirrorHotTo; }
    void setColorMirrorHotTo(platform::TColor value) { assign(m_ColorMirrorHotTo, value); }
    platform::TColor ColorDown() const { return m_ColorDown; }
    void setColorDown(platform::TColor value) { assign(m_ColorDown, value); }
    platform::TColor ColorDownTo() const { return m_ColorDownTo; }
    void setColorDownTo(platform::TColor value) { assign(m_ColorDownTo, value); }
    platform::TColor ColorMirrorDown() const { return m_ColorMirrorDown; }
    void setColorMirrorDown(platform::TColor value) { assign(m_ColorMirrorDown, value); }
    platform::TColor ColorMirrorDownTo() const { return m_ColorMirrorDownTo; }
    void setColorMirrorDownTo(platform::TColor value) { assign(m_ColorMirrorDownTo, value); }
    TGlowGradientDirection Gradient() const { return m_Gradient; }
    void setGradient(TGlowGradientDirection value) { assign(m_Gradient, value); }
    TGlowGradientDirection GradientMirror() const { return m_GradientMirror; }
    void setGradientMirror(TGlowGradientDirection value) { assign(m_GradientMirror, value); }
    TGlowGradientDirection GradientHot() const { return m_GradientHot; }
    void setGradientHot(TGlowGradientDirection value) { assign(m_GradientHot, value); }
    TGlowGradientDirection GradientMirrorHot() const { return m_GradientMirrorHot; }
    void setGradientMirrorHot(TGlowGradientDirection value) { assign(m_GradientMirrorHot, value); }
    TGlowGradientDirection GradientDown() const { return m_GradientDown; }
    void setGradientDown(TGlowGradientDirection value) { assign(m_GradientDown, value); }
    TGlowGradientDirection GradientMirrorDown() const { return m_GradientMirrorDown; }
    void setGradientMirrorDown(TGlowGradientDirection value) { assign(m_GradientMirrorDown, value); }

signals:
    void changed();

private:
    template <class T> void assign(T& field, T value) {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    platform::TColor m_BorderColor{0x00C0C0C0};
    platform::TColor m_BorderColorHot{0x0099CEDB};
    platform::TColor m_BorderColorDown{0x0045667B};
    platform::TColor m_Color{0x00F7F3F0};
    platform::TColor m_ColorTo{0x00F1E8E2};
    platform::TColor m_ColorMirror{0x00E9DCD2};
    platform::TColor m_ColorMirrorTo{0x00F4ECE6};
    platform::TColor m_ColorHot{0x00EBFDFF};
    platform::TColor m_ColorHotTo{0x00ACECFF};
    platform::TColor m_ColorMirrorHot{0x0059DAFF};
    platform::TColor m_ColorMirrorHotTo{0x00A4E9FF};
    platform::TColor m_ColorDown{0x0076AFF1};
    platform::TColor m_ColorDownTo{0x004190F3};
    platform::TColor m_ColorMirrorDown{0x000E72F1};
    platform::TColor m_ColorMirrorDownTo{0x004C9FFD};
    TGlowGradientDirection m_Gradient = ggVertical;
    TGlowGradientDirection m_GradientMirror = ggVertical;
    TGlowGradientDirection m_GradientHot = ggVertical;
    TGlowGradientDirection m_GradientMirrorHot = ggVertical;
    TGlowGradientDirection m_GradientDown = ggVertical;
    TGlowGradientDirection m_GradientMirrorDown = ggVertical;
};

class TAdvGlowButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(TGlowButtonAppearance* Appearance READ Appearance)
    Q_PROPERTY(TAntiAlias AntiAlias READ AntiAlias WRITE setAntiAlias)
    Q_PROPERTY(bool DropDownButton READ DropDownButton WRITE setDropDownButton)
    Q_PROPERTY(bool DropDownSplit READ DropDownSplit WRITE setDropDownSplit)
    Q_PROPERTY(bool Rounded READ Rounded WRITE setRounded)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(platform::TNotifyEvent OnClick READ OnClick WRITE setOnClick)
public:
    enum TAntiAlias { aaNone, aaClearType, aaAntiAlias };
    Q_ENUM(TAntiAlias)
    // The face the button shows: pressed (down), mouse over it (hot), or neither.
    enum TButtonFace { bfNormal, bfHot, bfDown };
    Q_ENUM(TButtonFace)

    explicit TAdvGlowButton(QWidget* parent = nullptr);
    ~TAdvGlowButton() override;

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    TGlowButtonAppearance* Appearance() const { return m_appearance; }
    TAntiAlias AntiAlias() const { return m_antiAlias; }
    void setAntiAlias(TAntiAlias antiAlias);
    bool DropDownButton() const { return m_dropDownButton; }
    void setDropDownButton(bool on);
    bool DropDownSplit() const { return m_dropDownSplit; }
    void setDropDownSplit(bool on);
    bool Rounded() const { return m_rounded; }
    void setRounded(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    platform::TNotifyEvent OnClick() const { return m_onClick; }
    void setOnClick(const platform::TNotifyEvent& handler) { m_onClick = handler; }

    // The click operation; raises OnClick with this button as sender.
    virtual void Click();

    TButtonFace Face() const;
    // Not pressed, and hot only when the mouse really is over the button. For a popup that held the mouse
    // and has let it go: the window system need not have told the button that the mouse left meanwhile.
    void refreshFace();

    // Width of the drop-down part at the right (0 without DropDownButton).
    int dropDownWidth() const;
    // Where the caption is drawn.
    QRect captionRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void userClick();

    TGlowButtonAppearance* m_appearance;
    TAntiAlias m_antiAlias = aaClearType;
    bool m_dropDownButton = false;
    bool m_dropDownSplit = true;
    bool m_rounded = true;
    bool m_wordWrap = true;
    platform::TNotifyEvent m_onClick;
};
