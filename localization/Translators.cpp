/*
 * Moves the texts of each supported component kind between the component and a language file, in
 * both directions. ApplyLanguage reads each text with the component's current text as the default
 * and assigns the result back; GetContent writes the current texts out. Each kind is described by
 * a table of function pointers, either ItemTexts for a counted list of items or NamedText for a
 * fixed set of texts, and four templates do the work: convert the component, build the section and
 * key stem once, then loop over the texts. RegisterTranslators enters each translator class into
 * the process-wide registry under its component class name, and UnregisterTranslators removes them
 * again.
 */
#include "localization/Translators.h"

#include "components/ButtonList.h"
#include "components/ConsumptionGrid.h"
#include "platform/Component.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "widgets/AdvControls.h"
#include "widgets/AdvSmoothControls.h"
#include "widgets/AdvSmoothListBox.h"
#include "widgets/AdvSmoothPopup.h"
#include "widgets/AdvStringGrid.h"
#include "widgets/ComCtrls.h"
#include "widgets/DBAdvGrid.h"
#include "widgets/DBGrid.h"
#include "widgets/StdCtrls.h"
#include "widgets/SuiControls.h"

#include <initializer_list>

using platform::IniFile;

// A null component, or one whose owner window ownerWindow cannot find, gives an empty section
// name.
QString GetOwnerWindowName(const QObject* Component) {
    const QObject* window = Component ? platform::ownerWindow(Component) : nullptr;
    return window ? window->objectName() : QString();
}

namespace {

// Step one of every call: the component must be of the translator's kind (or a descendant).
template <class K> K* convert(QObject* component) {
    // qobject_cast accepts K and its descendants and returns null for a null component, so a null
    // or wrong-kind component throws here before any file is touched.
    if (auto* kind = qobject_cast<K*>(component))
        return kind;
    throw platform::EInvalidCast(QStringLiteral("Invalid class typecast"));
}

// Section and key stem of one call, both taken once.
struct Keys {
    // The component must not be null, which convert has already ensured. Example: for "Combo1"
    // owned by window "Main", item 2 goes to section "Main" under key "Combo1_2", or
    // "Frame_Combo1_2" inside a frame. The section stays the owner window's name in both cases.
    Keys(const QObject* component, bool frame)
        : section(GetOwnerWindowName(component)),
          stem((frame ? QStringLiteral("Frame_") : QString()) + component->objectName()) {}
    QString item(int i) const { return stem + QLatin1Char('_') + QString::number(i); }
    QString section;
    QString stem;
};

// A list-like kind: its number of items and item i's text, read and assigned.
template <class K> struct ItemTexts {
    // The count is read once before the loop, so set must not add or remove items.
    int (*count)(K*);
    QString (*get)(K*, int);
    void (*set)(K*, int, const QString&);
};

// One of the named texts of a kind, with its key suffix ("" for the kind's only text).
template <class K> struct NamedText {
    // The suffix is appended straight to the stem, so "_Caption" gives "Folder1_Caption", and an
    // empty suffix makes the key the bare stem.
    const char* suffix;
    QString (*get)(K*);
    void (*set)(K*, const QString&);
};

// Shown for a string-grid column that failed; the translation then goes on with the next column.
void reportColumnError(const QObject* grid) {
    // One box is shown for each failing column, so a grid with three bad columns shows three
    // boxes.
    platform::MessageBox(QStringLiteral("Error translating ") + grid->objectName(), QStringLiteral("Error"),
                         platform::MsgIcon::None);
}

// Reads each item with its current text as the default and assigns what comes back, one item at a time.
// guarded: each item's failure is reported and the loop goes on (the string grids outside frames).
template <class K>
K* applyItems(QObject* component, IniFile* file, bool frame, const ItemTexts<K>& texts,
              bool guarded = false) {
    // The cast comes before the file check, so a component of the wrong kind throws even when
    // there is no file.
    K* kind = convert<K>(component);
    // With no file nothing is read and the component comes back unchanged, so a caller's follow-up
    // step (selecting the first combo item, copying a label's shadow) still runs.
    if (file == nullptr)
        return kind;
    const Keys keys(kind, frame);
    // Counted once, so an item added by set would not be visited and a removed one would be
    // indexed past the end.
    const int count = texts.count(kind);
    for (int i = 0; i < count; ++i) {
        // Because the current text is the default, a key missing from the file leaves that item as
        // it is.
        const auto translate = [&] {
            texts.set(kind, i, file->readString(keys.section, keys.item(i), texts.get(kind, i)));
        };
        if (!guarded) {
            translate();
            continue;
        }
        // catch (...) takes any exception from readString, get or set, so one bad column neither
        // stops the loop nor reaches the caller.
        try {
            translate();
        } catch (...) {
            reportColumnError(kind);
        }
    }
    return kind;
}

template <class K>
void exportItems(QObject* component, IniFile* file, bool frame, const ItemTexts<K>& texts) {
    // This path has no guard: the first failure propagates, and the keys written before it stay in
    // the file.
    K* kind = convert<K>(component);
    if (file == nullptr)
        return;
    const Keys keys(kind, frame);
    const int count = texts.count(kind);
    // Each item's current text overwrites whatever the key held before.
    for (int i = 0; i < count; ++i)
        file->writeString(keys.section, keys.item(i), texts.get(kind, i));
}

template <class K>
K* applyNamed(QObject* component, IniFile* file, bool frame, std::initializer_list<NamedText<K>> texts) {
    // Unlike the item tables, this kind gets its texts as a list passed in by the caller.
    K* kind = convert<K>(component);
    if (file == nullptr)
        return kind;
    const Keys keys(kind, frame);
    // The texts are handled in the list's order, for example the folder dialog's caption before
    // its title.
    for (const NamedText<K>& text : texts)
        text.set(kind,
                 file->readString(keys.section, keys.stem + QLatin1String(text.suffix), text.get(kind)));
    return kind;
}

template <class K>
void exportNamed(QObject* component, IniFile* file, bool frame, std::initializer_list<NamedText<K>> texts) {
    // The cast check again comes before the null-file check, as in the other three templates.
    K* kind = convert<K>(component);
    if (file == nullptr)
        return;
    const Keys keys(kind, frame);
    // Keys are stem plus suffix, so they match exactly the keys applyNamed reads.
    for (const NamedText<K>& text : texts)
        file->writeString(keys.section, keys.stem + QLatin1String(text.suffix), text.get(kind));
}

// ---- what each kind's texts are ----

const ItemTexts<TTreeView> kTreeNodes{
    [](TTreeView* c) { return c->Items().Count(); },
    [](TTreeView* c, int i) { return c->Items()[i]->text(0); },
    [](TTreeView* c, int i, const QString& t) { c->Items()[i]->setText(0, t); },
};

// Items here are the list view's column captions, not its rows.
const ItemTexts<TListView> kListColumns{
    [](TListView* c) { return c->Columns().Count(); },
    [](TListView* c, int i) { return c->Columns()[i].Caption(); },
    [](TListView* c, int i, const QString& t) { c->Columns()[i].setCaption(t); },
};

// A variable template with one table per kind, shared by the combo boxes, the button list and the
// list box; each kind must offer ItemCount, Item and setItem.
template <class K>
const ItemTexts<K> kStringItems{
    [](K* c) { return c->ItemCount(); },
    [](K* c, int i) { return c->Item(i); },
    [](K* c, int i, const QString& t) { c->setItem(i, t); },
};

// The text of each column is the caption of its title object.
const ItemTexts<TDBGrid> kGridTitles{
    [](TDBGrid* c) { return c->Columns().Count(); },
    [](TDBGrid* c, int i) { return c->Columns()[i].Title().Caption(); },
    [](TDBGrid* c, int i, const QString& t) { c->Columns()[i].Title().setCaption(t); },
};

// Used by both the smooth list box and the smooth combo box; item i is reached through Items()[i].
template <class K>
const ItemTexts<K> kSmoothItems{
    [](K* c) { return c->Items().Count(); },
    [](K* c, int i) { return c->Items()[i]->Caption(); },
    [](K* c, int i, const QString& t) { c->Items()[i]->setCaption(t); },
};

// Pages are reached by index through Pages(i), for both page-control kinds.
template <class K>
const ItemTexts<K> kPages{
    [](K* c) { return c->PageCount(); },
    [](K* c, int i) { return c->Pages(i)->Caption(); },
    [](K* c, int i, const QString& t) { c->Pages(i)->setCaption(t); },
};

// The string grids' header list, whatever their ColCount.
template <class K>
const ItemTexts<K> kColumnHeaders{
    // Used by the string grid and the consumption grid; the item count is the header list's own
    // length.
    [](K* c) { return c->ColumnHeaders().Count(); },
    [](K* c, int i) { return c->ColumnHeaders().Strings(i); },
    [](K* c, int i, const QString& t) { c->ColumnHeaders().setStrings(i, t); },
};

// The data grid's column items; the header list it inherits is not one of its texts.
const ItemTexts<TDBAdvGrid> kColumnItems{
    [](TDBAdvGrid* c) { return c->Columns().Count(); },
    [](TDBAdvGrid* c, int i) { return c->Columns()[i]->Header(); },
    [](TDBAdvGrid* c, int i, const QString& t) { c->Columns()[i]->setHeader(t); },
};

// With the empty suffix the key is the bare component name, for example "Popup1".
const NamedText<TAdvSmoothPopup> kPopupHeader{
    "",
    [](TAdvSmoothPopup* c) { return c->HeaderCaption(); },
    [](TAdvSmoothPopup* c, const QString& t) { c->setHeaderCaption(t); },
};

// The kinds whose single text is the Text of a caption object.
template <class K>
const NamedText<K> kCaptionObject{
    "",
    [](K* c) { return c->Caption()->Text(); },
    [](K* c, const QString& t) { c->Caption()->setText(t); },
};

// Gives the two keys stem+"_Caption" and stem+"_Title".
const std::initializer_list<NamedText<TFolderDialog>> kFolderTexts{
    {"_Caption", [](TFolderDialog* c) { return c->Caption(); },
     [](TFolderDialog* c, const QString& t) { c->setCaption(t); }},
    {"_Title", [](TFolderDialog* c) { return c->Title(); },
     [](TFolderDialog* c, const QString& t) { c->setTitle(t); }},
};

// Gives the keys stem+"_On" and stem+"_Off", one for each appearance's caption.
const std::initializer_list<NamedText<TAdvSmoothSlider>> kSliderTexts{
    {"_On", [](TAdvSmoothSlider* c) { return c->AppearanceOn()->Caption(); },
     [](TAdvSmoothSlider* c, const QString& t) { c->AppearanceOn()->setCaption(t); }},
    {"_Off", [](TAdvSmoothSlider* c) { return c->AppearanceOff()->Caption(); },
     [](TAdvSmoothSlider* c, const QString& t) { c->AppearanceOff()->setCaption(t); }},
};

} // namespace

// ---- the translators ----

void TTreeViewTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Item i is node i of Items(), and only column 0 of each node is translated.
    applyItems(Component, Ficheiro, Frame, kTreeNodes);
}
void TTreeViewTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Writes the same column-0 node texts that ApplyLanguage reads back.
    exportItems(Component, Ficheiro, Frame, kTreeNodes);
}

void TListViewTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Only the column captions are translated; row texts have no keys.
    applyItems(Component, Ficheiro, Frame, kListColumns);
}
void TListViewTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Writes one key per column caption, in column order.
    exportItems(Component, Ficheiro, Frame, kListColumns);
}

// The combo boxes select their first item afterwards, counted again, whatever changed.
void TComboBoxTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // The selection step runs even when there is no file, so the first item is selected after any
    // call on a non-empty combo.
    auto* combo = applyItems(Component, Ficheiro, Frame, kStringItems<TComboBox>);
    // Counted after the translation, so the check sees the list as it is now.
    if (combo->ItemCount() > 0)
        combo->setItemIndex(0);
}
void TComboBoxTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportItems(Component, Ficheiro, Frame, kStringItems<TComboBox>);
}

void TAdvComboBoxTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Same as the plain combo box: translate, then select the first item when there is one.
    auto* combo = applyItems(Component, Ficheiro, Frame, kStringItems<TAdvComboBox>);
    if (combo->ItemCount() > 0)
        combo->setItemIndex(0);
}
void TAdvComboBoxTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportItems(Component, Ficheiro, Frame, kStringItems<TAdvComboBox>);
}

void TAdvPanelTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // The panel's caption object carries its only text.
    applyNamed(Component, Ficheiro, Frame, {kCaptionObject<TAdvPanel>});
}
void TAdvPanelTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportNamed(Component, Ficheiro, Frame, {kCaptionObject<TAdvPanel>});
}

void TFolderDialogTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Reads the caption and then the title, each with its current value as the default.
    applyNamed(Component, Ficheiro, Frame, kFolderTexts);
}
void TFolderDialogTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportNamed(Component, Ficheiro, Frame, kFolderTexts);
}

// Outside a frame each column is guarded: a failure is reported and the next column goes on.
void TAdvStringGridTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Guarded is !Frame: inside a frame the first failing column throws and the remaining columns
    // stay untranslated.
    applyItems(Component, Ficheiro, Frame, kColumnHeaders<TAdvStringGrid>, !Frame);
}
void TAdvStringGridTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Writes the header list unguarded, frame or not.
    exportItems(Component, Ficheiro, Frame, kColumnHeaders<TAdvStringGrid>);
}

// The shadow shows the new caption; only the caption has a key.
void TAdvSmoothLabelTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    auto* label = applyNamed(Component, Ficheiro, Frame, {kCaptionObject<TAdvSmoothLabel>});
    // Runs after applyNamed whether or not a file was given, so the shadow always ends up matching
    // the caption.
    label->CaptionShadow()->setText(label->Caption()->Text());
}
void TAdvSmoothLabelTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportNamed(Component, Ficheiro, Frame, {kCaptionObject<TAdvSmoothLabel>});
}

void TDBGridTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // The titles come from the column list, not from the grid's fields.
    applyItems(Component, Ficheiro, Frame, kGridTitles);
}
void TDBGridTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportItems(Component, Ficheiro, Frame, kGridTitles);
}

void TAdvSmoothListBoxTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // The items' captions are the only texts of the list box.
    applyItems(Component, Ficheiro, Frame, kSmoothItems<TAdvSmoothListBox>);
}
void TAdvSmoothListBoxTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportItems(Component, Ficheiro, Frame, kSmoothItems<TAdvSmoothListBox>);
}

void TAdvSmoothPopupTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // The header caption is the popup's only text.
    applyNamed(Component, Ficheiro, Frame, {kPopupHeader});
}
void TAdvSmoothPopupTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportNamed(Component, Ficheiro, Frame, {kPopupHeader});
}

void TAdvSmoothPanelTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Like the other panel: the caption object holds the only text.
    applyNamed(Component, Ficheiro, Frame, {kCaptionObject<TAdvSmoothPanel>});
}
void TAdvSmoothPanelTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportNamed(Component, Ficheiro, Frame, {kCaptionObject<TAdvSmoothPanel>});
}

void TAdvSmoothSliderTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Reads the On caption and then the Off caption.
    applyNamed(Component, Ficheiro, Frame, kSliderTexts);
}
void TAdvSmoothSliderTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportNamed(Component, Ficheiro, Frame, kSliderTexts);
}

// The selection is left alone.
void TButtonListTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Only the item texts change; the item index is not touched.
    applyItems(Component, Ficheiro, Frame, kStringItems<TButtonList>);
}
void TButtonListTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportItems(Component, Ficheiro, Frame, kStringItems<TButtonList>);
}

void TPageControlTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // One key per page, read through the page's caption.
    applyItems(Component, Ficheiro, Frame, kPages<TPageControl>);
}
void TPageControlTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportItems(Component, Ficheiro, Frame, kPages<TPageControl>);
}

void TsuiPageControlTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Uses the same page table as the standard page control.
    applyItems(Component, Ficheiro, Frame, kPages<TsuiPageControl>);
}
void TsuiPageControlTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportItems(Component, Ficheiro, Frame, kPages<TsuiPageControl>);
}

void TDBAdvGridTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // The keys are per column item, so this grid's inherited header list gets no keys.
    applyItems(Component, Ficheiro, Frame, kColumnItems);
}
void TDBAdvGridTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportItems(Component, Ficheiro, Frame, kColumnItems);
}

// The selection is left alone.
void TListBoxTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Only the item texts change; the item index is not touched.
    applyItems(Component, Ficheiro, Frame, kStringItems<TListBox>);
}
void TListBoxTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportItems(Component, Ficheiro, Frame, kStringItems<TListBox>);
}

void TAdvSmoothComboBoxTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    auto* combo = applyItems(Component, Ficheiro, Frame, kSmoothItems<TAdvSmoothComboBox>);
    // Counts Items() after the translation and selects item 0 through setSelectedItemIndex when
    // the list is not empty.
    if (combo->Items().Count() > 0)
        combo->setSelectedItemIndex(0);
}
void TAdvSmoothComboBoxTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportItems(Component, Ficheiro, Frame, kSmoothItems<TAdvSmoothComboBox>);
}

// Like the string grid: guarded column by column outside a frame.
void TQVConsumptionGridTranslator::ApplyLanguage(QObject* Component, IniFile* Ficheiro, bool Frame) {
    // Uses the header-list table shared with the string grid.
    applyItems(Component, Ficheiro, Frame, kColumnHeaders<TQVConsumptionGrid>, !Frame);
}
void TQVConsumptionGridTranslator::GetContent(QObject* Component, IniFile* Ficheiro, bool Frame) {
    exportItems(Component, Ficheiro, Frame, kColumnHeaders<TQVConsumptionGrid>);
}

// ---- registration ----

namespace {

// Every translator class, for the removal at program stop.
const TTranslatableClass* const kTranslatorClasses[] = {
    TTreeViewTranslator::StaticClass(),
    TListViewTranslator::StaticClass(),
    TComboBoxTranslator::StaticClass(),
    TAdvComboBoxTranslator::StaticClass(),
    TAdvPanelTranslator::StaticClass(),
    TFolderDialogTranslator::StaticClass(),
    TAdvStringGridTranslator::StaticClass(),
    TAdvSmoothLabelTranslator::StaticClass(),
    TDBGridTranslator::StaticClass(),
    TAdvSmoothListBoxTranslator::StaticClass(),
    TAdvSmoothPopupTranslator::StaticClass(),
    TAdvSmoothPanelTranslator::StaticClass(),
    TAdvSmoothSliderTranslator::StaticClass(),
    TButtonListTranslator::StaticClass(),
    TPageControlTranslator::StaticClass(),
    TsuiPageControlTranslator::StaticClass(),
    TDBAdvGridTranslator::StaticClass(),
    TListBoxTranslator::StaticClass(),
    TAdvSmoothComboBoxTranslator::StaticClass(),
    TQVConsumptionGridTranslator::StaticClass(),
};

} // namespace

// FindClassType answers with the last entry for a name, so a later Add under one of these names
// would take over from it. The first call to ClassTypeList makes the registry and arranges its
// release at exit.
void RegisterTranslators() {
    TClassTypeList* list = ClassTypeList();
    list->Add(QStringLiteral("TTreeView"), TTreeViewTranslator::StaticClass());
    list->Add(QStringLiteral("TListView"), TListViewTranslator::StaticClass());
    list->Add(QStringLiteral("TComboBox"), TComboBoxTranslator::StaticClass());
    list->Add(QStringLiteral("TAdvComboBox"), TAdvComboBoxTranslator::StaticClass());
    list->Add(QStringLiteral("TAdvPanel"), TAdvPanelTranslator::StaticClass());
    list->Add(QStringLiteral("TFolderDialog"), TFolderDialogTranslator::StaticClass());
    list->Add(QStringLiteral("TAdvStringGrid"), TAdvStringGridTranslator::StaticClass());
    list->Add(QStringLiteral("TAdvSmoothLabel"), TAdvSmoothLabelTranslator::StaticClass());
    list->Add(QStringLiteral("TDBGrid"), TDBGridTranslator::StaticClass());
    list->Add(QStringLiteral("TAdvSmoothListBox"), TAdvSmoothListBoxTranslator::StaticClass());
    list->Add(QStringLiteral("TAdvSmoothPopup"), TAdvSmoothPopupTranslator::StaticClass());
    list->Add(QStringLiteral("TAdvSmoothPanel"), TAdvSmoothPanelTranslator::StaticClass());
    list->Add(QStringLiteral("TAdvSmoothSlider"), TAdvSmoothSliderTranslator::StaticClass());
    list->Add(QStringLiteral("TButtonList"), TButtonListTranslator::StaticClass());
    list->Add(QStringLiteral("TPageControl"), TPageControlTranslator::StaticClass());
    list->Add(QStringLiteral("TsuiPageControl"), TsuiPageControlTranslator::StaticClass());
    // No kind of this name exists here: the entry is never found, and it does no harm.
    list->Add(QStringLiteral("TAdvColumnGrid"), TAdvStringGridTranslator::StaticClass());
    list->Add(QStringLiteral("TDBAdvGrid"), TDBAdvGridTranslator::StaticClass());
    list->Add(QStringLiteral("TListBox"), TListBoxTranslator::StaticClass());
    list->Add(QStringLiteral("TAdvSmoothComboBox"), TAdvSmoothComboBoxTranslator::StaticClass());
    // This makes 21 entries, one more than there are translator classes, because the string-grid
    // class is entered twice.
    list->Add(QStringLiteral("TQVConsumptionGrid"), TQVConsumptionGridTranslator::StaticClass());
}

// If the registry has already been released, ClassTypeList makes a new empty one and nothing is
// removed.
void UnregisterTranslators() {
    TClassTypeList* list = ClassTypeList();
    // Remove drops every entry whose class is cls or descends from it, so the string-grid class
    // takes both of its names with it.
    for (const TTranslatableClass* cls : kTranslatorClasses)
        list->Remove(cls);
}
