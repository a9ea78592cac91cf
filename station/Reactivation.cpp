// Reactivation of the card of the last check, after the cash day has been tested.
#include "station/_main.h"

#include "platform/DataLink.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"
#include "platform/Tones.h"
#include "station/Statements.h"

#include <QLocale>

// Returns a code from the cash days, with day set to match: 1 when the oldest open day (q_testdia
// lists open days oldest first and only its first row is read) is CashDayDate; 2 when that oldest
// open day is another one; 3 when no day is open but the exit day is found in caixadia, so it has
// been closed; 0 when neither query finds a row.
int Tmain::TestCashDay(QDate& day) {
    const auto q_testdia = StatementQuery(cn.get(), QStringLiteral("q_testdia"));
    q_testdia->Open();
    int code;
    if (!q_testdia->IsEmpty()) {
        day = q_testdia->FieldAsDateTime(QStringLiteral("data")).date();
        code = (day == CashDayDate) ? 1 : 2;
    } else {
        // A station that has let no card out yet tests the day "0" of the platform's calendar.
        const QDate exitDay = CashDayDate.isValid() ? CashDayDate : QDate(1899, 12, 30);
        const auto q_testdiafechado = StatementQuery(cn.get(), QStringLiteral("q_testdiafechado"));
        q_testdiafechado->setParam(QStringLiteral("data"), QDateTime(exitDay, QTime(0, 0)));
        q_testdiafechado->Open();
        if (!q_testdiafechado->IsEmpty()) {
            code = 3;
            day = CashDayDate;
        } else {
            code = 0;
            day = QDate();
        }
        // The inner query closes within its own branch, and q_testdia closes after either branch.
        q_testdiafechado->Close();
    }
    q_testdia->Close();
    return code;
}

// The 3-second reset timer stops first, so the result screen stays up while a message box waits;
// it restarts only after a successful reactivation. Only code 1 reaches the update; codes 0, 2 and
// 3 each show their message and return.
void Tmain::btreactClick() {
    platform::Unit unit(*cn);
    tt->stop();
    QDate day;
    const int code = TestCashDay(day);
    const QString caption = QStringLiteral("Aviso");
    switch (code) {
    case 0:
        platform::MessageBox(QStringLiteral("O dia ainda não foi aberto!"), caption,
                             platform::MsgIcon::Error);
        return;
    case 2:
        platform::MessageBox(QStringLiteral("O dia ") + QLocale().toString(day, QLocale::ShortFormat) +
                                 QStringLiteral(" ainda não foi fechado!"),
                             caption, platform::MsgIcon::Error);
        return;
    case 3:
        platform::MessageBox(QStringLiteral("O dia já foi encerrado!"), caption, platform::MsgIcon::Error);
        return;
    default:
        break;
    }
    // The card keeps the minimum its own check read, never that of another card.
    const auto q_react = StatementQuery(cn.get(), QStringLiteral("q_react"));
    q_react->setParam(QStringLiteral("minimo"), m_checkedMinimum);
    q_react->setParam(QStringLiteral("estado"), 0);
    q_react->setParam(QStringLiteral("cartao"), CardNumber);
    {
        // commit() runs only after ExecSQL returns; if ExecSQL throws, the scope is left without
        // commit().
        platform::Transaction transaction(*cn);
        q_react->ExecSQL();
        transaction.commit();
    }
    // The button gives way to the "reactivated" label, and two rising beeps confirm the update.
    btreact->hide();
    reactivado->show();
    platform::Beep(1000, 200);
    platform::Beep(2000, 200);
    tt->start();
}
