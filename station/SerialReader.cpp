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

// Every tick takes what the reader has sent into the queue behind what was typed before it, also while a
// check runs (the poll goes on inside a check's message box), so that both sources keep their order.
void Tmain::ttbleepTimer() {
    ttbleep->stop();
    if (ReaderPort <= 0)
        return;
    // The port itself failing is reported once, and the reader stays off until the next start; what was
    // queued before still runs.
    const auto portFailed = [this](const std::exception& e) {
        ttbleep->stop();
        platform::HandleException(e);
        runPending();
    };
    try {
        readReader();
    } catch (const std::exception& e) {
        return portFailed(e);
    }
    ttbleep->start();
    // Until the queue is done and the port has nothing new (what came while a check of this tick ran).
    while (runPending()) {
        try {
            if (!readReader())
                break;
        } catch (const std::exception& e) {
            return portFailed(e);
        }
    }
}

// Queues every byte waiting in the port; true when there was any. Throws when the port fails.
bool Tmain::readReader() {
    if (!bleep->isOpen())
        return false;
    const qint64 waiting = bleep->InputCount();
    if (waiting <= 0)
        return false;
    const QByteArray bytes = bleep->ReadStr(int(qMin<qint64>(waiting, 1 << 20)));
    for (const char byte : bytes)
        m_pending.append(
            {QChar(uchar(byte)), true}); // a byte is the character of the same code: 243 is U+00F3
    return !bytes.isEmpty();
}

// One character from the reader: its end character is Enter, its start character empties the number,
// the characters of its set go to the key handler and the rest is dropped. A key that fails (the
// database down during a check) is reported like a typed one; false then.
bool Tmain::readerInput(QChar c) {
    try {
        if (c == ReaderEndChar)
            FormKeyPress(QChar(13));
        else if (c == ReaderStartChar)
            CardBuffer.clear();
        else if (passesThrough(c.unicode()))
            FormKeyPress(c);
        return true;
    } catch (const std::exception& e) {
        platform::HandleException(e);
    }
    return false;
}
