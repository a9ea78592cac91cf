#pragma once
// The consumption grid: the consumption lines of one table and seat, one row per line, in columns the
// host chooses among ten column types. This file holds the component, its columns and the setup string
// that saves them; ConsumptionGridLoad.cpp holds the loading from the point-of-sale database.
//
// The column model: for grid column i (0 leftmost) CustomColumnsHeaders[i] is its type as decimal text,
// ColumnHeaders()[i] its header text and ColWidths(i) its width. The column operations keep both lists of
// equal length and the column count equal to their length, but never below one: with no column recorded
// the grid still shows one column that has no entry in either list.
#include "platform/Color.h"
#include "platform/Currency.h"
#include "platform/Graphics.h"
#include "platform/StringList.h"
#include "widgets/AdvStringGrid.h"

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TLanguagePack;
namespace platform {
class Connection;
class Query;
} // namespace platform

// A column kind, 1 to 10 (code, description, quantity, VAT, price, value, reference, discount, state,
// time); inside the grid a column's type is kept as its decimal text.
using TColumnType = std::uint8_t;

// The consumption id of one data row.
class TGridObjects {
public:
    int id_consumo = 0;
};

// A font description that the loading copies into the cells it writes.
class TMyFont {
public:
    QString Name;
    platform::TFontStyles Style;
    int Size = 0;
};
Q_DECLARE_METATYPE(TMyFont*)

// "#" and red, green, blue as two upper-case hexadecimal digits each; a system colour is first replaced by
// its present value, and the top byte is dropped (clNone gives #FFFFFF).
QString ColorToHTML(platform::TColor colour);

class TQVConsumptionGrid : public TAdvStringGrid {
    Q_OBJECT
    Q_PROPERTY(platform::TFloatFormat CurrencyFormat READ CurrencyFormat WRITE setCurrencyFormat)
    Q_PROPERTY(QString UDLFilePriority READ UDLFilePriority WRITE setUDLFilePriority)
    Q_PROPERTY(QString UDLFile READ UDLFile WRITE setUDLFile)
    Q_PROPERTY(bool GroupQuantities READ GroupQuantities WRITE setGroupQuantities)
    Q_PROPERTY(quint32 CorRegistosNovos READ CorRegistosNovos WRITE setCorRegistosNovos)
    Q_PROPERTY(quint32 CorRegistosAnteriores READ CorRegistosAnteriores WRITE setCorRegistosAnteriores)
    Q_PROPERTY(quint32 CorComentarios READ CorComentarios WRITE setCorComentarios)
    Q_PROPERTY(TMyFont* QtdFont READ QtdFont WRITE setQtdFont)
    Q_PROPERTY(TMyFont* NameFont READ NameFont WRITE setNameFont)
    Q_PROPERTY(TMyFont* PriceFont READ PriceFont WRITE setPriceFont)
    Q_PROPERTY(quint32 SelectedColor READ SelectedColor WRITE setSelectedColor)
    // The one property with a declared default (0): a saved window omits it while it is 0.
    Q_PROPERTY(quint32 QVFontColor READ QVFontColor WRITE setQVFontColor)
public:
    explicit TQVConsumptionGrid(QWidget* parent = nullptr);
    ~TQVConsumptionGrid() override;

    platform::TFloatFormat CurrencyFormat() const { return _currencyFormat; }
    void setCurrencyFormat(platform::TFloatFormat format) { _currencyFormat = format; }
    QString UDLFilePriority() const { return _UDLFilePriority; }
    void setUDLFilePriority(const QString& name) { _UDLFilePriority = name; }
    QString UDLFile() const { return FUDLFile; }
    void setUDLFile(const QString& path) { FUDLFile = path; }
    bool GroupQuantities() const { return _groupQuantities; }
    void setGroupQuantities(bool group) { _groupQuantities = group; }
    platform::TColor CorRegistosNovos() const { return fCorRegistosNovos; }
    void setCorRegistosNovos(platform::TColor colour) { fCorRegistosNovos = colour; }
    platform::TColor CorRegistosAnteriores() const { return fCorRegistosAnteriores; }
    void setCorRegistosAnteriores(platform::TColor colour) { fCorRegistosAnteriores = colour; }
    platform::TColor CorComentarios() const { return fCorComentarios; }
    // Only a new value counts: the comment colour text is made from it (a system colour as it is now).
    void setCorComentarios(platform::TColor colour);
    platform::TColor SelectedColor() const { return fSelectedColor; }
    // Only a new value counts: both selection colours take it and the grid repaints.
    void setSelectedColor(platform::TColor colour);
    platform::TColor QVFontColor() const { return FQVFontColor; }
    void setQVFontColor(platform::TColor colour);

    // The font fields own their objects. A write takes the given object and frees the one it replaces; an
    // object that another font field already holds is copied, so each field keeps an object of its own;
    // nullptr is ignored.
    TMyFont* QtdFont() const { return fQtdFont; }
    void setQtdFont(TMyFont* font) { takeFont(fQtdFont, font); }
    TMyFont* NameFont() const { return fNameFont; }
    void setNameFont(TMyFont* font) { takeFont(fNameFont, font); }
    TMyFont* PriceFont() const { return fPriceFont; }
    void setPriceFont(TMyFont* font) { takeFont(fPriceFont, font); }
    TMyFont* DefaultColumnFont() const { return fColumnFont; }
    void setDefaultColumnFont(TMyFont* font) { takeFont(fColumnFont, font); }

    // Owned by the host; when set, the header texts of new columns come from it.
    TLanguagePack* LanguagePack() const { return FLanguagePack; }
    void setLanguagePack(TLanguagePack* pack) { FLanguagePack = pack; }

    // Appends a column at the right. The text form records any type text; it converts the text to a
    // number only when the header must be looked up. Raises EConvertError or EListError (a type outside
    // 1 to 10 with neither language pack nor caption) and then leaves the grid as it was.
    void AddColumn(const QString& ColumnType, int Width, const QString& Caption);
    void AddColumn(TColumnType ColumnType, int Width, const QString& Caption);
    // Removes the leftmost column of that type; nothing when there is none.
    void DeleteColumn(TColumnType ColumnType);
    void ResetColumns();
    // Letters without regard to case; "02" does not find "2".
    bool IsColumnEnabled(const QString& ColumnType) const;
    bool IsColumnEnabled(TColumnType ColumnType) const;
    // EListError for a position that is no column, EConvertError for a type text that is no number.
    TColumnType GetColumnType(int position) const;
    // type;width;header triples joined by ";"; empty for no column. A header is quoted only when it holds
    // ";", a double quote or a control character.
    QString GetGridSetup() const;
    // Rebuilds the columns from a setup string. A failing triple raises; the columns before it stay.
    void SetGridSetup(QString GridSetup);

    // The consumption id of data row RowPosition; 0 when there is none.
    int GetIDAtRowPosition(int RowPosition) const;
    // Colours data row RowPosition (1 to RowCount - 1); other positions only repaint.
    void SetRowColor(int RowPosition, int NewColor);

    // The link file the grid's search takes, in its order: UDLFile, then UDLFilePriority, QVRest and QVPos
    // (".UDL") in the executable's folder. Empty when there is none. A host that reads the same database
    // for itself asks here.
    QString FindLinkFile() const;
    // Loads the lines of one table and seat (ConsumptionGridLoad.cpp).
    void RefreshList(int Table, int Seat, bool hasDevPOS);
    // Appends a comment line to the description cell of a data row.
    void AddCommentsToRow(int RowPosition, const QString& Comment);

    // Read-only views of the state, for hosts and tests.
    const platform::TStringList& customColumnsHeaders() const { return *CustomColumnsHeaders; }
    const platform::TStringList& defaultColumnHeaders() const { return *DefaultColumnHeaders; }
    const QString& corComentariosHTML() const { return fCorComentariosHTML; }
    bool udlFilePresent() const { return UDLFilePresent; }
    bool dbIsConnected() const { return DBIsConnected; }
    bool transparentExists() const { return TransparentExists; }
    int gridObjectCount() const { return GridObjectCollection ? int(GridObjectCollection->size()) : 0; }
    int pictureCount() const { return TPicList ? int(TPicList->size()) : 0; }
    platform::Connection* connection() const { return ADOConnection; }

    // The header text of a column type through the language pack; empty outside 1 to 10.
    QString GetColumnCaption(TColumnType ColumnType) const;

private:
    using TGridObjectList = std::vector<std::unique_ptr<TGridObjects>>;
    using TPictureList = std::vector<std::unique_ptr<TPicture>>;

    void SetupGridLook();
    void takeFont(TMyFont*& field, TMyFont* font);
    QString headerFor(const QString& ColumnType, const QString& Caption) const;

    // Loading (ConsumptionGridLoad.cpp).
    void UpdateSelectedComments(QObject* Sender, int ACol, int ARow, bool& CanSelect);
    void SetupConnection();
    static QString FormatMoney(platform::TFloatFormat Format, int Decimals, platform::Currency Value);
    void loadRecords(platform::Query& query, int Table, int Seat, bool hasDevPOS);
    void drawCell(const platform::Query& query, int col, int row);
    void addRecordComments(const platform::Query& query, int row);
    void addLineComments(const platform::Query& query, int row, int Table, int Seat, bool hasDevPOS);
    void addTypeValueLines(platform::Query& query, int row);

    platform::TFloatFormat _currencyFormat = platform::ffCurrency;
    QString _UDLFilePriority;
    bool _groupQuantities = false;
    platform::Connection* ADOConnection = nullptr; // Qt child of the grid
    platform::Query* ADOQuery = nullptr;           // only while a load runs
    bool UDLFilePresent = false;
    std::unique_ptr<platform::TStringList> ColumnToFieldMapping;
    bool DBIsConnected = false;
    std::unique_ptr<TGridObjectList> GridObjectCollection;
    std::unique_ptr<platform::TStringList> DefaultColumnHeaders;
    std::unique_ptr<platform::TStringList> CustomColumnsHeaders;
    platform::TColor fCorRegistosNovos;
    platform::TColor fCorRegistosAnteriores;
    platform::TColor fCorComentarios;
    QString fCorComentariosHTML;
    TMyFont* fQtdFont = nullptr;
    TMyFont* fNameFont = nullptr;
    TMyFont* fPriceFont = nullptr;
    TMyFont* fColumnFont = nullptr;
    platform::TColor fSelectedColor;
    platform::TColor FQVFontColor;
    bool TransparentExists = false;
    // The schema probe is still to be made: from the first successful search until a probe ran, or failed
    // on anything but a database held locked.
    bool TransparentPending = false;
    TLanguagePack* FLanguagePack = nullptr;
    std::unique_ptr<TPictureList> TPicList;
    QString FUDLFile;
};
