/*
 * Builds a glow button that, when clicked, fills a one-column spinner wheel from its string list
 * and shows the wheel in a popup, either beside the button or centred on the screen. The popup's
 * only button reads the wheel's selected value back through setItemIndex, which also sets the
 * caption. It then raises OnChange and closes the popup. The wheel and the popup are built only
 * outside design mode, which is why Click returns before touching them there.
 */
#include "components/ButtonList.h"

#include "platform/Screen.h"
#include "widgets/AdvSmoothPopup.h"
#include "widgets/AdvSmoothSpinner.h"

#include <cmath>

namespace {
// Room the bottom estimate keeps free below the popup.
constexpr int placementSlack = 30;
} // namespace

TButtonList::TButtonList(QWidget* parent, QObject* AOwner) : TAdvGlowButton(parent) {
    platform::setOwner(this, AOwner);
    setAntiAlias(aaNone);

    TGlowButtonAppearance* a = Appearance();
    a->setBorderColorDown(0x808080);
    a->setBorderColorHot(0x808080);
    a->setColorDown(0x00E5E5E5);
    a->setColorDownTo(0x00E5E5E5);
    a->setColorHot(0xFFFFFF);
    a->setColorHotTo(0xFFFFFF);
    a->setColorMirrorDown(0x00B4B4B4);
    a->setColorMirrorDownTo(0x00E5E5E5);
    a->setColorMirrorHot(0xC0C0C0);
    a->setColorMirrorHotTo(0xFFFFFF);
    a->setGradientDown(TGlowButtonAppearance::ggVertical);
    a->setGradientHot(TGlowButtonAppearance::ggVertical);
    a->setGradientMirrorDown(TGlowButtonAppearance::ggVertical);
    a->setGradientMirrorHot(TGlowButtonAppearance::ggVertical);

    setDropDownButton(true);
    setDropDownSplit(false);
    setRounded(false);
    setWordWrap(false);

    FItems.Clear();
    // The caption is stored before the popup exists, and the confirm button copies it when it is
    // added below.
    FListButtonCaption = QStringLiteral("Seleccionar");
    setItemIndex(-1);
    FPopUpColor = 0x002D1606;

    if (platform::isDesigning(this))
        return;

    // The wheel gets no Qt parent; the destructor frees it explicitly, after the popup.
    FItemList = new TAdvSmoothSpinner(nullptr);
    platform::setOwner(FItemList, this);
    FItemList->SetComponentStyle(TAdvSmoothSpinner::tsOffice2007Obsidian);
    FItemList->ColumnAppearance()->setAllowHovering(false);
    FItemList->setHeight(140);
    FItemList->setSmoothScrolling(true);
    FItemList->setTabStop(false);

    FPopUp = new TAdvSmoothPopup(this);
    platform::setOwner(FPopUp, this);
    FPopUp->setAnimation(false);
    FPopUp->setArrowPosition(TAdvSmoothPopup::paTopCenter);
    FPopUp->setAutoSize(true);
    QFont buttonFont = FPopUp->ButtonFont();
    buttonFont.setPointSize(8);
    buttonFont.setBold(true);
    FPopUp->setButtonFont(buttonFont);
    TPopupButton* confirm = FPopUp->Buttons()->Add();
    confirm->setCaption(FListButtonCaption);
    confirm->setPosition(TPopupButton::bpTopRight);
    FPopUp->setControl(FItemList);
    FPopUp->setFooterCaption(QString());
    FPopUp->setFooterHeight(7);
    FPopUp->setFormStyle(TAdvSmoothPopup::fsStayOnTop);
    FPopUp->setHeaderCaption(QString());
    FPopUp->setHeaderHeight(40);
    FPopUp->setOpacity(200);
    FPopUp->setShadowIntensity(0.9);
    FPopUp->setOnButtonClick([this](QObject* Sender, int Index) { ListButtonClick(Sender, Index); });
    // However the popup closed, the button shows where the mouse is now, not where it was when it opened.
    connect(FPopUp, &TAdvSmoothPopup::closed, this, &TButtonList::refreshFace);
}

TButtonList::~TButtonList() {
    // The popup first (it hands the wheel back), then the wheel; the items and the button go after.
    delete FPopUp;
    FPopUp = nullptr;
    delete FItemList;
    FItemList = nullptr;
}

void TButtonList::setListButtonCaption(const QString& caption) {
    if (caption == FListButtonCaption)
        return;
    // In design mode there is no popup, so only the stored caption changes; the confirm button is
    // the popup's first button, added in the constructor.
    if (FPopUp != nullptr && FPopUp->Buttons()->Count() > 0)
        FPopUp->Buttons()->Items(0)->setCaption(caption);
    FListButtonCaption = caption;
}

void TButtonList::setItems(const QStringList& items) {
    FItems.assign(items);
}

void TButtonList::setItemIndex(int index) {
    // The item is read before anything is stored, so a bad index leaves both as they were.
    const QString caption = index >= 0 ? Item(index) : QString();
    setCaption(caption);
    FItemIndex = index;
}

void TButtonList::setPopUpColor(platform::TColor color) {
    if (color != FPopUpColor)
        FPopUpColor = color;
}

void TButtonList::setBigDropDown(bool on) {
    if (on != FBigDropDown)
        FBigDropDown = on;
}

void TButtonList::Click() {
    if (platform::isDesigning(this))
        return;
    if (FItems.Count() > 0) {
        TAdvSmoothSpinnerColumns* columns = FItemList->Columns();
        columns->Clear();
        TAdvSmoothSpinnerColumn* column = columns->Add();
        column->setRangeType(TAdvSmoothSpinnerColumn::rtCustom);
        for (int i = 0; i < FItems.Count(); ++i)
            column->CustomItems()->Add()->setText(FItems.Strings(i));
        // A wheel with more than five items wraps round; with five or fewer it stops at either
        // end.
        column->setCyclic(FItems.Count() > 5);
        column->setStep(1);
        // With nothing chosen yet (ItemIndex -1), the wheel starts on item 0.
        column->setSelectedValue(FItemIndex > -1 ? FItemIndex : 0);
        column->setFont(font());
        column->setHoverFont(font());
        FPopUp->setColor(FPopUpColor);
        FPopUp->setButtonColor(FPopUpColor);
        placePopUp();
    }
    TAdvGlowButton::Click();
}

void TButtonList::placePopUp() {
    if (FBigDropDown) {
        // A button placed nowhere has no parent to size the wheel from: it opens nothing.
        const QWidget* parent = parentWidget();
        if (parent == nullptr)
            return;
        FItemList->setWidth(parent->width());
        FItemList->setHeight(parent->height());
        const QSize screen = platform::screenSize();
        // Places the popup by fixed offsets from the centre: on a 1024x768 screen with an 800x600
        // parent this gives x = 224/2 - 20 = 92 and y = 168/2 - 40 = 44.
        FPopUp->PopupAt((screen.width() - parent->width()) / 2 - 20,
                        (screen.height() - parent->height()) / 2 - 40);
        return;
    }
    // The wheel is at least 200 wide: a 120-wide button gets a 200-wide wheel, while a 250-wide
    // button gets a 250-wide wheel.
    FItemList->setWidth(width() > 200 ? width() : 200);
    int bottom = 0;
    // Adding every ancestor's y offset to the button's own bottom and the popup's full height
    // estimates, in screen terms, where the popup's lower edge would fall. For a button at y 500,
    // 30 high, in a window at 0: 500+30+7+40+140+30 = 747 plus the arrow. On a 768-high screen, an
    // arrow taller than 21 makes the popup open above the button.
    for (const QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        bottom += w->pos().y();
    bottom += pos().y() + height() + FPopUp->FooterHeight() + FPopUp->HeaderHeight() + FItemList->height() +
              FPopUp->ArrowSize() + placementSlack;
    FPopUp->PopupAtControl(this, bottom > platform::screenHeight() ? TAdvSmoothPopup::pdTopCenter
                                                                   : TAdvSmoothPopup::pdBottomCenter);
}

void TButtonList::ListButtonClick(QObject*, int) {
    // SelectedValue is truncated toward zero. setItemIndex then sets the caption from that item
    // before OnChange is raised.
    setItemIndex(int(std::trunc(FItemList->Columns()->Items(0)->SelectedValue())));
    if (FOnChange)
        FOnChange(this);
    try {
        FPopUp->ClosePopup();
    } catch (...) {
        // Closing is the popup's affair; the choice has taken effect already.
    }
}
