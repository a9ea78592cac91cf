#pragma once
// SIGTERM (a service manager stopping the station) and SIGINT (Ctrl+C) delivered as a Qt signal on the
// user-interface thread, so that the program can close as its close button does. The handler only writes
// the signal's number to a socket pair (async-signal-safe); a socket notifier reads it in the event loop.
// One object at a time; its destruction restores the previous handlers, or ignores the signals when the
// program is ending anyway.
#include <QObject>
#include <csignal>

class QSocketNotifier;

namespace platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Holds SIGTERM and SIGINT back in the calling thread (call it first in main, before any thread starts):
    // one that comes before the handler is installed waits for it instead of killing the program. The
    // constructor lets them through again.
    static void holdBack();

    // After this object, the program only ends: a late signal is ignored rather than killing it.
    void ignoreAfterwards() { m_ignoreAfterwards = true; }

signals:
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousInt {};
    bool m_ignoreAfterwards = false;
};

} // namespace platform
