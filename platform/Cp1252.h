#pragma once
// Windows-1252, the single-byte code page of the venues' Windows machines: language files written there
// and the money text of the consumption grid pass through it.
#include <QByteArray>
#include <QString>

namespace platform {

// Every byte maps to one character; the five holes (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the control
// characters of the same number, as Windows does, so every byte survives a round trip.
QString fromCp1252(const QByteArray& bytes);
// A character the code page lacks becomes "?", as Windows writes it.
QByteArray toCp1252(const QString& text);

} // namespace platform
