#pragma once
// The on-screen keypad: a card number entered by touch, mouse or keyboard, handed back to the main
// window on OK. A new keypad is made for each opening and freed when it closes.
#include "widgets/PictureWidgets.h"
#include "widgets/StdCtrls.h"

#include <QChar>

class Tmain;

class Tnumpad : public TForm {
    Q_OBJECT
public:
    // main: the window whose language pack, digit limit and hand-over fields the keypad uses.
    explicit Tnumpad(Tmain* main);
    ~Tnumpad() override;

    // Components (owned by the keypad; their Name is their object name).
    TLabel* sf = nullptr;
    TStaticText* visor = nullptr;
    TAdvGlassButton* A1 = nullptr;
    TAdvGlassButton* A2 = nullptr;
    TAdvGlassButton* A3 = nullptr;
    TAdvGlassButton* A4 = nullptr;
    TAdvGlassButton* A5 = nullptr;
    TAdvGlassButton* A6 = nullptr;
    TAdvGlassButton* A7 = nullptr;
    TAdvGlassButton* A8 = nullptr;
    TAdvGlassButton* A9 = nullptr;
    TAdvGlassButton* A10 = nullptr;
    TAdvGlassButton* BackSP = nullptr;
    TAdvGlassButton* bok = nullptr;
    TAdvGlassButton* bcancel = nullptr;

    // Handlers (each is what the window's event of that name does).
    void FormCreate();
    void FormShow();
    void FormClose();
    // Click of a digit key; Sender is the key clicked.
    void prockey(QObject* Sender);
    void BackSPClick();
    void bokClick();
    void bcancelClick();
    // One character key; returns the key afterwards (0 when consumed).
    QChar FormKeyPress(QChar Key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildComponents();
    void appendDigits(const QString& digits);
    void centreOverMain();

    Tmain* m_main;
    bool m_forwarding = false;
};
