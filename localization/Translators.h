#pragma once
// Registration of the component translators in the process-wide registry. Runs before any window is
// made; the end of the run removes them again.
void RegisterTranslators();
void UnregisterTranslators();
