#pragma once
// A push button that lets the user pick one text out of a list. A click opens a popup holding a one-column
// spinning wheel with the items; the popup's single button confirms the choice: the button then shows the
// chosen text as its caption, remembers the item's position in ItemIndex and raises OnChange.
// In design mode (csDesigning, carried from construction) the button has neither popup nor wheel and a
// click does nothing.
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/StringList.h"
#include "widgets/AdvGlowButton.h"

#include <QStringList>

class TAdvSmoothPopup;
class TAdvSmoothSpinner;

class TButtonList : public TAdvGlowButton {
    Q_OBJECT
    // In this order: a window loaded from its saved form fills Items before it applies ItemIndex.
    Q_PROPERTY(QString ListButtonCaption READ ListButtonCaption WRITE setListButtonCaption)
    Q_PROPERTY(platform::TNotifyEvent OnChange READ OnChange WRITE setOnChange)
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(platform::TColor PopUpColor READ PopUpColor WRITE setPopUpColor)
    Q_PROPERTY(bool BigDropDown READ BigDropDown WRITE setBigDropDown)
public:
    // AOwner owns the button (platform::setOwner); a designing owner makes a designing button.
    explicit TButtonList(QWidget* parent = nullptr, QObject* AOwner = nullptr);
    ~TButtonList() override;

    QString ListButtonCaption() const { return FListButtonCaption; }
    void setListButtonCaption(const QString& caption);
    platform::TNotifyEvent OnChange() const { return FOnChange; }
    void setOnChange(const platform::TNotifyEvent& handler) { FOnChange = handler; }
    QStringList Items() const { return FItems.toStringList(); }
    // Copies the texts; Caption and ItemIndex stay as they are.
    void setItems(const QStringList& items);
    int ItemIndex() const { return FItemIndex; }
    // Caption becomes the item at index (empty for any negative index), then ItemIndex takes index.
    // An index at or beyond the item count throws EListError "List index out of bounds (index)" and
    // changes nothing. Raises no OnChange.
    void setItemIndex(int index);
    platform::TColor PopUpColor() const { return FPopUpColor; }
    void setPopUpColor(platform::TColor color);
    bool BigDropDown() const { return FBigDropDown; }
    void setBigDropDown(bool on);

    // The item list one text at a time (as a translator walks it); Item and setItem throw EListError
    // outside 0..ItemCount()-1.
    int ItemCount() const { return FItems.Count(); }
    QString Item(int index) const { return FItems.Strings(index); }
    void setItem(int index, const QString& text) { FItems.setStrings(index, text); }

    // The wheel and the popup (nullptr in design mode).
    TAdvSmoothSpinner* ItemList() const { return FItemList; }
    TAdvSmoothPopup* PopUp() const { return FPopUp; }

    // Fills the wheel from Items and opens the popup next to the button (or centred on the screen with
    // BigDropDown), then raises OnClick. With no items only OnClick is raised; in design mode nothing.
    void Click() override;

private:
    // The popup's confirm button: ItemIndex from the wheel, then OnChange, then the popup closes.
    void ListButtonClick(QObject* Sender, int Index);
    void placePopUp();

    platform::TStringList FItems;
    int FItemIndex = -1;
    platform::TNotifyEvent FOnChange;
    TAdvSmoothSpinner* FItemList = nullptr;
    TAdvSmoothPopup* FPopUp = nullptr;
    QString FListButtonCaption;
    platform::TColor FPopUpColor;
    bool FBigDropDown = false;
};
