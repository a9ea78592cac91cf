#pragma once
// A spinning-wheel picker: side by side columns of equal width, each a drum of items turning behind a
// selection band across the middle. Drawing: a frame in the style's frame colours, in each column a drum that
// is lightest at the band and darkens towards the top and bottom edges, items one rowHeight() apart centred
// on their slot (the hovered item in HoverFont when ColumnAppearance.AllowHovering is on), and over them the
// band, bandRect(), a translucent glass strip of one row.
// The selected item of a column is the one under the band once the wheel stands still. A person turns a
// column with the mouse wheel (one item per notch), by dragging (it settles on the nearest item), with
// Up / Down (the column last used, at first column 0), or by clicking an item above or below the band. A
// cyclic column wraps round from its last item to its first; any other stops at its ends. With
// SmoothScrolling the wheel glides to the item and settled() follows when it stands; without, it jumps and
// settled() follows at once. SelectedValue always gives the item the wheel stands on or is settling on.
#include "platform/Component.h"
#include "widgets/AdvSmoothSpinnerColumns.h"

#include <QTimer>
#include <QWidget>

class TAdvSmoothSpinner : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TAdvSmoothSpinnerColumns* Columns READ Columns)
    Q_PROPERTY(TAdvSmoothSpinnerColumnAppearance* ColumnAppearance READ ColumnAppearance)
    Q_PROPERTY(bool SmoothScrolling READ SmoothScrolling WRITE setSmoothScrolling)
    Q_PROPERTY(bool TabStop READ TabStop WRITE setTabStop)
    Q_PROPERTY(int Width READ width WRITE setWidth)
    Q_PROPERTY(int Height READ height WRITE setHeight)
public:
    // The pack's colour schemes; the spinner draws the Office 2007 ones.
    enum TTMSStyle {
        tsOffice2003Blue,
        tsOffice2003Silver,
        tsOffice2003Olive,
        tsOffice2003Classic,
        tsOffice2007Luna,
        tsOffice2007Obsidian,
        tsWindowsXP,
        tsWhidbey,
        tsCustom,
        tsOffice2007Silver
    };
    Q_ENUM(TTMSStyle)

    explicit TAdvSmoothSpinner(QWidget* parent = nullptr);
    ~TAdvSmoothSpinner() override;

    TAdvSmoothSpinnerColumns* Columns() const { return m_columns; }
    TAdvSmoothSpinnerColumnAppearance* ColumnAppearance() const { return m_columnAppearance; }
    bool SmoothScrolling() const { return m_smoothScrolling; }
    void setSmoothScrolling(bool on);
    // Off: the Tab key passes the spinner by; a click still gives it the focus.
    bool TabStop() const { return focusPolicy() == Qt::StrongFocus; }
    void setTabStop(bool on);
    void setWidth(int width) { resize(width, height()); }
    void setHeight(int height) { resize(width(), height); }
    void SetComponentStyle(TTMSStyle style);
    TTMSStyle componentStyle() const { return m_style; }

    // Geometry, used by painting, hit-testing and tests alike.
    int rowHeight() const;
    QRect columnRect(int column) const;
    QRect bandRect() const;
    // Where the item in the given slot of the column is drawn now (slot = item position for a wheel standing
    // on its first item; the slots of a cyclic wheel run on past both ends).
    QRect slotRect(int column, int slot) const;
    bool isSettling() const { return m_glide.isActive(); }

    QSize sizeHint() const override;

signals:
    // The wheel stands still after the user or the code turned it.
    void settled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int columnAt(const QPoint& pos) const;
    int slotAt(int column, const QPoint& pos) const;
    void turnTo(int column, int slot);
    void glideStep();
    void columnsChanged();

    TAdvSmoothSpinnerColumns* m_columns;
    TAdvSmoothSpinnerColumnAppearance* m_columnAppearance;
    bool m_smoothScrolling = true;
    TTMSStyle m_style = tsOffice2007Luna;
    QTimer m_glide;
    int m_activeColumn = 0;
    // A drag in progress: the column, the press point, the shown slot at the press, whether it moved.
    int m_dragColumn = -1;
    QPoint m_dragStart;
    double m_dragShown = 0;
    bool m_dragMoved = false;
    QPoint m_hover{-1, -1};
    int m_wheelRest = 0; // wheel movement short of a whole notch
};
