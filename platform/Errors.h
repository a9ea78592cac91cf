#pragma once
// The error kinds the station and its libraries raise. Every one carries the text the user sees;
// the default error dialog shows what() of whatever leaves an event handler.
#include <QString>
#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// A settings or language file write that the system refused: "Unable to write to <file>".
class EIniFileException : public Exception {
    using Exception::Exception;
};
// A text that is no number, no time or no date where one is needed.
class EConvertError : public Exception {
    using Exception::Exception;
};
// A call that reached an abstract operation.
class EAbstractError : public Exception {
    using Exception::Exception;
};
// A property that cannot take the value, or a component of the wrong kind.
class EInvalidCast : public Exception {
    using Exception::Exception;
};
// A list index outside the list: "List index out of bounds (%d)".
class EListError : public Exception {
    using Exception::Exception;
};
// A file that cannot be opened, read or written.
class EFileError : public Exception {
    using Exception::Exception;
};
// Anything a database, its driver or a data link file reported.
class EDatabaseError : public Exception {
    using Exception::Exception;
};
// A statement that waited out its busy wait on a database another program holds locked.
class EDatabaseBusy : public EDatabaseError {
public:
    explicit EDatabaseBusy(QString message) : EDatabaseError(std::move(message)) {}
};
// A serial port that cannot be opened, counted or read.
class ESerialError : public Exception {
    using Exception::Exception;
};

} // namespace platform
