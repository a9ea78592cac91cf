/*
 * Reads a whole file through POSIX calls, but only once it is shown to be a regular file no larger
 * than the caller's limit. The file is opened without blocking, then fstat on that same descriptor
 * decides its kind and size, and the bytes are read in 64 KiB pieces while being counted against
 * the limit. Fd closes the descriptor on every return and throw, and kindOf supplies the words for
 * a refusal.
 */
#include "platform/RegularFile.h"

#include "platform/Errors.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    // Character and block devices both read as "a device".
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a plain file");
}

// Owns one descriptor; a failed open leaves -1, which is not closed.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize) {
    if (path.isEmpty())
        return std::nullopt;
    // O_NONBLOCK: opening a named pipe must not wait for a writer; what it is shows before any read.
    const Fd file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    // A missing or unopenable file gives nullopt, not an exception.
    if (file.fd < 0)
        return std::nullopt;
    struct stat info {};
    // fstat on the open descriptor checks the very file that will be read, not whatever the path
    // names later.
    if (::fstat(file.fd, &info) != 0)
        return std::nullopt;
    if (!S_ISREG(info.st_mode))
        throw EFileError(QStringLiteral("The file \"%1\" is %2, not a regular file, so it cannot be read.")
                             .arg(path, kindOf(info.st_mode)));
    const auto tooLarge = [&] {
        return EFileError(QStringLiteral("The file \"%1\" is too large to be read (more than %2 bytes).")
                              .arg(path)
                              .arg(maxSize));
    };
    // Refused at once when the stated size is already over the limit.
    if (info.st_size > maxSize)
        throw tooLarge();
    // The size may grow while it is read (or lie, as in /proc): never read past the limit.
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EFileError(QStringLiteral("The file \"%1\" cannot be read: %2")
                                 .arg(path, QString::fromLocal8Bit(strerror(errno))));
        if (n == 0)
            break;
        // Checked before appending, so bytes never exceed maxSize: holding 90 of a 100-byte limit,
        // a read of 20 throws.
        if (bytes.size() + n > maxSize)
            throw tooLarge();
        bytes.append(buffer, n);
    }
    return bytes;
}

} // namespace platform
