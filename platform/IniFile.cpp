#include "platform/IniFile.h"

#include "platform/Convert.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// GetPrivateProfileStringW reads into a 2048-character buffer: one is the terminator.
constexpr qsizetype MaxValueLength = 2047;

// Windows1252Bom: a UTF-8 BOM in front of bytes that are not UTF-8 (an editor's mix-up); the BOM is no
// text of the file, but it is kept.
enum class Encoding { Utf8, Utf8Bom, Utf16Le, Windows1252, Windows1252Bom };

// One line of the file as found: its text without the line break, and the break itself
// ("\r\n", "\n", "\r" or "" for the last line), so that a write can give back every other byte.
struct Line {
    QString text;
    QString eol;
};

struct Document {
    Encoding encoding = Encoding::Utf8;
    QList<Line> lines;
    QByteArray trailing; // an odd last byte of a UTF-16 file, kept as it was
};

// Decoded by hand so that lone surrogates come back unchanged on a write.
QString decodeUtf16Le(const char* data, qsizetype byteCount) {
    const qsizetype n = byteCount / 2;
    QString out(n, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < n; ++i)
        dst[i] = QChar(char16_t(uchar(data[2 * i]) | (uchar(data[2 * i + 1]) << 8)));
    return out;
}

QByteArray encodeUtf16Le(const QString& text) {
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[2 * i] = char(c & 0xFF);
        out[2 * i + 1] = char(c >> 8);
    }
    return out;
}

std::optional<QString> decodeUtf8Strict(QByteArrayView bytes) {
    // ConvertInitialBom: a BOM was already taken off; anything left is text.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QList<Line> splitLines(const QString& text) {
    QList<Line> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        qsizetype breakLen = (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        lines.append({text.mid(start, i - start), text.mid(i, breakLen)});
        i += breakLen - 1;
        start = i + 1;
    }
    if (start < n)
        lines.append({text.mid(start), QString()});
    return lines;
}

Document parseBytes(const QByteArray& bytes) {
    Document doc;
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        doc.encoding = Encoding::Utf16Le;
        text = decodeUtf16Le(bytes.constData() + 2, bytes.size() - 2);
        if ((bytes.size() - 2) % 2)
            doc.trailing = bytes.right(1);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArrayView body = QByteArrayView(bytes).sliced(3);
        if (auto utf8 = decodeUtf8Strict(body)) {
            doc.encoding = Encoding::Utf8Bom;
            text = *utf8;
        } else {
            doc.encoding = Encoding::Windows1252Bom;
            text = fromCp1252(body.toByteArray());
        }
    } else if (auto utf8 = decodeUtf8Strict(bytes)) {
        doc.encoding = Encoding::Utf8;
        text = *utf8;
    } else {
        doc.encoding = Encoding::Windows1252;
        text = fromCp1252(bytes);
    }
    doc.lines = splitLines(text);
    return doc;
}

QByteArray serialize(const Document& doc) {
    QString text;
    for (const Line& line : doc.lines)
        text += line.text + line.eol;
    switch (doc.encoding) {
    case Encoding::Utf16Le:
        return QByteArray("\xFF\xFE", 2) + encodeUtf16Le(text) + doc.trailing;
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
    case Encoding::Windows1252:
        return toCp1252(text);
    case Encoding::Windows1252Bom:
        return QByteArray("\xEF\xBB\xBF", 3) + toCp1252(text);
    case Encoding::Utf8:
        break;
    }
    return text.toUtf8();
}

// What a line says, with the file's names and values trimmed.
struct Parsed {
    enum Kind { Other, Section, Key } kind = Other;
    QString name; // section or key name
    QString value;
};

Parsed parseLine(const QString& raw) {
    const QString line = raw.trimmed();
    Parsed p;
    if (line.startsWith(u'[')) {
        const qsizetype close = line.indexOf(u']', 1);
        p.kind = Parsed::Section;
        p.name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
        return p;
    }
    if (line.startsWith(u';'))
        return p;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return p;
    p.kind = Parsed::Key;
    p.name = line.left(eq).trimmed();
    QString value = line.mid(eq + 1).trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    p.value = value;
    return p;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The lines [first, end) of the first section with this name: first is the header line.
struct SectionRange {
    qsizetype header = -1;
    qsizetype end = -1;
};

SectionRange findSection(const QList<Line>& lines, const QString& section) {
    const QString wanted = section.trimmed();
    SectionRange range;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Parsed p = parseLine(lines[i].text);
        if (p.kind != Parsed::Section)
            continue;
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (sameName(p.name, wanted))
            range.header = i;
    }
    if (range.header >= 0)
        range.end = lines.size();
    return range;
}

// Reading never fails: a missing or unreadable file reads as an empty one.
std::optional<Document> loadForRead(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseBytes(file.readAll());
}

std::optional<QString> lookup(const QString& fileName, const QString& section, const QString& key) {
    const auto doc = loadForRead(fileName);
    if (!doc)
        return std::nullopt;
    const SectionRange range = findSection(doc->lines, section);
    if (range.header < 0)
        return std::nullopt;
    const QString wanted = key.trimmed();
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const Parsed p = parseLine(doc->lines[i].text);
        if (p.kind == Parsed::Key && sameName(p.name, wanted))
            return p.value.isNull() ? QStringLiteral("") : p.value.left(MaxValueLength);
    }
    return std::nullopt;
}

// Names and values are single-line in this format: a line break inside one would split the
// entry and could forge a section header, so it is written as a blank.
QString singleLine(const QString& text) {
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

// Windows refuses a write to a file or folder with the read-only attribute whoever asks; the
// owner write bit plays that part here, so a write is refused even when running as root.
bool writeAllowed(const QFileInfo& file) {
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir() || !folder.isWritable() || !folder.permission(QFile::WriteOwner))
        return false;
    if (file.exists()) {
        if (!file.isFile() || !file.isWritable() || !file.permission(QFile::WriteOwner))
            return false;
    }
    return true;
}

// The crash-safe replace: a temporary file in the same folder, every byte checked (QSaveFile
// was seen to commit a short write), flushed to disk, then renamed over the old file.
bool replaceFile(const QFileInfo& info, const QByteArray& bytes) {
    // A link is followed, so the link stays and its target gets the new text.
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folderName = QFile::encodeName(targetInfo.absolutePath());

    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = folderName + "/." + QFile::encodeName(targetInfo.fileName()) + '.' +
                   QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = true;
    struct stat st {};
    if (::stat(targetName.constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= n;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tempName.constData(), targetName.constData()) == 0;
    if (!ok) {
        ::unlink(tempName.constData());
        return false;
    }
    const int dirFd = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd); // the rename itself reaches the disk
        ::close(dirFd);
    }
    return true;
}

} // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    return lookup(m_fileName, section, key).value_or(def);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const auto text = lookup(m_fileName, section, key);
    if (!text)
        return def;
    return parseInteger(*text).value_or(def);
}

bool IniFile::sectionExists(const QString& section) const {
    // As Delphi's TIniFile: a section counts when it holds a key.
    return !readSection(section).isEmpty();
}

QStringList IniFile::readSection(const QString& section) const {
    QStringList keys;
    const auto doc = loadForRead(m_fileName);
    if (!doc)
        return keys;
    const SectionRange range = findSection(doc->lines, section);
    for (qsizetype i = range.header + 1; range.header >= 0 && i < range.end; ++i) {
        const Parsed p = parseLine(doc->lines[i].text);
        if (p.kind == Parsed::Key)
            keys.append(p.name);
    }
    return keys;
}

QStringList IniFile::readSections() const {
    QStringList sections;
    const auto doc = loadForRead(m_fileName);
    if (!doc)
        return sections;
    for (const Line& line : doc->lines) {
        const Parsed p = parseLine(line.text);
        if (p.kind == Parsed::Section && !sections.contains(p.name, Qt::CaseInsensitive))
            sections.append(p.name);
    }
    return sections;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const auto refuse = [this]() {
        return EIniFileException(QStringLiteral("Unable to write to ") + m_fileName);
    };
    const QFileInfo info(m_fileName);
    if (m_fileName.isEmpty() || !writeAllowed(info))
        throw refuse();

    Document doc;
    if (info.exists()) {
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw refuse();
        doc = parseBytes(file.readAll());
    }

    QString eol = QStringLiteral("\r\n"); // a new file gets Windows line breaks
    for (const Line& line : doc.lines) {
        if (!line.eol.isEmpty()) {
            eol = line.eol;
            break;
        }
    }
    const QString sectionName = singleLine(section).trimmed();
    const QString keyName = singleLine(key).trimmed();
    const QString newValue = singleLine(value);

    // The line before an insertion point must end, or the new line would join it.
    const auto terminate = [&](qsizetype index) {
        if (index >= 0 && doc.lines[index].eol.isEmpty())
            doc.lines[index].eol = eol;
    };

    const SectionRange range = findSection(doc.lines, sectionName);
    if (range.header < 0) {
        terminate(doc.lines.size() - 1);
        doc.lines.append({QLatin1Char('[') + sectionName + QLatin1Char(']'), eol});
        doc.lines.append({keyName + QLatin1Char('=') + newValue, eol});
    } else {
        qsizetype lastKey = range.header;
        bool replaced = false;
        for (qsizetype i = range.header + 1; i < range.end; ++i) {
            const Parsed p = parseLine(doc.lines[i].text);
            if (p.kind != Parsed::Key)
                continue;
            if (sameName(p.name, keyName)) {
                // The file's spelling of the key stays.
                doc.lines[i].text = p.name + QLatin1Char('=') + newValue;
                replaced = true;
                break;
            }
            lastKey = i;
        }
        if (!replaced) {
            terminate(lastKey);
            doc.lines.insert(lastKey + 1, {keyName + QLatin1Char('=') + newValue, eol});
        }
    }

    if (!replaceFile(info, serialize(doc)))
        throw refuse();
}

} // namespace platform
