/*
 * Sets up a whole station for one test in a temporary folder: the PosFixture databases, the
 * working folder, the Portuguese locale, a fixed clock, and recording dialog and tone services.
 * The destructor first destroys the main window, then removes the two services and the fixed
 * clock, then restores the working folder. start() builds the main window from an executable path
 * inside the folder, with its settings file beside it. The typing and inspection helpers act on
 * that window, so start() must run before them.
 */
#include "tests/support/StationFixture.h"

#include "platform/Clock.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QLocale>
#include <QTest>

namespace testsupport {

StationFixture::StationFixture(const QDateTime& now) {
    // The folder is deleted only when m_tmp itself is destroyed, which happens after the
    // destructor body has restored the previous working folder.
    m_tmp = std::make_unique<QTemporaryDir>();
    m_dir = m_tmp->path();
    m_pos = std::make_unique<PosFixture>(m_dir);
    m_previousCurrent = QDir::currentPath();
    QDir::setCurrent(m_dir); // the local log's link is relative to the working folder
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    platform::Clock::setFixed(now);
    auto dialogs = std::make_unique<platform::RecordingDialogs>();
    m_dialogs = dialogs.get();
    platform::setDialogService(std::move(dialogs));
    auto tones = std::make_unique<platform::RecordingTonePlayer>();
    m_tones = tones.get();
    platform::setTonePlayer(std::move(tones));
}

StationFixture::~StationFixture() {
    // The window goes first, while the recording services and the fixed clock that it may call on
    // are still installed.
    m_station.reset();
    platform::setDialogService(nullptr);
    platform::setTonePlayer(nullptr);
    platform::Clock::reset();
    QDir::setCurrent(m_previousCurrent);
}

QString StationFixture::exePath() const {
    return m_dir + QStringLiteral("/QVCheckout");
}

QString StationFixture::iniPath() const {
    return exePath() + QStringLiteral(".ini");
}

void StationFixture::setting(const QString& section, const QString& key, const QString& value) {
    platform::IniFile(iniPath()).writeString(section, key, value);
}

Tmain& StationFixture::start() {
    m_station = std::make_unique<Tmain>(exePath());
    m_station->show();
    return *m_station;
}

void StationFixture::type(const QString& keys) {
    // Keys go to the focused child when there is one, and otherwise to the window itself.
    QWidget* target = m_station->focusWidget() ? m_station->focusWidget() : m_station.get();
    for (const QChar c : keys) {
        // Character 8 is sent as Backspace and 13 as Return. Character 10 goes as bare "\n" text
        // with no key code, and any other character goes as its own text.
        if (c == QChar(8))
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (c == QChar(13))
            QTest::keyClick(target, Qt::Key_Return);
        else if (c == QChar(10))
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QStringLiteral("\n"), Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void StationFixture::enter() {
    type(QString(QChar(13)));
}

QString StationFixture::caption(const char* name) const {
    const QObject* c = m_station->findChild<QObject*>(QString::fromLatin1(name));
    // An object that is missing, or that has no Caption property, reads as an empty string.
    return c ? c->property("Caption").toString() : QString();
}

bool StationFixture::visible(const char* name) const {
    const QWidget* w = m_station->findChild<QWidget*>(QString::fromLatin1(name));
    return w && w->isVisible();
}

QString StationFixture::shown() const {
    QStringList parts;
    for (const char* name : {"imgyes", "imgno", "autorizada", "naoautorizada", "naoexiste", "reactivado",
                             "btreact", "foto", "lista", "captotal", "lbtotal"}) {
        if (visible(name))
            parts << QString::fromLatin1(name);
    }
    return parts.join(u' ');
}

QStringList StationFixture::exceptionTexts() const {
    QStringList texts;
    for (const auto& entry : m_dialogs->exceptions())
        texts << entry.text;
    return texts;
}

} // namespace testsupport
