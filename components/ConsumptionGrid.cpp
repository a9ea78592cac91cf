#include "components/ConsumptionGrid.h"

#include "localization/LanguagePacks.h"
#include "platform/Convert.h"
#include "platform/Errors.h"

#include <QFont>
#include <algorithm>

using namespace platform;

namespace {

struct ColumnCaption {
    const char* section;
    const char* key;
    const char* fallback;
};

// Language file section, key and default of each column type. Type 10 lives in a section of its own,
// spelt as the language files spell it.
const ColumnCaption columnCaptions[10] = {
    {"ConsumptionList", "ConsumoCodigo", "Código"},   {"ConsumptionList", "ConsumoDescricao", "Descrição"},
    {"ConsumptionList", "ConsumoQuantidade", "Qtd"},  {"ConsumptionList", "ConsumoIVA", "IVA"},
    {"ConsumptionList", "ConsumoPreco", "Preço"},     {"ConsumptionList", "ConsumoValor", "Valor"},
    {"ConsumptionList", "ConsumoReferencia", "Ref."}, {"ConsumptionList", "ConsumoDesconto", "Desconto"},
    {"ConsumptionList", "ConsumoEstado", "-"},        {"ConumptionList", "ConsumoHora", "Hora"},
};

// A header that the splitting of SetGridSetup would cut into other items goes in double quotes, its own
// quotes doubled (a language file may give a header such as "Desc;rição"). Every other header is written
// as it is, so stored setup strings keep their form. A character with code 0 ends the text even inside
// quotes: such a header cannot come back whole.
QString setupItem(const QString& header) {
    const bool cut = std::any_of(header.cbegin(), header.cend(),
                                 [](QChar c) { return c == u';' || c == u'"' || c.unicode() < 32; });
    if (!cut)
        return header;
    QString quoted = header;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

TMyFont* defaultFont() {
    auto* font = new TMyFont;
    font->Size = 8;
    font->Name = QStringLiteral("Tahoma");
    font->Style = fsBold;
    return font;
}

} // namespace

QString ColorToHTML(TColor colour) {
    const std::uint32_t v = colour.resolved().value();
    return QString::asprintf("#%.2X%.2X%.2X", v & 0xff, v >> 8 & 0xff, v >> 16 & 0xff);
}

TQVConsumptionGrid::TQVConsumptionGrid(QWidget* parent) : TAdvStringGrid(parent) {
    _currencyFormat = ffCurrency;
    _UDLFilePriority = QStringLiteral("QVRest");
    _groupQuantities = false;
    fCorRegistosNovos = 0x0000FF;
    fCorRegistosAnteriores = 0;
    FQVFontColor = 0;
    // Through the write, so that the comment colour text is made: a new grid holds #0000FF.
    setCorComentarios(0xFF0000);
    fQtdFont = defaultFont();
    fNameFont = defaultFont();
    fPriceFont = defaultFont();
    fColumnFont = defaultFont();
    fSelectedColor = 0xC0C0C0;
    DefaultColumnHeaders = std::make_unique<TStringList>(
        QStringList{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Qtd"),
                    QStringLiteral("IVA"), QStringLiteral("Preço"), QStringLiteral("Valor"),
                    QStringLiteral("Ref"), QStringLiteral("Desconto"), QString(), QStringLiteral("Hora")});
    CustomColumnsHeaders = std::make_unique<TStringList>();
    DBIsConnected = false;
    // After SelectedColor: the look copies it into the selection colours.
    SetupGridLook();
    OnSelectCell = [this](QObject* Sender, int ACol, int ARow, bool& CanSelect) {
        UpdateSelectedComments(Sender, ACol, ARow, CanSelect);
    };
    GridObjectCollection = std::make_unique<TGridObjectList>();
    Invalidate();
    ColumnToFieldMapping.reset();
    TPicList = std::make_unique<TPictureList>();
}

TQVConsumptionGrid::~TQVConsumptionGrid() {
    ColumnToFieldMapping.reset();
    DefaultColumnHeaders.reset();
    CustomColumnsHeaders.reset();
    for (TMyFont** font : {&fQtdFont, &fNameFont, &fPriceFont, &fColumnFont}) {
        delete *font;
        *font = nullptr;
    }
    GridObjectCollection.reset();
    TPicList.reset();
    // The base destructor then frees the Qt children, the database connection among them.
}

void TQVConsumptionGrid::SetupGridLook() {
    setDefaultAlignment(taCenter);
    setOptions(TGridOptions(goHorzLine | goRowSelect));
    ControlLook().ControlStyle = csWinXP;
    setVAlignment(vtaCenter);
    QFont fixed(QStringLiteral("Arial"));
    fixed.setPixelSize(12);
    fixed.setBold(true);
    fixed.setHintingPreference(QFont::PreferNoHinting);
    fixed.setStyleStrategy(QFont::PreferAntialias);
    setFixedFont(fixed);
    setMultilinecells(true);
    setWordWrap(false);
    setFloatFormat(QStringLiteral("%.2f"));
    setSelectionColor(SelectedColor());
    setSelectionColorTo(SelectedColor());
    setHoverRowCells(THoverRowCells(hcNormal | hcSelected));
    setRowCount(3);
    setScrollBars(ssNone);
    setActiveRowColor(0xE9E9E9);
    setSelectionTextColor(clHighlightText);
    setShowDesignHelper(false);
}

void TQVConsumptionGrid::setCorComentarios(TColor colour) {
    if (colour == fCorComentarios)
        return;
    fCorComentariosHTML = ColorToHTML(colour);
    fCorComentarios = colour;
}

void TQVConsumptionGrid::setSelectedColor(TColor colour) {
    if (colour == fSelectedColor)
        return;
    setSelectionColor(colour);
    setSelectionColorTo(colour);
    fSelectedColor = colour;
    Invalidate();
}

void TQVConsumptionGrid::setQVFontColor(TColor colour) {
    if (colour != FQVFontColor)
        FQVFontColor = colour;
}

void TQVConsumptionGrid::takeFont(TMyFont*& field, TMyFont* font) {
    if (!font || font == field)
        return;
    for (TMyFont* held : {fQtdFont, fNameFont, fPriceFont, fColumnFont})
        if (held == font) {
            font = new TMyFont(*held);
            break;
        }
    delete field;
    field = font;
}

QString TQVConsumptionGrid::GetColumnCaption(TColumnType ColumnType) const {
    if (ColumnType < 1 || ColumnType > 10 || !FLanguagePack)
        return QString();
    const ColumnCaption& c = columnCaptions[ColumnType - 1];
    return FLanguagePack->Get(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                              QString::fromUtf8(c.fallback));
}

// The header text a new column gets; raises before anything of the grid changes.
QString TQVConsumptionGrid::headerFor(const QString& ColumnType, const QString& Caption) const {
    if (FLanguagePack) {
        // A number past the type range names no type (it must not wrap round onto one).
        const int type = StrToInt(ColumnType);
        return type >= 1 && type <= 10 ? GetColumnCaption(TColumnType(type)) : QString();
    }
    if (!Caption.isEmpty())
        return Caption;
    // In 64 bits: the lowest type text, "-2147483648", has a position too and must not wrap round.
    const qint64 position = qint64(StrToInt(ColumnType)) - 1;
    if (position < 0 || position >= DefaultColumnHeaders->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(position));
    return DefaultColumnHeaders->Strings(int(position));
}

void TQVConsumptionGrid::AddColumn(const QString& ColumnType, int Width, const QString& Caption) {
    // The header is found first, so that a type that fails leaves neither a recorded type nor a column.
    const QString header = headerFor(ColumnType, Caption);
    CustomColumnsHeaders->Add(ColumnType);
    setColCount(ColumnHeaders().Count() + 1);
    ColumnHeaders().Add(header);
    setColCount(ColumnHeaders().Count());
    setColWidths(ColumnHeaders().Count() - 1, Width);
    Invalidate();
}

void TQVConsumptionGrid::AddColumn(TColumnType ColumnType, int Width, const QString& Caption) {
    AddColumn(QString::number(ColumnType), Width, Caption);
}

void TQVConsumptionGrid::DeleteColumn(TColumnType ColumnType) {
    const QString type = QString::number(ColumnType);
    int position = -1;
    for (int i = 0; i < CustomColumnsHeaders->Count() && position < 0; ++i)
        if (CustomColumnsHeaders->Strings(i) == type)
            position = i;
    if (position < 0)
        return;
    ColumnHeaders().Strings(position); // a header list cut short by a host raises before anything moves
    CustomColumnsHeaders->Delete(position);
    ColumnHeaders().Delete(position);
    setColCount(ColumnHeaders().Count());
    Invalidate();
}

void TQVConsumptionGrid::ResetColumns() {
    CustomColumnsHeaders->Clear();
    ColumnHeaders().Clear();
    setColCount(1);
}

bool TQVConsumptionGrid::IsColumnEnabled(const QString& ColumnType) const {
    return CustomColumnsHeaders->IndexOf(ColumnType) >= 0;
}

bool TQVConsumptionGrid::IsColumnEnabled(TColumnType ColumnType) const {
    return IsColumnEnabled(QString::number(ColumnType));
}

TColumnType TQVConsumptionGrid::GetColumnType(int position) const {
    return TColumnType(StrToInt(CustomColumnsHeaders->Strings(position)));
}

QString TQVConsumptionGrid::GetGridSetup() const {
    QString result;
    for (int i = 0; i < CustomColumnsHeaders->Count(); ++i) {
        if (!result.isEmpty())
            result += u';';
        result += CustomColumnsHeaders->Strings(i) + u';' + QString::number(ColWidths(i)) + u';' +
                  setupItem(ColumnHeaders().Strings(i));
    }
    return result;
}

void TQVConsumptionGrid::SetGridSetup(QString GridSetup) {
    GridSetup.replace(u' ', u'-');
    const TStringList items(TStringList::splitDelimited(GridSetup, u';'));
    const UpdateScope update(*this); // one change notice for all the header texts
    ColumnHeaders().Clear();
    setColCount(1);
    CustomColumnsHeaders->Clear();
    // An incomplete last triple still gets its turn and fails on its missing items.
    for (int i = 0; i < (items.Count() + 2) / 3; ++i) {
        const QString header = items.Strings(3 * i + 2);
        const int width = StrToInt(items.Strings(3 * i + 1));
        AddColumn(items.Strings(3 * i), width, header);
    }
    Invalidate();
}

int TQVConsumptionGrid::GetIDAtRowPosition(int RowPosition) const {
    if (RowPosition >= 1 && RowPosition <= gridObjectCount())
        return (*GridObjectCollection)[RowPosition - 1]->id_consumo;
    return 0;
}

void TQVConsumptionGrid::SetRowColor(int RowPosition, int NewColor) {
    if (RowPosition >= 1 && RowPosition < RowCount())
        setRowColor(RowPosition, TColor(std::uint32_t(NewColor)));
    Invalidate();
}
