#include "platform/SerialPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

int comNumber(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^COM([1-9][0-9]{0,8})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString systemText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

SerialPort::SerialPort() = default;

SerialPort::~SerialPort() {
    Close();
}

void SerialPort::setPort(const QString& name) {
    m_port = name;
}

QString SerialPort::devicePath(const QString& portName) {
    if (portName.isEmpty() || portName.contains(QLatin1Char('/')))
        return {};
    if (QCoreApplication::instance()) {
        const QFileInfo entry(QDir(QCoreApplication::applicationDirPath()), portName);
        // A dangling link still counts: the reader it named is gone, and opening it says so.
        if (entry.exists() || entry.isSymLink())
            return entry.absoluteFilePath();
    }
    const int n = comNumber(portName);
    return n > 0 ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : QString();
}

bool SerialPort::isOpen() const {
    return m_serial && m_serial->isOpen();
}

int SerialPort::fd() const {
    return isOpen() ? static_cast<int>(m_serial->handle()) : -1;
}

void SerialPort::fail(const QString& what, int err) {
    // A failed line stays failed until it is opened again.
    Close();
    QString text = QStringLiteral("%1 %2").arg(what, m_port);
    if (err != 0)
        text += QStringLiteral(": ") + systemText(err);
    throw ESerialError(text);
}

void SerialPort::Open() {
    Close();
    const QString path = devicePath(m_port);
    if (path.isEmpty())
        throw ESerialError(QStringLiteral("Unable to open serial port %1: no such port").arg(m_port));
    const QFileInfo info(path);
    if (!info.exists())
        fail(QStringLiteral("Unable to open serial port"), ENOENT);

    auto serial = std::make_unique<QSerialPort>();
    // The real device behind a link, so that its lock file guards the device and not the link's name.
    serial->setPortName(info.canonicalFilePath());
    serial->setBaudRate(QSerialPort::Baud9600);
    serial->setDataBits(QSerialPort::Data8);
    serial->setParity(QSerialPort::NoParity);
    serial->setStopBits(QSerialPort::OneStop);
    serial->setFlowControl(QSerialPort::NoFlowControl);
    if (!serial->open(QIODevice::ReadOnly)) {
        const QString reason = serial->errorString();
        throw ESerialError(QStringLiteral("Unable to open serial port %1: %2").arg(m_port, reason));
    }
    // A pseudo-terminal has no modem lines and refuses these; a reader never needs them.
    serial->setDataTerminalReady(false);
    serial->setRequestToSend(false);
    serial->clearError();
    m_serial = std::move(serial);
    silenceReadNotifier();
}

int SerialPort::InputCount() {
    if (!isOpen())
        throw ESerialError(QStringLiteral("Serial port %1 is not open").arg(m_port));
    // QSerialPort may already hold bytes it took in while the event loop ran; the rest wait in the driver.
    const qint64 buffered = m_serial->bytesAvailable();
    if (m_serial->error() == QSerialPort::ResourceError && buffered == 0)
        fail(QStringLiteral("Lost the device of serial port"), EIO);

    int waiting = 0;
    if (::ioctl(fd(), FIONREAD, &waiting) < 0)
        fail(QStringLiteral("Unable to count the bytes waiting on serial port"), errno);
    if (buffered + waiting > 0)
        return static_cast<int>(buffered + waiting);

    // Nothing waiting: make sure the device is still there, since a vanished device also reads as empty.
    if (hungUp())
        fail(QStringLiteral("Lost the device of serial port"), EIO);
    return 0;
}

QByteArray SerialPort::ReadStr(int count) {
    if (!isOpen())
        throw ESerialError(QStringLiteral("Serial port %1 is not open").arg(m_port));
    if (count <= 0)
        return {};
    QByteArray result;
    if (m_serial->bytesAvailable() > 0) {
        result = m_serial->read(std::min<qint64>(count, m_serial->bytesAvailable()));
        silenceReadNotifier(); // reading through QSerialPort switches it back on
    }
    while (result.size() < count) {
        char chunk[256];
        const auto want = std::min<qsizetype>(count - result.size(), qsizetype(sizeof chunk));
        const ssize_t n = ::read(fd(), chunk, static_cast<size_t>(want));
        if (n > 0) {
            result.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            fail(QStringLiteral("Unable to read from serial port"), errno);
        // Nothing more to read. A raw line reads as empty both when idle and when hung up; tell them apart.
        if (result.isEmpty() && hungUp())
            fail(QStringLiteral("Unable to read from serial port"), EIO);
        break;
    }
    return result;
}

// The port is read only from the station's poll. QSerialPort's own read notifier would take bytes in behind
// its back and, once the device hangs up, fire without end on a line that reads as empty.
void SerialPort::silenceReadNotifier() {
    for (QSocketNotifier* notifier : m_serial->findChildren<QSocketNotifier*>())
        if (notifier->type() == QSocketNotifier::Read)
            notifier->setEnabled(false);
}

bool SerialPort::hungUp() const {
    pollfd p{fd(), POLLIN, 0};
    if (::poll(&p, 1, 0) < 0)
        return false;
    return p.revents & (POLLHUP | POLLERR | POLLNVAL);
}

void SerialPort::Close() {
    if (m_serial)
        m_serial->close();
    m_serial.reset();
}

} // namespace platform
