// Program start: translators registered before any window, then the one main window and the message loop.
#include "localization/Translators.h"
#include "platform/Dialogs.h"
#include "platform/TerminationSignals.h"
#include "station/_main.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // A service manager may stop the station at any moment, even while it is still starting.
    platform::TerminationSignals::holdBack();
    RegisterTranslators();
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QVCheckout"));
    platform::setApplicationTitle(QStringLiteral("QVCheckout"));
    int result = 0;
    {
        // SIGTERM or Ctrl+C closes the station as its close button does, at any moment: an open box closes
        // and, during the start, the window never comes up. Only the first signal counts.
        platform::TerminationSignals termination;
        termination.ignoreAfterwards();
        bool ending = false;
        Tmain* starting = nullptr; // the window while it is being shown, before the message loop
        Tmain* running = nullptr;  // the window once the message loop runs
        QObject::connect(&termination, &platform::TerminationSignals::received, &termination,
                         [&](int signal) {
                             if (ending)
                                 return;
                             ending = true;
                             std::fprintf(stderr, "QVCheckout: %s received, closing\n",
                                          signal == SIGINT ? "SIGINT" : "SIGTERM");
                             std::fflush(stderr);
                             platform::dismissDialogs();
                             if (running)
                                 running->btcloseClick();
                             else if (starting)
                                 starting->setAttribute(Qt::WA_DontShowOnScreen);
                         });
        Tmain window; // its creation may show a box, whose loop delivers a signal
        if (!ending) {
            starting = &window;
            window.show(); // so may its first showing
        }
        if (!ending) {
            running = &window;
            result = QApplication::exec();
        }
        ending = true; // the shutdown steps run once, whatever comes now
    }
    UnregisterTranslators();
    return result;
}
