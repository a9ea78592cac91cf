#pragma once
// A pseudo-terminal pair in raw mode for tests of the serial reader: the test writes on the master, the
// code under test opens the slave by its path.
#include <QByteArray>
#include <QString>

namespace testsupport {

class Pty {
public:
    Pty();  // check isValid()
    ~Pty(); // closes both ends
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool isValid() const { return m_master >= 0 && m_slave >= 0; }
    int masterFd() const { return m_master; }
    // The slave end is kept open too so tests can inspect its settings with tcgetattr.
    int slaveFd() const { return m_slave; }
    QString slavePath() const { return m_slavePath; }

    // Writes on the master and waits (up to a few seconds) until the bytes can be read from the slave, so a
    // reader that polls right after sees them.
    bool write(const QByteArray& bytes);
    void closeMaster();

    // Bytes waiting on the slave's input queue.
    int pending() const;

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

} // namespace testsupport
