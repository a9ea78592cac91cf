/*
 * Builds and drives the checkout station's main window. The constructor builds the widgets, the
 * three timers, both connections and the list queries, and then runs FormCreate, which reads the
 * settings and language files and finds the data link file. The first show runs FormShow, which
 * connects, reads the station settings, empties the local log, opens the reader and starts polling
 * it. Keys caught application-wide and reader bytes share one queue that runPending feeds into
 * FormKeyPress one at a time; Enter starts a card check. The ttclean timer (2 s) clears a
 * half-typed number, and tt (3 s) clears a shown result.
 */
#include "station/_main.h"

#include "localization/LanguagePacks.h"
#include "platform/Convert.h"
#include "platform/DataLink.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/RegularFile.h"
#include "platform/SerialPort.h"
#include "station/EncryptIt.h"
#include "station/Look.h"
#include "station/Statements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

using platform::make;

namespace {

// The size that every geometry below is laid out for; applyAnchors works from the difference
// between the window and this size.
constexpr int DesignWidth = 848;
constexpr int DesignHeight = 600;
constexpr int LocalLogBusyWait = 100; // ms

// Builds the centred coloured labels of imagebox that report a check's result.
TLMDSimpleLabel* resultLabel(QWidget* parent, QObject* owner, const QString& name, const QRect& rect,
                             const QColor& color, int pixelSize, const QString& caption) {
    auto* label = make<TLMDSimpleLabel>(parent, owner, name);
    label->setGeometry(rect);
    label->setFont(stationFont(pixelSize));
    label->setFontColor(color);
    label->setAlignment(Qt::AlignCenter);
    label->setCaption(caption);
    return label;
}

// A file of the executable's folder; Windows names are case-blind, so an installer's "QVREST.UDL" counts.
QString fileInFolder(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.absoluteFilePath(name);
    // The name is used as the listing's pattern as well; only entries that are equal apart from
    // case are kept, and the first in name order wins. An empty string means no such file, which
    // callers test with isEmpty.
    const QStringList matches = dir.entryList({name}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : matches)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(entry);
    return QString();
}

// A settings or language file that cannot serve (a pipe, a device, a folder, far too large) is reported
// once, and the station goes on as without it: on its defaults and built-in texts.
bool usableIniFile(const QString& path) {
    try {
        platform::IniFile(path).readSections();
        return true;
    } catch (const std::exception& e) {
        platform::HandleException(e);
    }
    return false;
}

quint16 setting16(platform::IniFile& ini, const QString& key, quint16 def) {
    const int value = ini.readInteger(QStringLiteral("GERAL"), key, def);
    // A value outside 0..65535, such as -1 or 70000, gives the default rather than a truncated
    // number; 65535 itself is kept.
    return (value < 0 || value > 0xFFFF) ? def : quint16(value);
}

} // namespace

// An empty exePath falls back to the running application's path. buildComponents must come before
// FormCreate, which hides qlogo1, disables numcartao and applies the language to the widgets.
Tmain::Tmain(const QString& exePath, QWidget* parent) : TForm(parent) {
    m_exePath =
        exePath.isEmpty() ? QCoreApplication::applicationFilePath() : QFileInfo(exePath).absoluteFilePath();
    m_exeFolder = QFileInfo(m_exePath).absolutePath();
    setObjectName(QStringLiteral("main"));
    buildComponents();
    platform::guarded([this] { FormCreate(); });
}

Tmain::~Tmain() {
    // The filter is removed first, so that no key reaches the window while it is being torn down.
    qApp->removeEventFilter(this);
    platform::guarded([this] { FormDestroy(); });
}

// Each widget is anchored after its setGeometry, because anchor records the geometry it has at
// that moment as its design rectangle.
void Tmain::buildComponents() {
    setCaption(QStringLiteral("QVCheckout"));
    setWindowFlag(Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFont(stationFont(11, false));
    resize(DesignWidth, DesignHeight);

    fill = make<TLMDFill>(this, this, QStringLiteral("fill"));
    fill->setGeometry(0, 0, DesignWidth, 154);
    fill->setStartColor(Qt::white);
    fill->setEndColor(QColor(0xc0, 0xc0, 0xc0));
    fill->setColorCount(128);
    anchor(fill, true, true, true, false);

    qlogo1 = make<TAdvReflectionImage>(this, this, QStringLiteral("qlogo1"));
    qlogo1->setGeometry(3, 3, 422, 230);
    qlogo1->setPicture(QPixmap(QStringLiteral(":/resources/logo.png")));
    qlogo1->setReflectionOpacityStart(95);
    qlogo1->setReflectionAxis(-45);
    anchor(qlogo1, true, true, false, false);

    LMDSimpleLabel1 = make<TLMDSimpleLabel>(this, this, QStringLiteral("LMDSimpleLabel1"));
    LMDSimpleLabel1->setGeometry(3, 574, 236, 28);
    LMDSimpleLabel1->setFont(stationFont(21));
    LMDSimpleLabel1->setFontColor(Qt::white);
    LMDSimpleLabel1->setCaption(QStringLiteral("QVCheckout %1").arg(QStringLiteral(QV_VERSION)));
    anchor(LMDSimpleLabel1, true, false, true, true);

    LMDSimplePanel1 = make<TLMDSimplePanel>(this, this, QStringLiteral("LMDSimplePanel1"));
    LMDSimplePanel1->setGeometry(806, 4, 40, 40);
    anchor(LMDSimplePanel1, false, true, true, false);
    btclose = make<TPNGButton>(LMDSimplePanel1, this, QStringLiteral("btclose"));
    btclose->setGeometry(-1, -1, 42, 42);
    btclose->setPicture(QPixmap(QStringLiteral(":/resources/close.png")));
    btclose->setFocusPolicy(Qt::NoFocus);
    btclose->setCursor(Qt::PointingHandCursor);
    connect(btclose, &QAbstractButton::clicked, this,
            [this] { platform::guarded([this] { btcloseClick(); }); });

    captotal = make<TLMDSimpleLabel>(this, this, QStringLiteral("captotal"));
    captotal->setGeometry(478, -1, 97, 48);
    captotal->setFont(stationFont(37));
    captotal->setFontColor(Qt::black);
    captotal->setCaption(QStringLiteral("Total"));
    captotal->hide();
    anchor(captotal, false, true, true, false);

    lbtotal = make<TLMDSimpleLabel>(this, this, QStringLiteral("lbtotal"));
    lbtotal->setGeometry(581, -2, 219, 48);
    lbtotal->setFont(stationFont(37));
    lbtotal->setFontColor(Qt::yellow);
    lbtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbtotal->setCaption(QStringLiteral("0,00 €"));
    lbtotal->hide();
    anchor(lbtotal, false, true, true, false);

    foto = make<TAdvPicture>(this, this, QStringLiteral("foto"));
    foto->setGeometry(477, 46, 329, 252);
    foto->hide();
    anchor(foto, false, true, true, false);

    lista = make<TDBGrid>(this, this, QStringLiteral("lista"));
    lista->setGeometry(485, 46, 329, 252);
    lista->setFocusPolicy(Qt::NoFocus);
    {
        const QLocale locale = QLocale();
        struct ColumnDesign {
            const char* field;
            const char* title;
            int width;
            TColumn::DisplayFormat format;
        };
        // Each column formats its own cell: the time as hh:mm, the quantity in the locale's
        // notation, the description cut to 50 characters and the value as locale currency. A null
        // quantity or value shows as empty.
        const ColumnDesign columns[] = {
            {"datahora", "Hora", 64,
             [](const QVariant& v) {
                 const QDateTime dt = platform::Query::toDateTime(v);
                 return dt.isValid() ? dt.toString(QStringLiteral("hh:mm")) : QString();
             }},
            {"qtd", "Qtd", 34,
             [locale](const QVariant& v) {
                 return v.isNull() ? QString() : platform::FloatToStr(v.toDouble(), locale);
             }},
            {"descricao", "Artigo", 167, [](const QVariant& v) { return v.toString().left(50); }},
            {"valor", "Valor", 61,
             [locale](const QVariant& v) {
                 return v.isNull() ? QString() : platform::Currency::fromVariant(v).format(locale);
             }},
        };
        for (const ColumnDesign& design : columns) {
            TColumn& column = lista->Columns().Add(QString::fromLatin1(design.field),
                                                   QString::fromUtf8(design.title), design.width);
            column.Title().setAlignment(Qt::AlignCenter);
            column.Title().setBold(true);
            column.setDisplayFormat(design.format);
        }
    }
    lista->hide();
    anchor(lista, false, true, true, true);

    imagebox = make<TLMDSimplePanel>(this, this, QStringLiteral("imagebox"));
    imagebox->setGeometry(37, 304, 793, 264);
    imagebox->setTransparent(true);
    anchor(imagebox, false, false, false, true);

    imgyes = make<TAdvReflectionImage>(imagebox, this, QStringLiteral("imgyes"));
    imgyes->setGeometry(16, 27, 139, 118);
    imgyes->setPicture(QPixmap(QStringLiteral(":/resources/yes.png")));
    imgyes->hide();
    imgno = make<TAdvReflectionImage>(imagebox, this, QStringLiteral("imgno"));
    imgno->setGeometry(16, 11, 129, 137);
    imgno->setPicture(QPixmap(QStringLiteral(":/resources/no.png")));
    imgno->hide();

    nomecli = resultLabel(imagebox, this, QStringLiteral("nomecli"), QRect(86, 0, 606, 47), Qt::yellow, 37,
                          QStringLiteral("Por favor passe o seu cartão"));

    numcartao = make<TPNGButton>(imagebox, this, QStringLiteral("numcartao"));
    numcartao->setGeometry(142, 46, 496, 88);
    numcartao->setFont(stationFont(35));
    numcartao->setFontColor(Qt::white);
    numcartao->setPicture(QPixmap(QStringLiteral(":/resources/card.png")));
    numcartao->setFocusPolicy(Qt::NoFocus);
    numcartao->setCursor(Qt::PointingHandCursor);
    connect(numcartao, &QAbstractButton::clicked, this,
            [this] { platform::guarded([this] { numcartaoClick(); }); });

    autorizada = resultLabel(imagebox, this, QStringLiteral("autorizada"), QRect(86, 137, 600, 47),
                             QColor(0x00, 0xff, 0x00), 37, QStringLiteral("SAIDA AUTORIZADA"));
    autorizada->hide();
    naoautorizada = resultLabel(imagebox, this, QStringLiteral("naoautorizada"), QRect(86, 138, 600, 44),
                                Qt::red, 35, QStringLiteral("SAIDA NÃO AUTORIZADA"));
    naoautorizada->hide();
    naoexiste = resultLabel(imagebox, this, QStringLiteral("naoexiste"), QRect(86, 140, 600, 41),
                            QColor(0x00, 0xff, 0xff), 32, QStringLiteral("CARTÃO NÃO AUTORIZADO"));
    naoexiste->hide();
    reactivado = resultLabel(imagebox, this, QStringLiteral("reactivado"), QRect(217, 187, 358, 41),
                             Qt::yellow, 32, QStringLiteral("CARTÃO REACTIVADO"));
    reactivado->hide();

    btreact = make<TPNGButton>(imagebox, this, QStringLiteral("btreact"));
    btreact->setGeometry(161, 183, 450, 62);
    btreact->setFont(stationFont(21));
    btreact->setFontColor(Qt::white);
    btreact->setPicture(QPixmap(QStringLiteral(":/resources/react.png")));
    btreact->setCaption(QStringLiteral("REACTIVAR O CARTÃO"));
    btreact->setFocusPolicy(Qt::NoFocus);
    btreact->setCursor(Qt::PointingHandCursor);
    btreact->hide();
    connect(btreact, &QAbstractButton::clicked, this,
            [this] { platform::guarded([this] { btreactClick(); }); });

    // ttbleep polls the reader every 200 ms and handles its own exceptions, so it is not wrapped
    // in guarded. ttclean clears a typed number 2 s after the last key, and tt resets the whole
    // result screen after 3 s.
    ttbleep = make<TTimer>(this, this, QStringLiteral("ttbleep"));
    ttbleep->setInterval(200);
    connect(ttbleep, &QTimer::timeout, this, [this] { ttbleepTimer(); });
    ttclean = make<TTimer>(this, this, QStringLiteral("ttclean"));
    ttclean->setInterval(2000);
    connect(ttclean, &QTimer::timeout, this, [this] { platform::guarded([this] { ttcleanTimer(); }); });
    tt = make<TTimer>(this, this, QStringLiteral("tt"));
    tt->setInterval(3000);
    connect(tt, &QTimer::timeout, this, [this] { platform::guarded([this] { ttTimer(); }); });

    // The connection string of cn is set only in FormShow. cnmdb names QVCheckout.UDL relative to
    // the current folder, not the executable's.
    cn = std::make_unique<platform::Connection>(this);
    cn->setObjectName(QStringLiteral("cn"));
    cnmdb = std::make_unique<platform::Connection>(this);
    cnmdb->setObjectName(QStringLiteral("cnmdb"));
    cnmdb->setConnectionString(QStringLiteral("FILE NAME=.\\QVCheckout.UDL"));
    // The log is best effort: a log database held locked must not hold up every check.
    cnmdb->setBusyTimeout(LocalLogBusyWait);
    // These queries are bound to cn before it has a connection string; the grid starts on q_cons.
    q_cons = StatementQuery(cn.get(), QStringLiteral("q_cons"));
    q_cons_doc = StatementQuery(cn.get(), QStringLiteral("q_cons_doc"));
    q_cartaogravacao = StatementQuery(cn.get(), QStringLiteral("q_cartaogravacao"));
    bleep = std::make_unique<platform::SerialPort>();
    setDataSource(q_cons.get());

    // Key preview: the window sees every character key before its controls.
    qApp->installEventFilter(this);
}

void Tmain::anchor(QWidget* widget, bool left, bool top, bool right, bool bottom) {
    // The widget's geometry at this call becomes its design rectangle, together with the edges it
    // follows.
    m_anchors.append({widget, widget->geometry(), left, top, right, bottom});
}

// Keeps each element's distances to the edges it follows, as laid out at the design size.
void Tmain::applyAnchors() {
    // Example: at 1024x768, dw is 176 and dh is 168. lista, anchored top, right and bottom, moves
    // left from 485 to 661 and grows in height from 252 to 420.
    const int dw = width() - DesignWidth;
    const int dh = height() - DesignHeight;
    for (const Anchored& a : std::as_const(m_anchors)) {
        QRect r = a.design;
        if (a.right && a.left)
            r.setWidth(a.design.width() + dw);
        else if (a.right)
            r.moveLeft(a.design.left() + dw);
        if (a.bottom && a.top)
            r.setHeight(a.design.height() + dh);
        else if (a.bottom)
            r.moveTop(a.design.top() + dh);
        // imagebox keeps its current x. resizeEvent runs FormResize after this, and FormResize
        // centres it.
        if (a.widget == imagebox)
            r.moveLeft(imagebox->x()); // centred by FormResize
        a.widget->setGeometry(r);
    }
}

void Tmain::setDataSource(platform::Query* query) {
    // A null query detaches the grid from any model.
    D = query;
    lista->setDataModel(query ? query->model() : nullptr);
}

QString Tmain::text(const QString& key, const QString& def) const {
    // Before FormCreate sets lang, every lookup gives its default text.
    return lang ? lang->Get(objectName(), key, def) : def;
}

// ---------------------------------------------------------------------------------------------------
// Start and end

void Tmain::FormCreate() {
    langdebug = true;
    const QFileInfo exe(m_exePath);
    // The settings file is the executable's name with .ini: /opt/st/QVCheckout gives
    // /opt/st/QVCheckout.ini. completeBaseName keeps every dot but the last.
    const QString iniPath =
        exe.absolutePath() + QLatin1Char('/') + exe.completeBaseName() + QStringLiteral(".ini");
    m_ini = std::make_unique<platform::IniFile>(usableIniFile(iniPath) ? iniPath : QString());
    ini = m_ini.get();
    CountryCode =
        ini->readString(QStringLiteral("GERAL"), QStringLiteral("COUNTRYCODE"), QStringLiteral("PT"));

    // The language file is the country code with .lng in the executable's folder, e.g. ES.lng. An
    // unusable one is replaced by an empty path, which leaves the built-in texts.
    QString langPath = m_exeFolder + QLatin1Char('/') + CountryCode + QStringLiteral(".lng");
    const bool langUsable = usableIniFile(langPath);
    if (!langUsable)
        langPath.clear();
    m_lang = std::make_unique<TLanguagePack>();
    lang = m_lang.get();
    lang->LoadFromFile(langPath);
    m_langfile = std::make_unique<platform::IniFile>(langPath);
    langfile = m_langfile.get();

    // PT is the language of the built-in texts, so a pack is applied only for another code whose
    // file could be read.
    if (CountryCode != QLatin1String("PT") && langUsable) {
        if (langdebug && !langfile->sectionExists(objectName()))
            lang->GetWindowContent(this, false);
        lang->ApplyNewLanguage(this);
    }

    // Only the exact value "0" hides the logo or disables the number button; any other value,
    // empty included, keeps them.
    if (ini->readString(QStringLiteral("GERAL"), QStringLiteral("LOGOTIPO QUORVELA"), QStringLiteral("1")) ==
        QLatin1String("0"))
        qlogo1->hide();
    if (ini->readString(QStringLiteral("GERAL"), QStringLiteral("TECLADO"), QStringLiteral("1")) ==
        QLatin1String("0"))
        numcartao->setEnabled(false);

    // This runs last, so a missing link file, which throws here, comes after every setting above
    // has been read.
    prepareLinkFile();
}

// The plain link file is used in place. The scrambled one is descrambled into memory only: it holds the
// database password, so it is handed to the connection directly and never written to disk.
void Tmain::prepareLinkFile() {
    // A plain QVRest.udl, in any case of its name, is preferred over the scrambled QVRest.xdl.
    const QString udl = fileInFolder(m_exeFolder, QStringLiteral("QVRest.udl"));
    if (!udl.isEmpty()) {
        UDLFileName = udl;
        DeleteUDL = false;
        return;
    }
    QString xdl = fileInFolder(m_exeFolder, QStringLiteral("QVRest.xdl"));
    // When no .xdl is found either, the exact path is kept so that the error names it.
    if (xdl.isEmpty())
        xdl = m_exeFolder + QStringLiteral("/QVRest.xdl");
    // Only a plain file of a link file's size: a pipe or a device here must not hold up the start.
    constexpr qint64 MaxLinkFileSize = 1 << 20;
    // The read fails for a missing, irregular or over-1 MiB file. The open below only supplies the
    // system's reason for the message; a file that opens but is not a regular file of a fitting
    // size gives an empty reason.
    const auto scrambled = platform::readRegularFile(xdl, MaxLinkFileSize);
    if (!scrambled) {
        QFile file(xdl);
        const QString why = file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
        throw platform::EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(xdl, why));
    }
    // The key, multiplier and addend each come from GERAL, are checked to 0..65535 by setting16,
    // and fall back to the built-in defaults otherwise.
    m_linkContent = Decrypt(*scrambled, setting16(*ini, QStringLiteral("Chave XDL"), DefaultXdlKey),
                            setting16(*ini, QStringLiteral("Multiplicador XDL"), DefaultXdlMultiplier),
                            setting16(*ini, QStringLiteral("Incremento XDL"), DefaultXdlAddend));
    m_linkInMemory = true;
    // UDLFileName names the .xdl only for messages. With DeleteUDL false, FormDestroy removes
    // nothing.
    UDLFileName = xdl;
    DeleteUDL = false;
}

void Tmain::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // showEvent comes on every show; m_shown limits FormShow to the first one.
    if (!m_shown) {
        m_shown = true;
        platform::guarded([this] { FormShow(); });
    }
}

void Tmain::FormShow() {
    // Descrambled content goes straight to the connection, with a message naming the three XDL
    // settings and the settings file for when it cannot be used. A plain link file is named by
    // path instead.
    if (m_linkInMemory)
        cn->setLinkContent(
            m_linkContent, UDLFileName,
            QStringLiteral("The data link file '%1' could not be descrambled: check the settings "
                           "Chave XDL, Multiplicador XDL and Incremento XDL in section GERAL of "
                           "the settings file%2")
                .arg(UDLFileName, ini ? QStringLiteral(" '%1'").arg(ini->fileName()) : QString()));
    else
        cn->setConnectionString(QStringLiteral("FILE NAME=") + UDLFileName);

    // FormShow allows for FormCreate having stopped before it set ini.
    if (!ini) // creation failed before the settings file was named: read nothing, take the defaults
        m_ini = std::make_unique<platform::IniFile>(QString()), ini = m_ini.get();

    // Only x comes from the settings; y stays where it is, and the window is maximised at the end
    // anyway.
    move(ini->readInteger(QStringLiteral("GERAL"), QStringLiteral("Posicao"), 0), y());
    numcartao->setCaption(QString());

    ReactivateMode = ini->readInteger(QStringLiteral("GERAL"), QStringLiteral("Reactivar Cartoes"), 0);
    MaxDigits = ini->readInteger(QStringLiteral("GERAL"), QStringLiteral("Numero Maximo de Digitos"), 5);
    ReaderPort = ini->readInteger(QStringLiteral("BLEEP"), QStringLiteral("Porta"), 0);
    // An empty Inicio or Fim keeps the built-in character: the reader needs one of each.
    const QString start =
        ini->readString(QStringLiteral("BLEEP"), QStringLiteral("Inicio"), QString(QChar(0x00F3)));
    // Only the first character of a setting counts: "AB" gives 'A'.
    ReaderStartChar = start.isEmpty() ? QChar(0x00F3) : start.at(0);
    const QString end =
        ini->readString(QStringLiteral("BLEEP"), QStringLiteral("Fim"), QString(QChar(0x00F4)));
    ReaderEndChar = end.isEmpty() ? QChar(0x00F4) : end.at(0);
    ShowMovements = ini->readInteger(QStringLiteral("GERAL"), QStringLiteral("Mostrar Movimentos"), 0);
    CheckCard = ini->readInteger(QStringLiteral("GERAL"), QStringLiteral("Verificar Cartao"), 1);

    try {
        // q_delmdb empties the local log table at every start; a failure here is ignored.
        StatementQuery(cnmdb.get(), QStringLiteral("q_delmdb"))->ExecSQL();
    } catch (const std::exception&) {
        // the local log is a convenience; the station starts without it
    }

    // logo.bmp is checked after logo.jpg, so when both exist the bmp is loaded.
    QString logo;
    const QString jpg = fileInFolder(m_exeFolder, QStringLiteral("logo.jpg"));
    if (!jpg.isEmpty())
        logo = jpg;
    const QString bmp = fileInFolder(m_exeFolder, QStringLiteral("logo.bmp"));
    if (!bmp.isEmpty())
        logo = bmp;
    if (!logo.isEmpty() && QFileInfo(logo).isFile()) // a pipe or a device would hold up the start
        qlogo1->loadFromFile(logo);                  // a picture that cannot be read leaves the built-in one

    // A port of 0 or less means no reader. openReader sets ReaderPort to 0 when opening fails, so
    // ttbleepTimer then returns at once.
    if (ReaderPort > 0)
        openReader();

    maximiseOnScreenOfLeftEdge();
    // Polling starts only after the reader has been opened and the window placed.
    ttbleep->start();
}

// Without a window manager showMaximized() does nothing, so the window takes the screen's area itself.
void Tmain::maximiseOnScreenOfLeftEdge() {
    // The screen holding the window's top-left corner comes first. Next is any screen whose
    // horizontal range holds x, the last match winning. The primary screen comes last.
    QScreen* screen = QGuiApplication::screenAt(QPoint(x(), y() + 1));
    if (!screen) {
        for (QScreen* s : QGuiApplication::screens())
            if (x() >= s->geometry().left() && x() <= s->geometry().right())
                screen = s;
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        if (windowHandle())
            windowHandle()->setScreen(screen);
        setGeometry(screen->availableGeometry());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Tmain::FormDestroy() {
    // m_destroyed makes the cleanup run only once, whichever path calls it first.
    if (m_destroyed)
        return;
    m_destroyed = true;
    if (DeleteUDL && !UDLFileName.isEmpty())
        QFile::remove(UDLFileName);
}

void Tmain::btcloseClick() {
    close();
    // quit() ends the event loop even if close() leaves the window's object alive.
    QCoreApplication::quit();
}

// ---------------------------------------------------------------------------------------------------
// Layout

void Tmain::resizeEvent(QResizeEvent* event) {
    TForm::resizeEvent(event);
    // The anchors are applied before FormResize, so imagebox's centring overrides its anchored x.
    applyAnchors();
    platform::guarded([this] { FormResize(); });
}

void Tmain::FormResize() {
    // Example: a width of 1024 with imagebox 793 wide gives x = 512 - 396 = 116.
    imagebox->move(width() / 2 - imagebox->width() / 2, imagebox->y());
    imagebox->update();
    if (qlogo1->isVisible())
        qlogo1->update();
}

// ---------------------------------------------------------------------------------------------------
// Number entry

bool Tmain::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees every object of the application; anything other than a key press on a widget
    // goes to the base filter.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return TForm::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // Keys aimed at another window, such as a check's message box, are left to it.
    if (widget->window() != this)
        return false;
    const QChar c = platform::keyPressChar(static_cast<QKeyEvent*>(event));
    if (c.isNull())
        return false; // keys without a character never reach the handler
    keyInput(c);
    // Returning true consumes the key, so no control of this window also receives it.
    return true;
}

void Tmain::keyInput(QChar key) {
    // A typed key joins the queue behind any reader characters still waiting, so both sources keep
    // their order.
    m_pending.append({key, false});
    runPending();
}

// Handles what waits, oldest first. Each input, its check and the error shown for it count as running,
// so that what arrives meanwhile (in a message box's own loop) queues behind it. A reader character that
// fails ends the run: the rest waits for the next poll, so a database that is down shows one error per
// poll, not one per character. Returns false then.
bool Tmain::runPending() {
    while (!checkRunning() && !m_pending.isEmpty()) {
        const Input next = m_pending.takeFirst();
        DepthGuard depth(m_checkDepth);
        if (next.fromReader) {
            if (!readerInput(next.key))
                return false;
        } else {
            // A typed key's failure is handled inside guarded and the run goes on; only a failing
            // reader character returns false.
            platform::guarded([this, &next] { FormKeyPress(next.key); });
        }
    }
    return true;
}

void Tmain::resetResult() {
    // Stops both timers and hides the result images and labels. reactivado, btreact and foto are
    // not touched here; ttTimer clears those.
    nomecli->setCaption(text(QStringLiteral("nomecli"), QStringLiteral("Por favor passe o seu cartão")));
    ttclean->stop();
    tt->stop();
    imgno->hide();
    imgyes->hide();
    autorizada->hide();
    naoautorizada->hide();
    naoexiste->hide();
}

QChar Tmain::FormKeyPress(QChar Key) {
    const ushort k = Key.unicode();
    // Enter, as CR or LF, with an empty or blank number does nothing and returns 0, without
    // clearing the shown result.
    if ((k == 13 || k == 10) && CardBuffer.trimmed().isEmpty())
        return QChar(0);

    resetResult();
    if (k == 8) {
        // A backspace ends the failed-number state, so a later digit extends the corrected number
        // instead of starting a new one.
        m_failedNumber.clear(); // the kept number is being corrected
        if (!CardBuffer.isEmpty()) {
            CardBuffer.chop(1);
            numcartao->setCaption(CardBuffer);
        }
    } else if (k == 13) {
        // A check that throws keeps its number in m_failedNumber and passes the exception on to
        // the caller's handler.
        try {
            CheckCardNumber();
        } catch (...) {
            m_failedNumber = CardBuffer;
            throw;
        }
    } else if (k >= '0' && k <= '9') {
        closeMovements();
        // A failed check keeps its number for Enter alone to retry; a digit begins the next number,
        // so that another customer's digits never extend it into a card nobody presented.
        if (!m_failedNumber.isEmpty() && CardBuffer == m_failedNumber)
            CardBuffer.clear();
        m_failedNumber.clear();
        // The number stops growing at MaxDigits: with 5, a sixth digit is dropped but still
        // redraws the caption and restarts ttclean.
        if (CardBuffer.size() < MaxDigits)
            CardBuffer += Key;
        numcartao->setCaption(CardBuffer);
    }
    // Every handled key restarts the 2-second clear, so a typed number vanishes 2 s after the last
    // key, and after Enter as well.
    ttclean->start();
    return Key;
}

// The movements of the last check leave the screen, and their queries close.
void Tmain::closeMovements() {
    // Hides the grid and totals and closes both movement queries, so their results do not carry
    // over to the next card.
    lista->hide();
    captotal->hide();
    lbtotal->hide();
    q_cons->Close();
    q_cons_doc->Close();
}

void Tmain::ttcleanTimer() {
    // Clears only the typed number; a result on screen stays until tt fires.
    ttclean->stop();
    CardBuffer.clear();
    numcartao->setCaption(QString());
}

void Tmain::ttTimer() {
    // Returns the screen to its waiting state: the prompt restored, the movements closed, and the
    // number, photo, result labels and reactivation button cleared.
    tt->stop();
    closeMovements();
    CardBuffer.clear();
    nomecli->setCaption(text(QStringLiteral("nomecli"), QStringLiteral("Por favor passe o seu cartão")));
    numcartao->setCaption(QString());
    imgno->hide();
    imgyes->hide();
    autorizada->hide();
    naoautorizada->hide();
    reactivado->hide();
    btreact->hide();
    naoexiste->hide();
    foto->hide();
}
