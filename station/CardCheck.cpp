// The card check: the Enter branch of the key handler. It decides one of five outcomes for the card,
// shows and sounds it, writes the card's new state and logs the read.
#include "station/_main.h"

#include "localization/LanguagePacks.h"
#include "platform/Clock.h"
#include "platform/DataLink.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/Tones.h"
#include "station/Statements.h"

#include <QLocale>
#include <QRegularExpression>

using platform::Currency;

namespace {

// Keeps the check's nesting depth while it runs, on every way out.
struct DepthGuard {
    // Bound to the caller's counter, so that counter itself moves; the destructor lowers it again
    // even when a query throws out of the check.
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

// "20", "20:00", "20h00", "20:00:30": hours, then optional minutes and seconds. Seconds since midnight.
int parseTimeOfDay(const QString& text) {
    // Returning int lets each failing branch write return fail(). The lambda always throws
    // EConvertError naming the whole text.
    const auto fail = [&text]() -> int {
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    };
    // Splits on ':' or 'h', so "20h00" gives "20" and "00", while "1:2:3:4" gives four parts and
    // fails.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[:h]")));
    if (text.isEmpty() || parts.size() > 3)
        return fail();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    int value[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        // Each part must be one or two digits, so "20:" fails on its empty last part and "020"
        // fails too.
        if (!digits.match(parts[i]).hasMatch())
            return fail();
        value[i] = parts[i].toInt();
    }
    // Parts not given stay 0, so "20" is 20:00:00 and "20:00:30" gives 72030 seconds.
    if (value[0] > 23 || value[1] > 59 || value[2] > 59)
        return fail();
    return value[0] * 3600 + value[1] * 60 + value[2];
}

// A flag column's value 1 in whatever form the database hands it over: an integer, a bit (true), or
// a decimal with its scale ("1.00" from SQL Server). NULL and anything else is not 1.
bool isOne(const QVariant& value) {
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // A value that Currency::parse rejects is not 1. "1" and "1.00" both equal fromInt(1); "0"
    // does not.
    const auto number = Currency::parse(value.toString());
    return number && *number == Currency::fromInt(1);
}

} // namespace

int Tmain::getCardByGravacao(const QString& gravacao) {
    // Closing first lets the query reopen with the new parameter.
    q_cartaogravacao->Close();
    q_cartaogravacao->setParam(QStringLiteral("gravacao"), gravacao);
    q_cartaogravacao->Open();
    // No row, or a numero that is not an integer, gives -1, the value the check treats as no card.
    if (q_cartaogravacao->IsEmpty())
        return -1;
    bool ok = false;
    const int numero = q_cartaogravacao->FieldByName(QStringLiteral("numero")).toString().toInt(&ok);
    return ok ? numero : -1;
}

// Keys are tried in the section's order. The first window that holds the current time decides, and
// later keys are not read.
Currency Tmain::GetSeriesMinimum(const QString& SeriesDescription, Currency Default) {
    const QString section = QStringLiteral("Serie=") + SeriesDescription;
    // A missing section has no keys and so gives Default.
    const QStringList keys = ini->readSection(section);
    // The current clock time in seconds since midnight, with milliseconds as a fraction, on the
    // same scale as parseTimeOfDay.
    const double now = platform::Clock::now().time().msecsSinceStartOfDay() / 1000.0;
    for (const QString& key : keys) {
        // Keys without a hyphen are skipped. The split is at the first hyphen, so "22:00-02:00"
        // gives "22:00" and "02:00".
        const int hyphen = key.indexOf(QLatin1Char('-'));
        if (hyphen < 0)
            continue;
        const QString startText = key.left(hyphen).trimmed();
        const QString endText = key.mid(hyphen + 1).trimmed();
        const QString value = ini->readString(section, key, QString());
        // A window with an empty value is skipped instead of giving Default.
        if (value.isEmpty())
            continue;
        // A time that does not parse throws EConvertError out of this method; nothing here catches
        // it.
        const int start = parseTimeOfDay(startText);
        int end = parseTimeOfDay(endText);
        // An end before the start moves the end into the next day, so 22:00-02:00 becomes 79200 to
        // 93600.
        if (end < start)
            end += 24 * 3600;
        // A window that runs past midnight (22:00-02:00) also holds after midnight.
        const double later = now + 24 * 3600;
        // At 01:00, now is 3600, which lies outside 79200..93600. later is 90000, which lies
        // inside, so the overnight window matches. A same-day window never has an end above 86400,
        // so only the first test applies to it.
        if ((start <= now && now <= end) || (end > 24 * 3600 && later <= end)) {
            // A value that is not an amount gives Default at once, without trying later windows.
            const auto amount = Currency::parse(value.trimmed());
            return amount ? *amount : Default;
        }
    }
    return Default;
}

// The grid shows the query's rows; the grid and the total come on screen when the settings ask for them.
void Tmain::showMovements(platform::Query* query) {
    setDataSource(query);
    // With ShowMovements other than 1, the grid gets its data but stays hidden, as CheckCardNumber
    // left it.
    if (ShowMovements == 1) {
        lista->show();
        captotal->show();
        lbtotal->show();
    }
}

void Tmain::blockCard() {
    // Blocks whatever card CardNumber names when called, so it follows the point where the check
    // has set it.
    auto q_bloq = StatementQuery(cn.get(), QStringLiteral("q_bloq"));
    q_bloq->setParam(QStringLiteral("cartao"), CardNumber);
    q_bloq->ExecSQL();
}

void Tmain::CheckCardNumber() {
    DepthGuard depth(m_checkDepth);
    platform::Unit unit(*cn);
    // What belongs to the previous card (its photograph, movements and reactivation) goes before the
    // next card is shown, so that the reactivation button never stands beside another card.
    foto->hide();
    btreact->hide();
    reactivado->hide();
    lista->hide();
    captotal->hide();
    lbtotal->hide();
    // The default locale formats every amount and date this check shows.
    const QLocale locale = QLocale();

    // 1. Card number. Anything that cannot name a card is -1: the check must never act on the card
    // of an earlier check.
    CardNumber = -1;
    try {
        const QString kind =
            ini->readString(QStringLiteral("GERAL"), QStringLiteral("Tipo Codigo"), QStringLiteral("0"));
        // A "Tipo Codigo" other than "0" or "1" leaves CardNumber at -1.
        if (kind == QLatin1String("0")) {
            bool ok = false;
            // Base 10, all or nothing: "0042" gives 42, while "12a" or an empty buffer gives -1.
            const int number = CardBuffer.toInt(&ok, 10);
            CardNumber = ok ? number : -1;
        } else if (kind == QLatin1String("1")) {
            CardNumber = getCardByGravacao(CardBuffer);
        }
    } catch (const std::exception&) {
        // An exception thrown by the lookup also ends as -1.
        CardNumber = -1;
    }

    // 2.
    ClientName = text(QStringLiteral("Unknown"), QStringLiteral("(desconhecido)"));

    // 3. Card row.
    auto q_cartao = StatementQuery(cn.get(), QStringLiteral("q_cartao"));
    // The query runs for -1 too; whether it returns a row decides between the not-found branch and
    // the others.
    q_cartao->setParam(QStringLiteral("cartao"), CardNumber);
    q_cartao->Open();
    QByteArray photo;
    bool hasPhoto = false;

    if (q_cartao->IsEmpty()) {
        // 12. Card not found.
        imgno->show();
        naoexiste->show();
        // Not found plays high, low, high. Open consumption and refusal play high, low. Entry and
        // exit play one middle tone.
        platform::Beep(2000, 200);
        platform::Beep(1000, 200);
        platform::Beep(2000, 200);
    } else {
        const int estado = int(q_cartao->FieldAsInteger(QStringLiteral("estado")));
        const Currency minimo = q_cartao->FieldAsCurrency(QStringLiteral("minimo"));
        const int cliente = int(q_cartao->FieldAsInteger(QStringLiteral("cliente")));
        const int prepago = int(q_cartao->FieldAsInteger(QStringLiteral("prepago")));
        const QVariant serie = q_cartao->FieldByName(QStringLiteral("serie"));
        // This is the card's stored minimum, not the series value an entry may write.
        m_checkedMinimum = minimo;

        // 4. Customer.
        if (cliente != 0) {
            // Reached only for a nonzero customer code. With 0, the name stays the unknown text
            // and no photograph is shown.
            auto q_clientes = StatementQuery(cn.get(), QStringLiteral("q_clientes"));
            q_clientes->setParam(QStringLiteral("codigo"), cliente);
            q_clientes->Open();
            if (!q_clientes->IsEmpty()) {
                const QString nome = q_clientes->FieldAsString(QStringLiteral("nome"));
                nomecli->setCaption(nome);
                ClientName = nome;
                // hasPhoto only says a customer row was found; the photograph's size is checked
                // where it is shown.
                hasPhoto = true;
                photo = q_clientes->FieldByName(QStringLiteral("foto")).toByteArray();
            }
            q_clientes->Close();
        }

        // 5. Open consumption lines.
        q_cons->Close();
        // q_cons is a member query, closed and reopened on each check. It stays open so that
        // showMovements can hand it to the grid.
        q_cons->setParam(QStringLiteral("cartao"), CardNumber);
        q_cons->Open();

        // 6. Decision.
        enum class Outcome { OpenConsumption, Entry, Exit, Refused } outcome;
        // Order matters. For prepago 1 or 4, open lines are ignored; for any other prepago, they
        // win over every estado. Example: estado 1, minimo 15, prepago 0 and no open lines falls
        // through every test to Refused. The same card with minimo 0 is an Exit.
        if (prepago != 1 && prepago != 4 && !q_cons->IsEmpty())
            outcome = Outcome::OpenConsumption;
        else if (estado == 0)
            outcome = Outcome::Entry;
        else if (estado == 4)
            outcome = Outcome::Exit;
        else if (estado == 2 || estado == 3)
            outcome = Outcome::Refused;
        else if (minimo.isZero())
            outcome = Outcome::Exit;
        else if (prepago == 4)
            outcome = Outcome::Exit;
        else
            outcome = Outcome::Refused;

        switch (outcome) {
        case Outcome::OpenConsumption: {
            auto q_constotal = StatementQuery(cn.get(), QStringLiteral("q_constotal"));
            q_constotal->setParam(QStringLiteral("cartao"), CardNumber);
            q_constotal->Open();
            const Currency total = q_constotal->FieldAsCurrency(QStringLiteral("total"));
            // Shows the larger of the minimum and the open lines' total: a minimum of 20 and a
            // total of 12.50 show 20.
            lbtotal->setCaption(std::max(minimo, total).format(locale));
            q_constotal->Close();
            showMovements(q_cons.get());
            // CheckCard decides only whether the sign is shown; the tones sound either way.
            if (CheckCard == 1) {
                imgno->show();
                naoautorizada->setCaption(
                    text(QStringLiteral("NoMovements"), QStringLiteral("AINDA HÁ MOVIMENTOS")));
                naoautorizada->show();
            }
            platform::Beep(2000, 200);
            platform::Beep(1000, 200);
            break;
        }
        case Outcome::Entry: {
            Currency newMinimum = minimo;
            const QString programmed = ini->readString(
                QStringLiteral("GERAL"), QStringLiteral("Programar Consumo Minimo"), QStringLiteral("0"));
            // Any setting other than "0" turns series programming on. With no series row, or no
            // matching window, the card keeps its minimo.
            if (programmed != QLatin1String("0")) {
                auto q_serie = StatementQuery(cn.get(), QStringLiteral("q_serie"));
                q_serie->setParam(QStringLiteral("serie"), serie);
                q_serie->Open();
                if (!q_serie->IsEmpty())
                    newMinimum =
                        GetSeriesMinimum(q_serie->FieldAsString(QStringLiteral("descricao")), minimo);
                q_serie->Close();
            }
            // The card's new state and its movement row are written together or not at all.
            platform::Transaction transaction(*cn);
            auto q_react = StatementQuery(cn.get(), QStringLiteral("q_react"));
            q_react->setParam(QStringLiteral("minimo"), newMinimum);
            // estado 1 is the state after entry. A later read of the same card passes the Entry
            // test and goes on to the minimo and prepago rules.
            q_react->setParam(QStringLiteral("estado"), 1);
            q_react->setParam(QStringLiteral("cartao"), CardNumber);
            q_react->ExecSQL();

            auto q_dataval = StatementQuery(cn.get(), QStringLiteral("q_dataval"));
            q_dataval->Open();
            // With no row from q_dataval, no movement row is written, but the new state still is.
            if (!q_dataval->IsEmpty()) {
                const QVariant day = q_dataval->FieldByName(QStringLiteral("data"));
                auto q_cartoesmov = StatementQuery(cn.get(), QStringLiteral("q_cartoesmov"));
                q_cartoesmov->setParam(QStringLiteral("data"), day);
                q_cartoesmov->setParam(QStringLiteral("cartao"), CardNumber);
                q_cartoesmov->Open();
                // One movement row per card and day: a card that enters again on the same day
                // keeps its first entry time.
                if (q_cartoesmov->IsEmpty()) {
                    auto insert = StatementQuery(cn.get(), QStringLiteral("q_insertcartoesmov"));
                    insert->setParam(QStringLiteral("cartao"), CardNumber);
                    insert->setParam(QStringLiteral("data"), day);
                    // The entry time is the clock's current moment, while the row's day is the one
                    // q_dataval returned.
                    insert->setParam(QStringLiteral("entrada"), platform::Clock::now());
                    insert->setParam(QStringLiteral("minimo"), minimo);
                    insert->setParam(QStringLiteral("serie"), serie);
                    insert->ExecSQL();
                }
                q_cartoesmov->Close();
            }
            q_dataval->Close();
            transaction.commit();

            autorizada->setCaption(text(QStringLiteral("Welcome"), QStringLiteral("BEM VINDO(A)")));
            autorizada->show();
            // A photograph of 10 bytes or fewer is not shown.
            if (hasPhoto && photo.size() > 10) {
                foto->loadFromBytes(photo); // bytes that are no picture show nothing
                foto->show();
            }
            platform::Beep(1500, 200);
            break;
        }
        case Outcome::Refused: {
            if (CheckCard == 1) {
                // The date is read only where it is shown: a card whose date cannot be read still
                // gets in and out.
                QString date;
                // Only the blocked and cancelled captions carry a date. An invalid date leaves the
                // caption ending after its colon and space.
                if (estado == 2 || estado == 3) {
                    const QDateTime data = q_cartao->FieldAsDateTime(QStringLiteral("data"));
                    if (data.isValid())
                        date = locale.toString(data.date(), QLocale::ShortFormat);
                }
                imgno->show();
                if (estado == 3)
                    naoautorizada->setCaption(
                        text(QStringLiteral("CancelledIn"), QStringLiteral("CANCELADO EM:")) +
                        QLatin1Char(' ') + date);
                else if (estado == 2)
                    naoautorizada->setCaption(
                        text(QStringLiteral("BlockedIn"), QStringLiteral("BLOQUEADO EM:")) +
                        QLatin1Char(' ') + date);
                else
                    naoautorizada->setCaption(
                        text(QStringLiteral("NoPassedRegister"), QStringLiteral("NÃO PASSOU NA CAIXA")));
                naoautorizada->show();
            }
            platform::Beep(2000, 200);
            platform::Beep(1000, 200);
            break;
        }
        case Outcome::Exit: {
            auto q_data = StatementQuery(cn.get(), QStringLiteral("q_data"));
            q_data->Open();
            // The cash day comes from q_data, or is today's date when q_data returns no row.
            if (!q_data->IsEmpty())
                CashDayDate = q_data->FieldAsDateTime(QStringLiteral("data")).date();
            else
                CashDayDate = platform::Clock::today();
            q_data->Close();

            // Midnight of the cash day is the parameter for both the document lines and their
            // total.
            const QDateTime day(CashDayDate, QTime(0, 0));
            q_cons_doc->Close();
            q_cons_doc->setParam(QStringLiteral("cartao"), CardNumber);
            q_cons_doc->setParam(QStringLiteral("data"), day);
            q_cons_doc->Open();
            // The grid and the total appear only when the card has documents for that day.
            if (!q_cons_doc->IsEmpty()) {
                auto q_cons_doctotal = StatementQuery(cn.get(), QStringLiteral("q_cons_doctotal"));
                q_cons_doctotal->setParam(QStringLiteral("cartao"), CardNumber);
                q_cons_doctotal->setParam(QStringLiteral("data"), day);
                q_cons_doctotal->Open();
                lbtotal->setCaption(q_cons_doctotal->FieldAsCurrency(QStringLiteral("total")).format(locale));
                q_cons_doctotal->Close();
                showMovements(q_cons_doc.get());
            }
            if (CheckCard == 1) {
                imgyes->show();
                autorizada->setCaption(
                    text(QStringLiteral("autorizada"), QStringLiteral("SAIDA AUTORIZADA")));
                autorizada->show();
            }
            platform::Beep(1500, 200);

            if (CheckCard == 1) {
                // Runs only with CheckCard 1. Mode 1 leaves reactivation to the operator's button,
                // and mode 2 reactivates at once. Mode 3 reactivates prepaid cards, but blocks
                // them when their series lets the balance expire. Mode 4 always blocks. Other
                // modes, and cards that are not prepaid in mode 3, do nothing.
                switch (ReactivateMode) {
                case 1:
                    btreact->show();
                    break;
                case 2:
                    btreactClick();
                    break;
                case 3:
                    if (prepago == 1) {
                        auto q_serie = StatementQuery(cn.get(), QStringLiteral("q_serie"));
                        q_serie->setParam(QStringLiteral("serie"), serie);
                        q_serie->Open();
                        // A series not found, or a series without a saldoexpira column, means
                        // reactivation rather than blocking.
                        const bool block = !q_serie->IsEmpty() &&
                                           q_serie->hasField(QStringLiteral("saldoexpira")) &&
                                           isOne(q_serie->FieldByName(QStringLiteral("saldoexpira")));
                        if (block) {
                            blockCard();
                        } else {
                            btreactClick();
                        }
                        q_serie->Close();
                    }
                    break;
                case 4:
                    blockCard();
                    break;
                default:
                    break;
                }
            }
            break;
        }
        }
    }

    // 13. End of every check.
    q_cartao->Close();
    try {
        // The log goes to the separate connection cnmdb. The card number is written as text, "-1"
        // when no card was named, next to the customer name or the unknown text.
        auto q_mdb = StatementQuery(cnmdb.get(), QStringLiteral("q_mdb"));
        q_mdb->setParam(QStringLiteral("cartao"), QString::number(CardNumber));
        q_mdb->setParam(QStringLiteral("nome"), ClientName);
        q_mdb->ExecSQL();
    } catch (const std::exception&) {
        // the local log never stops a check
    }
    // Reached only when no step above threw. Together with the cleared buffer, it follows every
    // outcome, the not-found one included.
    tt->start();
    // Clearing lets the next key presses build a new card number from the start.
    CardBuffer.clear();
}
