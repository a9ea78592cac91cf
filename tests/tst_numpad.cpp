// The on-screen keypad, driven as a person would: a click on the number button opens it, its keys are
// clicked or typed, and what it hands back is checked in the main window and the point-of-sale database.
#include "station/_numpad.h"
#include "tests/support/Pty.h"
#include "tests/support/StationFixture.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <sys/stat.h>

using testsupport::StationFixture;

namespace {

// The serial port looks for its "COM" + n entry beside the running program; a port number of this
// process's own keeps parallel test programs apart.
struct ReaderLink {
    // The port number always falls between 50000 and 89999: a process id of 123456 gives 123456 %
    // 40000 = 3456, so port 53456.
    const int port = 50000 + int(QCoreApplication::applicationPid() % 40000);
    const QString path =
        QCoreApplication::applicationDirPath() + QStringLiteral("/COM") + QString::number(port);
    bool made = false;
    explicit ReaderLink(const QString& device) {
        // QFile::link returns false when the link name already exists, so a leftover entry from an
        // earlier run is removed first.
        QFile::remove(path);
        // On success the serial port opened under this name reaches the pseudo-terminal's device;
        // callers check made before relying on it.
        made = QFile::link(device, path);
    }
    // Removing the entry again keeps a later run from finding this run's link.
    ~ReaderLink() { QFile::remove(path); }
};

// Shared between the test body and the zero-delay timer that runs inside the keypad's modal run,
// so each side sees what the other recorded.
struct Opening {
    bool opened = false;
    bool stayedOpen = false; // still open after the script: then closed as the system closes a window
    // A guarded pointer: it turns null once the keypad object is destroyed, which the tests read
    // as "the keypad was freed".
    QPointer<Tnumpad> pad;
};

// Clicks the number button and runs script on the keypad while its modal run lasts. Whatever the script
// leaves open is then closed through close(), the system's close.
std::shared_ptr<Opening> openKeypad(StationFixture& f, const std::function<void(Tnumpad&)>& script) {
    // Both the returned pointer and the timer's lambda hold this, so the results outlive the
    // lambda.
    auto opening = std::make_shared<Opening>();
    // The zero-delay timer is queued before the click below, so the modal run started by that
    // click delivers it while the keypad is showing; the station is the context object, so the
    // timer is dropped if the station goes first.
    QTimer::singleShot(0, &f.station(), [opening, script] {
        auto* pad = qobject_cast<Tnumpad*>(QApplication::activeModalWidget());
        // With no keypad as the active modal widget, for instance when the keypad is switched off,
        // the script never runs and opened stays false.
        if (!pad)
            return;
        opening->opened = true;
        opening->pad = pad;
        script(*pad);
        // The script may already have closed the keypad: then the pointer is null or the window is
        // hidden, and stayedOpen stays false.
        if (opening->pad && opening->pad->isVisible()) {
            opening->stayedOpen = true;
            // Closing ends the modal run; without it the mouseClick below would never return.
            opening->pad->close();
        }
    });
    // This call only returns after the keypad's modal run has ended, so everything the script
    // recorded is ready for the caller.
    QTest::mouseClick(f.station().numcartao, Qt::LeftButton);
    return opening;
}

QString display(const Tnumpad& pad) {
    // The number typed so far is read from the display's caption, not from any value the keypad
    // hands back.
    return pad.visor->Caption();
}

// Keys are clicked in list order, so the order of the list is the order of the digits.
void clickKeys(const QList<TAdvGlassButton*>& keys) {
    for (TAdvGlassButton* key : keys)
        QTest::mouseClick(key, Qt::LeftButton);
}

// A card not yet in the venue (state 0): its check lets it in.
void addNewCard(StationFixture& f, int number) {
    testsupport::PosFixture::Card card;
    card.numero = number;
    f.pos().addCard(card);
}

int cardState(StationFixture& f, int card) {
    return f.pos().value(QStringLiteral("select estado from cartoes where numero = ?"), {card}).toInt();
}

QString readText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty string rather than failing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeText(const QString& path, const QString& text) {
    QFile file(path);
    // Truncate replaces the whole content, so the file holds exactly the text given.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// The lines of one section of a language file, without blank lines.
QStringList sectionLines(const QString& path, const QString& section) {
    QStringList lines;
    bool inside = false;
    // Each line is trimmed first, so indented headers and keys still match.
    for (QString line : readText(path).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        // Every header line sets inside anew, so only the lines after the named header and before
        // the next header are kept; "[NumPad]" matches "numpad" because the compare ignores case.
        if (line.startsWith(QLatin1Char('[')))
            inside = line.compare(QLatin1Char('[') + section + QLatin1Char(']'), Qt::CaseInsensitive) == 0;
        else if (inside && !line.isEmpty())
            lines << line;
    }
    return lines;
}

} // namespace

// QtTest runs the private slots in the order declared, and each function ending in _data supplies
// the rows for the slot of the same name.
class tst_Numpad : public QObject {
    Q_OBJECT

private slots:
    void looksAsDesigned();
    void keyTable_data();
    void keyTable();
    void maxDigits_data();
    void maxDigits();
    void confirmedNumberReplacesTypedOneAndChecksAtOnce();
    void closingWithoutNumberHandsNothingOver_data();
    void closingWithoutNumberHandsNothingOver();
    void mainWindowRunsOnWhileOpen();
    void firstOpeningExportsItsSection();
    void languageFileCaptions_data();
    void languageFileCaptions();
    void exportErrorStillOpensKeypad();
    void keypadSwitchedOff();
};

void tst_Numpad::looksAsDesigned() {
    // Each test builds its own fixture, so settings and cards never carry over from one test to
    // the next.
    StationFixture f;
    Tmain& m = f.start();
    const auto opening = openKeypad(f, [&m](Tnumpad& pad) {
        QCOMPARE(pad.objectName(), QStringLiteral("numpad"));
        QCOMPARE(pad.Caption(), QStringLiteral("Numero do cartão"));
        QCOMPARE(pad.size(), QSize(301, 337));
        // An offset of (1,1) has a Manhattan length of 2 and passes; (2,1) gives 3 and fails.
        const QPoint offCentre = pad.frameGeometry().center() - m.frameGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        QCOMPARE(pad.sf->Caption(), QStringLiteral("Número do Cartão"));
        QVERIFY(pad.sf->font().bold() && pad.sf->font().italic());
        QCOMPARE(pad.sf->FontColor(), QColor(Qt::white));
        QCOMPARE(display(pad), QString());
        QCOMPARE(pad.visor->FontColor(), QColor(0, 0, 128));
        QVERIFY(pad.visor->BorderSingle());

        // 1 2 3 / 4 5 6 / 7 8 9 / << << 0, with OK and Cancelar two rows high at the right.
        const QList<TAdvGlassButton*> digits{pad.A1, pad.A2, pad.A3, pad.A4, pad.A5,
                                             pad.A6, pad.A7, pad.A8, pad.A9};
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(digits[i]->Caption(), QString::number(i + 1));
            // digits[i % 3] is the key in the first row of the same column: for i = 7 (key 8) that
            // is digits[1], key 2.
            QCOMPARE(digits[i]->x(), digits[i % 3]->x());
            // i / 3 * 3 is the first key of the same row: for i = 7 it is 6, key 7.
            QCOMPARE(digits[i]->y(), digits[i / 3 * 3]->y());
            // In every column after the first, a key must start right of its left neighbour's
            // edge, so no two keys overlap.
            if (i % 3)
                QVERIFY(digits[i]->x() > digits[i - 1]->geometry().right());
            if (i >= 3)
                QVERIFY(digits[i]->y() > digits[i - 3]->geometry().bottom());
        }
        QCOMPARE(pad.BackSP->Caption(), QStringLiteral("<<"));
        QCOMPARE(pad.BackSP->x(), pad.A7->x());
        // The backspace key spans the columns of 7 and 8.
        QCOMPARE(pad.BackSP->geometry().right(), pad.A8->geometry().right());
        QVERIFY(pad.BackSP->y() > pad.A7->geometry().bottom());
        QCOMPARE(pad.A10->Caption(), QStringLiteral("0"));
        QCOMPARE(pad.A10->x(), pad.A9->x());
        QCOMPARE(pad.A10->y(), pad.BackSP->y());
        QCOMPARE(pad.bok->Caption(), QStringLiteral("OK"));
        QVERIFY(pad.bok->x() > pad.A3->geometry().right());
        QCOMPARE(pad.bok->y(), pad.A1->y());
        // OK spans the first two rows, and Cancelar, below, spans the last two.
        QCOMPARE(pad.bok->geometry().bottom(), pad.A4->geometry().bottom());
        QCOMPARE(pad.bcancel->Caption(), QStringLiteral("Cancelar"));
        QCOMPARE(pad.bcancel->x(), pad.bok->x());
        QCOMPARE(pad.bcancel->y(), pad.A7->y());
        QCOMPARE(pad.bcancel->geometry().bottom(), pad.BackSP->geometry().bottom());
        QCOMPARE(pad.bok->CaptionColor(), QColor(0, 255, 0));
        QCOMPARE(pad.bcancel->CaptionColor(), QColor(Qt::red));

        const QRect client = pad.rect();
        // Every glass button must lie wholly within the client area.
        for (auto* key : pad.findChildren<TAdvGlassButton*>()) {
            QVERIFY2(client.contains(key->geometry()), qPrintable(key->objectName()));
            QVERIFY2(key->font().pixelSize() > 0,
                     qPrintable(key->objectName())); // not scaled with the desktop
            if (key != pad.bok && key != pad.bcancel)
                QCOMPARE(key->CaptionColor(), QColor(Qt::white));
            // Only OK takes focus, which is why the typed-key tests send their keys to OK.
            QCOMPARE(key->focusPolicy(), key == pad.bok ? Qt::StrongFocus : Qt::NoFocus);
        }
        // 13 is nine digits, 0, backspace, OK and Cancelar.
        QCOMPARE(pad.findChildren<TAdvGlassButton*>().size(), 13);
        QCOMPARE(pad.focusWidget(), pad.bok);
    });
    QVERIFY(opening->opened);
    // The keypad object is destroyed after it closes, not merely hidden.
    QVERIFY(opening->pad.isNull()); // freed once closed
}

// Keys typed while OK has the focus, as at a real keypad.
void tst_Numpad::keyTable_data() {
    QTest::addColumn<QString>("keys");
    // shown is the display as the script reads it, after the last key.
    QTest::addColumn<QString>("shown");
    // open is whether the keypad was still open when the script ended, so that the fixture had to
    // close it.
    QTest::addColumn<bool>("open");

    QTest::newRow("digits") << "1234"
                            << "1234" << true;
    // With no limit set, at most five digits are taken.
    QTest::newRow("sixth digit ignored") << "123456"
                                         << "12345" << true;
    QTest::newRow("backspace") << "123\b"
                               << "12" << true;
    // Backspace on an empty display is harmless, and typing goes on after it.
    QTest::newRow("backspace on empty") << "\b\b1"
                                        << "1" << true;
    QTest::newRow("other keys ignored") << "1a+,. \t-2"
                                        << "12" << true;
    // Space, which would otherwise press a focused button, neither presses OK nor adds to the
    // display.
    QTest::newRow("space does not press OK") << "7 "
                                             << "7" << true;
    QTest::newRow("enter confirms") << "42\r"
                                    << "42" << false;
    // Enter with nothing shown does not close the keypad.
    QTest::newRow("enter on empty stays open") << "\r"
                                               << "" << true;
    // Escape closes without a number, although the display still showed 42 when it closed.
    QTest::newRow("escape cancels") << "42\x1b"
                                    << "42" << false;
}

void tst_Numpad::keyTable() {
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(bool, open);

    StationFixture f;
    Tmain& m = f.start();
    QString seen;
    const auto opening = openKeypad(f, [&](Tnumpad& pad) {
        // Each character of keys becomes one press and release sent to OK, the focused key.
        QTest::keyClicks(pad.bok, keys);
        seen = display(pad);
    });
    QVERIFY(opening->opened);
    QCOMPARE(seen, shown);
    QCOMPARE(opening->stayedOpen, open);
    // Confirmed only when Enter ended the keys and something was shown: "42\r" is true, while "\r"
    // and "42\x1b" are false.
    const bool confirmed = keys.endsWith(QLatin1Char('\r')) && !shown.isEmpty();
    QCOMPARE(m.NumpadConfirmed, confirmed);
    // A number is handed over only on confirmation; otherwise it stays empty.
    QCOMPARE(m.NumpadCardNumber, confirmed ? shown : QString());
}

void tst_Numpad::maxDigits_data() {
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QString>("shown");

    QTest::newRow("5 by click") << "5" << false << "12345";
    QTest::newRow("5 by keyboard") << "5" << true << "12345";
    // A limit of 0 lets no digit in, so OK has nothing to confirm.
    QTest::newRow("0 by click") << "0" << false << "";
    QTest::newRow("0 by keyboard") << "0" << true << "";
    // A negative limit behaves like 0.
    QTest::newRow("negative by keyboard") << "-3" << true << "";
}

void tst_Numpad::maxDigits() {
    QFETCH(QString, limit);
    QFETCH(bool, byKeyboard);
    QFETCH(QString, shown);

    StationFixture f;
    // The limit is set before start(), so the station starts with it.
    f.setting(QStringLiteral("Numero Maximo de Digitos"), limit);
    Tmain& m = f.start();
    QString seen;
    bool openAfterOk = false;
    const auto opening = openKeypad(f, [&](Tnumpad& pad) {
        if (byKeyboard)
            QTest::keyClicks(&pad, QStringLiteral("123456"));
        else
            clickKeys({pad.A1, pad.A2, pad.A3, pad.A4, pad.A5, pad.A6});
        seen = display(pad);
        QTest::mouseClick(pad.bok, Qt::LeftButton);
        // The keypad is still visible after OK only when the display was empty.
        openAfterOk = pad.isVisible();
    });
    QVERIFY(opening->opened);
    QCOMPARE(seen, shown);
    // With nothing shown OK does nothing; only the system's close ended the keypad then.
    QCOMPARE(openAfterOk, shown.isEmpty());
    QCOMPARE(m.NumpadConfirmed, !shown.isEmpty());
}

void tst_Numpad::confirmedNumberReplacesTypedOneAndChecksAtOnce() {
    StationFixture f;
    addNewCard(f, 120);
    addNewCard(f, 77);
    Tmain& m = f.start();
    // 77 is typed into the main window's buffer before the keypad opens.
    f.type(QStringLiteral("77"));
    QCOMPARE(f.caption("numcartao"), QStringLiteral("77"));

    const auto opening = openKeypad(f, [](Tnumpad& pad) {
        QCOMPARE(display(pad), QString());
        // 1, 2, 3, then backspace leaves 12, and 0 makes it 120.
        clickKeys({pad.A1, pad.A2, pad.A3, pad.BackSP, pad.A10});
        QCOMPARE(display(pad), QStringLiteral("120"));
        QTest::mouseClick(pad.bok, Qt::LeftButton);
    });
    QVERIFY(opening->opened);
    QVERIFY(!opening->stayedOpen);
    QVERIFY(opening->pad.isNull());
    QVERIFY(m.NumpadConfirmed);
    QCOMPARE(m.NumpadCardNumber, QStringLiteral("120"));
    // Checked straight away: the card entered, the half-typed number was dropped.
    QCOMPARE(m.CardNumber, 120);
    // State 1 means card 120 entered; card 77, whose number was only typed, keeps state 0.
    QCOMPARE(cardState(f, 120), 1);
    QCOMPARE(cardState(f, 77), 0);
    QVERIFY(f.visible("autorizada"));
    QCOMPARE(f.caption("numcartao"), QStringLiteral("120"));
    QCOMPARE(m.CardBuffer, QString());
}

void tst_Numpad::closingWithoutNumberHandsNothingOver_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancelar") << "Cancelar";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("system close") << "close";
    QTest::newRow("OK on empty, then system close") << "OK";
}

void tst_Numpad::closingWithoutNumberHandsNothingOver() {
    QFETCH(QString, how);

    StationFixture f;
    addNewCard(f, 55);
    Tmain& m = f.start();
    // An earlier opening confirmed 55; its number stays, but only a confirmation hands a number over.
    const auto first = openKeypad(f, [](Tnumpad& pad) {
        clickKeys({pad.A5, pad.A5});
        // Return on the keypad confirms 55, just as Enter does.
        QTest::keyClick(&pad, Qt::Key_Return);
    });
    QVERIFY(first->opened && !first->stayedOpen);
    QCOMPARE(cardState(f, 55), 1);

    f.type(QStringLiteral("8"));
    // The tone count is taken before the opening, so any check run by this opening would raise it.
    const int tones = f.tones().tones().size();
    const auto opening = openKeypad(f, [&how](Tnumpad& pad) {
        QCOMPARE(display(pad), QString()); // a new keypad, not the last one's display
        // The OK row adds no digit, so its OK press has nothing to confirm and the fixture closes
        // the keypad.
        if (how != QLatin1String("OK"))
            clickKeys({pad.A3});
        if (how == QLatin1String("Cancelar"))
            QTest::mouseClick(pad.bcancel, Qt::LeftButton);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(pad.bok, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            pad.close();
        else
            QTest::mouseClick(pad.bok, Qt::LeftButton);
    });
    QVERIFY(opening->opened);
    QCOMPARE(opening->stayedOpen, how == QLatin1String("OK"));
    QVERIFY(opening->pad.isNull());
    QVERIFY(!m.NumpadConfirmed);
    // 55 is still the number from the first opening: closing without a number neither clears it
    // nor hands it over again.
    QCOMPARE(m.NumpadCardNumber, QStringLiteral("55"));
    // The 8 typed into the main window is kept untouched in both the buffer and the caption.
    QCOMPARE(m.CardBuffer, QStringLiteral("8"));
    QCOMPARE(f.caption("numcartao"), QStringLiteral("8"));
    QCOMPARE(f.tones().tones().size(), tones); // no check ran
}

// The keypad's modal run leaves the main window's timers going: a card from the serial reader is
// checked, and the result display clears itself, all while the keypad stays open and untouched.
void tst_Numpad::mainWindowRunsOnWhileOpen() {
    // A pseudo-terminal whose slave side stands in for the card reader's serial device.
    testsupport::Pty pty;
    QVERIFY(pty.isValid());
    StationFixture f;
    const ReaderLink link(pty.slavePath());
    QVERIFY(link.made);
    // The reader's port number is stored under Porta in the BLEEP section, and the link above uses
    // the same number.
    f.setting(QStringLiteral("BLEEP"), QStringLiteral("Porta"), QString::number(link.port));
    addNewCard(f, 120);
    Tmain& m = f.start();

    const auto opening = openKeypad(f, [&](Tnumpad& pad) {
        // A digit shown before the card arrives proves the display is untouched afterwards.
        QTest::keyClick(&pad, Qt::Key_9);
        // The card number 120, wrapped in the bytes shown, is written to the reader side.
        QVERIFY(pty.write(QByteArray("\xF3"
                                     "120"
                                     "\xF4")));
        // QTRY_COMPARE keeps processing events until the value matches or the wait times out, so
        // the main window's timers run inside the keypad's modal run.
        QTRY_COMPARE(cardState(f, 120), 1);
        QCOMPARE(m.CardNumber, 120);
        QCOMPARE(f.caption("numcartao"), QStringLiteral("120"));
        QTRY_COMPARE(f.caption("numcartao"), QString()); // the result display's own timer
        QVERIFY(pad.isVisible());
        QCOMPARE(display(pad), QStringLiteral("9"));
        // Cancelar ends the modal run here; the fixture's close is not needed.
        QTest::mouseClick(pad.bcancel, Qt::LeftButton);
    });
    QVERIFY(opening->opened);
    QVERIFY(!opening->stayedOpen);
    QVERIFY(!m.NumpadConfirmed);
}

void tst_Numpad::firstOpeningExportsItsSection() {
    StationFixture f; // country code PT: the main window is not translated, the keypad always is
    Tmain& m = f.start();
    const QString lng = f.dir() + QStringLiteral("/PT.lng");
    // Before the first opening, the language file has no numpad section.
    QVERIFY(!m.langfile->sectionExists(QStringLiteral("numpad")));

    // An empty script leaves the keypad open, so the fixture closes it.
    const auto first = openKeypad(f, [](Tnumpad&) {});
    QVERIFY(first->opened);
    // The order is the form's caption, then the controls as listed; visor is exported with an
    // empty value.
    const QStringList expected{QStringLiteral("Caption=Numero do cartão"),
                               QStringLiteral("sf=Número do Cartão"),
                               QStringLiteral("visor="),
                               QStringLiteral("A1=1"),
                               QStringLiteral("A2=2"),
                               QStringLiteral("A3=3"),
                               QStringLiteral("A4=4"),
                               QStringLiteral("A5=5"),
                               QStringLiteral("A6=6"),
                               QStringLiteral("A7=7"),
                               QStringLiteral("A8=8"),
                               QStringLiteral("A9=9"),
                               QStringLiteral("A10=0"),
                               QStringLiteral("BackSP=<<"),
                               QStringLiteral("bok=OK"),
                               QStringLiteral("bcancel=Cancelar")};
    QCOMPARE(sectionLines(lng, QStringLiteral("numpad")), expected);

    // Once the section exists it is only read: a translator's change shows and is kept.
    QString text = readText(lng);
    // The file is edited between the two openings, as a translator would edit it.
    text.replace(QStringLiteral("bok=OK"), QStringLiteral("bok=Confirmar"));
    writeText(lng, text);
    QString okCaption;
    const auto second = openKeypad(f, [&okCaption](Tnumpad& pad) { okCaption = pad.bok->Caption(); });
    QVERIFY(second->opened);
    QCOMPARE(okCaption, QStringLiteral("Confirmar"));
    // The file is unchanged to the byte, so the second opening wrote nothing.
    QCOMPARE(readText(lng), text);
}

void tst_Numpad::languageFileCaptions_data() {
    QTest::addColumn<QString>("country");
    QTest::newRow("PT") << "PT";
    QTest::newRow("EN") << "EN";
}

void tst_Numpad::languageFileCaptions() {
    QFETCH(QString, country);

    StationFixture f;
    f.setting(QStringLiteral("COUNTRYCODE"), country);
    // The file name follows the country code, so EN gives EN.lng.
    const QString lng = f.dir() + QLatin1Char('/') + country + QStringLiteral(".lng");
    // The section names only some keys: Caption, A1, A10 and bok.
    writeText(lng, QStringLiteral("[numpad]\nCaption=Card number\nA1=7\nA10=00\nbok=Go\n"));
    Tmain& m = f.start();
    const QStringList before = sectionLines(lng, QStringLiteral("numpad"));

    QString caption, title, seen;
    const auto opening = openKeypad(f, [&](Tnumpad& pad) {
        caption = pad.Caption();
        title = pad.sf->Caption();
        // Clicked keys append their own captions: A1 shows 7, A10 shows 00 and A2 keeps 2, so the
        // display reads "7002".
        clickKeys({pad.A1, pad.A10, pad.A2});
        QTest::keyClick(&pad, Qt::Key_1); // the keyboard appends the digit typed, whatever the captions
        seen = display(pad);
        QTest::mouseClick(pad.bok, Qt::LeftButton);
    });
    QVERIFY(opening->opened);
    QCOMPARE(caption, QStringLiteral("Card number"));
    QCOMPARE(title, QStringLiteral("Número do Cartão")); // no key: the design text stays
    // "7002" from the clicks, plus the 1 typed on the keyboard, gives "70021".
    QCOMPARE(seen, QStringLiteral("70021"));
    QCOMPARE(m.NumpadCardNumber, QStringLiteral("70021"));
    QCOMPARE(sectionLines(lng, QStringLiteral("numpad")), before); // an existing section is not exported
}

void tst_Numpad::exportErrorStillOpensKeypad() {
    StationFixture f;
    const QString lng = f.dir() + QStringLiteral("/PT.lng");
    writeText(lng, QStringLiteral("[main]\nnomecli=Ola\n"));
    // The file is made read-only (0444), so the keypad's export of its section cannot write to it.
    QCOMPARE(::chmod(QFile::encodeName(lng).constData(), 0444), 0);
    Tmain& m = f.start();
    // No error dialog at start: the main window exports nothing to the file.
    QCOMPARE(f.dialogs().exceptions().size(), 0);

    QString caption, seen;
    const auto opening = openKeypad(f, [&](Tnumpad& pad) {
        caption = pad.Caption();
        clickKeys({pad.A4, pad.A2});
        seen = display(pad);
        // Key_Enter confirms as Return does.
        QTest::keyClick(pad.bok, Qt::Key_Enter);
    });
    QVERIFY(opening->opened);
    const auto errors = f.dialogs().exceptions();
    // The failed export raises exactly one error dialog, and the keypad opens in spite of it.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().text.startsWith(QStringLiteral("Unable to write to ")),
             qPrintable(errors.first().text));
    QVERIFY(errors.first().text.endsWith(QStringLiteral("/PT.lng")));
    QCOMPARE(readText(lng), QStringLiteral("[main]\nnomecli=Ola\n"));
    // With no section read, the design caption shows.
    QCOMPARE(caption, QStringLiteral("Numero do cartão"));
    QCOMPARE(seen, QStringLiteral("42"));
    QVERIFY(m.NumpadConfirmed);
    QCOMPARE(m.CardNumber, 42);
}

void tst_Numpad::keypadSwitchedOff() {
    StationFixture f;
    // TECLADO set to 0 switches the keypad off, which disables the number button.
    f.setting(QStringLiteral("TECLADO"), QStringLiteral("0"));
    Tmain& m = f.start();
    QVERIFY(!m.numcartao->isEnabled());
    QTest::mouseClick(m.numcartao, Qt::LeftButton);
    // Events are processed so that any opening the click might have queued would have happened.
    QCoreApplication::processEvents();
    QVERIFY(m.findChildren<Tnumpad*>().isEmpty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Either there is no language file, or it has no numpad section: nothing was exported.
    QVERIFY(!QFile::exists(f.dir() + QStringLiteral("/PT.lng")) ||
            !m.langfile->sectionExists(QStringLiteral("numpad")));
    // Typing goes on as before.
    f.type(QStringLiteral("12"));
    QCOMPARE(f.caption("numcartao"), QStringLiteral("12"));
}

QTEST_MAIN(tst_Numpad)
#include "tst_numpad.moc"
