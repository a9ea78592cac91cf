#pragma once
// Reading a file that must be a plain file on disk. A settings, language or link file that is a named
// pipe, a device (a link to /dev/zero or /dev/urandom) or a folder would block the reader or never end;
// such a file is refused before a byte is read, and a file larger than the caller's limit is refused too.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The file's bytes; nullopt when it does not exist or cannot be opened. Throws EFileError naming the file
// when it is no regular file or holds more than maxSize bytes. Never blocks on a pipe.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize);

} // namespace platform
