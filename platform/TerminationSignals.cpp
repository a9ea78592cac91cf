/*
 * Turns SIGTERM and SIGINT into the received signal: the handler writes the signal number as one
 * byte into a non-blocking socket pair, and a socket notifier on the other end drains the bytes in
 * the event loop.
 */
#include "platform/TerminationSignals.h"

#include "platform/Errors.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

int g_fds[2] = {-1, -1}; // [0] written by the handler, [1] read by the notifier

void onSignal(int signalNumber) {
    // write may change errno, which the interrupted code could be reading, so it is put back.
    const int saved = errno;
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
    errno = saved;
}

const sigset_t& terminationSet() {
    static const sigset_t set = [] {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGTERM);
        sigaddset(&s, SIGINT);
        return s;
    }();
    return set;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // An open pair means another object already handles the signals.
    if (g_fds[0] >= 0)
        throw Exception(QStringLiteral("Termination signals are already being handled"));
    // Without the socket pair the signals keep their default action: the program still runs.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0) {
        g_fds[0] = g_fds[1] = -1;
        ::pthread_sigmask(SIG_UNBLOCK, &terminationSet(), nullptr);
        return;
    }
    // m_notifier stays null when the pair could not be made, which tells the destructor there is
    // nothing to restore or close.
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal carry on instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &m_previousTerm);
    ::sigaction(SIGINT, &action, &m_previousInt);
    ::pthread_sigmask(SIG_UNBLOCK, &terminationSet(), nullptr);
}

void TerminationSignals::holdBack() {
    ::pthread_sigmask(SIG_BLOCK, &terminationSet(), nullptr);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    if (m_ignoreAfterwards) {
        std::signal(SIGTERM, SIG_IGN);
        std::signal(SIGINT, SIG_IGN);
    } else {
        ::sigaction(SIGTERM, &m_previousTerm, nullptr);
        ::sigaction(SIGINT, &m_previousInt, nullptr);
    }
    delete m_notifier;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

void TerminationSignals::readPending() {
    char byte = 0;
    // The socket is non-blocking, so the loop ends when no byte is left; signals that arrived
    // together each emit received.
    while (::read(g_fds[1], &byte, 1) == 1)
        emit received(int(uchar(byte)));
}

} // namespace platform
