/*
 * Builds the card-number keypad in code and translates it through the main window's language pack
 * when it is created. Digits from the buttons or the keyboard are added to the visor up to the
 * main window's MaxDigits. OK copies a non-empty visor into the main window's NumpadCardNumber and
 * sets NumpadConfirmed, which showing the keypad clears. An application-wide event filter sends
 * every key typed in the keypad through FormKeyPress before its controls get it.
 * Tmain::numcartaoClick opens the keypad modally, frees it, and on confirmation passes the number
 * to its key input as an Enter.
 */
#include "station/_numpad.h"

#include "localization/LanguagePacks.h"
#include "platform/Dialogs.h"
#include "station/Look.h"
#include "station/_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>

using platform::make;

namespace {

constexpr int ClientWidth = 301;
constexpr int ClientHeight = 337;

// Key grid: three digit columns at the left and the OK/Cancelar column at the right.
constexpr int KeyLeft = 8;
constexpr int KeyTop = 86;
constexpr int KeySize = 58;
constexpr int KeyGap = 4;
// SideLeft = 8 + 3 × 62 + 4 = 198 and SideWidth = 301 − 8 − 198 = 95, so the right column ends 8
// pixels from the edge, as the digits start 8 pixels from the left.
constexpr int SideLeft = KeyLeft + 3 * (KeySize + KeyGap) + 4;
constexpr int SideWidth = ClientWidth - KeyLeft - SideLeft;

// A span of several cells takes in the gaps between them. For example, cell(0, 3, 2) is x 8, y 86
// + 3 × 62 = 272, width 2 × 58 + 4 = 120 and height 58: the bottom row's first two columns, ending
// at y 330 inside the 337-pixel client.
QRect cell(int column, int row, int columns = 1, int rows = 1) {
    return QRect(KeyLeft + column * (KeySize + KeyGap), KeyTop + row * (KeySize + KeyGap),
                 columns * KeySize + (columns - 1) * KeyGap, rows * KeySize + (rows - 1) * KeyGap);
}

// Each side key is two key rows tall: side(0) covers rows 0–1 at y 86 and side(2) covers rows 2–3
// at y 210, both 120 pixels high.
QRect side(int row) {
    return QRect(SideLeft, KeyTop + row * (KeySize + KeyGap), SideWidth, 2 * KeySize + KeyGap);
}

} // namespace

Tnumpad::Tnumpad(Tmain* main) : TForm(main), m_main(main) {
    setObjectName(QStringLiteral("numpad"));
    buildComponents();
    // Key preview: the keypad sees every key typed in it before its controls do.
    qApp->installEventFilter(this);
    // FormCreate reads m_main->lang, so it runs only after the components it translates exist.
    platform::guarded([this] { FormCreate(); });
}

Tnumpad::~Tnumpad() {
    // Removes the application-wide filter installed in the constructor.
    qApp->removeEventFilter(this);
}

void Tnumpad::buildComponents() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setCaption(QStringLiteral("Numero do cartão"));
    setFixedSize(ClientWidth, ClientHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
    setFont(stationFont(11));

    sf = make<TLabel>(this, this, QStringLiteral("sf"));
    sf->setGeometry(0, 4, ClientWidth, 20);
    sf->setFont(stationFont(16, true, true));
    sf->setFontColor(Qt::white);
    sf->setAlignment(Qt::AlignCenter);
    sf->setCaption(QStringLiteral("Número do Cartão"));

    visor = make<TStaticText>(this, this, QStringLiteral("visor"));
    visor->setGeometry(KeyLeft, 28, ClientWidth - 2 * KeyLeft, 50);
    visor->setFont(stationFont(36));
    visor->setFontColor(QColor(0x00, 0x00, 0x80)); // navy
    visor->setColor(Qt::white);
    visor->setBorderSingle(true);
    visor->setAlignment(Qt::AlignCenter);

    const auto key = [this](const char* name, const QString& caption, const QRect& rect, int pixelSize) {
        auto* button = make<TAdvGlassButton>(this, this, QString::fromLatin1(name));
        button->setGeometry(rect);
        button->setFont(stationFont(pixelSize));
        button->setCaption(caption);
        // Keys take no focus, so clicking one leaves focus on OK. OK alone has StrongFocus and is
        // the window's focus proxy.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    TAdvGlassButton** digits[] = {&A1, &A2, &A3, &A4, &A5, &A6, &A7, &A8, &A9};
    // Key i goes to column i % 3 and row i / 3; for example, i = 4 gives "A5" with caption "5" at
    // cell(1, 1).
    for (int i = 0; i < 9; ++i) {
        const QByteArray name = "A" + QByteArray::number(i + 1);
        *digits[i] = key(name.constData(), QString::number(i + 1), cell(i % 3, i / 3), 26);
    }
    // The 0 key sits to the right of the backspace key, which spans the first two columns of the
    // bottom row.
    A10 = key("A10", QStringLiteral("0"), cell(2, 3), 26);
    BackSP = key("BackSP", QStringLiteral("<<"), cell(0, 3, 2), 24);
    bok = key("bok", QStringLiteral("OK"), side(0), 22);
    bok->setCaptionColor(QColor(0x00, 0xff, 0x00)); // lime
    bok->setFocusPolicy(Qt::StrongFocus);
    bcancel = key("bcancel", QStringLiteral("Cancelar"), side(2), 16);
    bcancel->setCaptionColor(Qt::red);
    setFocusProxy(bok);

    // Each digit key passes itself as Sender, so prockey appends that button's current caption.
    for (TAdvGlassButton* digit : {A1, A2, A3, A4, A5, A6, A7, A8, A9, A10})
        connect(digit, &QAbstractButton::clicked, this,
                [this, digit] { platform::guarded([this, digit] { prockey(digit); }); });
    connect(BackSP, &QAbstractButton::clicked, this,
            [this] { platform::guarded([this] { BackSPClick(); }); });
    connect(bok, &QAbstractButton::clicked, this, [this] { platform::guarded([this] { bokClick(); }); });
    connect(bcancel, &QAbstractButton::clicked, this,
            [this] { platform::guarded([this] { bcancelClick(); }); });
}

// Translated at every creation, whatever the country code; the section is exported first when the
// language file has none, so that a translator finds the keypad's texts to work on.
void Tnumpad::FormCreate() {
    if (!m_main->lang)
        return; // the main window's start failed before its language pack existed
    // The export runs only when language debugging is on and the file has no section named after
    // the keypad's object name.
    if (m_main->langdebug && m_main->langfile && !m_main->langfile->sectionExists(objectName()))
        m_main->lang->GetWindowContent(this, false);
    m_main->lang->ApplyNewLanguage(this);
}

void Tnumpad::showEvent(QShowEvent* event) {
    // Shows that are not spontaneous are the ones the program asks for. Only those centre the
    // keypad, focus OK and run FormShow; a show from the window system does neither. Centring
    // comes before the base show so the keypad appears already in place.
    if (!event->spontaneous())
        centreOverMain();
    TForm::showEvent(event);
    if (!event->spontaneous()) {
        bok->setFocus();
        platform::guarded([this] { FormShow(); });
    }
}

void Tnumpad::centreOverMain() {
    // While the main window is hidden, the keypad keeps its own position.
    if (!m_main->isVisible())
        return;
    QRect frame(QPoint(), frameGeometry().size());
    frame.moveCenter(m_main->frameGeometry().center());
    move(frame.topLeft());
}

void Tnumpad::FormShow() {
    // Clears a confirmation left from an earlier keypad, so a cancel or a window close reads as
    // not confirmed.
    m_main->NumpadConfirmed = false;
}

void Tnumpad::closeEvent(QCloseEvent* event) {
    FormClose();
    TForm::closeEvent(event);
}

void Tnumpad::FormClose() {
    // Qt frees the keypad after the close. That is why numcartaoClick keeps it in a QPointer,
    // which becomes null when this happens.
    setAttribute(Qt::WA_DeleteOnClose);
}

void Tnumpad::appendDigits(const QString& digits) {
    // The length is checked before the append. With MaxDigits 6 and six digits shown, further
    // digits are dropped; with MaxDigits 0, every digit is dropped.
    if (visor->Caption().size() < m_main->MaxDigits)
        visor->setCaption(visor->Caption() + digits);
}

void Tnumpad::prockey(QObject* Sender) {
    // The key's own caption, as a language file may have set it.
    if (auto* key = qobject_cast<TAdvGlassButton*>(Sender))
        appendDigits(key->Caption());
}

void Tnumpad::BackSPClick() {
    QString text = visor->Caption();
    if (!text.isEmpty()) {
        text.chop(1);
        visor->setCaption(text);
    }
}

// With an empty visor, OK does nothing: the keypad stays open and nothing is handed over.
void Tnumpad::bokClick() {
    if (visor->Caption().isEmpty())
        return;
    m_main->NumpadConfirmed = true;
    m_main->NumpadCardNumber = visor->Caption();
    close();
}

void Tnumpad::bcancelClick() {
    close();
}

// Codes 8, 13 and 27 are Backspace, Enter and Escape. Backspace and digits are returned unchanged,
// so the event filter passes them on to their control. Enter, Escape and every other character are
// consumed by returning 0.
QChar Tnumpad::FormKeyPress(QChar Key) {
    const ushort k = Key.unicode();
    if (k == 8) {
        BackSPClick();
        return Key;
    }
    if (k == 13) {
        bokClick();
        return QChar(0);
    }
    if (k == 27) {
        bcancelClick();
        return QChar(0);
    }
    if (k >= '0' && k <= '9') {
        appendDigits(QString(Key));
        return Key;
    }
    return QChar(0);
}

bool Tnumpad::eventFilter(QObject* watched, QEvent* event) {
    // The m_forwarding flag lets the re-sent event through to normal handling. Non-key events and
    // objects that are not widgets go to the base filter.
    if (m_forwarding || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return TForm::eventFilter(watched, event);
    if (static_cast<QWidget*>(watched)->window() != this)
        return false;
    const QChar c = platform::keyPressChar(static_cast<QKeyEvent*>(event));
    if (c.isNull())
        return false; // keys without a character never reach the handler
    // The guarded pointer becomes null if the target widget is destroyed while the handler runs,
    // and the re-send is then skipped.
    QPointer<QObject> receiver(watched);
    QChar after;
    platform::guarded([this, c, &after] { after = FormKeyPress(c); });
    // A key the handler leaves in place goes on to the control it was meant for, once: the propagation
    // to the parents that follows must not bring it back here.
    if (!after.isNull() && receiver) {
        m_forwarding = true;
        QCoreApplication::sendEvent(receiver, event);
        m_forwarding = false;
    }
    // Returning true stops the original delivery, whether the key was consumed or already re-sent.
    event->accept();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// The main window's number button

void Tmain::numcartaoClick() {
    // Closing frees the keypad, so the QPointer is null by then, and deleting a null pointer does
    // nothing.
    QPointer<Tnumpad> numpad = new Tnumpad(this);
    numpad->ShowModal();
    delete numpad.data(); // closing freed it already unless it ended some other way
    // Only bokClick sets NumpadConfirmed, and only with a non-empty visor. The Enter passed to
    // keyInput then acts on the number already placed in CardBuffer.
    if (NumpadConfirmed) {
        CardBuffer = NumpadCardNumber;
        numcartao->setCaption(NumpadCardNumber);
        keyInput(QChar(13));
    }
}
