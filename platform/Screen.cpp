/*
 * Reports the primary screen's size, or a pinned size instead; the pin lives in one function-local
 * static that setScreenSize sets.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {
namespace {
QSize& pinned() {
    static QSize size;
    return size;
}
} // namespace

QSize screenSize() {
    if (pinned().isValid())
        return pinned();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void setScreenSize(const QSize& size) {
    pinned() = size;
}

} // namespace platform
