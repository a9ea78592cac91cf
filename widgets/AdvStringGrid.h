#pragma once
// A string grid: a table of texts whose row 0 is the header row (the only fixed row) and whose first
// FixedCols columns are fixed. Drawing rules, per cell:
// - background: fixed cells in FixedColor; a selected cell flat in SelectionColor (a vertical gradient to
//   SelectionColorTo when the two differ); otherwise the cell's own BrushColor unless clNone, else the
//   row's RowColor when set, else Color.
// - lines: with goHorzLine a line under every normal cell, goVertLine one right of it; goFixedHorzLine and
//   goFixedVertLine the same for fixed cells. No other lines are drawn.
// - text: fixed cells in FixedFont; normal cells in the grid's font changed by the cell's FontName,
//   FontSize and FontStyle. Colour: SelectionTextColor in a selected cell, else FontColors of the cell,
//   else RowFontColor of the row, else the window text colour. Horizontal alignment: the cell's
//   Alignment, else DefaultAlignment; vertical: VAlignment. With Multilinecells, CR LF (or a lone LF)
//   breaks lines; without it the text is one line. WordWrap wraps at the cell's width.
// - markup: <i>…</i>, <b>…</b>, <u>…</u> and <font color="#RRGGBB">…</font> inside a text are drawn as
//   italic, bold, underlined and coloured text; every other character, "<" and "&" included, is text.
// - a cell whose FontName is Wingdings shows the Unicode symbols of its codes (Symbola draws them).
// - a picture added to a cell is drawn inside the cell's padding at its alignment, under the text.
// - a text longer than a row can show is drawn and sized cut: at most MaxShownLines lines of at most
//   MaxShownLineChars characters, MaxShownChars in all, the cut marked with "…"; Cells keeps it whole.
// Row 0 shows ColumnHeaders[c] above every column c that exists; a header without a column is kept
// but not shown.
#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/StringList.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPixmap>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TAdvStringGridModel;

using TPicture = QPixmap;

enum TVAlignment { vtaTop, vtaCenter, vtaBottom };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TStretchMode { noStretch, Stretch, ShrinkWithAspectRatio, Shrink, StretchWithAspectRatio };
enum TCellHAlign { haLeft, haRight, haCenter };
enum TCellVAlign { vaTop, vaCenter, vaBottom };
enum TScrollPosition { spLeading, spMiddle, spTrailing };

enum TGridOption {
    goFixedVertLine = 0x1,
    goFixedHorzLine = 0x2,
    goVertLine = 0x4,
    goHorzLine = 0x8,
    goRangeSelect = 0x10,
    goDrawFocusSelected = 0x20,
    goRowSizing = 0x40,
    goColSizing = 0x80,
    goRowMoving = 0x100,
    goColMoving = 0x200,
    goEditing = 0x400,
    goTabs = 0x800,
    goRowSelect = 0x1000,
    goAlwaysShowEditor = 0x2000,
    goThumbTracking = 0x4000,
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

enum THoverRowCell { hcNormal = 0x1, hcSelected = 0x2, hcFixed = 0x4 };
Q_DECLARE_FLAGS(THoverRowCells, THoverRowCell)
Q_DECLARE_OPERATORS_FOR_FLAGS(THoverRowCells)

enum TControlStyle { csClassic, csFlat, csWinXP, csTMS, csGlyph, csTheme };

// How the controls inside cells are drawn; kept for the hosts that set it, nothing here draws controls.
struct TControlLook {
    TControlStyle ControlStyle = csClassic;
};

// What one cell says of itself; an unset value leaves the grid's setting in force.
struct TCellProperties {
    std::optional<platform::TAlignment> Alignment;
    platform::TColor BrushColor = platform::clNone;
    QString FontName;
    int FontSize = 0; // points; 0 keeps the grid's size
    std::optional<platform::TFontStyles> FontStyle;
};

class TAdvStringGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QStringList ColumnHeaders READ columnHeaderTexts WRITE setColumnHeaderTexts)
    Q_PROPERTY(int ColCount READ ColCount WRITE setColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE setRowCount)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(bool FixedRowAlways READ FixedRowAlways WRITE setFixedRowAlways)
public:
    // Called before a cell becomes the selected one by mouse or keys; CanSelect false refuses it.
    using TSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;

    explicit TAdvStringGrid(QWidget* parent = nullptr);
    ~TAdvStringGrid() override;

    // The header texts; entry i is shown in row 0 above column i while that column exists.
    platform::TStringList& ColumnHeaders() { return m_columnHeaders; }
    const platform::TStringList& ColumnHeaders() const { return m_columnHeaders; }
    QStringList columnHeaderTexts() const { return m_columnHeaders.toStringList(); }
    void setColumnHeaderTexts(const QStringList& texts) { m_columnHeaders.assign(texts); }

    // Below 1 becomes 1; when the new count is not above FixedCols, FixedCols drops to count - 1.
    int ColCount() const;
    void setColCount(int count);
    // Rows including the header row. Below 1 becomes 1; when the count is not above FixedRows and
    // FixedRowAlways is off, FixedRows drops to count - 1.
    int RowCount() const;
    void setRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int count); // EListError unless 0 <= count < ColCount
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int count); // 0 or 1 while there is a row after it
    bool FixedRowAlways() const { return m_fixedRowAlways; }
    void setFixedRowAlways(bool always);

    // Positions outside the grid raise EListError. Sizes are clamped to 0 .. 1048575 pixels.
    int ColWidths(int col) const;
    void setColWidths(int col, int width);
    int RowHeights(int row) const;
    void setRowHeights(int row, int height);
    QString Cells(int col, int row) const;
    void setCells(int col, int row, const QString& text);
    TCellProperties& CellProperties(int col, int row);
    platform::TColor RowColor(int row) const; // clNone when the row has none
    void setRowColor(int row, platform::TColor color);
    platform::TColor RowFontColor(int row) const;
    void setRowFontColor(int row, platform::TColor color);
    platform::TColor FontColors(int col, int row) const;
    void setFontColors(int col, int row, platform::TColor color);

    // Draws a copy of picture in the cell (the caller keeps its object); replaces an earlier one.
    void AddPicture(int ACol, int ARow, const TPicture* APicture, bool transparent, TStretchMode stretchmode,
                    int padding, TCellHAlign hal, TCellVAlign val);
    bool HasPicture(int ACol, int ARow) const;
    void RemovePicture(int ACol, int ARow);

    // The row's height fitted to the tallest text or picture of its cells, plus Padding. Inside
    // BeginUpdate the row is sized once, at the last EndUpdate, with what its cells hold then.
    void AutoSizeRow(int ARow, int Padding);
    // Holds back the work of many changes in a row: rows AutoSizeRow asks for are sized once at the end
    // and change notices go out once. The grid shows the same as without it. Calls nest; every
    // BeginUpdate needs its EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    // BeginUpdate for a scope: EndUpdate when the scope ends, or at end() when that comes first.
    class UpdateScope {
    public:
        explicit UpdateScope(TAdvStringGrid& grid) : m_grid(&grid) { grid.BeginUpdate(); }
        ~UpdateScope() { end(); }
        UpdateScope(const UpdateScope&) = delete;
        UpdateScope& operator=(const UpdateScope&) = delete;
        void end() {
            if (TAdvStringGrid* grid = std::exchange(m_grid, nullptr))
                grid->EndUpdate();
        }

    private:
        TAdvStringGrid* m_grid;
    };
    // Empties texts, properties, colours and pictures of RCount rows from RowIndex on (rows past the end
    // are ignored).
    void ClearRows(int RowIndex, int RCount);
    void ClearRowSelect();
    // Selects whole rows RowIndex .. RowIndex + RCount - 1 (fixed rows and rows past the end ignored) and
    // makes the first the current row; OnSelectCell is not raised.
    void SelectRows(int RowIndex, int RCount);
    bool RowSelect(int ARow) const;
    // The current row and column; -1 when none.
    int Row() const;
    int Col() const;
    void ScrollInView(int ColIndex, int RowIndex, TScrollPosition Position);

    platform::TColor SelectionColor() const { return m_selectionColor; }
    void setSelectionColor(platform::TColor color);
    platform::TColor SelectionColorTo() const { return m_selectionColorTo; }
    void setSelectionColorTo(platform::TColor color);
    platform::TColor SelectionTextColor() const { return m_selectionTextColor; }
    void setSelectionTextColor(platform::TColor color);
    platform::TColor Color() const { return m_color; }
    void setColor(platform::TColor color);
    platform::TColor FixedColor() const { return m_fixedColor; }
    void setFixedColor(platform::TColor color);

    platform::TAlignment DefaultAlignment() const { return m_defaultAlignment; }
    void setDefaultAlignment(platform::TAlignment alignment);
    TGridOptions Options() const { return m_options; }
    void setOptions(TGridOptions options);
    TVAlignment VAlignment() const { return m_vAlignment; }
    void setVAlignment(TVAlignment alignment);
    const QFont& FixedFont() const { return m_fixedFont; }
    void setFixedFont(const QFont& font);
    bool Multilinecells() const { return m_multilineCells; }
    void setMultilinecells(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    // The format of floating-point cell values (FloatToStr-like "%.2f").
    QString FloatFormat() const { return m_floatFormat; }
    void setFloatFormat(const QString& format) { m_floatFormat = format; }
    THoverRowCells HoverRowCells() const { return m_hoverRowCells; }
    void setHoverRowCells(THoverRowCells cells) { m_hoverRowCells = cells; }
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    void setScrollBars(TScrollStyle style);
    platform::TColor ActiveRowColor() const { return m_activeRowColor; }
    void setActiveRowColor(platform::TColor color) { m_activeRowColor = color; }
    bool ShowDesignHelper() const { return m_showDesignHelper; }
    void setShowDesignHelper(bool on) { m_showDesignHelper = on; }
    TControlLook& ControlLook() { return m_controlLook; }

    TSelectCellEvent OnSelectCell;

    // A repaint request.
    void Invalidate();

    // Where a cell is drawn, in viewport coordinates (empty when scrolled out or absent); painting, hit
    // tests and tests use it.
    QRect cellRect(int col, int row) const;

    // A cell text with the grid's markup as rich text (HTML) for QTextDocument; exposed for tests.
    static QString markupToHtml(const QString& text, bool multiline);
    // The Unicode symbols that the Wingdings font shows for the codes of text (0x21 to 0x4E); other
    // characters stay. A cell whose FontName is Wingdings is drawn this way, from the Symbola font.
    static QString wingdingsToUnicode(const QString& text);
    // The part of a cell text that is drawn (see the drawing rules above); the text itself when it fits.
    static constexpr int MaxShownLines = 200;
    static constexpr int MaxShownLineChars = 500;
    static constexpr int MaxShownChars = 4000;
    static QString shownPart(const QString& text);

signals:
    void repaintRequested();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;

public:
    // A font's metrics in its four faces (bold 1, italic 2), made as needed; the grid keeps them by font
    // for sizing rows.
    struct FontFaces {
        explicit FontFaces(const QFont& font);
        const QFontMetricsF& face(int style);
        bool sameMetrics(); // all four faces have the line height of the font
        QFont font;
        int base;         // the font's own face
        qreal lineHeight; // of a line in a laid-out document
        std::optional<QFontMetricsF> faces[4];
        std::optional<bool> same;
    };

private:
    friend class TAdvStringGridModel;
    friend class TAdvStringGridDelegate;
    struct Cell;
    struct RowData;
    void checkCell(int col, int row) const;
    void checkRow(int row) const;
    bool canSelect(int col, int row);
    void paintCell(QPainter* painter, const QRect& rect, int col, int row, bool selected) const;
    QSize cellContentSize(int col, int row) const;
    int cellContentHeight(int col, int row) const;
    int autoRowHeight(int row) const;
    FontFaces& facesOf(const QFont& font) const;
    void sizePendingRows();
    QFont cellFont(int col, int row) const;
    QString shownText(int col, int row) const;
    void applySelectionMode();

public:
    // The font a cell's text is painted with: its cell font, made smaller for a one-line header text that
    // would not fit its column (a translated title is drawn smaller, never cut).
    QFont paintFont(int col, int row) const;

private:
    TAdvStringGridModel* m_model;
    platform::TStringList m_columnHeaders;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    bool m_fixedRowAlways = false;
    platform::TColor m_selectionColor = platform::clHighlight;
    platform::TColor m_selectionColorTo = platform::clHighlight;
    platform::TColor m_selectionTextColor = platform::clHighlightText;
    platform::TColor m_color = platform::clWindow;
    platform::TColor m_fixedColor = platform::clBtnFace;
    platform::TAlignment m_defaultAlignment = platform::taLeftJustify;
    TGridOptions m_options =
        TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);
    TVAlignment m_vAlignment = vtaTop;
    QFont m_fixedFont;
    bool m_multilineCells = false;
    bool m_wordWrap = true;
    QString m_floatFormat = QStringLiteral("%g");
    THoverRowCells m_hoverRowCells = THoverRowCells(hcNormal | hcSelected);
    TScrollStyle m_scrollBars = ssBoth;
    platform::TColor m_activeRowColor = platform::clInfoBk;
    bool m_showDesignHelper = true;
    TControlLook m_controlLook;
    int m_updateCount = 0;
    std::vector<int> m_pendingAutoSize; // rows, in the order AutoSizeRow was asked
    mutable QHash<QFont, std::shared_ptr<FontFaces>> m_faces;
};
