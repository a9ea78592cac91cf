// The button list at work: one near the top of the window (its popup opens below it), one near the bottom
// (its popup opens above it when the screen has no room below), and a switch for the big, screen-centred
// popup. What was chosen shows under the buttons.
#include "components/ButtonList.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class ChoiceWindow : public TForm {
public:
    ChoiceWindow() {
        setCaption(QStringLiteral("Escolha"));
        auto* layout = new QVBoxLayout(this);
        m_payment =
            addList(layout, QStringLiteral("pagamento"), QStringLiteral("Forma de pagamento"),
                    {"Dinheiro", "Multibanco", "Cartão de crédito", "Cheque", "Conta corrente", "Oferta"});
        m_big = new QCheckBox(QStringLiteral("Lista grande, ao centro do ecrã"), this);
        layout->addWidget(m_big);
        m_shown = new QLabel(this);
        layout->addWidget(m_shown);
        layout->addStretch();
        m_seat = addList(layout, QStringLiteral("lugar"), QStringLiteral("Lugar"),
                         {"Balcão", "Sala", "Esplanada", "Terraço", "Bar"});
        connect(m_big, &QCheckBox::toggled, this, [this](bool on) {
            m_payment->setBigDropDown(on);
            m_seat->setBigDropDown(on);
        });
        resize(360, 600);
        showChoice();
    }

private:
    TButtonList* addList(QVBoxLayout* layout, const QString& name, const QString& label,
                         const QStringList& items) {
        layout->addWidget(new QLabel(label, this));
        auto* list = platform::make<TButtonList>(this, this, name);
        list->setItems(items);
        list->setMinimumHeight(32);
        list->setOnChange([this](QObject*) { showChoice(); });
        layout->addWidget(list);
        return list;
    }

    // Positions counted from 1, as a person counts them.
    static QString choice(const TButtonList* list) {
        return list->ItemIndex() < 0
                   ? QStringLiteral("nenhum")
                   : QStringLiteral("%1 (posição %2)").arg(list->Caption()).arg(list->ItemIndex() + 1);
    }

    void showChoice() {
        m_shown->setText(QStringLiteral("Pagamento: %1\nLugar: %2").arg(choice(m_payment), choice(m_seat)));
    }

    TButtonList* m_payment;
    TButtonList* m_seat;
    QCheckBox* m_big;
    QLabel* m_shown;
};

} // namespace

// ButtonListExample [--open NAME] [--grab FILE]: --open clicks the button list NAME ("pagamento" or "lugar")
// at once; --grab saves a picture of the screen to FILE and ends (for screenshots with nobody at the screen).
int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Escolha"));
    const QStringList args = app.arguments();
    ChoiceWindow window;
    window.show();
    const qsizetype open = args.indexOf(QStringLiteral("--open"));
    if (open > 0 && open + 1 < args.size()) {
        QTimer::singleShot(200, &window, [&] {
            if (auto* list = window.findChild<TButtonList*>(args[open + 1]))
                platform::guarded([list] { list->Click(); });
        });
    }
    const qsizetype grab = args.indexOf(QStringLiteral("--grab"));
    if (grab > 0 && grab + 1 < args.size()) {
        QTimer::singleShot(600, &window, [&] {
            window.screen()->grabWindow(0).save(args[grab + 1]);
            app.quit();
        });
    }
    return app.exec();
}
