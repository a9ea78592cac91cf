#pragma once
// The running executable's folder, where a program finds the files installed beside it (ParamStr(0)'s
// folder). A host that runs from elsewhere, or a test that lays out its own folder, sets another one.
#include <QString>

namespace platform {

// The folder set last, else the application's own folder; without a trailing separator.
QString ExecutableFolder();
// An empty folder goes back to the application's own.
void SetExecutableFolder(const QString& folder);

} // namespace platform
