// IniFile against files as Windows programs leave them: the private-profile reading rules, writes
// that leave every other byte alone, refused writes and damaged files.
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using platform::IniFile;

namespace {

// Cp1252Bom: a UTF-8 BOM that an editor put in front of Windows-1252 text.
enum Enc { Utf8, Utf8Bom, Utf16Le, Cp1252, Cp1252Bom };

// The bytes a Windows editor would save for text in each encoding (only the few non-ASCII
// characters these tests use are needed for 1252).
QByteArray encode(int enc, const QString& text) {
    // Produces no byte-order mark; bom() supplies that separately, so a test can put a BOM in
    // front of text in another encoding.
    switch (enc) {
    case Utf16Le:
        return QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case Cp1252:
    case Cp1252Bom: {
        QByteArray out;
        for (QChar c : text)
            out += c == QChar(0x20AC) ? '\x80' : c.unicode() <= 0xFF ? char(c.unicode()) : '?';
        return out;
    }
    default:
        // Both UTF-8 variants land here; they differ only in what bom() returns.
        return text.toUtf8();
    }
}

QByteArray bom(int enc) {
    switch (enc) {
    case Utf16Le:
        return QByteArray("\xFF\xFE", 2);
    case Utf8Bom:
    case Cp1252Bom:
        return QByteArray("\xEF\xBB\xBF", 3);
    default:
        // Plain UTF-8 and Windows-1252 files start with no mark.
        return {};
    }
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as empty, so comparing against an empty array cannot tell
    // "absent" from "empty".
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    // One temporary folder serves the whole test object, so files written by one test are still
    // there for the next; writeLayout removes test.ini first for that reason.
    void init() { QVERIFY(m_dir.isValid()); }

    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void longValueIsCut();
    void missingFileReadsDefaults();
    void fileThatIsNoFileIsAnError_data();
    void fileThatIsNoFileIsAnError();
    void sections();
    void everyReadSeesTheDisk();

    void encodingsSurviveWrite_data();
    void encodingsSurviveWrite();
    void writeLayout_data();
    void writeLayout();
    void refusedWrite_data();
    void refusedWrite();
    void fullDiskLeavesFileAlone();
    void writeKeepsModeAndLink();

    void randomBytesNeverCrash();

private:
    // Every helper path lies in m_dir. With no argument, it names the single file most tests
    // reuse.
    QString path(const QString& name = QStringLiteral("test.ini")) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestIniFile::readString_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray basic = "[Main]\r\nKey=value\r\n";
    QTest::newRow("plain") << basic << "Main"
                           << "Key"
                           << "value";
    QTest::newRow("section case") << basic << "MAIN"
                                  << "Key"
                                  << "value";
    QTest::newRow("key case") << basic << "Main"
                              << "kEY"
                              << "value";
    // The section and key names arrive with blanks around them and must still match, so IniFile
    // trims the names it is given.
    QTest::newRow("names trimmed by caller") << basic << " Main "
                                             << " Key "
                                             << "value";
    QTest::newRow("blanks in file") << QByteArray("  [  Main  ]  \r\n   Key   =   a b   \r\n") << "Main"
                                    << "Key"
                                    << "a b";
    QTest::newRow("tabs in file") << QByteArray("[Main]\r\n\tKey\t=\tv\t\r\n") << "Main"
                                  << "Key"
                                  << "v";
    // Exactly one pair of matching outer quotes, double or single, is removed. What lies inside,
    // blanks included, is kept as written.
    QTest::newRow("double quotes") << QByteArray("[Main]\r\nKey=\"  quoted  \"\r\n") << "Main"
                                   << "Key"
                                   << "  quoted  ";
    QTest::newRow("single quotes") << QByteArray("[Main]\r\nKey='it'\r\n") << "Main"
                                   << "Key"
                                   << "it";
    QTest::newRow("one pair only") << QByteArray("[Main]\r\nKey=\"\"x\"\"\r\n") << "Main"
                                   << "Key"
                                   << "\"x\"";
    // Quotes that do not match, or a single quote character, are left in the value untouched.
    QTest::newRow("unmatched quotes") << QByteArray("[Main]\r\nKey=\"x'\r\n") << "Main"
                                      << "Key"
                                      << "\"x'";
    QTest::newRow("lone quote") << QByteArray("[Main]\r\nKey=\"\r\n") << "Main"
                                << "Key"
                                << "\"";
    QTest::newRow("inner quotes") << QByteArray("[Main]\r\nKey=a \"b\" c\r\n") << "Main"
                                  << "Key"
                                  << "a \"b\" c";
    QTest::newRow("empty value") << QByteArray("[Main]\r\nKey=\r\n") << "Main"
                                 << "Key"
                                 << "";
    QTest::newRow("blank value") << QByteArray("[Main]\r\nKey=   \r\n") << "Main"
                                 << "Key"
                                 << "";
    QTest::newRow("empty quotes") << QByteArray("[Main]\r\nKey=\"\"\r\n") << "Main"
                                  << "Key"
                                  << "";
    // Only the first '=' separates key from value. Later ones belong to the value.
    QTest::newRow("first equals splits") << QByteArray("[Main]\r\nKey=a=b\r\n") << "Main"
                                         << "Key"
                                         << "a=b";
    QTest::newRow("missing key") << basic << "Main"
                                 << "Other"
                                 << "DEF";
    QTest::newRow("missing section") << basic << "Other"
                                     << "Key"
                                     << "DEF";
    QTest::newRow("key of another section") << QByteArray("[A]\r\nKey=a\r\n[B]\r\nOther=b\r\n") << "B"
                                            << "Key"
                                            << "DEF";
    // Lines starting with ';' are comments, and keys above the first section header belong to no
    // section; both rows must fall back to the default.
    QTest::newRow("comment is no key") << QByteArray("[Main]\r\n;Key=v\r\n") << "Main"
                                       << "Key"
                                       << "DEF";
    QTest::newRow("key before any section") << QByteArray("Key=v\r\n[Main]\r\n") << "Main"
                                            << "Key"
                                            << "DEF";
    QTest::newRow("line without equals") << QByteArray("[Main]\r\nKey\r\n") << "Main"
                                         << "Key"
                                         << "DEF";
    QTest::newRow("text after bracket") << QByteArray("[Main] ; note\r\nKey=v\r\n") << "Main"
                                        << "Key"
                                        << "v";
    // Duplicates are not merged: the first matching key and the first matching section, compared
    // without case, give the value.
    QTest::newRow("first key wins") << QByteArray("[Main]\r\nKey=1\r\nKEY=2\r\n") << "Main"
                                    << "Key"
                                    << "1";
    QTest::newRow("first section wins") << QByteArray("[Main]\r\nKey=1\r\n[main]\r\nKey=2\r\n") << "Main"
                                        << "Key"
                                        << "1";
    // LF-only and CR-only line breaks split lines just like CRLF.
    QTest::newRow("lf lines") << QByteArray("[Main]\nA=1\nKey=v\n") << "Main"
                              << "Key"
                              << "v";
    QTest::newRow("cr lines") << QByteArray("[Main]\rA=1\rKey=v\r") << "Main"
                              << "Key"
                              << "v";
    QTest::newRow("no final break") << QByteArray("[Main]\r\nKey=v") << "Main"
                                    << "Key"
                                    << "v";
    // The case-insensitive match also covers non-ASCII letters: "main" finds [Main] and "CARTÃO"
    // finds Cartão.
    QTest::newRow("utf-8 text") << QByteArray("[Main]\r\nCartão=Ç ã €\r\n") << "main"
                                << "CARTÃO"
                                << "Ç ã €";
    QTest::newRow("empty file") << QByteArray() << "Main"
                                << "Key"
                                << "DEF";
}

void TestIniFile::readString() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    writeBytes(path(), content);
    const QString got = IniFile(path()).readString(section, key, QStringLiteral("DEF"));
    QCOMPARE(got, expected);
    // A present empty value is text, not a missing key.
    QCOMPARE(got.isNull(), false);
}

void TestIniFile::readInteger_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("blanks") << "  -7  " << -7;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("leading zeros") << "007" << 7;
    // Hex is accepted with a '$' or '0x' prefix and may carry a sign.
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("0x hex") << "0x1f" << 31;
    QTest::newRow("negative hex") << "-$10" << -16;
    // Hex is read as 32 bits, so all bits set gives -1 rather than an overflow.
    QTest::newRow("hex all bits") << "$FFFFFFFF" << -1;
    QTest::newRow("max") << "2147483647" << 2147483647;
    QTest::newRow("min") << "-2147483648" << int(-2147483647 - 1);
    // One past the int range, in decimal or hex, is not clamped; it yields the default -99.
    QTest::newRow("overflow") << "2147483648" << -99;
    QTest::newRow("hex overflow") << "$100000000" << -99;
    QTest::newRow("quoted") << "\"12\"" << 12;
    QTest::newRow("empty") << "" << -99;
    QTest::newRow("letters") << "12a" << -99;
    QTest::newRow("fraction") << "1.5" << -99;
    QTest::newRow("inner blank") << "1 2" << -99;
    QTest::newRow("sign only") << "-" << -99;
    QTest::newRow("prefix only") << "0x" << -99;
    // Digits outside ASCII, here Arabic-Indic, are not numbers.
    QTest::newRow("arabic digits") << "\u0661\u0662" << -99;
}

void TestIniFile::readInteger() {
    QFETCH(QString, stored);
    QFETCH(int, expected);
    writeBytes(path(), "[S]\r\nN=" + stored.toUtf8() + "\r\n");
    QCOMPARE(IniFile(path()).readInteger("S", "N", -99), expected);
}

void TestIniFile::longValueIsCut() {
    QString value;
    for (int i = 0; i < 3000; ++i)
        value += QChar(u'a' + i % 26);
    writeBytes(path(), "[S]\r\nLong=" + value.toUtf8() + "\r\n");
    // Of 3000 characters cycling through a to z, only the first 2047 come back.
    QCOMPARE(IniFile(path()).readString("S", "Long", {}), value.left(2047));
}

void TestIniFile::missingFileReadsDefaults() {
    const IniFile ini(path("none.ini"));
    QCOMPARE(ini.readString("S", "K", "def"), QStringLiteral("def"));
    QCOMPARE(ini.readInteger("S", "K", 5), 5);
    QVERIFY(!ini.sectionExists("S"));
    QVERIFY(ini.readSection("S").isEmpty());
    QVERIFY(ini.readSections().isEmpty());
    // Reads never create the file they look at.
    QVERIFY(!QFile::exists(path("none.ini")));
}

void TestIniFile::fileThatIsNoFileIsAnError_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said"); // what the message calls it
    QTest::newRow("named pipe") << "pipe"
                                << "a named pipe";
    QTest::newRow("link to /dev/zero") << "/dev/zero"
                                       << "a device";
    QTest::newRow("link to /dev/urandom") << "/dev/urandom"
                                          << "a device";
    QTest::newRow("folder") << "folder"
                            << "a folder";
    // The 16 MiB limit is tested one byte past it.
    QTest::newRow("beyond 16 MB") << "big"
                                  << "too large";
}

// Reading one would block or never end: every read and write fails at once with a message naming it.
void TestIniFile::fileThatIsNoFileIsAnError() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("odd.ini"));
    if (kind == u"pipe") {
        // A FIFO with no writer would block an ordinary open or read forever.
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(file));
    } else if (kind == u"big") {
        QFile big(file);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // resize gives a file of 16 MiB plus one byte without writing its contents.
        QVERIFY(big.resize((qint64(16) << 20) + 1));
    } else {
        // Any other row names a device, reached through a symbolic link called odd.ini.
        QVERIFY(QFile::link(kind, file));
    }
    IniFile ini(file);
    // Three calls on the same object: a read of one key, a read of all sections, then a write.
    // Each must throw rather than return.
    for (int call = 0; call < 3; ++call) {
        try {
            if (call == 0)
                ini.readString("S", "K", "def");
            else if (call == 1)
                ini.readSections();
            else
                ini.writeString("S", "K", "v");
            QFAIL("no error");
        } catch (const platform::Exception& e) {
            // The read messages, and the write message for the oversized file, quote the path and
            // say what kind of thing it is. The other writes give only the generic write failure.
            if (call < 2 || kind == u"big") {
                QVERIFY2(e.message().contains(u'"' + file + u'"'), qPrintable(e.message()));
                QVERIFY2(e.message().contains(said), qPrintable(e.message()));
            } else {
                QCOMPARE(e.message(), QStringLiteral("Unable to write to ") + file);
            }
        }
    }
}

void TestIniFile::sections() {
    writeBytes(path(),
               "[One]\r\nA=1\r\n;B=2\r\nnoise\r\n c = 3\r\n[Empty]\r\n[two]\r\nX=\r\n[ONE]\r\nD=4\r\n");
    const IniFile ini(path());
    // Section names keep their first spelling and file order, and the later [ONE] is dropped as a
    // duplicate.
    QCOMPARE(ini.readSections(), QStringList({"One", "Empty", "two"}));
    // Only the first [One] block counts, so D=4 from [ONE] is absent. The comment and the line
    // without '=' are skipped, and " c = 3 " is listed as "c".
    QCOMPARE(ini.readSection("one"), QStringList({"A", "c"}));
    QCOMPARE(ini.readSection("Two"), QStringList({"X"}));
    QVERIFY(ini.sectionExists("TWO"));
    // As Delphi's TIniFile: a section without keys does not count.
    QVERIFY(!ini.sectionExists("Empty"));
    QVERIFY(!ini.sectionExists("Three"));
}

// The IniFile exists before the file does and keeps no cache: each read reparses the current file.
void TestIniFile::everyReadSeesTheDisk() {
    const IniFile ini(path());
    writeBytes(path(), "[S]\r\nK=1\r\n");
    QCOMPARE(ini.readString("S", "K", {}), QStringLiteral("1"));
    writeBytes(path(), "[S]\r\nK=2\r\n");
    QCOMPARE(ini.readString("S", "K", {}), QStringLiteral("2"));
}

void TestIniFile::encodingsSurviveWrite_data() {
    QTest::addColumn<int>("enc");
    QTest::addColumn<QString>("eol");
    QTest::addColumn<QByteArray>("rawLine"); // bytes that must come back untouched
    QTest::addColumn<QString>("storedBack"); // what the file gives back for "€漢"

    // ';' followed by every byte from 0x80 to 0xFF. The line holds bytes Windows-1252 leaves
    // undefined, and the write must copy it back byte for byte.
    QByteArray every1252High = ";";
    for (int b = 0x80; b <= 0xFF; ++b)
        every1252High += char(b);
    QTest::newRow("utf-16le bom") << int(Utf16Le) << "\r\n"
                                  << QByteArray(";\0\0\xD8\r\0\n\0", 8) // a lone surrogate
                                  << "€漢";
    QTest::newRow("windows-1252") << int(Cp1252) << "\r\n"
                                  << every1252High + "\r\n"
                                  << "€?";
    // A UTF-8 mark whose following text is not valid UTF-8. The expected "€?" shows that values
    // are read and written as Windows-1252 here.
    QTest::newRow("utf-8 bom before windows-1252 text") << int(Cp1252Bom) << "\r\n"
                                                        << QByteArray(";\xE3\r\n") << "€?";
    // Three bytes that form a byte-order mark inside a comment line, which must not be taken for
    // one.
    QTest::newRow("utf-8 bom") << int(Utf8Bom) << "\r\n" << QByteArray(";\xEF\xBB\xBF\r\n") << "€漢";
    QTest::newRow("utf-8 lf") << int(Utf8) << "\n" << QByteArray(";x\n") << "€漢";
}

void TestIniFile::encodingsSurviveWrite() {
    QFETCH(int, enc);
    QFETCH(QString, eol);
    QFETCH(QByteArray, rawLine);
    QFETCH(QString, storedBack);
    // Converts the test's LF-only text to the row's line break, then to its encoding, so expected
    // bytes are built the same way as the file.
    const auto e = [&](const QString& text) { return encode(enc, QString(text).replace("\n", eol)); };

    // Everything before the Count line. head and tail must come back identical, proving the write
    // replaced only that one line.
    const QByteArray head = bom(enc) + e("[Main]\n") + rawLine + e("Text = \"Ç ã €\"\n");
    const QByteArray tail = e("; end of main\n[Other]\nx='q'\n");
    writeBytes(path(), head + e("Count=1\n") + tail);

    IniFile ini(path());
    QCOMPARE(ini.readString("main", "text", {}), QStringLiteral("Ç ã €"));
    QCOMPARE(ini.readString("other", "X", {}), QStringLiteral("q"));

    // "€漢" must go out in the file's own encoding. Windows-1252 cannot hold 漢, so it is stored as
    // '?'.
    ini.writeString("Main", "Count", "€漢");
    QCOMPARE(readBytes(path()), head + e("Count=" + storedBack + "\n") + tail);
    QCOMPARE(ini.readString("Main", "Count", {}), storedBack);

    // A new section is appended after the last line, in the file's encoding and line-break style.
    ini.writeString("Novo", "Chave", "ã");
    QCOMPARE(readBytes(path()), head + e("Count=" + storedBack + "\n") + tail + e("[Novo]\nChave=ã\n"));
    QCOMPARE(ini.readString("NOVO", "chave", {}), QStringLiteral("ã"));
    QCOMPARE(ini.readString("Main", "Text", {}), QStringLiteral("Ç ã €"));
}

void TestIniFile::writeLayout_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("in place") << true << QByteArray("[A]\r\nk=1\r\nj=2\r\n") << "A"
                              << "k"
                              << "9" << QByteArray("[A]\r\nk=9\r\nj=2\r\n");
    // The section header keeps its blanks and case. The rewritten line keeps the file's key
    // spelling but drops the blanks around key and value.
    QTest::newRow("in place, other case and blanks") << true << QByteArray("[ a ]\r\n  K = 1 \r\n") << "A"
                                                     << "k"
                                                     << "9" << QByteArray("[ a ]\r\nK=9\r\n");
    QTest::newRow("in place, first of two") << true << QByteArray("[A]\r\nk=1\r\nk=2\r\n") << "A"
                                            << "k"
                                            << "9" << QByteArray("[A]\r\nk=9\r\nk=2\r\n");
    QTest::newRow("empty value") << true << QByteArray("[A]\r\nk=1\r\n") << "A"
                                 << "k"
                                 << "" << QByteArray("[A]\r\nk=\r\n");
    // A new key goes right after the section's last key, ahead of the trailing comment and blank
    // line.
    QTest::newRow("new key after last key of section")
        << true << QByteArray("[A]\r\nk=1\r\n; note\r\n\r\n[B]\r\nx=1\r\n") << "a"
        << "n"
        << "2" << QByteArray("[A]\r\nk=1\r\nn=2\r\n; note\r\n\r\n[B]\r\nx=1\r\n");
    QTest::newRow("new key in empty section") << true << QByteArray("[A]\r\n[B]\r\n") << "A"
                                              << "n"
                                              << "2" << QByteArray("[A]\r\nn=2\r\n[B]\r\n");
    // When the file ends without a line break, one is added before the new line.
    QTest::newRow("new key, section ends the file") << true << QByteArray("[A]\r\nk=1") << "A"
                                                    << "n"
                                                    << "2" << QByteArray("[A]\r\nk=1\r\nn=2\r\n");
    QTest::newRow("new section") << true << QByteArray("[A]\r\nk=1\r\n") << "B"
                                 << "n"
                                 << "2" << QByteArray("[A]\r\nk=1\r\n[B]\r\nn=2\r\n");
    QTest::newRow("new section, no final break") << true << QByteArray("[A]\r\nk=1") << "B"
                                                 << "n"
                                                 << "2" << QByteArray("[A]\r\nk=1\r\n[B]\r\nn=2\r\n");
    QTest::newRow("lf file keeps lf") << true << QByteArray("[A]\nk=1\n") << "A"
                                      << "n"
                                      << "2" << QByteArray("[A]\nk=1\nn=2\n");
    // An empty or missing file gets CRLF breaks. The "new file" row also shows it is written as
    // UTF-8.
    QTest::newRow("empty file") << true << QByteArray() << "A"
                                << "n"
                                << "2" << QByteArray("[A]\r\nn=2\r\n");
    QTest::newRow("new file") << false << QByteArray() << "A"
                              << "n"
                              << "Ç" << QByteArray("[A]\r\nn=Ç\r\n");
    // CRLF and LF in the value each become one space, so the value cannot start a fake [B]
    // section.
    QTest::newRow("line break in value stays on one line")
        << true << QByteArray("[A]\r\n") << "A"
        << "n"
        << "a\r\n[B]\nb" << QByteArray("[A]\r\nn=a [B] b\r\n");
}

void TestIniFile::writeLayout() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QFile::remove(path());
    if (exists)
        writeBytes(path(), before);

    IniFile ini(path());
    ini.writeString(section, key, value);
    QCOMPARE(readBytes(path()), after);
    // The temporary file of the safe replace is gone.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("test.ini"));
}

void TestIniFile::refusedWrite_data() {
    QTest::addColumn<QString>("sub"); // folder of the file
    QTest::addColumn<bool>("lockFile");
    QTest::addColumn<bool>("lockFolder");
    QTest::newRow("read-only file") << "rofile" << true << false;
    QTest::newRow("read-only folder") << "rofolder" << false << true;
    QTest::newRow("missing folder") << "missing" << false << false;
}

void TestIniFile::refusedWrite() {
    QFETCH(QString, sub);
    QFETCH(bool, lockFile);
    QFETCH(bool, lockFolder);
    const QString folder = m_dir.filePath(sub);
    const QString file = folder + "/lang.lng";
    const QByteArray content = "[main]\r\nCaption=Janela\r\n";
    // For the "missing" row neither the folder nor the file is created.
    const bool makeFile = sub != "missing";
    if (makeFile) {
        QVERIFY(QDir().mkpath(folder));
        writeBytes(file, content);
    }
    // Permissions as Windows' read-only attribute: refused even for root.
    if (lockFile)
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0444) == 0);
    if (lockFolder)
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);

    IniFile ini(file);
    QString message;
    try {
        ini.writeString("main", "Caption", "Outra");
    } catch (const platform::EIniFileException& e) {
        message = e.message();
    }
    // Permissions are restored right after the attempt and before any QCOMPARE. A failed check
    // returns early, and this keeps the temporary folder from being left locked. On the missing
    // row these chmod calls fail harmlessly.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ::chmod(QFile::encodeName(file).constData(), 0644);

    // Every refusal gives the same message. A failed write must leave the file, the folder listing
    // and later reads unchanged.
    QCOMPARE(message, "Unable to write to " + file);
    if (makeFile) {
        QCOMPARE(readBytes(file), content);
        QCOMPARE(left, QStringList("lang.lng"));
        QCOMPARE(ini.readString("main", "Caption", {}), QStringLiteral("Janela"));
    } else {
        // A failed write must not create the folder it was missing.
        QVERIFY(!QFile::exists(folder));
    }
}

void TestIniFile::fullDiskLeavesFileAlone() {
    // More than 4000 bytes, so the temporary copy passes the 1024-byte limit set below.
    const QByteArray content = "[main]\r\nCaption=Janela\r\nLong=" + QByteArray(4000, 'x') + "\r\n";
    writeBytes(path(), content);
    // A file size limit fails the write of the temporary copy the way a full disk would.
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Without ignoring SIGXFSZ, crossing the size limit would kill the test process instead of
    // failing the write call.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    QString message;
    try {
        IniFile(path()).writeString("main", "Caption", "Outra");
    } catch (const platform::EIniFileException& e) {
        message = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(message, "Unable to write to " + path());
    QCOMPARE(readBytes(path()), content);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("test.ini"));
}

void TestIniFile::writeKeepsModeAndLink() {
    writeBytes(path(), "[A]\r\nk=1\r\n");
    QVERIFY(::chmod(QFile::encodeName(path()).constData(), 0640) == 0);
    const QString link = path("link.ini");
    QVERIFY(QFile::link(path(), link));

    // Writing through the symbolic link must replace the target's contents and keep the link a
    // link, not turn it into a regular file.
    IniFile(link).writeString("A", "k", "2");
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(path()), QByteArray("[A]\r\nk=2\r\n"));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path()).constData(), &st) == 0);
    // The 07777 mask keeps the permission bits plus the setuid, setgid and sticky bits, all of
    // which must survive the replace.
    QCOMPARE(int(st.st_mode & 07777), 0640);
    QFile::remove(link);
}

void TestIniFile::randomBytesNeverCrash() {
    // Seeded so that a failure can be replayed; bytes biased toward what the parser looks at.
    QRandomGenerator rng(20240601);
    // Characters the parser reacts to, BOM and high bytes, and a NUL. sizeof minus one skips only
    // the literal's terminating NUL.
    static const char pieces[] = "[]=;\"' \t\r\n\xFF\xFE\xEF\xBB\xBF\x80\xC3\x00Ss";
    IniFile ini(path());
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes;
        // Every fourth round starts with a UTF-16LE mark, so the UTF-16 path gets random input
        // too.
        if (round % 4 == 0)
            bytes = "\xFF\xFE";
        // Lengths run from 0 to 599. Each byte is equally likely to be fully random or drawn from
        // pieces.
        const int length = int(rng.bounded(600));
        for (int i = 0; i < length; ++i)
            bytes += rng.bounded(2) ? char(rng.bounded(256)) : pieces[rng.bounded(int(sizeof pieces - 1))];
        writeBytes(path(), bytes);

        ini.readString("S", "s", "d");
        ini.readInteger("S", "s", 0);
        // Every section and key that readSections and readSection report is read back, so their
        // results must be usable as names.
        for (const QString& section : ini.readSections())
            for (const QString& key : ini.readSection(section))
                ini.readString(section, key, {});

        // Whatever the file held, what is written is what is read next.
        ini.writeString("S", "s", "value");
        QCOMPARE(ini.readString("S", "s", "d"), QStringLiteral("value"));
    }
}

// Entry point with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
