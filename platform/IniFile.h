#pragma once
// INI files with the rules of the Windows private-profile functions: names without regard to case,
// blanks trimmed, one pair of surrounding quotes stripped, values read up to 2047 characters, no caching
// (every read reads the file, every write reaches the disk at once through a crash-safe replace).
// Encodings: UTF-16LE with BOM, UTF-8 (BOM or not), Windows-1252 for a file that is not valid UTF-8;
// a write keeps the file's encoding and a new file is UTF-8.
#include <QString>
#include <QStringList>

namespace platform {

class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString& fileName() const { return m_fileName; }

    // Reads throw EFileError naming the file when it is a pipe, a device, a folder or larger than 16 MB.
    // The value, or def when the file, section or key is missing. A present empty value is "".
    QString readString(const QString& section, const QString& key, const QString& def) const;
    // The value as a whole decimal number; def when missing, empty or no whole number.
    int readInteger(const QString& section, const QString& key, int def) const;
    // True when the section holds at least one key, as with Delphi's TIniFile.
    bool sectionExists(const QString& section) const;
    // Key names of a section in file order (empty when the section is missing).
    QStringList readSection(const QString& section) const;
    QStringList readSections() const;

    // Throws EIniFileException("Unable to write to <fileName>") when the write is refused.
    void writeString(const QString& section, const QString& key, const QString& value);

private:
    QString m_fileName;
};

} // namespace platform
