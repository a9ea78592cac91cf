#pragma once
// Message boxes and the application's default error dialog. Everything goes through one replaceable
// service so that tests answer boxes at once instead of blocking on a modal window.
#include "platform/Errors.h"
#include <QApplication>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QDialog;

namespace platform {

enum class MsgIcon { None, Information, Warning, Error, Question };

class DialogService {
public:
    virtual ~DialogService() = default;
    // A modal box with a single OK button.
    virtual void messageBox(const QString& text, const QString& caption, MsgIcon icon) = 0;
    // The default error dialog: the application title as caption, an error icon, the message, OK.
    virtual void showException(const QString& message) = 0;
    // The program is ending: the open boxes close as if answered and no further box opens, so that no box
    // holds up the end.
    virtual void dismissAll() {}
};

// The real thing, on QMessageBox. Every box is also written to the standard error, so that a service
// manager's log tells what a station is waiting for.
class QtDialogService : public DialogService {
public:
    void messageBox(const QString& text, const QString& caption, MsgIcon icon) override;
    void showException(const QString& message) override;
    void dismissAll() override;

private:
    void show(const QString& text, const QString& caption, MsgIcon icon);

    QList<QDialog*> m_open; // innermost last
    bool m_dismissed = false;
};

// Test double: records every box and answers it at once.
class RecordingDialogs : public DialogService {
public:
    enum class Kind { MessageBox, Exception };
    struct Entry {
        Kind kind = Kind::MessageBox;
        QString caption;
        QString text;
        MsgIcon icon = MsgIcon::None;
    };

    void messageBox(const QString& text, const QString& caption, MsgIcon icon) override;
    void showException(const QString& message) override;

    const QList<Entry>& entries() const { return m_entries; }
    QList<Entry> exceptions() const;
    void clear() { m_entries.clear(); }

    // Called while a box is "open" (after it was recorded), so a test can make things happen meanwhile,
    // the way the nested message loop of a real modal box lets timers fire.
    std::function<void(const Entry&)> onOpen;

private:
    void open(Entry entry);
    QList<Entry> m_entries;
};

// The process-wide service; nullptr puts the QMessageBox service back.
void setDialogService(std::unique_ptr<DialogService> service);
DialogService& dialogs();
// Closes the open boxes and keeps any further box from opening: the program is ending.
void dismissDialogs();

// The caption of the default error dialog (the application's title).
void setApplicationTitle(const QString& title);
QString applicationTitle();

void MessageBox(const QString& text, const QString& caption, MsgIcon icon);
void HandleException(const std::exception& e);
void HandleException(const Exception& e);

// Runs an event handler so that no error leaves it: what it throws goes to the default error dialog.
template <class F> void guarded(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        HandleException(e); // tells our own kinds apart itself
    }
}

// The safety net under every handler: an exception that escapes event delivery is shown by the default
// error dialog and the application runs on. With QV_SMOKE set it also reports its main window's first
// frame and quits (platform/Smoke.h).
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
