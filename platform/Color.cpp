/*
 * Turns the stored 0x00BBGGRR values into QColor. A plain value is unpacked byte by byte, and a
 * system colour is looked up in the application palette each time it is used. The two special
 * values give an invalid QColor. resolved builds on toQColor to freeze a system colour into a
 * plain one.
 */
#include "platform/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

namespace {

// The palette role that stands for each system colour index (the operating system's colour table).
QColor systemColor(int index) {
    // The palette is read on every call, so a palette change made while the program runs shows up
    // at the next lookup.
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 0:
        return palette.color(QPalette::Button); // scroll bar
    case 1:
        return palette.color(QPalette::Window); // desktop
    case 2:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 3:
        return palette.color(QPalette::Inactive, QPalette::Highlight);
    case 4:
        return palette.color(QPalette::Window); // menu
    case 5:
        return palette.color(QPalette::Base); // window
    case 6:
        return palette.color(QPalette::Shadow); // window frame
    case 7:
        return palette.color(QPalette::WindowText); // menu text
    case 8:
        return palette.color(QPalette::Text); // window text
    case 9:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 10:
        return palette.color(QPalette::Mid); // active border
    case 11:
        return palette.color(QPalette::Midlight); // inactive border
    case 12:
        return palette.color(QPalette::Dark); // application workspace
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 15:
        return palette.color(QPalette::Button); // button face
    case 16:
        return palette.color(QPalette::Dark); // button shadow
    case 17:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return palette.color(QPalette::ButtonText);
    case 19:
        return palette.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20:
        return palette.color(QPalette::Light); // button highlight
    case 21:
        return palette.color(QPalette::Shadow); // 3-D dark shadow
    case 22:
        return palette.color(QPalette::Midlight); // 3-D light
    case 23:
        return palette.color(QPalette::ToolTipText);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    // Any index above 24 falls back to the window background rather than failing.
    default:
        return palette.color(QPalette::Window);
    }
}

} // namespace

QColor TColor::toQColor() const {
    // clNone and clDefault both give an invalid QColor, so callers can tell "no colour" apart from
    // black.
    if (isNone() || m_value == clDefault.value())
        return QColor();
    // Only the low byte picks the entry: clBtnFace, 0x8000000F, gives index 15, the palette's
    // Button colour.
    if (isSystem())
        return systemColor(int(m_value & 0xff));
    // Red sits in the lowest byte: clMaroon, 0x000080, gives red 128, green 0, blue 0.
    return QColor(int(m_value & 0xff), int(m_value >> 8 & 0xff), int(m_value >> 16 & 0xff));
}

// clNone and clDefault do not have the top bit set, so they come back unchanged rather than as
// black.
TColor TColor::resolved() const {
    return isSystem() ? fromQColor(toQColor()) : *this;
}

} // namespace platform
