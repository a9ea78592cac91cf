// Program start: translators registered before any window, then the one main window and the message loop.
#include "localization/Translators.h"
#include "platform/Dialogs.h"
#include "station/_main.h"

int main(int argc, char** argv) {
    RegisterTranslators();
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QVCheckout"));
    platform::setApplicationTitle(QStringLiteral("QVCheckout"));
    int result = 0;
    {
        Tmain window;
        window.show();
        result = QApplication::exec();
    }
    UnregisterTranslators();
    return result;
}
