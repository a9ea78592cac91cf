// The string grid: counts, header row, cells, selection and its event, markup and drawing.
#include "platform/Errors.h"
#include "widgets/AdvStringGrid.h"

#include <QAbstractItemModelTester>
#include <QPainter>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextOption>
#include <QtTest>
#include <cmath>
#include <limits>
#include <utility>

using namespace platform;

class TestStringGrid : public QObject {
    Q_OBJECT

    // A shown grid of three columns (no fixed one) and four data rows, rows selected whole.
    static void prepare(TAdvStringGrid& grid) {
        grid.resize(300, 200);
        // Shrinking to one column first drops the fixed column: with one fixed column, a count of
        // 1 leaves 0 fixed (see the colCount data). Growing to 3 afterwards keeps that 0, so all
        // three columns are data columns.
        grid.setColCount(1);
        grid.setColCount(3);
        grid.setRowCount(5);
        grid.setOptions(TGridOptions(goHorzLine | goRowSelect));
        // The headers fill row 0, so data goes in rows 1 to 4, each cell holding "row.column",
        // e.g. "2.1" at column 1, row 2.
        grid.ColumnHeaders().assign({"A", "B", "C"});
        for (int r = 1; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                grid.setCells(c, r, QStringLiteral("%1.%2").arg(r).arg(c));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }

private slots:
    // Each row sets the fixed columns, asks for a count and gives the expected count and fixed
    // columns. The count never goes below 1, and the fixed columns drop to one less than the count
    // when they would reach it: 2 fixed with count 2 leaves 1; 1 fixed with count 0 gives count 1
    // and 0 fixed.
    void colCount_data() {
        QTest::addColumn<int>("fixedCols");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expectedCount");
        QTest::addColumn<int>("expectedFixed");
        QTest::newRow("more columns") << 1 << 8 << 8 << 1;
        QTest::newRow("count above fixed") << 2 << 3 << 3 << 2;
        QTest::newRow("count equal to fixed") << 2 << 2 << 2 << 1;
        QTest::newRow("one column") << 1 << 1 << 1 << 0;
        QTest::newRow("zero becomes one") << 1 << 0 << 1 << 0;
        QTest::newRow("negative becomes one") << 0 << -5 << 1 << 0;
    }
    void colCount() {
        QFETCH(int, fixedCols);
        QFETCH(int, count);
        QFETCH(int, expectedCount);
        QFETCH(int, expectedFixed);
        TAdvStringGrid grid;
        // A new grid starts with five columns, so every data row changes the count.
        QCOMPARE(grid.ColCount(), 5);
        grid.setFixedCols(fixedCols);
        grid.setColCount(count);
        QCOMPARE(grid.ColCount(), expectedCount);
        QCOMPARE(grid.FixedCols(), expectedFixed);
        // The model's column count must follow ColCount, so views see the same number.
        QCOMPARE(grid.model()->columnCount(), expectedCount);
    }

    void rowCountAndFixedRow() {
        TAdvStringGrid grid;
        grid.setRowCount(1);
        QCOMPARE(grid.RowCount(), 1);
        QCOMPARE(grid.FixedRows(), 0); // no data row: the header row is an ordinary row
        grid.setRowCount(4);
        // With FixedRowAlways the header row stays fixed even as the only row, unlike the case
        // just above.
        grid.setFixedRows(1);
        grid.setFixedRowAlways(true);
        grid.setRowCount(1);
        QCOMPARE(grid.FixedRows(), 1);
        // Zero rows is raised to one.
        grid.setRowCount(0);
        QCOMPARE(grid.RowCount(), 1);
        grid.setRowCount(3);
        QCOMPARE(grid.RowCount(), 3);
        // Row 0 cells carry no selectable flag and row 1 cells do, so the fixed header row cannot
        // be selected through the model.
        QCOMPARE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsSelectable, Qt::ItemFlags());
        QVERIFY(grid.model()->flags(grid.model()->index(1, 1)) & Qt::ItemIsSelectable);
    }

    void columnHeaders() {
        TAdvStringGrid grid;
        grid.setColCount(2);
        grid.setFixedCols(0);
        // Three headers for two columns: the list is kept whole, and the extra entry waits for its
        // column.
        grid.ColumnHeaders().assign({"H0", "H1", "H2"});
        QCOMPARE(grid.Cells(0, 0), QStringLiteral("H0"));
        QCOMPARE(grid.Cells(1, 0), QStringLiteral("H1"));
        // The model's data for row 0 returns the header as well.
        QCOMPARE(grid.model()->data(grid.model()->index(0, 1)).toString(), QStringLiteral("H1"));
        grid.setColCount(3); // the kept header shows once its column exists
        QCOMPARE(grid.Cells(2, 0), QStringLiteral("H2"));
        grid.setCells(1, 0, QStringLiteral("New")); // row 0 above a header writes the header
        QCOMPARE(grid.ColumnHeaders().Strings(1), QStringLiteral("New"));
        // Deleting the first header shifts the rest left, so column 0 now shows "New" and the
        // property lists the remaining two.
        grid.ColumnHeaders().Delete(0);
        QCOMPARE(grid.Cells(0, 0), QStringLiteral("New"));
        QCOMPARE(grid.property("ColumnHeaders").toStringList(), QStringList({"New", "H2"}));
        // The property takes a QStringList and replaces the whole list; with one entry, column 1
        // has no header and reads empty.
        QVERIFY(grid.setProperty("ColumnHeaders", QStringList{"X"}));
        QCOMPARE(grid.Cells(0, 0), QStringLiteral("X"));
        QCOMPARE(grid.Cells(1, 0), QString());
    }

    // A header longer than its column is drawn smaller, never cut; one that fits keeps the header font.
    void longHeaderIsDrawnSmaller() {
        TAdvStringGrid grid;
        grid.setColCount(2);
        grid.setFixedCols(0);
        grid.ColumnHeaders().assign({"EN Código do artigo", "Qtd"});
        // Both columns are 64 wide; the checks below allow 60 pixels, the width less four pixels
        // of cell margin.
        grid.setColWidths(0, 64);
        grid.setColWidths(1, 64);
        const QFont header = grid.paintFont(1, 0);
        QVERIFY(QFontMetrics(header).horizontalAdvance("Qtd") <= 60);
        const QFont shrunk = grid.paintFont(0, 0);
        // Shrinking stops either when the text fits or at a 6-pixel floor, so a very long header
        // may still be wider at the smallest size.
        QVERIFY(QFontMetrics(shrunk).horizontalAdvance("EN Código do artigo") <= 60 ||
                QFontInfo(shrunk).pixelSize() <= 6);
        // A strictly smaller pixel size shows the long header was shrunk at least one step from
        // the header font.
        QVERIFY(QFontInfo(shrunk).pixelSize() < QFontInfo(header).pixelSize());
    }

    // Each row puts one index out of range and keeps the other valid, and gives the index the
    // message must name: the column when the column is out, the row when the row is out. For
    // example, column 5 on the default five columns names 5.
    void outOfBounds_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("position");
        QTest::newRow("column past the end") << 5 << 1 << 5;
        QTest::newRow("negative column") << -1 << 1 << -1;
        QTest::newRow("row past the end") << 1 << 5 << 5;
        QTest::newRow("negative row") << 1 << -2 << -2;
    }
    void outOfBounds() {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, position);
        TAdvStringGrid grid;
        const QString message = QStringLiteral("List index out of bounds (%1)").arg(position);
        // Reads and writes alike must check both indexes and throw before doing anything else.
        const std::function<void()> calls[] = {
            [&] { grid.Cells(col, row); },
            [&] { grid.setCells(col, row, "x"); },
            [&] { grid.CellProperties(col, row); },
            [&] { grid.setFontColors(col, row, clRed); },
            [&] { grid.AddPicture(col, row, nullptr, false, noStretch, 0, haLeft, vaTop); },
            [&] { grid.ScrollInView(col, row, spMiddle); },
        };
        for (const auto& call : calls) {
            // A call that returns normally reaches QFAIL and ends the function as failed; a throw
            // must carry exactly the expected message.
            try {
                call();
                QFAIL("no error");
            } catch (const EListError& e) {
                QCOMPARE(e.message(), message);
            }
        }
        // The one-index accessors throw too: column 7 and row 9 are past the default bounds.
        QVERIFY_THROWS_EXCEPTION(EListError, grid.ColWidths(7));
        QVERIFY_THROWS_EXCEPTION(EListError, grid.setRowColor(9, clRed));
    }

    void modelIsSound() {
        TAdvStringGrid grid;
        // The tester follows the model's signals and checks each reported change against the
        // counts. Every resize, header assignment, clear and fixed-column change below must
        // therefore announce consistent changes; there are no other assertions.
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.setColCount(1);
        grid.setColCount(4);
        grid.setRowCount(1);
        grid.setRowCount(6);
        grid.ColumnHeaders().assign({"a", "b"});
        grid.setCells(2, 3, "x");
        // A count reaching past the last row must not report rows that do not exist.
        grid.ClearRows(1, 10);
        // Two fixed columns and then a count of 2 cuts the fixed columns to 1, as in the colCount
        // data, changing the model in two ways at once.
        grid.setFixedCols(2);
        grid.setColCount(2);
    }

    void clearRows() {
        TAdvStringGrid grid;
        // Row 0 is the header, so rows 1 to 3 get text, a row colour and a cell font name.
        grid.setRowCount(4);
        for (int r = 1; r < 4; ++r) {
            grid.setCells(1, r, "t");
            grid.setRowColor(r, clRed);
            grid.CellProperties(1, r).FontName = "Arial";
        }
        TPicture picture(4, 4);
        // Row 2 also gets a picture, so clearing must remove pictures as well as text and
        // properties.
        grid.AddPicture(1, 2, &picture, false, Shrink, 0, haLeft, vaTop);
        // The second argument is a count clipped to the rows present: from row 2 with the largest
        // int, rows 2 and 3 are cleared without overflow or error.
        grid.ClearRows(2, std::numeric_limits<int>::max()); // all the rest
        QCOMPARE(grid.Cells(1, 1), QStringLiteral("t"));
        QCOMPARE(grid.RowColor(1).value(), clRed.value());
        for (int r = 2; r < 4; ++r) {
            QCOMPARE(grid.Cells(1, r), QString());
            // Cleared rows report clNone as their colour and default cell properties, with an
            // empty font name.
            QCOMPARE(grid.RowColor(r).value(), clNone.value());
            QCOMPARE(grid.CellProperties(1, r).FontName, QString());
        }
        QVERIFY(!grid.HasPicture(1, 2));
    }

    // OnSelectCell comes before the selection, by mouse and by keys, and may refuse it.
    void selectCellEvent() {
        TAdvStringGrid grid;
        prepare(grid);
        QList<QPoint> asked;
        bool allow = true;
        // Minus one stays if the handler never ran.
        int rowWhenAsked = -1;
        // The handler gets the cell clicked or moved to and may clear canSelect. It records Row()
        // when called, to show it runs before the current row moves.
        grid.OnSelectCell = [&](QObject* sender, int col, int row, bool& canSelect) {
            QCOMPARE(sender, &grid);
            asked << QPoint(col, row);
            rowWhenAsked = grid.Row();
            canSelect = allow;
        };
        // Selecting from code adds rows 3 and 4 and leaves row 2 unselected.
        grid.SelectRows(3, std::numeric_limits<int>::max()); // all the rest
        QVERIFY(grid.RowSelect(3) && grid.RowSelect(4) && !grid.RowSelect(2));
        grid.SelectRows(1, 1); // no event from code
        QVERIFY(asked.isEmpty());
        QVERIFY(grid.RowSelect(1));

        // Clicking column 1, row 3 asks once with (1,3) while Row() is still 1, then moves to row
        // 3. The click replaces the selection, so row 1 is no longer selected.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(1, 3).center());
        QCOMPARE(asked, QList<QPoint>{QPoint(1, 3)});
        QCOMPARE(rowWhenAsked, 1);
        QCOMPARE(grid.Row(), 3);
        QVERIFY(grid.RowSelect(3));
        QVERIFY(!grid.RowSelect(1));

        // Down from row 3 asks for (1,4): the column stays 1 from the click.
        QTest::keyClick(grid.viewport(), Qt::Key_Down);
        QCOMPARE(asked.last(), QPoint(1, 4));
        QCOMPARE(grid.Row(), 4);

        // With the handler refusing, neither a key nor a click moves the current row, which stays
        // 4 and selected. The handler is still asked each time.
        allow = false;
        QTest::keyClick(grid.viewport(), Qt::Key_Up);
        QCOMPARE(asked.last(), QPoint(1, 3));
        QCOMPARE(grid.Row(), 4);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(0, 2).center());
        QCOMPARE(asked.last(), QPoint(0, 2));
        QCOMPARE(grid.Row(), 4);
        QVERIFY(grid.RowSelect(4));

        // The header row is never selected and asks nothing.
        allow = true;
        // Counting before the header click shows that clicking row 0 does not call the handler at
        // all.
        const qsizetype before = asked.size();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(1, 0).center());
        QCOMPARE(asked.size(), before);
        // Ctrl+Home goes to the first row, which must stop at row 1, below the header.
        QTest::keyClick(grid.viewport(), Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(grid.Row() >= 1);

        // ClearRowSelect drops every row from the selection, header included.
        grid.ClearRowSelect();
        for (int r = 0; r < grid.RowCount(); ++r)
            QVERIFY(!grid.RowSelect(r));
    }

    // Each row gives the input, the multi-line setting and the expected content of the one
    // paragraph the result is wrapped in.
    void markup_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("multiline");
        QTest::addColumn<QString>("body"); // inside the paragraph
        QTest::newRow("plain with specials") << "a < b & c" << true << "a &lt; b &amp; c";
        // Accepted tags pass through unchanged, and the leading spaces stay, kept by
        // white-space:pre.
        QTest::newRow("italic and colour") << "  <i><font color=\"#0000FF\">x</font></i>" << true
                                           << "  <i><font color=\"#0000FF\">x</font></i>";
        // Tags match in any case and come out in lower case, with an unquoted attribute value
        // quoted.
        QTest::newRow("tags without regard to case")
            << "<I>x</I><FONT COLOR=#ff0000>y</FONT>" << true << "<i>x</i><font color=\"#ff0000\">y</font>";
        // Text not accepted as markup is escaped in full, quotes included, so it shows literally.
        QTest::newRow("unknown tags are text")
            << "<script>x</script><font color=\"red\">" << true
            << "&lt;script&gt;x&lt;/script&gt;&lt;font color=&quot;red&quot;&gt;";
        // CRLF and LF both become <br>, and a trailing break adds no empty line at the end.
        QTest::newRow("line breaks") << "a\r\nb\nc\r\n" << true << "a<br>b<br>c";
        // Without multi-line cells, a break becomes one space.
        QTest::newRow("one line without multi-line cells") << "a\r\nb" << false << "a b";
    }
    void markup() {
        QFETCH(QString, text);
        QFETCH(bool, multiline);
        QFETCH(QString, body);
        // The wrapper is the same for every input: pre white-space keeps runs of spaces, and a
        // zero margin adds no space above or below.
        QCOMPARE(TAdvStringGrid::markupToHtml(text, multiline),
                 QStringLiteral("<p style=\"white-space:pre; margin:0\">") + body + QStringLiteral("</p>"));
    }

    void wingdings() {
        QCOMPARE(TAdvStringGrid::wingdingsToUnicode(QStringLiteral("3I ~")),
                 QStringLiteral("\U0001F5CF\U0001F590 ~")); // page, raised hand; the rest unchanged
        TAdvStringGrid grid;
        prepare(grid);
        grid.setCells(1, 2, QStringLiteral("I"));
        grid.CellProperties(1, 2).FontName = QStringLiteral("Wingdings");
        grid.CellProperties(1, 2).FontSize = 12;
        grid.setFontColors(1, 2, clRed);
        grid.setRowHeights(2, 30);
        // The whole grid's image is written to a file in the temp directory; nothing below reads
        // it back.
        grid.grab().save(QDir::temp().filePath(QStringLiteral("stringgrid-wingdings.png")));
        const QImage shot = grid.viewport()->grab().toImage();
        const QRect r = grid.cellRect(1, 2);
        // left starts at the right edge and right at the left edge. If no red pixel is found,
        // right minus left is negative and the check fails.
        int left = r.right(), right = r.left();
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Only strongly red pixels count; the thresholds skip the background and pale
                // anti-aliased edges.
                if (c.red() > 150 && c.green() < 150 && c.blue() < 150) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        // For example, red ink from x=40 to x=52 spans 12 pixels and passes.
        QVERIFY2(right - left >= 8, "a hand, not a thin letter I");
    }

    void autoSizeRow() {
        TAdvStringGrid grid;
        grid.setMultilinecells(true);
        grid.setCells(1, 1, "one\r\ntwo\r\nthree\r\nfour");
        // The second argument is extra height: with 0 the row fits its lines, and with 6 it grows
        // by exactly 6 more.
        grid.AutoSizeRow(1, 0);
        const int four = grid.RowHeights(1);
        // At least four lines of the grid font's height, so every line has room.
        QVERIFY(four >= 4 * QFontMetrics(grid.font()).height());
        grid.AutoSizeRow(1, 6);
        QCOMPARE(grid.RowHeights(1), four + 6);
        grid.setCells(1, 1, "one");
        grid.AutoSizeRow(1, 0);
        // After the text drops to one line, the row falls below half the four-line height, so
        // AutoSizeRow shrinks rows as well as growing them.
        QVERIFY(grid.RowHeights(1) < four / 2);
    }

    // A row's height comes from font metrics where they can tell, else from a laid-out document; either
    // way it is the height the document the cell is drawn with takes.
    void rowHeightFitsTheLaidOutText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family"); // the cell's font; Wingdings cells show symbols
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("multiline");
        QTest::addColumn<bool>("wrap");
        const QString comment = QStringLiteral("  <i><font color=\"#0000FF\">%1</font></i>\r\n");
        const QString gin =
            QStringLiteral("Gin tónico\r\n") + comment.arg("+ 2 Gelo") + comment.arg("Copo balão");
        // Each of the three font and size pairs runs the same four texts, with rows named like
        // "Arial 12, description".
        for (const auto& [family, size] : {std::pair{"Tahoma", 8}, {"Arial", 9}, {"Arial", 12}}) {
            const QByteArray at = QByteArray(family) + ' ' + QByteArray::number(size);
            QTest::newRow(at + ", description") << "Cerveja\r\n" << family << size << true << true << false;
            QTest::newRow(at + ", comments in markup") << gin << family << size << true << true << false;
            QTest::newRow(at + ", markup across lines")
                << "<b>a\r\nb</b>\r\n<u>c</u>" << family << size << false << true << false;
            QTest::newRow(at + ", blank lines and lone breaks")
                << "\r\n\r\na\rb\nc" << family << size << false << true << false;
        }
        // Empty text still gets the floor height.
        QTest::newRow("empty") << ""
                               << "Tahoma" << 8 << true << true << false;
        QTest::newRow("one line without multi-line cells") << "a\r\nb\r\nc"
                                                           << "Arial" << 9 << false << false << false;
        QTest::newRow("money") << "1 234,50 €"
                               << "Tahoma" << 8 << true << true << false;
        QTest::newRow("a tab") << "a\tb\r\nc"
                               << "Tahoma" << 8 << false << true << false;
        QTest::newRow("characters from other fonts") << "日本語 🍺\r\nx"
                                                     << "Tahoma" << 8 << false << true << false;
        QTest::newRow("status symbol") << "3"
                                       << "Wingdings" << 12 << false << true << false;
        QTest::newRow("a short line that may wrap") << "ab\r\ncd"
                                                    << "Arial" << 9 << false << true << true;
        QTest::newRow("a long line that wraps") << "words that do not fit in one narrow column"
                                                << "Arial" << 9 << false << true << true;
        QTest::newRow("markup that wraps") << "<i>words that do not fit</i> in one narrow column"
                                           << "Arial" << 9 << false << true << true;
    }
    void rowHeightFitsTheLaidOutText() {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, size);
        QFETCH(bool, bold);
        QFETCH(bool, multiline);
        QFETCH(bool, wrap);
        TAdvStringGrid grid;
        grid.setColCount(1);
        // One column 80 wide; the reference document below gets 76, the width less four pixels of
        // margin.
        grid.setColWidths(0, 80);
        grid.setMultilinecells(multiline);
        grid.setWordWrap(wrap);
        grid.setCells(0, 1, text);
        // The font is set through the cell's properties, so AutoSizeRow must size with the cell's
        // own font, not the grid's.
        TCellProperties& cell = grid.CellProperties(0, 1);
        cell.FontName = family;
        cell.FontSize = size;
        cell.FontStyle = bold ? TFontStyles(fsBold) : TFontStyles();
        grid.AutoSizeRow(1, 0);

        // The expected height is rebuilt on its own from the same font, wrap mode, markup and
        // width the cell is drawn with.
        QFont font = grid.font();
        // For Wingdings the reference uses Symbola or DejaVu Sans, with the text mapped to Unicode
        // first.
        if (family == u"Wingdings")
            font.setFamilies({QStringLiteral("Symbola"), QStringLiteral("DejaVu Sans")});
        else
            font.setFamily(family);
        font.setPointSize(size);
        font.setBold(bold);
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(font);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        doc.setDefaultTextOption(option);
        const QString shown = family == u"Wingdings" ? TAdvStringGrid::wingdingsToUnicode(text) : text;
        doc.setHtml(TAdvStringGrid::markupToHtml(shown, multiline));
        doc.setTextWidth(80 - 4);
        // For example, a document 29.3 pixels high rounds up to 30, and the row must be 34.
        const int laidOut = int(std::ceil(doc.size().height())) + 4; // the cell's margins
        // The floor uses the grid's font, not the cell's: a small cell font still gets one
        // grid-font line plus margins.
        const int least = QFontMetrics(grid.font()).height() + 4;    // a row is never lower
        // Equality rather than at-least, so any extra spacing or lost line break shows.
        QCOMPARE(grid.RowHeights(1), std::max(laidOut, least));
    }

    // Inside an update a row asked to fit is sized once, at the end, as it would have been at once; change
    // notices go out once.
    void updateHoldsBackSizingAndNotices() {
        // One, three, two and two lines; row r gets texts[r - 1].
        const QStringList texts{"one", "one\r\ntwo\r\nthree", "<i>a</i>\r\nb", "x\r\ny"};
        // This grid sizes each row at once and supplies the reference heights.
        TAdvStringGrid direct;
        direct.setMultilinecells(true);
        direct.setRowCount(5);
        for (int r = 1; r < 5; ++r) {
            direct.setCells(1, r, texts[r - 1]);
            direct.AutoSizeRow(r, 2);
        }

        TAdvStringGrid grid;
        grid.setMultilinecells(true);
        grid.setRowCount(5);
        // The spy starts here, so notices from the setup above are not counted.
        QSignalSpy changes(grid.model(), &QAbstractItemModel::dataChanged);
        grid.BeginUpdate();
        // Nested: only the outermost EndUpdate releases what was held back.
        grid.BeginUpdate(); // nested
        for (int r = 1; r < 5; ++r) {
            // The placeholder is written before the request and replaced after it. A row sized at
            // request time would fit "placeholder" instead of the final text.
            grid.setCells(1, r, QStringLiteral("placeholder"));
            grid.AutoSizeRow(r, 2);
            grid.setCells(1, r, texts[r - 1]); // sized with what the row holds at the end
        }
        QCOMPARE(grid.RowHeights(2), direct.RowHeights(2)); // asked before the end: as it will be
        grid.setRowHeights(4, 40);                          // set after the request: wins
        grid.setRowCount(4);                                // the request for a dropped row goes
        // Row 4 comes back fresh, with no text, no pending request and the default height, as the
        // final check against row 0 shows.
        grid.setRowCount(5);
        grid.EndUpdate();
        // After the inner EndUpdate, no notice has gone out yet.
        QVERIFY(changes.isEmpty());
        grid.EndUpdate();
        // The outer EndUpdate sends one dataChanged for all the writes, not one per cell.
        QCOMPARE(changes.size(), 1);
        for (int r = 1; r < 3; ++r)
            QCOMPARE(grid.RowHeights(r), direct.RowHeights(r));
        QCOMPARE(grid.RowHeights(3), direct.RowHeights(3));
        QCOMPARE(grid.RowHeights(4), grid.RowHeights(0)); // new again: the default height
        // The three-line row is higher than the one-line row, so the equal heights above are not
        // equal merely by default.
        QVERIFY(direct.RowHeights(2) > direct.RowHeights(1));
        grid.EndUpdate(); // one too many changes nothing
    }

    // A text longer than a row can show is drawn and sized cut; the cell keeps it whole.
    void longTextsAreCutForDrawing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // This character is the mark appended at each cut.
        const QString e(QChar(0x2026));
        const QString a500(500, u'a');
        // Two lines of exactly 500 characters are kept whole: 500 per line is within the limit.
        QTest::newRow("fits") << a500 + "\r\n" + a500 << a500 + "\r\n" + a500;
        // A line of 1 << 20 = 1,048,576 characters keeps its first 500, then the mark, and the
        // next line is unchanged.
        QTest::newRow("one long line") << QString(1 << 20, u'a') + "\r\nnext" << a500 + e + "\r\nnext";
        // Tags do not count: the two spaces plus 498 b's make 500 visible characters. The mark
        // follows, and </font></i> are still written so the markup stays balanced.
        QTest::newRow("a long comment keeps its closing tags")
            << "  <i><font color=\"#0000FF\">" + QString(600, u'b') + "</font></i>\r\n"
            << "  <i><font color=\"#0000FF\">" + QString(498, u'b') + e + "</font></i>\r\n";
        // 498 visible characters fit, so the line is left alone, empty u element included.
        QTest::newRow("a line in markup that fits") << "<b>" + QString(498, u'c') + "</b>" + "<u></u>"
                                                    << "<b>" + QString(498, u'c') + "</b><u></u>";
        QString many, first;
        // 300 lines; the expected text keeps the first MaxShownLines, the last of them with the
        // mark, and drops the rest.
        for (int i = 0; i < 300; ++i) {
            many += QStringLiteral("line\r\n");
            if (i < TAdvStringGrid::MaxShownLines)
                first += i + 1 < TAdvStringGrid::MaxShownLines ? QStringLiteral("line\r\n")
                                                               : QStringLiteral("line") + e + "\r\n";
        }
        QTest::newRow("too many lines") << many << first;
        // Ten lines of 499. The expected text keeps eight whole lines (8 × 499 = 3,992
        // characters), then 8 more to reach 4,000, then the mark; the newlines are not counted in
        // that total.
        QString wide, budget;
        for (int i = 0; i < 10; ++i) {
            wide += QString(499, u'd') + "\n";
            if (i < 8)
                budget += QString(499, u'd') + "\n";
        }
        budget += QString(8, u'd') + e + "\n"; // 4 000 characters in all
        QTest::newRow("too much text") << wide << budget;
    }
    void longTextsAreCutForDrawing() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // shownPart is static and is checked without a grid.
        QCOMPARE(TAdvStringGrid::shownPart(text), shown);

        TAdvStringGrid grid;
        grid.setMultilinecells(true);
        grid.setCells(1, 1, text);
        grid.AutoSizeRow(1, 0);
        // The cell still returns the whole text; only drawing and sizing use the cut.
        QCOMPARE(grid.Cells(1, 1), text);
        TAdvStringGrid cut;
        cut.setMultilinecells(true);
        cut.setCells(1, 1, shown);
        cut.AutoSizeRow(1, 0);
        // The row sized for the whole text matches one sized for the cut text, so sizing works
        // from the cut as well.
        QCOMPARE(grid.RowHeights(1), cut.RowHeights(1));
    }

    void drawing() {
        TAdvStringGrid grid;
        prepare(grid);
        // Both selection colours are silver, so the selected row is flat, with no gradient to
        // sample.
        grid.setSelectionColor(clSilver);
        grid.setSelectionColorTo(clSilver);
        grid.setRowColor(2, clYellow);
        grid.CellProperties(1, 2).BrushColor = clAqua;
        grid.setRowFontColor(3, clRed);
        grid.setFontColors(2, 3, clGreen);
        // Wide W glyphs give plenty of coloured pixels to count.
        grid.setCells(0, 3, "WWWWWW");
        grid.setCells(2, 3, "WWWWWW");
        QPixmap red(10, 10);
        red.fill(Qt::red);
        grid.setRowHeights(4, 30);
        // A 10 by 10 red picture in a 30-pixel row, with padding 8, placed top left. The text is
        // cleared so only the picture is drawn.
        grid.AddPicture(0, 4, &red, false, ShrinkWithAspectRatio, 8, haLeft, vaTop);
        grid.setCells(0, 4, QString());
        grid.SelectRows(1, 1);
        const QImage shot = grid.viewport()->grab().toImage();
        // Samples the viewport image at an offset from a cell's top-left corner.
        const auto at = [&](int col, int row, int dx, int dy) {
            const QRect r = grid.cellRect(col, row);
            return shot.pixelColor(r.left() + dx, r.top() + dy);
        };
        QCOMPARE(at(0, 1, 1, 1), QColor(0xC0, 0xC0, 0xC0)); // selected: flat silver
        QCOMPARE(at(0, 2, 1, 1), QColor(Qt::yellow));       // row colour
        QCOMPARE(at(1, 2, 1, 1), QColor(Qt::cyan));         // the cell's own brush wins
        QCOMPARE(at(0, 4, 12, 12), QColor(Qt::red));        // the picture inside its padding
        QCOMPARE(at(0, 4, 4, 4), at(1, 4, 4, 4));           // ...not in the padding
        const auto count = [&](int col, int row, const QColor& wanted) {
            const QRect r = grid.cellRect(col, row);
            int n = 0;
            // The bottom pixel row of the cell is left out of the count.
            for (int y = r.top(); y < r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += shot.pixelColor(x, y) == wanted;
            return n;
        };
        QVERIFY(count(0, 3, QColor(Qt::red)) > 10);    // row font colour
        QVERIFY(count(2, 3, QColor(0, 0x80, 0)) > 10); // the cell's font colour wins
        // No pixel keeps the row's red in column 2, so the cell's colour replaces the row font
        // colour rather than mixing with it.
        QCOMPARE(count(2, 3, QColor(Qt::red)), 0);
    }

    void scrollInView() {
        TAdvStringGrid grid;
        grid.resize(200, 100);
        // Without scroll bars, only ScrollInView can move the view.
        grid.setScrollBars(ssNone);
        grid.setRowCount(50);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Row 40 of 50 cannot fit in 100 pixels at first. Its rect may be empty while out of view,
        // or lie outside the viewport; either counts.
        QVERIFY(grid.cellRect(0, 40).isEmpty() || !grid.viewport()->rect().contains(grid.cellRect(0, 40)));
        grid.ScrollInView(0, 40, spMiddle);
        // After scrolling to the middle, the whole cell lies inside the viewport, not just part of
        // it.
        QVERIFY(grid.viewport()->rect().contains(grid.cellRect(0, 40)));
    }
};

// Creates the application and runs every private slot, each data function feeding its rows to the
// slot of the same name.
QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
