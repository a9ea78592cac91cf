/*
 * Routes every message box and error dialog through one process-wide DialogService kept in a
 * function-local static. Unless a test installs another service first, that slot is filled with
 * the QMessageBox service on first use. The free functions MessageBox, HandleException and
 * dismissDialogs all go through dialogs(), so whichever service is current at that moment receives
 * them. QtDialogService logs each box to standard error and runs a modal QMessageBox only under a
 * QApplication, tracking open boxes so dismissAll can reject them. Application::notify catches
 * exceptions leaving event delivery and passes them to the same error dialog.
 */
#include "platform/Dialogs.h"

#include "platform/Smoke.h"

#include <QMessageBox>
#include <cstdio>

namespace platform {

namespace {

// Function-local statics are built on first call, so the slot exists before any use whatever the
// order of static initialisation.
std::unique_ptr<DialogService>& currentService() {
    static std::unique_ptr<DialogService> service;
    return service;
}

QString& title() {
    static QString t = QStringLiteral("QVCheckout");
    return t;
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtDialogService::show(const QString& text, const QString& caption, MsgIcon icon) {
    // Once dismissAll has run, a box returns at once without even being logged.
    if (m_dismissed)
        return;
    std::fprintf(stderr, "%s: message box \"%s\": %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                 qUtf8Printable(caption), qUtf8Printable(text));
    std::fflush(stderr);
    // Without a GUI there is nobody to answer; a box would only block.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    // The box stays listed only while its loop runs; a box shown from inside exec is appended
    // after it, keeping the innermost last.
    m_open.append(&box);
    box.exec();
    m_open.removeOne(&box);
}

void QtDialogService::dismissAll() {
    // Set before the rejects, so a box that code tries to open while the loops unwind returns at
    // once.
    m_dismissed = true;
    // Each box's own loop ends once the loops nested in it have returned.
    for (qsizetype i = m_open.size() - 1; i >= 0; --i)
        m_open[i]->reject();
}

void QtDialogService::messageBox(const QString& text, const QString& caption, MsgIcon icon) {
    show(text, caption, icon);
}

void QtDialogService::showException(const QString& message) {
    // The default error dialog ends a message with a full stop unless it already ends in punctuation.
    QString text = message;
    // Compares code points: "Disk full" ends in 'd', above '.', and gains a full stop, while "Disk
    // full!" ends in '!', below '.', and stays as it is.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    show(text, applicationTitle(), MsgIcon::Error);
}

void RecordingDialogs::messageBox(const QString& text, const QString& caption, MsgIcon icon) {
    open({Kind::MessageBox, caption, text, icon});
}

void RecordingDialogs::showException(const QString& message) {
    open({Kind::Exception, applicationTitle(), message, MsgIcon::Error});
}

QList<RecordingDialogs::Entry> RecordingDialogs::exceptions() const {
    QList<Entry> result;
    for (const Entry& e : m_entries)
        if (e.kind == Kind::Exception)
            result.append(e);
    return result;
}

void RecordingDialogs::open(Entry entry) {
    m_entries.append(entry);
    if (onOpen)
        onOpen(entry);
}

void setDialogService(std::unique_ptr<DialogService> service) {
    currentService() = std::move(service);
}

DialogService& dialogs() {
    auto& service = currentService();
    // An empty slot, including after setDialogService(nullptr), is refilled here, so callers never
    // get a null service.
    if (!service)
        service = std::make_unique<QtDialogService>();
    return *service;
}

void setApplicationTitle(const QString& t) {
    title() = t;
}
QString applicationTitle() {
    return title();
}

void dismissDialogs() {
    dialogs().dismissAll();
}

void MessageBox(const QString& text, const QString& caption, MsgIcon icon) {
    dialogs().messageBox(text, caption, icon);
}

void HandleException(const std::exception& e) {
    // Our own kinds pass their QString message directly rather than converting what() back from
    // UTF-8.
    if (const auto* pe = dynamic_cast<const Exception*>(&e)) {
        HandleException(*pe);
        return;
    }
    dialogs().showException(QString::fromUtf8(e.what()));
}

void HandleException(const Exception& e) {
    dialogs().showException(e.message());
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    watchForFirstFrame(this);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        dialogs().showException(QStringLiteral("Unknown error"));
    }
    // Reached only after an exception was shown: the event counts as unhandled and the application
    // runs on.
    return false;
}

} // namespace platform
