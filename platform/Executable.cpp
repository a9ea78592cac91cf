/*
 * Keeps an optional folder override in a function-local static; ExecutableFolder returns it when
 * set, else the application's folder.
 */
#include "platform/Executable.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {
QString& folderOverride() {
    static QString folder;
    return folder;
}
} // namespace

QString ExecutableFolder() {
    const QString& set = folderOverride();
    return set.isEmpty() ? QCoreApplication::applicationDirPath() : set;
}

void SetExecutableFolder(const QString& folder) {
    // Stored absolute and cleaned, so "tools/../bin/" becomes the current folder's bin without a
    // trailing separator.
    folderOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace platform
