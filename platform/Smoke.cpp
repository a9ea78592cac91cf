/*
 * When QV_SMOKE asks for it, an event filter on the whole application watches paint events until
 * one reaches a widget whose top-level window is a plain window (type Window or Widget) and not a
 * dialog; it then waits one pass of the event loop, prints the start line and ends the loop with
 * code 0.
 */
#include "platform/Smoke.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace platform {

namespace {

class FirstFrameWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The application-wide filter sees the paint of every widget; m_done keeps this to a
        // single queued report and exit.
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType() && isMainWindow(watched)) {
            m_done = true;
            // The rest of the frame is painted and flushed in this same event; report once it is on screen.
            QTimer::singleShot(0, this, [] {
                std::printf("smoke: %s window shown\n", qUtf8Printable(QCoreApplication::applicationName()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    static bool isMainWindow(QObject* watched) {
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (qobject_cast<const QDialog*>(window))
            return false;
        const Qt::WindowType type = window->windowType();
        return type == Qt::Window || type == Qt::Widget;
    }

    bool m_done = false;
};

} // namespace

bool smokeRequested() {
    const QByteArray value = qgetenv("QV_SMOKE");
    return !value.isEmpty() && value != "0";
}

void watchForFirstFrame(QApplication* app) {
    if (smokeRequested())
        app->installEventFilter(new FirstFrameWatch(app));
}

} // namespace platform
