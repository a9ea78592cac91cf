// The serial card reader: opened when the window is shown, then polled every 200 ms.
#include "station/_main.h"

#include "localization/LanguagePacks.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"

namespace {

// The characters a reader may hand to the key handler besides its start and end characters.
bool passesThrough(ushort c) {
    return (c >= 33 && c <= 38) || (c >= 40 && c <= 43) || c == 45 || c == 47 || (c >= 48 && c <= 57) ||
           (c >= 60 && c <= 62) || (c >= 65 && c <= 90) || c == 92 || c == 95 || (c >= 97 && c <= 122) ||
           c == 124 || c == 126 || c == 170 || c == 171 || c == 186 || c == 187;
}

} // namespace

bool Tmain::ReaderPassesThrough(QChar c) {
    return passesThrough(c.unicode());
}

void Tmain::openReader() {
    try {
        bleep->setPort(QStringLiteral("COM") + QString::number(ReaderPort));
        bleep->Open();
    } catch (const std::exception&) {
        platform::MessageBox(
            text(QStringLiteral("ErrorOpeningPort"), QStringLiteral("Erro na abertura da porta")) +
                QLatin1Char(' ') + QString::number(ReaderPort),
            text(QStringLiteral("Error"), QStringLiteral("Erro")), platform::MsgIcon::Error);
        ReaderPort = 0;
    }
}

void Tmain::ttbleepTimer() {
    ttbleep->stop();
    if (ReaderPort <= 0)
        return;
    // A check still running (a message box of its reactivation is open): the bytes wait in the port
    // until it has ended, so that no second check starts inside the first.
    if (checkRunning()) {
        ttbleep->start();
        return;
    }
    bool portFailed = false;
    try {
        while (bleep->InputCount() > 0) {
            const QByteArray byte = bleep->ReadStr(1);
            if (byte.isEmpty())
                break;
            // A byte is the character of the same code: 243 is U+00F3.
            const QChar c(uchar(byte.at(0)));
            bool handled = true;
            if (c == ReaderEndChar)
                handled = readerKey(QChar(13));
            else if (c == ReaderStartChar)
                CardBuffer.clear();
            else if (passesThrough(c.unicode()))
                handled = readerKey(c);
            if (!handled)
                break; // the rest waits for the next tick
        }
    } catch (const std::exception& e) {
        // The port itself failed: reported once, and the reader stays off until the next start.
        portFailed = true;
        platform::HandleException(e);
    }
    if (!portFailed)
        ttbleep->start();
    // Keys typed while a check of this drain showed a message run now, whatever became of the port.
    runPending();
}

// A key that fails (the database down during a check) is reported like a typed one; false ends the drain.
bool Tmain::readerKey(QChar key) {
    try {
        FormKeyPress(key);
        return true;
    } catch (const std::exception& e) {
        platform::HandleException(e);
    }
    return false;
}
