#include "localization/Translators.h"

#include "localization/LanguagePacks.h"

void RegisterTranslators() {
    ClassTypeList(); // the registry exists before the first window looks a translator up
}

void UnregisterTranslators() {
    ReleaseClassTypeList();
}
