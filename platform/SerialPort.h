#pragma once
// A numbered serial port ("COM" + n) for a reader the station only reads from: 9600 baud, 8N1, no flow
// control, DTR and RTS off. The device is the entry named like the port in the executable's folder when
// there is one (a link to /dev/ttyUSB0, a pseudo-terminal, ...), otherwise /dev/ttyS(n-1).
#include "platform/Errors.h"
#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

namespace platform {

class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    void setPort(const QString& name);
    QString port() const { return m_port; }

    // The device file that Open would use for the port name, or empty when the name names none.
    static QString devicePath(const QString& portName);

    // Each of these throws ESerialError when the port fails.
    void Open();
    int InputCount();
    QByteArray ReadStr(int count);

    bool isOpen() const;
    void Close();

private:
    [[noreturn]] void fail(const QString& what, int err);
    int fd() const;
    bool hungUp() const;
    void silenceReadNotifier();

    QString m_port;
    std::unique_ptr<QSerialPort> m_serial;
};

} // namespace platform
