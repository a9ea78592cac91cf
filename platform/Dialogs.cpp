#include "platform/Dialogs.h"

#include <QMessageBox>

namespace platform {

namespace {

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

void showBox(const QString& text, const QString& caption, MsgIcon icon) {
    // Without a GUI there is nobody to answer; a box would only block.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

void QtDialogService::messageBox(const QString& text, const QString& caption, MsgIcon icon) {
    showBox(text, caption, icon);
}

void QtDialogService::showException(const QString& message) {
    // The default error dialog ends a message with a full stop unless it already ends in punctuation.
    QString text = message;
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    showBox(text, applicationTitle(), MsgIcon::Error);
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

void MessageBox(const QString& text, const QString& caption, MsgIcon icon) {
    dialogs().messageBox(text, caption, icon);
}

void HandleException(const std::exception& e) {
    if (const auto* pe = dynamic_cast<const Exception*>(&e)) {
        HandleException(*pe);
        return;
    }
    dialogs().showException(QString::fromUtf8(e.what()));
}

void HandleException(const Exception& e) {
    dialogs().showException(e.message());
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        dialogs().showException(QStringLiteral("Unknown error"));
    }
    return false;
}

} // namespace platform
