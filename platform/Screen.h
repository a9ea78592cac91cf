#pragma once
// The primary display's size in pixels, as the components read it for their placement. Tests pin a size so
// that placement does not depend on the machine (or the offscreen platform's default screen).
#include <QSize>

namespace platform {

QSize screenSize();
inline int screenWidth() {
    return screenSize().width();
}
inline int screenHeight() {
    return screenSize().height();
}

// Pins the size that screenSize() reports; an invalid size (the default) gives the real primary screen again.
void setScreenSize(const QSize& size = QSize());

} // namespace platform
