#pragma once
// The station's main window: number entry, the card check, the result display, start-up and the
// serial reader poll. One window per process; everything runs on the user-interface thread.
#include "platform/Currency.h"
#include "platform/IniFile.h"
#include "platform/Timer.h"
#include "widgets/DBGrid.h"
#include "widgets/LMDControls.h"
#include "widgets/PictureWidgets.h"

#include <QDateTime>
#include <QList>
#include <QTimer>
#include <functional>
#include <memory>

class TLanguagePack;
namespace platform {
class Connection;
class Query;
class SerialPort;
} // namespace platform

class Tmain : public TForm {
    Q_OBJECT
public:
    // exePath: the executable's full path; the settings, language, link and logo files sit beside it.
    explicit Tmain(const QString& exePath = QString(), QWidget* parent = nullptr);
    ~Tmain() override;

    // Public fields other windows use.
    TLanguagePack* lang = nullptr;
    platform::IniFile* langfile = nullptr;
    platform::IniFile* ini = nullptr;
    bool langdebug = false;

    // Station values from the settings.
    QString CountryCode;
    int MaxDigits = 0;
    int ReactivateMode = 0;
    int ShowMovements = 0;
    int CheckCard = 0;
    int ReaderPort = 0;
    QChar ReaderStartChar = QChar(0x00F3);
    QChar ReaderEndChar = QChar(0x00F4);

    // State of number entry and the last check.
    QString CardBuffer;
    int CardNumber = 0;
    QString ClientName;
    QDate CashDayDate; // null before the first authorised exit

    // Keypad hand-over.
    bool NumpadConfirmed = false;
    QString NumpadCardNumber;

    // Components (owned by the window; their Name is their object name).
    TLMDFill* fill = nullptr;
    TAdvReflectionImage* qlogo1 = nullptr;
    TLMDSimpleLabel* LMDSimpleLabel1 = nullptr;
    TLMDSimplePanel* LMDSimplePanel1 = nullptr;
    TPNGButton* btclose = nullptr;
    TLMDSimpleLabel* captotal = nullptr;
    TLMDSimpleLabel* lbtotal = nullptr;
    TAdvPicture* foto = nullptr;
    TDBGrid* lista = nullptr;
    TLMDSimplePanel* imagebox = nullptr;
    TAdvReflectionImage* imgyes = nullptr;
    TAdvReflectionImage* imgno = nullptr;
    TLMDSimpleLabel* nomecli = nullptr;
    TPNGButton* numcartao = nullptr;
    TLMDSimpleLabel* autorizada = nullptr;
    TLMDSimpleLabel* naoautorizada = nullptr;
    TLMDSimpleLabel* naoexiste = nullptr;
    TLMDSimpleLabel* reactivado = nullptr;
    TPNGButton* btreact = nullptr;
    TTimer* ttbleep = nullptr;
    TTimer* ttclean = nullptr;
    TTimer* tt = nullptr;

    std::unique_ptr<platform::Connection> cn;
    std::unique_ptr<platform::Connection> cnmdb;
    std::unique_ptr<platform::Query> q_cons;
    std::unique_ptr<platform::Query> q_cons_doc;
    std::unique_ptr<platform::Query> q_cartaogravacao;
    std::unique_ptr<platform::SerialPort> bleep;
    // The data source of lista: the query whose rows it shows.
    platform::Query* D = nullptr;
    void setDataSource(platform::Query* query);

    // Handlers (each is what the window's event of that name does).
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void FormResize();
    // One character key; returns the key afterwards (0 when consumed).
    QChar FormKeyPress(QChar Key);
    void ttcleanTimer();
    void ttTimer();
    void ttbleepTimer();
    void btcloseClick();
    void btreactClick();
    void numcartaoClick();

    int getCardByGravacao(const QString& gravacao);
    platform::Currency GetSeriesMinimum(const QString& SeriesDescription, platform::Currency Default);
    // Cash-day test: the code 0..3 and the day it names (null for none).
    int TestCashDay(QDate& day);

    // A character from the keyboard or the keypad: run through the key handler, or held back behind
    // whatever arrived before it while a check (or the error of one) is still on, so that a second check
    // never starts inside the first.
    void keyInput(QChar key);
    bool checkRunning() const { return m_checkDepth > 0; }
    // Whether a byte from the serial reader may reach the key handler.
    static bool ReaderPassesThrough(QChar c);

    // Folder of the executable, ending without a separator.
    QString exeFolder() const { return m_exeFolder; }
    QString udlFileName() const { return UDLFileName; }
    bool deleteUdl() const { return DeleteUDL; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildComponents();
    void prepareLinkFile();
    void openReader();
    void maximiseOnScreenOfLeftEdge();
    void resetResult();
    void CheckCardNumber();
    void showMovements(platform::Query* query);
    void closeMovements();
    void blockCard();
    QString text(const QString& key, const QString& def) const;
    bool runPending();
    bool readerInput(QChar c);
    bool readReader();

    // Keeps the running depth while a check or an input runs, on every way out.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    };

    struct Anchored {
        QWidget* widget;
        QRect design;
        bool left, top, right, bottom;
    };
    QList<Anchored> m_anchors;
    void anchor(QWidget* widget, bool left, bool top, bool right, bool bottom);
    void applyAnchors();

    std::unique_ptr<TLanguagePack> m_lang;
    std::unique_ptr<platform::IniFile> m_langfile;
    std::unique_ptr<platform::IniFile> m_ini;
    platform::Currency m_checkedMinimum; // the minimum of the card of the last check
    bool m_linkInMemory = false;
    QString m_exePath;
    QString m_exeFolder;
    QString UDLFileName;
    bool DeleteUDL = false;
    QByteArray m_linkContent; // descrambled link, kept in memory only
    bool m_shown = false;
    bool m_destroyed = false;
    int m_checkDepth = 0;
    QString m_failedNumber; // the number of a check that failed, while it waits for Enter to retry
    // Keys and reader characters not handled yet, in the order they arrived from either source.
    struct Input {
        QChar key;
        bool fromReader;
    };
    QList<Input> m_pending;
};
