// Loading the consumption grid: the link-file search, the schema probe, the main statement and its
// sub-queries, the cells of the ten column types, the comment lines of the description cell, the colour
// swap of the selected row's comments and the money text.
#include "components/ConsumptionGrid.h"
#include "components/ConsumptionGridStatements.h"
#include "platform/Convert.h"
#include "platform/Cp1252.h"
#include "platform/DataLink.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Executable.h"
#include "platform/Query.h"

#include <QFileInfo>
#include <QLocale>
#include <memory>
#include <utility>

using namespace platform;

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString White = QStringLiteral("#ffffff");
// The caption MessageDlg gives a box of the error kind.
const QString ErrorCaption = QStringLiteral("Error");

// The status marks in Wingdings: "3" a page (the line went to the kitchen), "I" a raised hand (held).
// The grid draws a Wingdings cell's codes as the symbols that font shows.
const QString GlyphFont = QStringLiteral("Wingdings");

// Windows file names are case-blind: "qvrest.udl" is found as "QVRest.UDL".
bool linkFileExists(const QString& path) {
    return QFileInfo(DataLink::resolvePath(path)).isFile();
}

// CurrToStr: at most four decimals, no trailing zeros, the locale's decimal separator.
QString currencyText(Currency value) {
    return value.toString().replace(u'.', QLocale().decimalPoint());
}

// A field's value as the data-access layer writes it: NULL empty, a floating-point number as FloatToStr
// does (15 significant digits, so a sum of 0.1s reads "0,3"), anything else as is.
QString fieldText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FloatToStr(v.toDouble());
    return v.toString();
}

// A quantity, rate or discount: also a decimal that the driver hands over as text (SQL Server's money
// and decimal columns come as "2.0000") is written as a number, "2".
QString numberText(const QVariant& v) {
    if (v.typeId() == QMetaType::QString)
        if (const auto number = Currency::parse(v.toString()))
            return currencyText(*number);
    return fieldText(v);
}

// AsInteger: NULL and a text that is no number read as 0, a fraction is rounded.
qint64 fieldInteger(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    const double d = v.toDouble(&ok);
    return ok ? qRound64(d) : 0;
}

// A byte FormatMoney keeps; every other one becomes a blank.
bool moneyByte(uchar b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '$' ||
           b == ',' || b == '-' || b == '.' || b == 0x80 || b == 0xA3;
}

// The float-to-text conversion of a currency value with the process-wide format settings.
QString floatToText(TFloatFormat format, int decimals, Currency value) {
    QLocale locale;
    switch (format) {
    case ffCurrency:
        return value.format(locale, decimals);
    case ffNumber:
        return regroupDigits(locale.toString(value.toDouble(), 'f', decimals), locale);
    case ffExponent:
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'E', decimals);
    case ffFixed:
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'f', decimals);
    case ffGeneral:
        break;
    }
    return currencyText(value);
}

void applyFont(TCellProperties& cell, const TMyFont* font) {
    if (!font)
        return;
    cell.FontName = font->Name;
    cell.FontSize = font->Size;
    cell.FontStyle = font->Style;
}

} // namespace

void TQVConsumptionGrid::SetupConnection() {
    ColumnToFieldMapping = std::make_unique<TStringList>();
    ColumnToFieldMapping->setCommaText(consumptiongrid::columnToFieldMappingText());
    // A new connection object at every search, in place of the one of an earlier search.
    delete ADOConnection;
    ADOConnection = new Connection(this);

    const QString link = FindLinkFile();
    UDLFilePresent = !link.isEmpty();
    if (UDLFilePresent) {
        ADOConnection->setConnectionString(QStringLiteral("FILE NAME=") + link);
        DBIsConnected = true;
    }
}

QString TQVConsumptionGrid::FindLinkFile() const {
    if (!FUDLFile.isEmpty() && linkFileExists(FUDLFile))
        return FUDLFile;
    const QString folder = ExecutableFolder() + QLatin1Char('/');
    for (const QString& base : {_UDLFilePriority, QStringLiteral("QVRest"), QStringLiteral("QVPos")}) {
        const QString path = folder + base + QStringLiteral(".UDL");
        if (linkFileExists(path))
            return path;
    }
    return QString();
}

void TQVConsumptionGrid::RefreshList(int Table, int Seat, bool hasDevPOS) {
    setFixedRowAlways(true);

    if (!DBIsConnected) {
        SetupConnection();
        TransparentPending = DBIsConnected;
    }
    // A probe that waited out a lock: the main statement would only wait as long again.
    QString lockedOut;
    if (TransparentPending) {
        // Once for the life of the grid; a failing probe leaves TransparentExists false. A database held
        // locked answers nothing about its schema, so the probe is left to the next load, which draws
        // no row before it.
        try {
            ADOConnection->open();
            Query probe(ADOConnection, QStringLiteral("probe"), consumptiongrid::probeText());
            probe.Open();
            TransparentExists = !probe.IsEmpty();
            probe.Close();
            TransparentPending = false;
        } catch (const EDatabaseBusy& e) {
            lockedOut = e.message();
        } catch (const std::exception&) {
            TransparentPending = false;
        }
        ADOConnection->close();
    }
    if (!UDLFilePresent || CustomColumnsHeaders->Count() == 0)
        return;
    if (!lockedOut.isEmpty()) {
        MessageBox(QStringLiteral("Ocorreu um erro a carregar os dados para a grelha: ") + lockedOut,
                   ErrorCaption, MsgIcon::Error);
        return;
    }

    try {
        ADOConnection->open();
    } catch (const EDatabaseError& e) {
        MessageBox(QStringLiteral("Ocorreu um erro ao ligar com a base de dados: ") + e.message(),
                   ErrorCaption, MsgIcon::Error);
        return;
    }

    const platform::SqlText statement = consumptiongrid::mainStatement(
        consumptiongrid::chooseTemplate(_groupQuantities, TransparentExists),
        consumptiongrid::selectList(*ColumnToFieldMapping, *CustomColumnsHeaders), Table, Seat);

    // ADOQuery names the main query only while the load runs, whichever way it ends.
    auto query = std::make_unique<Query>(ADOConnection, QStringLiteral("ADOQuery"), statement);
    struct Release {
        Query*& field;
        ~Release() { field = nullptr; }
    } release{ADOQuery};
    ADOQuery = query.get();

    try {
        loadRecords(*query, Table, Seat, hasDevPOS);
    } catch (const EDatabaseError& e) {
        MessageBox(QStringLiteral("Ocorreu um erro a carregar os dados para a grelha: ") + e.message(),
                   ErrorCaption, MsgIcon::Error);
        return;
    }
    Invalidate();
}

void TQVConsumptionGrid::loadRecords(Query& query, int Table, int Seat, bool hasDevPOS) {
    query.Open();

    // Only now that the query is open: a failing statement leaves the previous rows on screen.
    ClearRows(1, RowCount());
    setRowCount(1);
    TPicList->clear();
    GridObjectCollection = std::make_unique<TGridObjectList>();
    const TStringList& types = *CustomColumnsHeaders;
    const int descriptionCol = types.IndexOf(QStringLiteral("2"));

    // A line comes once per comment, in id order: the rows it makes are counted first and made at once.
    int rows = 0;
    for (qint64 previousId = 0; !query.Eof(); query.Next()) {
        const qint64 id = fieldInteger(query.FieldByName(QStringLiteral("id")));
        rows += id != previousId;
        previousId = id;
    }
    query.First();

    int row = 0;
    // Each row is sized once, with all its comments, when the drawing ends.
    UpdateScope update(*this);
    setRowCount(rows + 1);
    try {
        qint64 previousId = 0;
        for (; !query.Eof(); query.Next()) {
            const qint64 id = fieldInteger(query.FieldByName(QStringLiteral("id")));
            if (id == previousId) {
                // The same line again, with its next comment.
                addRecordComments(query, row);
            } else {
                auto object = std::make_unique<TGridObjects>();
                object->id_consumo = int(id);
                GridObjectCollection->push_back(std::move(object));
                ++row;
                const bool deletable = fieldInteger(query.FieldByName(QStringLiteral("podeapagar"))) == 1;
                setRowFontColor(row, deletable ? fCorRegistosNovos : fCorRegistosAnteriores);
                for (int col = 0; col < types.Count(); ++col) {
                    drawCell(query, col, row);
                    if (col == descriptionCol)
                        addLineComments(query, row, Table, Seat, hasDevPOS);
                }
                // Tall enough for the description's two lines also when no comment fitted the row.
                AutoSizeRow(row, 0);
                const QVariant colour = query.FieldByName(QStringLiteral("cor"));
                const bool coloured = !TransparentExists ||
                                      fieldInteger(query.FieldByName(QStringLiteral("transparente"))) == 0;
                if (coloured && !colour.isNull())
                    setRowColor(row, TColor(std::uint32_t(fieldInteger(colour))));
            }
            previousId = id;
        }
    } catch (...) {
        setRowCount(row + 1); // however the drawing ends, the grid keeps just the rows drawn so far
        throw;
    }
    update.end();
    query.Close();

    if (RowCount() > 1) {
        const int last = RowCount() - 1;
        ClearRowSelect();
        ScrollInView(0, last, spMiddle);
        SelectRows(last, 1);
        bool canSelect = true;
        UpdateSelectedComments(this, 0, last, canSelect);
    }
}

void TQVConsumptionGrid::drawCell(const Query& query, int col, int row) {
    const QString type = CustomColumnsHeaders->Strings(col);
    TCellProperties& cell = CellProperties(col, row);
    cell.BrushColor = clNone;
    // A type without a field (outside 1 to 10) selected NULL: its cells stay empty.
    const int kind = ColumnToFieldMapping->Values(type).isEmpty() ? 0 : type.toInt();
    cell.Alignment = kind == 2 ? taLeftJustify : taCenter;
    const QVariant value = query.Field(col);
    switch (kind) {
    case 2:
        applyFont(cell, fNameFont);
        setCells(col, row, fieldText(query.FieldByName(QStringLiteral("descricao"))) + CrLf);
        break;
    case 3:
        applyFont(cell, fQtdFont);
        setCells(col, row, numberText(value));
        break;
    case 5:
    case 6:
        applyFont(cell, fPriceFont);
        setCells(col, row,
                 FormatMoney(_currencyFormat, Currency::currencyDecimals(QLocale()),
                             Currency::fromVariant(value)));
        break;
    case 8:
        applyFont(cell, fColumnFont);
        setCells(col, row, Currency::fromVariant(value).isZero() ? QString() : numberText(value) + u'%');
        break;
    case 9: {
        cell.FontName = GlyphFont;
        cell.FontSize = 12;
        // A NULL status is no status: an empty cell rather than the end of the load.
        const QVariant status = query.FieldByName(QStringLiteral("impstatus"));
        switch (status.isNull() ? 0 : fieldInteger(status)) {
        case 0:
            setCells(col, row, QString());
            break;
        case 1:
            setCells(col, row, QStringLiteral("3"));
            setFontColors(col, row, clGreen);
            break;
        case 2:
            setCells(col, row, QStringLiteral("I"));
            setFontColors(col, row, clRed);
            break;
        default:
            break;
        }
        break;
    }
    case 4:
        applyFont(cell, fColumnFont);
        setCells(col, row, numberText(value));
        break;
    case 1:
    case 7:
    case 10:
        applyFont(cell, fColumnFont);
        setCells(col, row, fieldText(value));
        break;
    default:
        break;
    }
}

void TQVConsumptionGrid::addRecordComments(const Query& query, int row) {
    const QVariant comment = query.FieldByName(QStringLiteral("comentarios"));
    if (!comment.isNull())
        AddCommentsToRow(row, fieldText(comment));
    const qint64 attached = fieldInteger(query.FieldByName(QStringLiteral("idcomment")));
    if (attached <= 0)
        return;
    Query subLines(ADOConnection, QStringLiteral("sublinhas"), consumptiongrid::subLineText());
    subLines.setParam(QStringLiteral("id2"), attached);
    subLines.Open();
    for (; !subLines.Eof(); subLines.Next()) {
        const QVariant description = subLines.FieldByName(QStringLiteral("descricao"));
        const Currency quantity = Currency::fromVariant(subLines.FieldByName(QStringLiteral("qtd")));
        if (description.isNull())
            AddCommentsToRow(row,
                             QStringLiteral("  ") + fieldText(subLines.FieldByName(QStringLiteral("obs"))));
        else if (!quantity.isZero() && quantity != Currency::fromInt(1))
            AddCommentsToRow(row,
                             QStringLiteral("  + ") + currencyText(quantity) + u' ' + fieldText(description));
        else
            AddCommentsToRow(row, QStringLiteral("  + ") + fieldText(description));
    }
}

void TQVConsumptionGrid::addLineComments(const Query& query, int row, int Table, int Seat, bool hasDevPOS) {
    addRecordComments(query, row);

    const qint64 code = fieldInteger(query.FieldByName(QStringLiteral("codigo")));
    const qint64 characteristic = fieldInteger(query.FieldByName(QStringLiteral("uid_caracteristica")));
    if (characteristic != 0) {
        Query q(ADOConnection, QStringLiteral("caracteristicas"), consumptiongrid::characteristicText());
        q.setParam(QStringLiteral("codigo"), code);
        q.setParam(QStringLiteral("uid"), characteristic);
        addTypeValueLines(q, row);
    }

    const QVariant property = query.FieldByName(QStringLiteral("uid_propriedade"));
    if (!property.isNull() && !fieldText(property).isEmpty()) {
        Query q(ADOConnection, QStringLiteral("propriedades"), consumptiongrid::propertyText());
        q.setParam(QStringLiteral("mesa"), Table);
        q.setParam(QStringLiteral("lugar"), Seat);
        q.setParam(QStringLiteral("codigo"), code);
        q.setParam(QStringLiteral("uid"), fieldInteger(property));
        addTypeValueLines(q, row);
    }

    if (hasDevPOS && fieldInteger(query.FieldByName(QStringLiteral("ordempedido"))) < 0) {
        auto picture = std::make_unique<TPicture>();
        if (!picture->load(QStringLiteral(":/Devolucao14")))
            throw EFileError(QStringLiteral("Resource Devolucao14 not found"));
        AddPicture(0, row, picture.get(), false, ShrinkWithAspectRatio, 8, haLeft, vaTop);
        TPicList->push_back(std::move(picture));
        AddCommentsToRow(row, QStringLiteral("DEVOLUÇÃO"));
    }
}

void TQVConsumptionGrid::addTypeValueLines(Query& query, int row) {
    query.Open();
    for (; !query.Eof(); query.Next())
        AddCommentsToRow(row, QStringLiteral(" * ") + fieldText(query.FieldByName(QStringLiteral("tipo"))) +
                                  QStringLiteral(": ") +
                                  fieldText(query.FieldByName(QStringLiteral("valor"))));
    query.Close();
}

void TQVConsumptionGrid::AddCommentsToRow(int RowPosition, const QString& Comment) {
    const int col = CustomColumnsHeaders->IndexOf(QStringLiteral("2"));
    if (col < 0 || RowPosition < 1 || RowPosition >= RowCount())
        return;
    QString text = Cells(col, RowPosition);
    // The CR LF that ends the cell (RefreshList writes it after the description).
    text.chop(2);
    text += CrLf + QStringLiteral("  <i><font color=\"") + fCorComentariosHTML + QStringLiteral("\">") +
            Comment + QStringLiteral("</font></i>") + CrLf;
    setCells(col, RowPosition, text);
    AutoSizeRow(RowPosition, 0);
    Invalidate();
}

void TQVConsumptionGrid::UpdateSelectedComments(QObject*, int, int ARow, bool&) {
    const int col = CustomColumnsHeaders->IndexOf(QStringLiteral("2"));
    if (col < 0)
        return;
    const QString white = u'"' + White + u'"';
    const QString own = u'"' + fCorComentariosHTML + u'"';
    for (int row = 1; row < RowCount(); ++row) {
        QString text = Cells(col, row);
        if (text.contains(white, Qt::CaseSensitive)) // only changed cells: each change is laid out anew
            setCells(col, row, text.replace(white, own, Qt::CaseSensitive));
    }
    if (ARow >= 1 && ARow < RowCount())
        setCells(col, ARow, Cells(col, ARow).replace(own, white, Qt::CaseSensitive));
}

QString TQVConsumptionGrid::FormatMoney(TFloatFormat Format, int Decimals, Currency Value) {
    // Half away from zero on the four-decimal value itself: 2.345 gives 2.35, -2.345 gives -2.35.
    const int decimals = qBound(0, Decimals, 4);
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const std::int64_t raw = Value.raw();
    std::int64_t shifted = 0;
    if (!__builtin_add_overflow(raw, raw < 0 ? -step / 2 : step / 2, &shifted))
        Value = Currency::fromRaw(shifted / step * step);

    QByteArray bytes = toCp1252(floatToText(Format, decimals, Value));
    for (char& b : bytes)
        if (!moneyByte(uchar(b)))
            b = ' ';
    return fromCp1252(bytes);
}
