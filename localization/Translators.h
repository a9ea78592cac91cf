#pragma once
// The component translators: one per component kind whose texts are not a single Caption or Text, each
// moving those texts between the component and a language file. A translator's section is the Name of the
// nearest form or data module that owns the component; its keys are the component's Name (with "Frame_"
// in front for a component inside a frame), followed by "_" and the item's position for list-like kinds
// or by a fixed suffix. Both operations first check the component's kind (EInvalidCast otherwise), then
// take the section and the number of items once; ApplyLanguage reads every text with its current value
// as the default, so a missing key keeps the text.
#include "localization/LanguagePacks.h"

#include <QString>

// The Name of the nearest form or data module up the component's owner chain (the component itself is
// not tested), or "" when there is none. Frames and other owners in between are passed through.
QString GetOwnerWindowName(const QObject* Component);

#define QV_DECLARE_TRANSLATOR(T)                                                                             \
    class T : public TTranslator {                                                                           \
        QV_TRANSLATOR_CLASS(T, TTranslator)                                                                  \
        void ApplyLanguage(QObject* Component, platform::IniFile* Ficheiro, bool Frame) override;            \
        void GetContent(QObject* Component, platform::IniFile* Ficheiro, bool Frame) override;               \
    };

QV_DECLARE_TRANSLATOR(TTreeViewTranslator)
QV_DECLARE_TRANSLATOR(TListViewTranslator)
QV_DECLARE_TRANSLATOR(TComboBoxTranslator)
QV_DECLARE_TRANSLATOR(TAdvComboBoxTranslator)
QV_DECLARE_TRANSLATOR(TAdvPanelTranslator)
QV_DECLARE_TRANSLATOR(TFolderDialogTranslator)
QV_DECLARE_TRANSLATOR(TAdvStringGridTranslator)
QV_DECLARE_TRANSLATOR(TAdvSmoothLabelTranslator)
QV_DECLARE_TRANSLATOR(TDBGridTranslator)
QV_DECLARE_TRANSLATOR(TAdvSmoothListBoxTranslator)
QV_DECLARE_TRANSLATOR(TAdvSmoothPopupTranslator)
QV_DECLARE_TRANSLATOR(TAdvSmoothPanelTranslator)
QV_DECLARE_TRANSLATOR(TAdvSmoothSliderTranslator)
QV_DECLARE_TRANSLATOR(TButtonListTranslator)
QV_DECLARE_TRANSLATOR(TPageControlTranslator)
QV_DECLARE_TRANSLATOR(TsuiPageControlTranslator)
QV_DECLARE_TRANSLATOR(TDBAdvGridTranslator)
QV_DECLARE_TRANSLATOR(TListBoxTranslator)
QV_DECLARE_TRANSLATOR(TAdvSmoothComboBoxTranslator)
QV_DECLARE_TRANSLATOR(TQVConsumptionGridTranslator)

#undef QV_DECLARE_TRANSLATOR

// Program start, after the language pack and before any window: registers the translators under the
// class names they serve (twenty-one names; the string-grid translator serves two).
void RegisterTranslators();
// Program stop, before the registry is released: removes every translator class, which empties it.
void UnregisterTranslators();
