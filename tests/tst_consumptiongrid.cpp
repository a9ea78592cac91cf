// The consumption grid's columns, setup string, look and row operations (loading has its own tests).
#include "components/ConsumptionGrid.h"
#include "localization/LanguagePacks.h"
#include "platform/Errors.h"

#include <QApplication>
#include <QMetaProperty>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace platform;

namespace {

// Which error kind an action ended with, if any. It is a column type in several data tables, so it
// needs the metatype declaration further down.
enum class Fails { No, Convert, List };

// Runs action and reports which of the two error kinds it raised, with its message.
std::pair<Fails, QString> outcome(const std::function<void()>& action) {
    // Only EConvertError and EListError are turned into results. Any other exception leaves
    // outcome and fails the running test function as unexpected.
    try {
        action();
    } catch (const EConvertError& e) {
        return {Fails::Convert, e.message()};
    } catch (const EListError& e) {
        return {Fails::List, e.message()};
    }
    return {Fails::No, QString()};
}

// Both lists in step and the column count equal to their length, never below one.
void verifyInStep(const TQVConsumptionGrid& grid) {
    // customColumnsHeaders holds the column types as text and ColumnHeaders holds the captions,
    // one entry per column each.
    QCOMPARE(grid.customColumnsHeaders().Count(), grid.ColumnHeaders().Count());
    // A grid with no columns still reports one column. For example, zero headers give ColCount 1
    // and three headers give 3.
    QCOMPARE(grid.ColCount(), std::max(1, grid.ColumnHeaders().Count()));
}

} // namespace

// Lets Fails travel through QTest data rows and QVariant, which QFETCH needs.
Q_DECLARE_METATYPE(Fails)

class TestConsumptionGrid : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // A language pack on a file with the given content; an empty content means no pack at all.
    std::unique_ptr<TLanguagePack> pack(const QString& content) {
        // Returning nullptr for empty content lets a data row pass its result straight to
        // setLanguagePack for the no-pack case.
        if (content.isEmpty())
            return nullptr;
        // The counter gives each pack its own file (lang1.lng, lang2.lng, …) inside the temporary
        // directory, which is removed with the test object.
        const QString path = m_dir.filePath(QStringLiteral("lang%1.lng").arg(++m_files));
        QFile file(path);
        // QFile::write returns a negative value on failure. qFatal stops the whole run, since
        // every check after a missing pack would mean nothing.
        if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(path));
        auto p = std::make_unique<TLanguagePack>();
        p->LoadFromFile(path);
        return p;
    }
    // Number of pack files written so far; only pack uses it to build file names.
    int m_files = 0;

private slots:
    // A fresh grid's defaults: colours, fonts, headers, empty column lists, row count and no
    // database connection.
    void newComponent() {
        TQVConsumptionGrid grid;
        // Colours are stored with blue in the high byte. The comment colour 0xFF0000 is blue and
        // comes out as the HTML text "#0000FF".
        QCOMPARE(grid.CurrencyFormat(), ffCurrency);
        QCOMPARE(grid.UDLFilePriority(), QStringLiteral("QVRest"));
        QCOMPARE(grid.UDLFile(), QString());
        QCOMPARE(grid.GroupQuantities(), false);
        QCOMPARE(grid.CorRegistosNovos().value(), 0x0000FFu);
        QCOMPARE(grid.CorRegistosAnteriores().value(), 0u);
        QCOMPARE(grid.CorComentarios().value(), 0xFF0000u);
        QCOMPARE(grid.corComentariosHTML(), QStringLiteral("#0000FF"));
        QCOMPARE(grid.SelectedColor().value(), 0xC0C0C0u);
        QCOMPARE(grid.QVFontColor().value(), 0u);
        QCOMPARE(grid.LanguagePack(), nullptr);
        QSet<TMyFont*> fonts;
        // Each of the four font fields must hold its own object; the set would shrink below 4 if
        // two fields shared one.
        for (TMyFont* font : {grid.QtdFont(), grid.NameFont(), grid.PriceFont(), grid.DefaultColumnFont()}) {
            QVERIFY(font);
            QCOMPARE(font->Name, QStringLiteral("Tahoma"));
            QCOMPARE(font->Size, 8);
            QCOMPARE(font->Style, TFontStyles(fsBold));
            fonts.insert(font);
        }
        QCOMPARE(fonts.size(), 4);
        // Ten default captions. Column type n takes entry n−1: type 2 gives "Descrição", type 9
        // gives the empty entry and type 10 gives "Hora".
        QCOMPARE(grid.defaultColumnHeaders().toStringList(),
                 QStringList(
                     {"Código", "Descrição", "Qtd", "IVA", "Preço", "Valor", "Ref", "Desconto", "", "Hora"}));
        QCOMPARE(grid.customColumnsHeaders().Count(), 0);
        QCOMPARE(grid.ColumnHeaders().Count(), 0);
        QCOMPARE(grid.GetGridSetup(), QString());
        // With no loaded data, asking for an ID at a row gives 0.
        QCOMPARE(grid.GetIDAtRowPosition(1), 0);
        // Types 0 and 11, just outside the known range, are checked along with 1 to 10.
        for (int type = 0; type <= 11; ++type)
            QVERIFY(!grid.IsColumnEnabled(TColumnType(type)));
        // Three rows before any loading: header row 0 plus data rows 1 and 2, which setRowColor
        // relies on.
        QCOMPARE(grid.RowCount(), 3);
        QVERIFY(!grid.dbIsConnected());
        QVERIFY(!grid.udlFilePresent());
        QVERIFY(!grid.transparentExists());
        QCOMPARE(grid.connection(), nullptr);
        QCOMPARE(grid.gridObjectCount(), 0);
        QCOMPARE(grid.pictureCount(), 0);
        // The grid installs its own cell-selection handler at construction.
        QVERIFY(grid.OnSelectCell);

        // The look.
        QCOMPARE(grid.DefaultAlignment(), taCenter);
        QCOMPARE(grid.Options(), TGridOptions(goHorzLine | goRowSelect));
        QCOMPARE(grid.ControlLook().ControlStyle, csWinXP);
        QCOMPARE(grid.VAlignment(), vtaCenter);
        QCOMPARE(grid.FixedFont().family(), QStringLiteral("Arial"));
        QCOMPARE(grid.FixedFont().pixelSize(), 12);
        QVERIFY(grid.FixedFont().bold());
        QVERIFY(grid.Multilinecells());
        QVERIFY(!grid.WordWrap());
        QCOMPARE(grid.FloatFormat(), QStringLiteral("%.2f"));
        QCOMPARE(grid.SelectionColor().value(), 0xC0C0C0u);
        QCOMPARE(grid.SelectionColorTo().value(), 0xC0C0C0u);
        QCOMPARE(grid.HoverRowCells(), THoverRowCells(hcNormal | hcSelected));
        QCOMPARE(grid.ScrollBars(), ssNone);
        QCOMPARE(grid.ActiveRowColor().value(), 0xE9E9E9u);
        QCOMPARE(grid.SelectionTextColor().value(), clHighlightText.value());
        QVERIFY(!grid.ShowDesignHelper());

        // The published properties, in their order, readable and writable by name.
        const QMetaObject* meta = grid.metaObject();
        QStringList names;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            names << QString::fromLatin1(meta->property(i).name());
        QCOMPARE(names, QStringList({"CurrencyFormat", "UDLFilePriority", "UDLFile", "GroupQuantities",
                                     "CorRegistosNovos", "CorRegistosAnteriores", "CorComentarios", "QtdFont",
                                     "NameFont", "PriceFont", "SelectedColor", "QVFontColor"}));
        // setProperty returns true only for an existing writable property. Writing 0x0000FF (red
        // with blue in the high byte) must also refresh the HTML text, giving "#FF0000".
        QVERIFY(grid.setProperty("CorComentarios", 0x0000FFu));
        QCOMPARE(grid.corComentariosHTML(), QStringLiteral("#FF0000"));
        // The enum reads back through QVariant as TFloatFormat, not as a plain integer.
        QCOMPARE(grid.property("CurrencyFormat").value<TFloatFormat>(), ffCurrency);
    }

    void firstColumnIsTheOnlyColumn() {
        TQVConsumptionGrid grid;
        // The first AddColumn drops all five default columns and leaves exactly the one it adds.
        QCOMPARE(grid.ColCount(), 5); // the grid's own default until the first column operation
        grid.AddColumn(TColumnType(3), 50, QString());
        QCOMPARE(grid.ColCount(), 1);
        QCOMPARE(grid.FixedCols(), 0);
        QCOMPARE(grid.ColWidths(0), 50);
        // Cells takes column then row. Row 0 is the header row, and an empty caption gives the
        // default text for type 3.
        QCOMPARE(grid.Cells(0, 0), QStringLiteral("Qtd"));
        verifyInStep(grid);
    }

    void header_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("caption");
        // The header shown follows one rule. Without a pack, a non-empty caption wins and the
        // default list fills in otherwise. With a pack, the caption is always ignored.
        QTest::addColumn<QString>("language"); // language file content; empty: no language pack
        QTest::addColumn<QString>("header");
        const auto row = [](const char* name, QString type, QString caption, QString language,
                            QString header) { QTest::newRow(name) << type << caption << language << header; };
        // A pack that loads but has none of the keys the grid looks for, so the pack's own
        // fallback texts show.
        const QString other = QStringLiteral("[Other]\nX=Y\n");
        const QString designacao = QStringLiteral("[ConsumptionList]\nConsumoDescricao=Designação\n");
        row("2, caption, no pack", "2", "X", "", "X");
        row("2, no caption, no pack", "2", "", "", "Descrição");
        row("2, pack without key", "2", "", other, "Descrição");
        row("2, caption, pack without key", "2", "X", other, "Descrição");
        row("2, caption, pack with key", "2", "X", designacao, "Designação");
        row("7, no pack", "7", "", "", "Ref");
        // The pack's fallback for type 7 differs from the default list ("Ref." against "Ref"), so
        // these rows show which source was used.
        row("7, pack without key", "7", "", other, "Ref.");
        row("9, no pack", "9", "", "", "");
        row("9, pack without key", "9", "", other, "-");
        row("10, no pack", "10", "", "", "Hora");
        row("10, key in its own section", "10", "", "[ConumptionList]\nConsumoHora=Hour\n", "Hour");
        row("10, never from ConsumptionList", "10", "", "[ConsumptionList]\nConsumoHora=Wrong\n", "Hora");
        // A key that exists with an empty value gives an empty header, even though a caption was
        // passed.
        row("key with empty value", "3", "Q", "[ConsumptionList]\nConsumoQuantidade=\n", "");
        // With a pack, types outside 1 to 10 get an empty header and no error; without a pack, the
        // same types raise a list error in addColumnErrors.
        row("type 0 with pack", "0", "X", other, "");
        row("type 11 with pack", "11", "", other, "");
        row("type 258 with pack", "258", "", other, "");
        // Without a pack, a caption is used as is and the type text is never converted, so "abc"
        // is accepted.
        row("abc with caption, no pack", "abc", "X", "", "X");
        row("lowest integer with pack", "-2147483648", "", other, "");
        row("highest integer with pack", "2147483647", "", other, "");
    }
    void header() {
        QFETCH(QString, type);
        QFETCH(QString, caption);
        QFETCH(QString, language);
        QFETCH(QString, header);
        // The pack is declared before the grid, so it is destroyed after the grid that points to
        // it.
        const auto languagePack = pack(language);
        TQVConsumptionGrid grid;
        grid.setLanguagePack(languagePack.get());
        grid.AddColumn(type, 70, caption);
        QCOMPARE(grid.ColumnHeaders().toStringList(), QStringList{header});
        QCOMPARE(grid.Cells(0, 0), header);
        // The type is kept exactly as the text that was passed, not as a converted number.
        QCOMPARE(grid.customColumnsHeaders().toStringList(), QStringList{type});
        QCOMPARE(grid.ColWidths(0), 70);
        QVERIFY(grid.IsColumnEnabled(type));
    }

    void addColumnErrors_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("withPack");
        QTest::addColumn<Fails>("fails");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* name, QString type, QString caption, bool withPack, Fails fails,
                            QString message) {
            QTest::newRow(name) << type << caption << withPack << fails << message;
        };
        row("abc, no caption", "abc", "", false, Fails::Convert, "'abc' is not a valid integer value");
        row("abc, pack", "abc", "X", true, Fails::Convert, "'abc' is not a valid integer value");
        row("type 11", "11", "", false, Fails::List, "List index out of bounds (10)");
        // Type n reads entry n−1, so type 0 asks for index −1 and type 11 for index 10.
        row("type 0", "0", "", false, Fails::List, "List index out of bounds (-1)");
        row("empty type", "", "", false, Fails::Convert, "'' is not a valid integer value");
        // The index in the message is one below the type and can fall outside the int range, as
        // −2147483649 here.
        row("lowest integer", "-2147483648", "", false, Fails::List,
            "List index out of bounds (-2147483649)");
        row("highest integer", "2147483647", "", false, Fails::List, "List index out of bounds (2147483646)");
        // 2147483648 is one past the largest int, so conversion fails before any list lookup.
        row("beyond the integers", "2147483648", "", false, Fails::Convert,
            "'2147483648' is not a valid integer value");
        // With a pack, the type text is converted even when a caption is given, so "abc" and
        // oversized numbers raise the conversion error.
        row("huge, with pack", "99999999999999999999", "X", true, Fails::Convert,
            "'99999999999999999999' is not a valid integer value");
    }
    // A column whose header cannot be found leaves the grid as it was: no type, no column.
    void addColumnErrors() {
        QFETCH(QString, type);
        QFETCH(QString, caption);
        QFETCH(bool, withPack);
        QFETCH(Fails, fails);
        QFETCH(QString, message);
        // One pack, or none, is shared by both runs below.
        const auto languagePack = pack(withPack ? QStringLiteral("[Other]\nX=Y\n") : QString());
        // fresh starts from the five-column default grid; otherwise it starts from one Descrição
        // column. A failed add is thus checked both as the first operation and after existing
        // columns.
        for (const bool fresh : {true, false}) {
            TQVConsumptionGrid grid;
            if (!fresh)
                grid.SetGridSetup(QStringLiteral("2;200;Descrição"));
            grid.setLanguagePack(languagePack.get());
            // State captured before the failing call, so everything compared afterwards must equal
            // it exactly.
            const int columns = grid.ColCount();
            const int fixedCols = grid.FixedCols();
            const QString setup = grid.GetGridSetup();
            // The spy counts every repaint request; a rejected column must not issue any.
            QSignalSpy repaints(&grid, &TAdvStringGrid::repaintRequested);
            const auto [kind, text] = outcome([&] { grid.AddColumn(type, 40, caption); });
            QCOMPARE(kind, fails);
            QCOMPARE(text, message);
            QCOMPARE(grid.ColCount(), columns);
            QCOMPARE(grid.FixedCols(), fixedCols);
            QCOMPARE(grid.GetGridSetup(), setup);
            QCOMPARE(grid.customColumnsHeaders().Count(), grid.ColumnHeaders().Count());
            QVERIFY(!grid.IsColumnEnabled(type));
            QCOMPARE(repaints.count(), 0);
            // The grid goes on working: a later column lands in the right place.
            grid.AddColumn(TColumnType(3), 50, QString());
            // Worked case: a fresh grid had setup "" and now gives "3;50;Qtd"; the other grid
            // gives "2;200;Descrição;3;50;Qtd".
            QCOMPARE(grid.GetGridSetup(), setup.isEmpty() ? QStringLiteral("3;50;Qtd") : setup + ";3;50;Qtd");
            // Removing the type 3 column must give back the string from before the failed add.
            grid.DeleteColumn(3);
            QCOMPARE(grid.GetGridSetup(), setup);
        }
    }

    void typeText() {
        TQVConsumptionGrid grid;
        grid.AddColumn(QStringLiteral("abc"), 60, QStringLiteral("X"));
        grid.AddColumn(QStringLiteral("2"), 60, QString());
        QVERIFY(grid.IsColumnEnabled(QStringLiteral("abc")));
        // Type lookup ignores letter case but compares text, not numbers: "ABC" finds "abc", yet
        // "02" does not find "2".
        QVERIFY(grid.IsColumnEnabled(QStringLiteral("ABC")));
        QVERIFY(grid.IsColumnEnabled(TColumnType(2)));
        QVERIFY(!grid.IsColumnEnabled(QStringLiteral("02")));
        QVERIFY(!grid.IsColumnEnabled(TColumnType(3)));
        // GetColumnType converts the stored text on each call, so the "abc" column raises the
        // conversion error. Indices 2 and −1 are outside the two-entry list and are named in the
        // message.
        QCOMPARE(outcome([&] { grid.GetColumnType(0); }),
                 std::make_pair(Fails::Convert, QStringLiteral("'abc' is not a valid integer value")));
        QCOMPARE(grid.GetColumnType(1), TColumnType(2));
        QCOMPARE(outcome([&] { grid.GetColumnType(2); }),
                 std::make_pair(Fails::List, QStringLiteral("List index out of bounds (2)")));
        QCOMPARE(outcome([&] { grid.GetColumnType(-1); }),
                 std::make_pair(Fails::List, QStringLiteral("List index out of bounds (-1)")));
        // The "abc" column keeps its caption X; the type 2 column without a caption takes the
        // default.
        QCOMPARE(grid.GetGridSetup(), QStringLiteral("abc;60;X;2;60;Descrição"));
    }

    void setup_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Fails>("fails");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("setup"); // GetGridSetup afterwards
        QTest::addColumn<QList<int>>("widths");
        const auto row = [](const char* name, QString text, Fails fails, QString message, QString setup,
                            QList<int> widths) {
            QTest::newRow(name) << text << fails << message << setup << widths;
        };
        // Two complete triples of type;width;caption, which several rows expect back unchanged.
        const QString two = QStringLiteral("2;200;Descrição;3;50;Qtd");
        const QString noError;
        row("two columns", two, Fails::No, noError, two, {200, 50});
        // Reading turns a space in a caption into "-"; the string then comes back with the dash.
        row("space becomes -", "5;80;Preço unit", Fails::No, noError, "5;80;Preço-unit", {80});
        // Type 9's default header is empty, so the string ends with a delimiter and still reads
        // back unchanged.
        row("last header empty", "1;50;Código;9;30;", Fails::No, noError, "1;50;Código;9;30;", {50, 30});
        row("empty text", "", Fails::No, noError, "", {});
        row("only control characters", "\t\r\n", Fails::No, noError, "", {});
        // Complete triples before the broken one stay as columns; the error names index 5.
        row("incomplete triple", "2;200;Descrição;3", Fails::List, "List index out of bounds (5)",
            "2;200;Descrição", {200});
        row("five items", "2;200;Descrição;3;50", Fails::List, "List index out of bounds (5)",
            "2;200;Descrição", {200});
        // A bad first width leaves no columns at all, not even the three set up before, because
        // setting the string first clears them.
        row("width no number", "2;abc;X", Fails::Convert, "'abc' is not a valid integer value", "", {});
        row("second width no number", "2;200;X;3;5x;Y", Fails::Convert, "'5x' is not a valid integer value",
            "2;200;X", {200});
        // Type 12 reads entry 11 of the ten defaults, giving the list error; the column parsed
        // before it stays.
        row("type out of range", "2;200;X;12;50;", Fails::List, "List index out of bounds (11)", "2;200;X",
            {200});
        // Items may be double-quoted, with "" inside quotes standing for one quote character. "3"
        // and "50" need no quotes and come back bare.
        row("quoted items", "2;200;\"a;b\"\"c\";\"3\";\"50\";\"q\"\"q\"", Fails::No, noError,
            "2;200;\"a;b\"\"c\";3;50;\"q\"\"q\"", {200, 50});
        // Unquoted characters with codes 1 to 31 around items are dropped, so this text builds the
        // same columns as two.
        row("control characters",
            "\t2;\n200;" + QString(QChar(1)) + "Descrição\r\n;" + QChar(31) + "3;50;Qtd\r\n", Fails::No,
            noError, two, {200, 50});
        // A character with code 0 ends the text; the second triple after it is never read.
        row("code 0 ends", QStringLiteral("2;200;X") + QChar(0) + QStringLiteral(";3;50;Y"), Fails::No,
            noError, "2;200;X", {200});
        // "2;200;;" splits into "2", "200", "" and "". The empty caption takes the default
        // Descrição, and the fourth item starts a triple that cannot be completed.
        row("delimiter at end: empty caption", "2;200;;", Fails::List, "List index out of bounds (5)",
            "2;200;Descrição", {200});
        // A width starting with "$" is read as hexadecimal: "$20" gives 32.
        row("hex width", "3;$20;Qtd", Fails::No, noError, "3;32;Qtd", {32});
    }
    void setup() {
        QFETCH(QString, text);
        QFETCH(Fails, fails);
        QFETCH(QString, message);
        QFETCH(QString, setup);
        QFETCH(QList<int>, widths);
        TQVConsumptionGrid grid;
        // The grid starts with three columns, so every row also checks that the new text replaces
        // them rather than adding to them.
        grid.SetGridSetup(QStringLiteral("7;10;R;8;10;D;1;10;C")); // replaced by the new text
        const auto [kind, error] = outcome([&] { grid.SetGridSetup(text); });
        QCOMPARE(kind, fails);
        QCOMPARE(error, message);
        QCOMPARE(grid.GetGridSetup(), setup);
        for (int i = 0; i < widths.size(); ++i)
            QCOMPARE(grid.ColWidths(i), widths[i]);
        verifyInStep(grid);
        // Only strings that loaded without error are expected to survive a second load unchanged.
        if (fails == Fails::No) {
            // What comes back restores the same columns.
            TQVConsumptionGrid copy;
            copy.SetGridSetup(grid.GetGridSetup());
            QCOMPARE(copy.GetGridSetup(), setup);
        }
    }

    // Headers as a language file or a host may give them survive GetGridSetup and SetGridSetup: only a
    // header that holds ";", a double quote or a control character is quoted. A space comes back as "-".
    void setupRoundTrip_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("setup");
        QTest::newRow("plain") << "Qtd"
                               << "3;50;Qtd";
        QTest::newRow("space stays unquoted") << "Preço unit"
                                              << "3;50;Preço unit";
        QTest::newRow("semicolon") << "Desc;rição"
                                   << "3;50;\"Desc;rição\"";
        QTest::newRow("double quote") << "12\" ecrã"
                                      << "3;50;\"12\"\" ecrã\"";
        // A quoted control character survives the round trip, while an unquoted one is dropped
        // when read (see setup_data).
        QTest::newRow("tab") << "a\tb"
                             << "3;50;\"a\tb\"";
        QTest::newRow("line break") << "un.\r\nQtd"
                                    << "3;50;\"un.\r\nQtd\"";
        // A header made of one quote is written as that quote doubled inside quotes: four quote
        // characters.
        QTest::newRow("only a quote") << "\""
                                      << "3;50;\"\"\"\"";
        QTest::newRow("comma and equals stay") << "a,b=c"
                                               << "3;50;a,b=c";
    }
    void setupRoundTrip() {
        QFETCH(QString, header);
        QFETCH(QString, setup);
        TQVConsumptionGrid grid;
        grid.AddColumn(TColumnType(3), 50, header);
        grid.AddColumn(TColumnType(2), 200, QString());
        // GetGridSetup writes the header as held, space included; only reading turns the space
        // into "-".
        QCOMPARE(grid.GetGridSetup(), setup + QStringLiteral(";2;200;Descrição"));
        TQVConsumptionGrid copy;
        copy.SetGridSetup(grid.GetGridSetup());
        QCOMPARE(copy.ColumnHeaders().toStringList(),
                 QStringList({QString(header).replace(u' ', u'-'), QStringLiteral("Descrição")}));
        QCOMPARE(copy.customColumnsHeaders().toStringList(), QStringList({"3", "2"}));
        QCOMPARE(copy.ColWidths(0), 50);
        QCOMPARE(copy.ColWidths(1), 200);
    }

    // 3 000 random column sets saved and restored give the same columns, spaces read back as "-".
    void randomColumnSetsSurviveTheSetupString() {
        // Plain letters, accented and currency characters, characters that force quoting, spaces
        // and control characters, mixed at random into headers.
        const QStringList pieces = {"a",
                                    "Z",
                                    "é",
                                    "ç",
                                    "€",
                                    "9",
                                    ";",
                                    "\"",
                                    "\"\"",
                                    " ",
                                    "-",
                                    "\t",
                                    "\r\n",
                                    QString(QChar(1)),
                                    QString(QChar(31)),
                                    "<i>",
                                    ",",
                                    "=",
                                    "'",
                                    "Descrição"};
        // A fixed seed makes every run build the same 3000 column sets.
        QRandomGenerator random(20260517);
        TQVConsumptionGrid grid;
        TQVConsumptionGrid copy;
        int quoted = 0;
        for (int round = 0; round < 3000; ++round) {
            // The same two grids serve all rounds; ResetColumns clears the source and each
            // SetGridSetup replaces the copy's columns.
            grid.ResetColumns();
            // bounded excludes its upper limit: 0 to 7 columns per set, and below 0 to 6 pieces
            // per header, so empty headers occur.
            const int columns = random.bounded(8);
            for (int c = 0; c < columns; ++c) {
                QString header;
                for (int n = random.bounded(7); n > 0; --n)
                    header += pieces[random.bounded(int(pieces.size()))];
                // Types 1 to 10 and widths 0 to 499. An empty header takes the type's default
                // caption, which for type 9 is itself empty.
                grid.AddColumn(TColumnType(random.bounded(1, 11)), random.bounded(0, 500), header);
            }
            const QString setup = grid.GetGridSetup();
            // Counts rounds whose string held at least one quote.
            quoted += setup.contains(u'"');
            copy.SetGridSetup(setup);
            QStringList expected = grid.ColumnHeaders().toStringList();
            for (QString& header : expected)
                header.replace(u' ', u'-');
            QCOMPARE(copy.ColumnHeaders().toStringList(), expected);
            QCOMPARE(copy.customColumnsHeaders().toStringList(), grid.customColumnsHeaders().toStringList());
            for (int c = 0; c < columns; ++c)
                QCOMPARE(copy.ColWidths(c), grid.ColWidths(c));
            // Spaces can only come from headers, so replacing every space in the whole string
            // predicts what the copy writes back.
            QCOMPARE(copy.GetGridSetup(), QString(setup).replace(u' ', u'-'));
        }
        // The sets did hold headers that needed quotes, and plain ones.
        QVERIFY(quoted > 1000 && quoted < 2900);
    }

    void setupFromColumns() {
        TQVConsumptionGrid grid;
        grid.AddColumn(TColumnType(2), 200, QString());
        grid.AddColumn(TColumnType(3), 50, QString());
        QCOMPARE(grid.GetGridSetup(), QStringLiteral("2;200;Descrição;3;50;Qtd"));
        // GetGridSetup reads the caption list at call time, so editing ColumnHeaders directly
        // changes the next string.
        grid.ColumnHeaders().setStrings(1, QStringLiteral("Quant."));
        QCOMPARE(grid.GetGridSetup(), QStringLiteral("2;200;Descrição;3;50;Quant."));
        grid.AddColumn(TColumnType(5), 60, QStringLiteral("Preço unit"));
        QCOMPARE(grid.GetGridSetup(), QStringLiteral("2;200;Descrição;3;50;Quant.;5;60;Preço unit"));
        grid.AddColumn(TColumnType(9), 30, QString());
        // Type 9 has an empty default caption, so the string ends with ";".
        QCOMPARE(grid.GetGridSetup(), QStringLiteral("2;200;Descrição;3;50;Quant.;5;60;Preço unit;9;30;"));

        // With a language pack the texts of the string are not used.
        const auto languagePack = pack(QStringLiteral("[ConsumptionList]\nConsumoQuantidade=Quantity\n"));
        TQVConsumptionGrid translated;
        translated.setLanguagePack(languagePack.get());
        // With a pack, captions X and Y are ignored. Type 2 has no key and falls back to
        // "Descrição"; type 3 takes "Quantity" from ConsumoQuantidade.
        translated.SetGridSetup(QStringLiteral("2;200;X;3;50;Y"));
        QCOMPARE(translated.GetGridSetup(), QStringLiteral("2;200;Descrição;3;50;Quantity"));

        grid.ResetColumns();
        QCOMPARE(grid.GetGridSetup(), QString());
        // After ResetColumns no headers remain, so the count falls back to one column.
        QCOMPARE(grid.ColCount(), 1);
        verifyInStep(grid);
    }

    void deleteColumn_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("repaints");
        const auto row = [](const char* name, QString before, int type, QString after, bool repaints) {
            QTest::newRow(name) << before << type << after << repaints;
        };
        row("absent type", "2;200;Descrição", 5, "2;200;Descrição", false);
        row("only column", "2;200;Descrição", 2, "", true);
        // Widths stay in their slots. Deleting the first column of "1;50;Código;2;200;Descrição"
        // leaves Descrição with width 50.
        row("widths stay in place", "1;50;Código;2;200;Descrição", 1, "2;50;Descrição", true);
        // With a type used twice, only the leftmost match is removed: B and C move left and take
        // widths 40 and 200, giving "2;40;B;3;200;C".
        row("doubled type: left one", "3;40;A;2;200;B;3;60;C", 3, "2;40;B;3;200;C", true);
        row("no columns", "", 1, "", false);
    }
    void deleteColumn() {
        QFETCH(QString, before);
        QFETCH(int, type);
        QFETCH(QString, after);
        QFETCH(bool, repaints);
        TQVConsumptionGrid grid;
        grid.SetGridSetup(before);
        // The spy is created after SetGridSetup, so only repaints from DeleteColumn are counted;
        // deleting an absent type issues none.
        QSignalSpy repaint(&grid, &TAdvStringGrid::repaintRequested);
        grid.DeleteColumn(TColumnType(type));
        QCOMPARE(grid.GetGridSetup(), after);
        QCOMPARE(repaint.count() > 0, repaints);
        verifyInStep(grid);
    }

    void deleteColumnWithHeaderListCutShort() {
        // A host that empties the header list itself gets the list error, and nothing moves.
        TQVConsumptionGrid grid;
        grid.SetGridSetup(QStringLiteral("2;200;Descrição"));
        // Clear empties only the caption list; the type list still holds one entry, so the two
        // lists are out of step.
        grid.ColumnHeaders().Clear();
        QCOMPARE(outcome([&] { grid.DeleteColumn(2); }).first, Fails::List);
        // GetGridSetup walks the type list and reads caption index 0, which no longer exists.
        QCOMPARE(outcome([&] { grid.GetGridSetup(); }),
                 std::make_pair(Fails::List, QStringLiteral("List index out of bounds (0)")));
        // The failed delete leaves the type in place.
        QVERIFY(grid.IsColumnEnabled(TColumnType(2)));
    }

    void setRowColor_data() {
        QTest::addColumn<int>("position");
        // With the default three rows, only rows 1 and 2 take a colour. Header row 0, negative
        // positions and positions from RowCount up are ignored.
        QTest::addColumn<int>("coloured"); // the row that takes the colour, -1 for none
        const auto row = [](const char* name, int position, int coloured) {
            QTest::newRow(name) << position << coloured;
        };
        row("header row", 0, -1);
        row("RowCount", 3, -1);
        row("negative", -1, -1);
        row("far beyond", 1000, -1);
        row("first data row", 1, 1);
        row("RowCount - 1", 2, 2);
    }
    void setRowColor() {
        QFETCH(int, position);
        QFETCH(int, coloured);
        TQVConsumptionGrid grid;
        QSignalSpy repaint(&grid, &TAdvStringGrid::repaintRequested);
        grid.SetRowColor(position, 0x00FF00);
        // Exactly one repaint request follows each call, even one that colours no row.
        QCOMPARE(repaint.count(), 1);
        for (int row = 0; row < grid.RowCount(); ++row)
            QCOMPARE(grid.RowColor(row).value(), row == coloured ? 0x00FF00u : clNone.value());
    }

    void colorToHtml_data() {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QString>("html");
        const auto row = [](const char* name, quint32 colour, QString html) {
            QTest::newRow(name) << colour << html;
        };
        // Input has blue in the high byte and red in the low byte; output is #RRGGBB. For example,
        // 0x123456 gives #563412.
        row("blue", 0xFF0000u, "#0000FF");
        row("red", 0x0000FFu, "#FF0000");
        row("mixed", 0x123456u, "#563412");
        // Only the low three bytes reach the HTML text, so 0x1FFFFFFF gives #FFFFFF.
        row("clNone drops the top byte", 0x1FFFFFFFu, "#FFFFFF");
        row("black", 0u, "#000000");
    }
    void colorToHtml() {
        QFETCH(quint32, colour);
        QFETCH(QString, html);
        QCOMPARE(ColorToHTML(colour), html);
    }

    void commentColour() {
        TQVConsumptionGrid grid;
        // Writing the current value leaves the HTML text unchanged.
        grid.setCorComentarios(0xFF0000); // unchanged value
        QCOMPARE(grid.corComentariosHTML(), QStringLiteral("#0000FF"));
        grid.setCorComentarios(0x0000FF);
        QCOMPARE(grid.corComentariosHTML(), QStringLiteral("#FF0000"));

        // A system colour gives its value at the moment of the write; a later palette change does not reach
        // it.
        const QPalette saved = QApplication::palette();
        QPalette palette = saved;
        palette.setColor(QPalette::Highlight, QColor(0x12, 0x34, 0x56));
        QApplication::setPalette(palette);
        // A system colour is resolved through the application palette when it is written. The
        // stored colour keeps the system value, while the HTML text holds the palette colour of
        // that moment.
        grid.setCorComentarios(clHighlight);
        QCOMPARE(grid.corComentariosHTML(), QStringLiteral("#123456"));
        QCOMPARE(grid.CorComentarios().value(), clHighlight.value());
        palette.setColor(QPalette::Highlight, QColor(0xAB, 0xCD, 0xEF));
        QApplication::setPalette(palette);
        QCOMPARE(grid.corComentariosHTML(), QStringLiteral("#123456"));
        // ColorToHTML itself resolves the palette at each call, so it follows the change that the
        // stored text did not.
        QCOMPARE(ColorToHTML(clHighlight), QStringLiteral("#ABCDEF"));
        // Restores the palette so that later test functions see the original colours.
        QApplication::setPalette(saved);
    }

    void selectedColour() {
        TQVConsumptionGrid grid;
        QSignalSpy repaint(&grid, &TAdvStringGrid::repaintRequested);
        // Writing the default 0xC0C0C0 again requests no repaint. A new value requests one and
        // also sets SelectionColor and SelectionColorTo.
        grid.setSelectedColor(0xC0C0C0);
        QCOMPARE(repaint.count(), 0);
        grid.setSelectedColor(0x00FF00);
        QCOMPARE(repaint.count(), 1);
        QCOMPARE(grid.SelectionColor().value(), 0x00FF00u);
        QCOMPARE(grid.SelectionColorTo().value(), 0x00FF00u);
        QCOMPARE(grid.SelectedColor().value(), 0x00FF00u);
    }

    void fontsOwnTheirObjects() {
        TQVConsumptionGrid grid;
        // Created with new because ownership passes to the grid.
        auto* big = new TMyFont{QStringLiteral("Arial"), TFontStyles(fsItalic), 12};
        grid.setPriceFont(big); // the grid takes it and frees the replaced one
        QCOMPARE(grid.PriceFont(), big);
        // A font already held by another field is copied, so no two fields share one object.
        grid.setQtdFont(grid.PriceFont()); // held by another field: copied
        QVERIFY(grid.QtdFont() != big);
        QCOMPARE(grid.QtdFont()->Name, QStringLiteral("Arial"));
        QCOMPARE(grid.QtdFont()->Size, 12);
        // A null font is ignored and the previous font stays.
        grid.setNameFont(nullptr);
        QVERIFY(grid.NameFont());
        // Passing the pointer already held must neither free nor replace it.
        grid.setPriceFont(big); // the same object again changes nothing
        QCOMPARE(grid.PriceFont(), big);
        // Setting by property name also hands the object to the grid.
        QVERIFY(
            grid.setProperty("NameFont", QVariant::fromValue(new TMyFont{QStringLiteral("Courier"), {}, 9})));
        QCOMPARE(grid.NameFont()->Name, QStringLiteral("Courier"));
    }

    // Random setup strings either build columns or raise one of the two errors; the lists stay in step.
    void randomSetupStrings() {
        // Delimiters, quotes, control characters including code 0, type numbers inside and outside
        // 1 to 10, hexadecimal, oversized numbers and text, joined at random.
        const QStringList pieces = {";",
                                    ";;",
                                    "\"",
                                    "\"\"",
                                    " ",
                                    "\t",
                                    "\r\n",
                                    QString(QChar(0)),
                                    QString(QChar(1)),
                                    QString(QChar(31)),
                                    "2",
                                    "10",
                                    "11",
                                    "0",
                                    "-1",
                                    "$1F",
                                    "abc",
                                    "Descrição",
                                    "200",
                                    "99999999999",
                                    "é",
                                    "€",
                                    ",",
                                    "=",
                                    "<i>"};
        // A fixed seed makes every run use the same 3000 strings.
        QRandomGenerator random(20261213);
        // One grid for all rounds, so each string loads over whatever the previous round left,
        // including half-built columns after an error.
        TQVConsumptionGrid grid;
        for (int round = 0; round < 3000; ++round) {
            QString text;
            // Every hundredth round builds up to 399 pieces; the others build up to 24.
            const int length = random.bounded(round % 100 == 0 ? 400 : 25);
            for (int i = 0; i < length; ++i) {
                const QString& piece = pieces[random.bounded(int(pieces.size()))];
                // About one piece in twenty is repeated 1 to 59 times, making long runs of
                // delimiters, quotes or digits.
                text += random.bounded(20) == 0 ? piece.repeated(random.bounded(1, 60)) : piece;
            }
            const auto [kind, message] = outcome([&] { grid.SetGridSetup(text); });
            Q_UNUSED(message);
            // QVERIFY2 prints the string that broke the lists' step.
            QVERIFY2(grid.customColumnsHeaders().Count() == grid.ColumnHeaders().Count(), qPrintable(text));
            QCOMPARE(grid.ColCount(), std::max(1, grid.ColumnHeaders().Count()));
            // Whatever state a load left, writing the setup string back must not throw.
            const auto [setupKind, setupMessage] = outcome([&] { grid.GetGridSetup(); });
            QCOMPARE(setupKind, Fails::No);
            // A quarter of successful rounds also delete a random type from 0 to 11, often one not
            // present.
            if (kind == Fails::No && random.bounded(4) == 0)
                grid.DeleteColumn(TColumnType(random.bounded(12)));
        }
    }

    void hugeWidths() {
        TQVConsumptionGrid grid;
        grid.resize(300, 100);
        // Widths at the int maximum in decimal and hexadecimal, plus a negative width, must not
        // break layout, scrolling or painting.
        grid.SetGridSetup(QStringLiteral("2;2147483647;A;3;2147483647;B;1;$7FFFFFFF;C;5;-40;D"));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCells(1, 1, QStringLiteral("x"));
        // Scrolling to a column placed after huge widths and then painting with grab must finish.
        grid.ScrollInView(2, 1, spMiddle);
        grid.grab();
        QCOMPARE(grid.customColumnsHeaders().Count(), 4);
        // A negative width is stored as 0.
        QCOMPARE(grid.ColWidths(3), 0);
        QCOMPARE(grid.ColWidths(0), 1048575); // the largest width a column can take
    }

    // A grid with three columns, a selected row and two comment lines, as a person sees it.
    void look() {
        TQVConsumptionGrid grid;
        grid.resize(400, 160);
        grid.SetGridSetup(QStringLiteral("1;60;Código;2;220;Descrição;3;60;Qtd"));
        // Comment lines are indented italic HTML whose font colour comes from corComentariosHTML.
        const QString comment = QStringLiteral("  <i><font color=\"%1\">%2</font></i>\r\n");
        grid.setCells(0, 1, QStringLiteral("101"));
        // The description text ends with CRLF, so the cell starts on a line of its own.
        grid.setCells(1, 1, QStringLiteral("Bica\r\n"));
        grid.setCells(2, 1, QStringLiteral("2"));
        grid.setCells(0, 2, QStringLiteral("205"));
        grid.setCells(1, 2,
                      QStringLiteral("Tosta mista\r\n") +
                          comment.arg(grid.corComentariosHTML(), "sem manteiga") +
                          comment.arg(grid.corComentariosHTML(), "+ 2 queijo"));
        grid.setCells(2, 2, QStringLiteral("1"));
        // Grows row 2 to fit its three text lines; checked below against three font heights.
        grid.AutoSizeRow(2, 0);
        // Selects row 1, which must then paint flat silver.
        grid.SelectRows(1, 1);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Saves a screenshot in the temporary directory for a person to look at; nothing is
        // checked against it.
        grid.grab().save(QDir::temp().filePath(QStringLiteral("consumptiongrid.png")));
        const QImage shot = grid.viewport()->grab().toImage(); // cell rectangles are viewport coordinates

        QVERIFY(grid.RowHeights(2) >= 3 * QFontMetrics(grid.font()).height());
        const QColor silver(0xC0, 0xC0, 0xC0);
        const QRect selected = grid.cellRect(1, 1);
        // Flat silver across the selected row, also at the column boundaries: no vertical lines.
        for (int col = 0; col < 3; ++col) {
            const QRect r = grid.cellRect(col, 1);
            // The offsets keep samples just inside the cell, away from its edge.
            QCOMPARE(shot.pixelColor(r.left() + 1, r.top() + 2), silver);
            QCOMPARE(shot.pixelColor(r.right(), r.center().y()), silver);
        }
        QCOMPARE(shot.pixelColor(selected.right(), selected.top() + 2), silver);
        const QRect plain = grid.cellRect(0, 2);
        // In an unselected row the right edge matches the interior, so no vertical lines are
        // drawn.
        QCOMPARE(shot.pixelColor(plain.right(), plain.top() + 4),
                 shot.pixelColor(plain.left() + 2, plain.top() + 4));
        // A line under the data row.
        QVERIFY(shot.pixelColor(plain.center().x(), plain.bottom()) !=
                shot.pixelColor(plain.center().x(), plain.top() + 2));
        // Blue comment text in the lower part of the description cell, none in its first line.
        const QRect description = grid.cellRect(1, 2);
        // Counts strongly blue pixels (blue above 150, red and green below 100) across the
        // description cell between two rows.
        const auto bluePixels = [&](int top, int bottom) {
            int n = 0;
            for (int y = top; y <= bottom; ++y)
                for (int x = description.left(); x <= description.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    n += c.blue() > 150 && c.red() < 100 && c.green() < 100;
                }
            return n;
        };
        // The top third holds the first line, "Tosta mista". Stopping 3 pixels short keeps the
        // first comment line out of the sample.
        const int third = description.height() / 3;
        QCOMPARE(bluePixels(description.top(), description.top() + third - 3), 0);
        // More than 20 blue pixels shows the comment text was drawn in the comment colour.
        QVERIFY(bluePixels(description.top() + third, description.bottom()) > 20);
    }
};

// Runs the private slots in declaration order, each with its data function first. The moc include
// is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestConsumptionGrid)
#include "tst_consumptiongrid.moc"
