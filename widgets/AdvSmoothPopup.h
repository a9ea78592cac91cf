#pragma once
// A frameless popup window that hosts one control under a header and over a footer, with an arrow pointing
// at what it opened from. Layout, top to bottom: an arrow band of ArrowSize pixels when the arrow is at the
// top, the header (HeaderHeight: HeaderCaption at the left, the bpTopLeft / bpTopRight buttons at its
// edges), the hosted Control inset by contentMargin() at the sides, the footer (FooterHeight:
// FooterCaption, the bottom buttons), and the arrow band when the arrow is at the bottom. The body is filled
// with Color, darkened towards its edges by ShadowIntensity; buttons are filled with ButtonColor and labelled
// in ButtonFont, white. The window is shaped to body plus arrow, so nothing around them needs a compositor;
// Opacity (0-255) is the window's opacity where the window system supports it.
// With AutoSize the window takes the control's size plus header, footer, arrow and margins, also when the
// control is resized while the popup is open. It closes on Escape and when the user clicks outside it
// (losing the focus); Enter presses the first button. Closing, while the application has the focus, hands it
// back to the window the popup opened from. The popup hosts its control but never frees it: a
// control that is replaced, or that outlives the popup, goes back to the parent it had before (a control that
// had none is its owner's to free); only when that parent itself is going does the control go with it.
#include "platform/Color.h"
#include "platform/Component.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;

class TPopupButton : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY changed)
    Q_PROPERTY(TPopupButtonPosition Position READ Position WRITE setPosition NOTIFY changed)
public:
    enum TPopupButtonPosition { bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight };
    Q_ENUM(TPopupButtonPosition)

    explicit TPopupButton(QObject* parent = nullptr) : QObject(parent) {}
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    TPopupButtonPosition Position() const { return m_position; }
    void setPosition(TPopupButtonPosition position);

signals:
    void changed();

private:
    QString m_caption;
    TPopupButtonPosition m_position = bpTopLeft;
};

// The popup's buttons in the order they were added; Items throws "List index out of bounds (%d)".
class TPopupButtons : public QObject {
    Q_OBJECT
public:
    explicit TPopupButtons(QObject* parent = nullptr) : QObject(parent) {}
    TPopupButton* Add();
    void Clear();
    int Count() const { return int(m_items.size()); }
    TPopupButton* Items(int index) const;
    int IndexOf(const TPopupButton* button) const { return int(m_items.indexOf(button)); }

signals:
    void changed();

private:
    QList<TPopupButton*> m_items;
};

// Raised when the user presses one of a popup's buttons: the button and its position in Buttons.
using TPopupButtonClickEvent = std::function<void(QObject* Sender, int Index)>;

class TAdvSmoothPopup : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Animation READ Animation WRITE setAnimation)
    Q_PROPERTY(TPopupArrowPosition ArrowPosition READ ArrowPosition WRITE setArrowPosition)
    Q_PROPERTY(int ArrowSize READ ArrowSize WRITE setArrowSize)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(QFont ButtonFont READ ButtonFont WRITE setButtonFont)
    Q_PROPERTY(TPopupButtons* Buttons READ Buttons)
    Q_PROPERTY(QWidget* Control READ Control WRITE setControl)
    Q_PROPERTY(QString FooterCaption READ FooterCaption WRITE setFooterCaption)
    Q_PROPERTY(int FooterHeight READ FooterHeight WRITE setFooterHeight)
    Q_PROPERTY(TFormStyle FormStyle READ FormStyle WRITE setFormStyle)
    Q_PROPERTY(QString HeaderCaption READ HeaderCaption WRITE setHeaderCaption)
    Q_PROPERTY(int HeaderHeight READ HeaderHeight WRITE setHeaderHeight)
    Q_PROPERTY(int Opacity READ Opacity WRITE setOpacity)
    Q_PROPERTY(double ShadowIntensity READ ShadowIntensity WRITE setShadowIntensity)
    Q_PROPERTY(platform::TColor Color READ Color WRITE setColor)
    Q_PROPERTY(platform::TColor ButtonColor READ ButtonColor WRITE setButtonColor)
    Q_PROPERTY(TPopupButtonClickEvent OnButtonClick READ OnButtonClick WRITE setOnButtonClick)
    Q_PROPERTY(platform::TNotifyEvent OnClose READ OnClose WRITE setOnClose)
public:
    enum TPopupArrowPosition {
        paNone,
        paTopLeft,
        paTopCenter,
        paTopRight,
        paBottomLeft,
        paBottomCenter,
        paBottomRight
    };
    Q_ENUM(TPopupArrowPosition)
    enum TAdvSmoothPopupDirection { pdTopCenter, pdBottomCenter };
    Q_ENUM(TAdvSmoothPopupDirection)
    enum TFormStyle { fsNormal, fsStayOnTop };
    Q_ENUM(TFormStyle)

    explicit TAdvSmoothPopup(QWidget* parent = nullptr);
    ~TAdvSmoothPopup() override;

    bool Animation() const { return m_animation; }
    void setAnimation(bool on) { m_animation = on; }
    TPopupArrowPosition ArrowPosition() const { return m_arrowPosition; }
    void setArrowPosition(TPopupArrowPosition position);
    int ArrowSize() const { return m_arrowSize; }
    void setArrowSize(int size);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    QFont ButtonFont() const { return m_buttonFont; }
    void setButtonFont(const QFont& font);
    TPopupButtons* Buttons() const { return m_buttons; }
    QWidget* Control() const { return m_control; }
    void setControl(QWidget* control);
    QString FooterCaption() const { return m_footerCaption; }
    void setFooterCaption(const QString& caption);
    int FooterHeight() const { return m_footerHeight; }
    void setFooterHeight(int height);
    TFormStyle FormStyle() const { return m_formStyle; }
    void setFormStyle(TFormStyle style);
    QString HeaderCaption() const { return m_headerCaption; }
    void setHeaderCaption(const QString& caption);
    int HeaderHeight() const { return m_headerHeight; }
    void setHeaderHeight(int height);
    int Opacity() const { return m_opacity; }
    void setOpacity(int opacity);
    double ShadowIntensity() const { return m_shadowIntensity; }
    void setShadowIntensity(double intensity);
    platform::TColor Color() const { return m_color; }
    void setColor(platform::TColor color);
    platform::TColor ButtonColor() const { return m_buttonColor; }
    void setButtonColor(platform::TColor color);
    TPopupButtonClickEvent OnButtonClick() const { return m_onButtonClick; }
    void setOnButtonClick(const TPopupButtonClickEvent& handler) { m_onButtonClick = handler; }
    // Raised whenever the open popup closes, by ClosePopup or by itself.
    platform::TNotifyEvent OnClose() const { return m_onClose; }
    void setOnClose(const platform::TNotifyEvent& handler) { m_onClose = handler; }

    // Opens the popup with its window's top left corner at the screen point (X, Y).
    void PopupAt(int X, int Y);
    // Opens the popup horizontally centred on the control, just below it (pdBottomCenter, arrow at the top
    // centre) or just above it (pdTopCenter, arrow at the bottom centre), the arrow's tip at the control.
    void PopupAtControl(QWidget* Control, TAdvSmoothPopupDirection Direction);
    // Closes an open popup and raises OnClose; a closed popup stays as it is.
    void ClosePopup();
    bool IsOpen() const { return isVisible(); }

    // Geometry in window coordinates, used by painting, hit-testing and tests alike.
    static constexpr int contentMargin() { return 3; }
    QRect bodyRect() const;
    QRect headerRect() const;
    QRect footerRect() const;
    QRect controlRect() const;
    QRect buttonRect(int index) const;
    // The arrow's three corners; empty with paNone.
    QPolygon arrowPolygon() const;
    // The window size AutoSize gives for the control's present size.
    QSize autoSizeFor(const QSize& controlSize) const;

signals:
    // The popup has become visible (after any fade-in has started) and has closed.
    void opened();
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(const QPoint& topLeft);
    void relayout();
    // Gives the control up: hidden, unfiltered and parented to `to`.
    void releaseControl(QWidget* to);
    void placeControlAndShape();
    void pressButton(int index);
    int buttonAt(const QPoint& pos) const;
    bool arrowOnTop() const;

    bool m_animation = true;
    TPopupArrowPosition m_arrowPosition = paTopCenter;
    int m_arrowSize = 17;
    bool m_autoSize = true;
    QFont m_buttonFont;
    TPopupButtons* m_buttons;
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_controlHome; // the control's parent before the popup took it
    QMetaObject::Connection m_homeWatch;
    bool m_homeGoing = false; // that parent is being destroyed: no handing back into it
    QString m_footerCaption;
    int m_footerHeight = 20;
    TFormStyle m_formStyle = fsNormal;
    QString m_headerCaption;
    int m_headerHeight = 30;
    int m_opacity = 255;
    double m_shadowIntensity = 0.5;
    platform::TColor m_color{0x00404040};
    platform::TColor m_buttonColor{0x00606060};
    TPopupButtonClickEvent m_onButtonClick;
    platform::TNotifyEvent m_onClose;
    QPointer<QWidget> m_opener;         // the window the popup opened from
    QPointer<QVariantAnimation> m_fade; // the fade-in of the present opening, while it runs
    int m_pressed = -1;                 // the button under a mouse press that has not been released yet
    bool m_closingByCall = false;       // ClosePopup hands OnClose's errors to its caller
};
