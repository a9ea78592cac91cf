#pragma once
// A station in a folder of its own: the point-of-sale and local databases with their link files, a
// settings file beside a stand-in executable path, recording dialogs and tones, a fixed clock and the
// pt_PT locale. start() makes and shows the main window the way the program does.
#include "platform/Dialogs.h"
#include "platform/Tones.h"
#include "station/_main.h"
#include "tests/support/PosFixture.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class StationFixture {
public:
    // now: the fixed clock (default 2024-05-17 22:00).
    explicit StationFixture(const QDateTime& now = QDateTime(QDate(2024, 5, 17), QTime(22, 0)));
    ~StationFixture();
    StationFixture(const StationFixture&) = delete;
    StationFixture& operator=(const StationFixture&) = delete;

    const QString& dir() const { return m_dir; }
    // The executable path the station is given; the settings file is this with ".ini".
    QString exePath() const;
    QString iniPath() const;
    void setting(const QString& section, const QString& key, const QString& value);
    void setting(const QString& key, const QString& value) { setting(QStringLiteral("GERAL"), key, value); }

    PosFixture& pos() { return *m_pos; }
    platform::RecordingDialogs& dialogs() { return *m_dialogs; }
    platform::RecordingTonePlayer& tones() { return *m_tones; }

    // Makes the main window and shows it (its creation and showing run as in the program).
    Tmain& start();
    Tmain& station() { return *m_station; }
    // The texts of the exceptions that reached the default error dialog, in order.
    QStringList exceptionTexts() const;
    void stop() { m_station.reset(); }

    // Keys typed on the station's window (focus wherever it is).
    void type(const QString& keys);
    void enter();
    void swipe(const QString& number) {
        type(number);
        enter();
    }
    // What a visible element of the main window shows.
    QString caption(const char* name) const;
    bool visible(const char* name) const;
    // The result elements on screen, in a fixed order, e.g. "imgyes autorizada btreact".
    QString shown() const;

private:
    QString m_previousCurrent;
    QString m_dir;
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<PosFixture> m_pos;
    platform::RecordingDialogs* m_dialogs = nullptr;
    platform::RecordingTonePlayer* m_tones = nullptr;
    std::unique_ptr<Tmain> m_station;
};

} // namespace testsupport
