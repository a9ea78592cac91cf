/*
 * Opens a raw-mode pseudo-terminal pair and writes bytes into its master end. write() reads the
 * slave's input-queue size with FIONREAD before and after writing, and returns only once the new
 * bytes are readable from the slave. A failed openpty leaves both descriptors at -1, so isValid()
 * is false, write() returns false and pending() returns -1.
 */
#include "tests/support/Pty.h"

#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

Pty::Pty() {
    char name[PATH_MAX] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) < 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
}

Pty::~Pty() {
    closeMaster();
    if (m_slave >= 0)
        ::close(m_slave);
}

bool Pty::write(const QByteArray& bytes) {
    if (m_master < 0)
        return false;
    // Counted before writing, because the wait below looks for this count plus the new bytes; for
    // example, 3 already queued and 5 written waits for 8.
    const int before = pending();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    // The kernel hands bytes from master to slave in a worker of its own; wait until they have arrived.
    QDeadlineTimer deadline(5000);
    while (pending() < before + bytes.size()) {
        if (deadline.hasExpired())
            return false;
        QThread::usleep(200);
    }
    return true;
}

void Pty::closeMaster() {
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

int Pty::pending() const {
    int n = 0;
    if (m_slave < 0 || ::ioctl(m_slave, FIONREAD, &n) < 0)
        return -1;
    return n;
}

} // namespace testsupport
