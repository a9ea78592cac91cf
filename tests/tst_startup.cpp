// Start-up of the station: settings with their defaults, language file and translation, link files
// (plain and scrambled), logo and keypad switches, the local log, layout on resize.
#include "localization/LanguagePacks.h"
#include "platform/IniFile.h"
#include "platform/Query.h"
#include "station/EncryptIt.h"
#include "tests/support/Files.h"
#include "tests/support/StationFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>
#include <sys/stat.h>

using testsupport::fileBytes;
using testsupport::PosFixture;
using testsupport::StationFixture;
using testsupport::writeBytes;

namespace {

// Moves the plain link aside and leaves its scrambled form in its place.
QByteArray scrambleLink(StationFixture& f, quint16 key = DefaultXdlKey) {
    // Reads the plain link before removing it, so the returned bytes are the exact text a test can
    // later compare with what the station descrambled.
    const QString udl = f.dir() + QStringLiteral("/QVRest.udl");
    const QByteArray plain = fileBytes(udl);
    QFile::remove(udl);
    // Only the key varies; the multiplier and addend are the defaults, so a test that sets "Chave
    // XDL" in the settings scrambles with the same key it expects the station to use.
    writeBytes(f.dir() + QStringLiteral("/QVRest.xdl"),
               Encrypt(plain, key, DefaultXdlMultiplier, DefaultXdlAddend));
    return plain;
}

// Sorted by name and limited to files, hidden ones included, so two listings of the same folder
// taken at different moments compare equal with QCOMPARE unless a file was added or removed.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The picture is filled with one colour; only its size matters, because the logo tests tell which
// file was loaded by the size of the picture shown.
void writePicture(const QString& path, const QSize& size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // QVERIFY returns from this helper only; the failure is still recorded for the running test,
    // but the caller goes on to start the station.
    QVERIFY(image.save(path, format));
}

} // namespace

// Each slot builds its own StationFixture, adjusts settings or files in f.dir() before f.start(),
// then checks the main window that start returns; every *_data slot feeds rows to the slot of the
// same name.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // With no settings file every value comes from the station's defaults, and the country code
    // "PT" names a language file that is never written or read.
    void noSettingsFileTakesTheDefaults() {
        StationFixture f;
        QVERIFY(!QFile::exists(f.iniPath()));
        Tmain& m = f.start();
        QCOMPARE(m.CountryCode, QStringLiteral("PT"));
        QCOMPARE(m.lang->File()->fileName(), f.dir() + QStringLiteral("/PT.lng"));
        QVERIFY(!QFile::exists(f.dir() + QStringLiteral("/PT.lng"))); // "PT" is not translated
        // Both switches default to on: the logo is shown and the keypad field accepts input.
        QVERIFY(m.qlogo1->isVisible());
        QVERIFY(m.numcartao->isEnabled());
        QCOMPARE(m.MaxDigits, 5);
        QCOMPARE(m.ReaderPort, 0);
        QCOMPARE(m.CheckCard, 1);
        QCOMPARE(m.ShowMovements, 0);
        QCOMPARE(m.ReactivateMode, 0);
        QCOMPARE(m.ReaderStartChar, QChar(0x00F3));
        QCOMPARE(m.ReaderEndChar, QChar(0x00F4));
        QVERIFY(m.langdebug);
        QCOMPARE(m.windowTitle(), QStringLiteral("QVCheckout"));
        QVERIFY(m.windowFlags() & Qt::FramelessWindowHint);
        // No dialog was raised during a default start.
        QVERIFY(f.dialogs().entries().isEmpty());
        // The poll starts with the window and, with no reader configured, ends at its first tick.
        QVERIFY(m.ttbleep->isActive());
        QTRY_VERIFY(!m.ttbleep->isActive());
        // Built-in texts stay in place because "PT" is never applied; the card field starts empty.
        QCOMPARE(f.caption("nomecli"), QStringLiteral("Por favor passe o seu cartão"));
        QCOMPARE(f.caption("numcartao"), QString());
    }

    // Integers are read after trimming blanks: "  8  " gives 8, while "", "abc" and "7.5" are not
    // whole numbers and give the default 5; zero and negatives are taken as they are.
    void integerSettingsFallBackToTheirDefaults_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("maxDigits");
        QTest::newRow("absent") << QString() << 5;
        QTest::newRow("empty") << QStringLiteral("") << 5;
        QTest::newRow("no number") << QStringLiteral("abc") << 5;
        QTest::newRow("decimal") << QStringLiteral("7.5") << 5;
        QTest::newRow("blanks around") << QStringLiteral("  8  ") << 8;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("negative") << QStringLiteral("-3") << -3;
    }
    void integerSettingsFallBackToTheirDefaults() {
        QFETCH(QString, value);
        QFETCH(int, maxDigits);
        StationFixture f;
        // Set in every row, so the check on CheckCard shows that a setting beside one that fell
        // back is still read.
        f.setting(QStringLiteral("Verificar Cartao"), QStringLiteral("2"));
        // A null value leaves the key out of the file entirely, which is a separate case from the
        // empty text of the "empty" row.
        if (!value.isNull())
            f.setting(QStringLiteral("Numero Maximo de Digitos"), value);
        Tmain& m = f.start();
        QCOMPARE(m.MaxDigits, maxDigits);
        QCOMPARE(m.CheckCard, 2);
    }

    // The code is used verbatim in the file name: case is kept, and an empty code gives the file
    // ".lng".
    void countryCodeNamesTheLanguageFileAndTranslates_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::newRow("lower case") << QStringLiteral("pt") << QStringLiteral("pt.lng");
        QTest::newRow("empty") << QStringLiteral("") << QStringLiteral(".lng");
        QTest::newRow("other") << QStringLiteral("EN") << QStringLiteral("EN.lng");
    }
    void countryCodeNamesTheLanguageFileAndTranslates() {
        QFETCH(QString, code);
        QFETCH(QString, file);
        StationFixture f;
        f.setting(QStringLiteral("COUNTRYCODE"), code);
        const QString lng = f.dir() + QLatin1Char('/') + file;

        // First start: the built-in texts are written under [main], then applied.
        {
            Tmain& m = f.start();
            QCOMPARE(m.CountryCode, code);
            QVERIFY(QFile::exists(lng));
            // Reads back the file the station wrote, to check its [main] section against the
            // built-in texts.
            platform::IniFile written(lng);
            QVERIFY(written.sectionExists(QStringLiteral("main")));
            QCOMPARE(written.readString(QStringLiteral("main"), QStringLiteral("Caption"), QString()),
                     QStringLiteral("QVCheckout"));
            QCOMPARE(written.readString(QStringLiteral("main"), QStringLiteral("nomecli"), QString()),
                     QStringLiteral("Por favor passe o seu cartão"));
            // The fill's caption is an object, never a text of the window.
            QCOMPARE(
                written.readString(QStringLiteral("main"), QStringLiteral("fill"), QStringLiteral("none")),
                QStringLiteral("none"));
            QVERIFY(f.dialogs().entries().isEmpty());
            // The block keeps m out of reach once f.stop() has ended this window, before the
            // second start below.
            f.stop();
        }
        // Second start: the section exists and is only applied.
        platform::IniFile(lng).writeString(QStringLiteral("main"), QStringLiteral("nomecli"),
                                           QStringLiteral("Please swipe your card"));
        platform::IniFile(lng).writeString(QStringLiteral("main"), QStringLiteral("autorizada"),
                                           QStringLiteral("EXIT AUTHORISED"));
        // Snapshot taken so that the comparison after the second start proves the station did not
        // write the file again.
        const QByteArray before = fileBytes(lng);
        f.start();
        QCOMPARE(f.caption("nomecli"), QStringLiteral("Please swipe your card"));
        QCOMPARE(f.caption("autorizada"), QStringLiteral("EXIT AUTHORISED"));
        QCOMPARE(fileBytes(lng), before);
    }

    // Even when a PT.lng file with a [main] section exists, "PT" is not translated, so the
    // built-in caption stays.
    void countryCodePtLeavesAnExistingLanguageFileUnapplied() {
        StationFixture f;
        platform::IniFile(f.dir() + QStringLiteral("/PT.lng"))
            .writeString(QStringLiteral("main"), QStringLiteral("nomecli"), QStringLiteral("outro texto"));
        f.start();
        QCOMPARE(f.caption("nomecli"), QStringLiteral("Por favor passe o seu cartão"));
    }

    // A read-only language file without a [main] section makes the export of the built-in texts
    // fail; that ends creation, so the steps after it do not run.
    void refusedExportEndsCreationButShowsTheWindow() {
        StationFixture f;
        f.setting(QStringLiteral("COUNTRYCODE"), QStringLiteral("EN"));
        f.setting(QStringLiteral("LOGOTIPO QUORVELA"), QStringLiteral("0"));
        const QString lng = f.dir() + QStringLiteral("/EN.lng");
        // The file has a [Global] section but no [main], so the station tries to write [main] into
        // it.
        writeBytes(lng, "[Global]\r\nx=1\r\n");
        // Read permission only, for owner, group and others, so the write of the built-in texts
        // fails.
        QFile::setPermissions(lng, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        Tmain& m = f.start();
        QVERIFY(m.isVisible());
        QCOMPARE(f.exceptionTexts(), QStringList{QStringLiteral("Unable to write to ") + lng});
        // Visible although "LOGOTIPO QUORVELA" is 0, which shows that the logo switch was never
        // reached; the empty link file name shows the same for the link step.
        QVERIFY(m.qlogo1->isVisible()); // the later steps did not run
        QCOMPARE(m.udlFileName(), QString());
        QCOMPARE(fileBytes(lng), QByteArray("[Global]\r\nx=1\r\n"));
    }

    // Only the exact text "0" turns a switch off; "00", the empty text and "no" leave it on.
    void switchesActOnlyOnTheExactTextZero_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("00") << QStringLiteral("00") << true;
        QTest::newRow("empty") << QStringLiteral("") << true;
        QTest::newRow("no") << QStringLiteral("no") << true;
    }
    // The logo and keypad switches share one value in each row and follow the same rule.
    void switchesActOnlyOnTheExactTextZero() {
        QFETCH(QString, value);
        QFETCH(bool, on);
        StationFixture f;
        f.setting(QStringLiteral("LOGOTIPO QUORVELA"), value);
        f.setting(QStringLiteral("TECLADO"), value);
        Tmain& m = f.start();
        QCOMPARE(m.qlogo1->isVisible(), on);
        QCOMPARE(m.numcartao->isEnabled(), on);
    }

    // The two pictures have different sizes, 50×40 and 60×30, so the size shown tells which file
    // was loaded; with both present the .bmp is taken.
    void logoFile_data() {
        QTest::addColumn<bool>("bmp");
        QTest::addColumn<bool>("jpg");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("bmp") << true << false << QSize(50, 40);
        QTest::newRow("jpeg") << false << true << QSize(60, 30);
        QTest::newRow("both: the bmp wins") << true << true << QSize(50, 40);
    }
    void logoFile() {
        QFETCH(bool, bmp);
        QFETCH(bool, jpg);
        QFETCH(QSize, shown);
        StationFixture f;
        if (bmp)
            writePicture(f.dir() + QStringLiteral("/logo.bmp"), QSize(50, 40), "BMP");
        if (jpg)
            writePicture(f.dir() + QStringLiteral("/logo.jpg"), QSize(60, 30), "JPEG");
        Tmain& m = f.start();
        QCOMPARE(m.qlogo1->picture().size(), shown);
    }

    // Loading the logo file does not depend on the visibility switch: the hidden logo still
    // carries the 60×30 picture.
    void hiddenLogoStillLoadsTheFile() {
        StationFixture f;
        f.setting(QStringLiteral("LOGOTIPO QUORVELA"), QStringLiteral("0"));
        writePicture(f.dir() + QStringLiteral("/logo.jpg"), QSize(60, 30), "JPEG");
        Tmain& m = f.start();
        QVERIFY(!m.qlogo1->isVisible());
        QCOMPARE(m.qlogo1->picture().size(), QSize(60, 30));
    }

    // A logo.bmp that is no picture leaves the built-in resource picture in place, and no dialog
    // is raised.
    void unreadableLogoKeepsTheBuiltInPicture() {
        StationFixture f;
        writeBytes(f.dir() + QStringLiteral("/logo.bmp"), "not a picture at all");
        Tmain& m = f.start();
        QCOMPARE(m.qlogo1->picture().size(), QImage(QStringLiteral(":/resources/logo.png")).size());
        QVERIFY(f.dialogs().entries().isEmpty());
    }

    // A plain QVRest.udl is used where it stands, even with a QVRest.xdl beside it; the .xdl is
    // never descrambled, or its garbage would have failed the swipe.
    void plainLinkBesideScrambledIsUsedInPlace() {
        StationFixture f;
        writeBytes(f.dir() + QStringLiteral("/QVRest.xdl"), "garbage that would not descramble to a link");
        f.pos().addCard({.numero = 5, .estado = 0});
        {
            Tmain& m = f.start();
            QCOMPARE(m.udlFileName(), f.dir() + QStringLiteral("/QVRest.udl"));
            // The plain link belongs to the venue, so it is not marked for deletion.
            QVERIFY(!m.deleteUdl());
            f.swipe(QStringLiteral("5"));
            QVERIFY(f.exceptionTexts().isEmpty());
            // Swiping card 5 moved it from estado 0 to 1, which proves the link reached the
            // point-of-sale database.
            QCOMPARE(f.pos().value(QStringLiteral("SELECT estado FROM cartoes WHERE numero=5")).toInt(), 1);
            f.stop();
        }
        // The plain link survives the station's stop.
        QVERIFY(QFile::exists(f.dir() + QStringLiteral("/QVRest.udl")));
    }

    // A null key setting leaves "Chave XDL" unset, so the station must use DefaultXdlKey; the
    // other row sets the key 4660 in the settings.
    void scrambledLinkIsDescrambledInMemoryOnly_data() {
        QTest::addColumn<QString>("keySetting");
        QTest::addColumn<int>("key");
        QTest::newRow("built-in key") << QString() << int(DefaultXdlKey);
        QTest::newRow("key from the settings") << QStringLiteral("4660") << 4660;
    }
    void scrambledLinkIsDescrambledInMemoryOnly() {
        QFETCH(QString, keySetting);
        QFETCH(int, key);
        // A private temporary folder, so that nothing else running on the machine shows up in it.
        QTemporaryDir privateTemp;
        const QByteArray oldTemp = qgetenv("TMPDIR");
        // QDir::tempPath() follows TMPDIR on Unix, so any temporary file the station made would
        // land in this private folder.
        qputenv("TMPDIR", privateTemp.path().toUtf8());
        // The guard puts TMPDIR back at the end of the slot, even when a check returns early.
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", oldTemp); });
        // Confirms the redirect took effect before the folder listings below rely on it.
        QCOMPARE(QDir::tempPath(), privateTemp.path());
        StationFixture f;
        if (!keySetting.isNull())
            f.setting(QStringLiteral("Chave XDL"), keySetting);
        const QByteArray plain = scrambleLink(f, quint16(key));
        f.pos().addCard({.numero = 9, .estado = 0});
        // Listings taken before start, so any file the station creates in either folder shows up
        // in the comparisons after the swipe.
        const QStringList tempBefore = filesIn(QDir::tempPath());
        const QStringList dirBefore = filesIn(f.dir());
        Tmain& m = f.start();
        f.swipe(QStringLiteral("9"));
        QVERIFY2(f.exceptionTexts().isEmpty(), qPrintable(f.exceptionTexts().join(QLatin1Char('\n'))));
        QCOMPARE(f.pos().value(QStringLiteral("SELECT estado FROM cartoes WHERE numero=9")).toInt(), 1);
        // No temporary plain link was written, so there is none to delete.
        QVERIFY(!m.deleteUdl());
        // The descrambled link never reaches the disk.
        QCOMPARE(filesIn(QDir::tempPath()), tempBefore);
        QStringList dirAfter = filesIn(f.dir());
        // SQLite may leave a rollback journal from the swipe's write; it is dropped so that only
        // files the station itself might add are compared.
        dirAfter.removeAll(QStringLiteral("pos.db-journal"));
        QCOMPARE(dirAfter, dirBefore);
        // Nor does its text, in any form, in any file there.
        const QString initString = PosFixture::sqliteInitString(f.pos().posPath());
        QCOMPARE(plain, PosFixture::linkFileBytes(initString));
        // The UTF-16 bytes in host order, alongside the UTF-8 form checked at the end, so the text
        // is searched in both encodings.
        const QByteArray utf16(reinterpret_cast<const char*>(initString.utf16()), initString.size() * 2);
        for (const QString& dir : {QDir::tempPath(), f.dir()}) {
            for (const QString& name : filesIn(dir)) {
                const QByteArray bytes = fileBytes(QDir(dir).filePath(name));
                QVERIFY2(!bytes.contains(utf16) && !bytes.contains(initString.toUtf8()), qPrintable(name));
            }
        }
    }

    // An empty .xdl raises nothing at start; the failure only comes when the swipe runs its first
    // statement.
    void emptyScrambledLinkFailsWhenAStatementRuns() {
        StationFixture f;
        QFile::remove(f.dir() + QStringLiteral("/QVRest.udl"));
        writeBytes(f.dir() + QStringLiteral("/QVRest.xdl"), QByteArray());
        Tmain& m = f.start();
        QVERIFY(f.exceptionTexts().isEmpty());
        f.swipe(QStringLiteral("12"));
        QCOMPARE(f.exceptionTexts().size(), 1);
        // The number stays in the buffer after the failure.
        QCOMPARE(m.CardBuffer, QStringLiteral("12")); // kept for the next Enter
        QVERIFY(!m.tt->isActive());
        QVERIFY(!m.ttclean->isActive());
    }

    // Three files times five kinds give fifteen rows, each named "file kind", such as "PT.lng
    // pipe".
    void filesThatAreNoFilesAreReported_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind"); // pipe, a link to a device, folder, oversized
        for (const char* file : {"QVCheckout.ini", "PT.lng", "QVRest.xdl"})
            for (const char* kind : {"pipe", "/dev/zero", "/dev/urandom", "folder", "oversized"})
                QTest::addRow("%s %s", file, kind) << QString::fromLatin1(file) << QString::fromLatin1(kind);
    }
    // A settings, language or scrambled link file that is a pipe, a device, a folder or far too large is
    // reported by name at start; the window still comes up and the station runs on without the file.
    void filesThatAreNoFilesAreReported() {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        StationFixture f;
        f.pos().addCard({.numero = 5, .estado = 0});
        const QString path = f.dir() + u'/' + file;
        // Written before the file is replaced below, so when the settings file itself is replaced
        // this value is lost and MaxDigits falls back to 5; otherwise it reads 7.
        f.setting(QStringLiteral("Numero Maximo de Digitos"), QStringLiteral("7"));
        // Without the plain link the station turns to QVRest.xdl, which is the file under test in
        // these rows.
        if (file == u"QVRest.xdl")
            QFile::remove(f.dir() + QStringLiteral("/QVRest.udl"));
        QFile::remove(path);
        if (kind == u"pipe") {
            // mkfifo returns 0 on success; mode 0600 gives read and write to the owner only.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"oversized") {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            // qint64(64) << 20 is 67,108,864 bytes, 64 MiB.
            QVERIFY(big.resize(qint64(64) << 20)); // sparse: costs no disk
        } else {
            // The remaining kinds are device paths; the file becomes a symbolic link to that
            // device.
            QVERIFY(QFile::link(kind, path));
        }

        Tmain& m = f.start();

        QVERIFY(m.isVisible());
        const QStringList errors = f.exceptionTexts();
        QCOMPARE(errors.size(), 1);
        // The message must name the path in double quotes.
        QVERIFY2(errors.first().contains(u'"' + path + u'"'), qPrintable(errors.first()));
        QCOMPARE(m.MaxDigits, file == u"QVCheckout.ini" ? 5 : 7); // without its settings: the defaults
        f.swipe(QStringLiteral("5"));
        if (file == u"QVRest.xdl") {
            QCOMPARE(f.exceptionTexts().size(), 2); // no link: the check fails as with a missing one
        } else {
            QCOMPARE(f.exceptionTexts().size(), 1);
            // The swipe of card 5 succeeded, so only the one start-up error was raised.
            QCOMPARE(f.caption("autorizada"), QStringLiteral("BEM VINDO(A)"));
        }
    }

    // Without QVRest.udl the station looks for QVRest.xdl, and the error names that file.
    void missingLinkFileIsReportedAndTheStationRunsOn() {
        StationFixture f;
        f.setting(QStringLiteral("TECLADO"), QStringLiteral("0"));
        QFile::remove(f.dir() + QStringLiteral("/QVRest.udl"));
        Tmain& m = f.start();
        QVERIFY(m.isVisible());
        const QStringList errors = f.exceptionTexts();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("QVRest.xdl")), qPrintable(errors.first()));
        QVERIFY(!m.numcartao->isEnabled()); // the steps before the link file took effect
        QCOMPARE(m.udlFileName(), QString());
        f.swipe(QStringLiteral("3"));
        // The swipe fails as well, adding a second error to the one from start.
        QCOMPARE(f.exceptionTexts().size(), 2);
        // The keyboard goes on working: the failed number waits for Enter, digits begin a new one.
        f.type(QStringLiteral("45"));
        QCOMPARE(m.CardBuffer, QStringLiteral("45"));
    }

    // A SQL Server link to port 1 on the local host, with a two-second connect timeout, fails to
    // connect; the error text shown must not contain the password from the link.
    void sqlServerLinkToAClosedPortFailsWithoutThePassword() {
        StationFixture f;
        PosFixture::writeLinkFile(
            f.dir() + QStringLiteral("/QVRest.udl"),
            QStringLiteral("Provider=SQLOLEDB.1;Password=Pa55-word;Persist Security Info=True;"
                           "User ID=sa;Initial Catalog=QVRest;Data Source=127.0.0.1,1;"
                           "Connect Timeout=2"));
        Tmain& m = f.start();
        f.swipe(QStringLiteral("1"));
        const QStringList errors = f.exceptionTexts();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(!errors.first().contains(QStringLiteral("Pa55-word")), qPrintable(errors.first()));
        // The swiped number is kept in the buffer after the failed connection.
        QCOMPARE(m.CardBuffer, QStringLiteral("1"));
    }

    // A row put in the local log before start is gone after start.
    void localLogIsEmptiedAtStartAndItsAbsenceIsSilent() {
        StationFixture f;
        f.pos().local().exec(QStringLiteral("INSERT INTO tabela (cartao, nome) VALUES ('1', 'x')"));
        f.start();
        QCOMPARE(f.pos().local().count(QStringLiteral("SELECT * FROM tabela")), 0);
        f.stop();

        // With the local log's link file removed, start raises no dialog.
        QFile::remove(f.dir() + QStringLiteral("/QVCheckout.UDL"));
        f.start();
        QVERIFY(f.dialogs().entries().isEmpty());
    }

    // The expected left edges equal (width − 793 + 1) / 2 in integer division, 793 being
    // imagebox's width at design size: 1280 gives 244, 848 gives 28 and 1025 gives 116.
    void resizeKeepsTheResultPanelCentred_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("left");
        QTest::newRow("1280") << 1280 << 244;
        QTest::newRow("848") << 848 << 28;
        QTest::newRow("1025") << 1025 << 116;
    }
    void resizeKeepsTheResultPanelCentred() {
        QFETCH(int, width);
        QFETCH(int, left);
        StationFixture f;
        Tmain& m = f.start();
        // Leaves any maximised or full-screen state, so the resize below takes effect.
        m.setWindowState(Qt::WindowNoState);
        m.resize(width, 700);
        QCOMPARE(m.imagebox->x(), left);
        // 304 is its place at the design height of 600; at 700 the panel moves down 100 to 404.
        QCOMPARE(m.imagebox->y(), 700 - 600 + 304); // keeps its distance to the bottom edge
        // At the design width 848 this gives 806, the place LMDSimplePanel1 takes in the rows
        // below.
        QCOMPARE(m.btclose->parentWidget()->x(), width - 42);
    }

    // Rects are at the design size 848×600; rows with shown false are elements hidden at start,
    // and captotal and lbtotal stand partly above the top edge.
    void elementsStandAtTheirDesignPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("fontPixels"); // 0: not checked
        QTest::addColumn<QColor>("color");   // invalid: not checked
        QTest::addColumn<bool>("shown");
        const QColor none;
        QTest::newRow("fill") << "fill" << QRect(0, 0, 848, 154) << 0 << none << true;
        QTest::newRow("qlogo1") << "qlogo1" << QRect(3, 3, 422, 230) << 0 << none << true;
        QTest::newRow("LMDSimpleLabel1")
            << "LMDSimpleLabel1" << QRect(3, 574, 236, 28) << 21 << QColor(Qt::white) << true;
        QTest::newRow("LMDSimplePanel1") << "LMDSimplePanel1" << QRect(806, 4, 40, 40) << 0 << none << true;
        QTest::newRow("captotal") << "captotal" << QRect(478, -1, 97, 48) << 37 << QColor(Qt::black) << false;
        QTest::newRow("lbtotal") << "lbtotal" << QRect(581, -2, 219, 48) << 37 << QColor(Qt::yellow) << false;
        QTest::newRow("foto") << "foto" << QRect(477, 46, 329, 252) << 0 << none << false;
        QTest::newRow("lista") << "lista" << QRect(485, 46, 329, 252) << 0 << none << false;
        QTest::newRow("imagebox") << "imagebox" << QRect(28, 304, 793, 264) << 0 << none << true;
        QTest::newRow("imgyes") << "imgyes" << QRect(16, 27, 139, 118) << 0 << none << false;
        QTest::newRow("imgno") << "imgno" << QRect(16, 11, 129, 137) << 0 << none << false;
        QTest::newRow("nomecli") << "nomecli" << QRect(86, 0, 606, 47) << 37 << QColor(Qt::yellow) << true;
        QTest::newRow("numcartao") << "numcartao" << QRect(142, 46, 496, 88) << 35 << QColor(Qt::white)
                                   << true;
        QTest::newRow("autorizada") << "autorizada" << QRect(86, 137, 600, 47) << 37 << QColor(0, 255, 0)
                                    << false;
        QTest::newRow("naoautorizada")
            << "naoautorizada" << QRect(86, 138, 600, 44) << 35 << QColor(Qt::red) << false;
        QTest::newRow("naoexiste") << "naoexiste" << QRect(86, 140, 600, 41) << 32 << QColor(0, 255, 255)
                                   << false;
        QTest::newRow("reactivado") << "reactivado" << QRect(217, 187, 358, 41) << 32 << QColor(Qt::yellow)
                                    << false;
        QTest::newRow("btreact") << "btreact" << QRect(161, 183, 450, 62) << 21 << none << false;
    }
    void elementsStandAtTheirDesignPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(int, fontPixels);
        QFETCH(QColor, color);
        QFETCH(bool, shown);
        StationFixture f;
        Tmain& m = f.start();
        m.setWindowState(Qt::WindowNoState);
        m.resize(848, 600); // the design size
        // Looked up by object name; a name that matches no widget fails at once.
        auto* w = m.findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), rect);
        QCOMPARE(w->isVisible(), shown);
        if (fontPixels) {
            QCOMPARE(w->font().pixelSize(), fontPixels);
            // Boldness is checked only on rows whose font size is checked.
            QVERIFY(w->font().bold());
        }
        if (color.isValid())
            QCOMPARE(w->property("FontColor").value<QColor>(), color);
    }

    // The grid has four bold, centred column titles over the fields datahora, qtd, descricao and
    // valor, and none of its cells can be edited.
    void gridColumnsAndTitles() {
        StationFixture f;
        Tmain& m = f.start();
        const TDBGridColumns& columns = m.lista->Columns();
        QCOMPARE(columns.Count(), 4);
        const QStringList fields{"datahora", "qtd", "descricao", "valor"};
        const QStringList titles{"Hora", "Qtd", "Artigo", "Valor"};
        const QList<int> widths{64, 34, 167, 61};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(columns[i].FieldName(), fields[i]);
            QCOMPARE(columns[i].Title().Caption(), titles[i]);
            QCOMPARE(columns[i].Width(), widths[i]);
            QVERIFY(columns[i].Title().Bold());
            QCOMPARE(columns[i].Title().Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
        QVERIFY(m.lista->editTriggers() == QAbstractItemView::NoEditTriggers);
    }

    void closeButtonClosesTheWindow() {
        StationFixture f;
        Tmain& m = f.start();
        // A left click on btclose hides the main window.
        QTest::mouseClick(m.btclose, Qt::LeftButton);
        QVERIFY(!m.isVisible());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
