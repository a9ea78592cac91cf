// Program start: translators registered before any window, then the one main window and the message loop.
#include "localization/Translators.h"
#include "platform/Dialogs.h"
#include "platform/TerminationSignals.h"
#include "station/_main.h"

int main(int argc, char** argv) {
    RegisterTranslators();
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QVCheckout"));
    platform::setApplicationTitle(QStringLiteral("QVCheckout"));
    int result = 0;
    {
        // A service manager's SIGTERM or a Ctrl+C closes the station as its close button does.
        platform::TerminationSignals termination;
        Tmain window;
        QObject::connect(&termination, &platform::TerminationSignals::received, &window,
                         [&window] { window.btcloseClick(); });
        window.show();
        result = QApplication::exec();
    }
    UnregisterTranslators();
    return result;
}
