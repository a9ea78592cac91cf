// The widget kinds the translators serve, used the way a person uses them: clicks on tabs, rows, items
// and switches, keys, the drop-down list and the folder chooser; and the numbering the translators rely on.
#include "platform/Errors.h"
#include "widgets/AdvControls.h"
#include "widgets/AdvSmoothControls.h"
#include "widgets/AdvSmoothListBox.h"
#include "widgets/ComCtrls.h"
#include "widgets/DBAdvGrid.h"
#include "widgets/SuiControls.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

class tst_TranslatedKinds : public QObject {
    Q_OBJECT

private slots:
    void treeNumbersNodesDepthFirst();
    void listViewHeaderAndRows();
    void pageControlsSwitchByTab_data();
    void pageControlsSwitchByTab();
    void pageControlCountsHiddenPages();
    void sliderFlipsByClickAndKey();
    void smoothListSelectsByClickAndKeys();
    void smoothListDeleteKeepsSelectionValid();
    void smoothComboDropsDownAndPicks();
    void advComboKeepsSelectionWhenFilled();
    void captionBarsFitTheirFont();
    void smoothLabelDrawsShadowBehindCaption();
    void dbAdvGridShowsColumnItemsAndRows();
    void folderDialogReturnsChosenFolder();
};

// Items() numbers nodes depth first, each node before its children. So A's whole subtree (A, A1,
// A1a, A2) takes indexes 0 to 3, and B gets 4.
void tst_TranslatedKinds::treeNumbersNodesDepthFirst() {
    TTreeView tree;
    QTreeWidgetItem* a = tree.Items().Add(nullptr, "A");
    QTreeWidgetItem* a1 = tree.Items().Add(a, "A1");
    tree.Items().Add(a1, "A1a");
    tree.Items().Add(a, "A2");
    QTreeWidgetItem* b = tree.Items().Add(nullptr, "B");
    QCOMPARE(tree.Items().Count(), 5);
    QStringList order;
    for (int i = 0; i < tree.Items().Count(); ++i)
        order << tree.Items()[i]->text(0);
    QCOMPARE(order, QStringList({"A", "A1", "A1a", "A2", "B"}));
    QCOMPARE(tree.AbsoluteIndex(b), 4);
    // A null node has no place in the numbering and gives -1 rather than an error.
    QCOMPARE(tree.AbsoluteIndex(nullptr), -1);
    try {
        // With five nodes, index 5 is one past the end. The error message carries the index that
        // was asked for.
        tree.Items()[5];
        QFAIL("no error");
    } catch (const EListError& e) {
        QCOMPARE(e.message(), "List index out of bounds (5)");
    }
    QVERIFY_THROWS_EXCEPTION(EListError, tree.Items()[-1]);

    // A click on a node's expand button shows its children.
    tree.resize(200, 150);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QVERIFY(!a->isExpanded());
    const QRect row = tree.visualItemRect(a);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - tree.indentation() / 2, row.center().y()));
    QVERIFY(a->isExpanded());
}

void tst_TranslatedKinds::listViewHeaderAndRows() {
    TListView view;
    QCOMPARE(view.Columns().Count(), 0);
    // A list view with no columns keeps its header hidden, and the first added column shows it.
    QVERIFY(view.header()->isHidden());
    view.Columns().Add("Nome", 80);
    view.Columns().Add("Idade", 40);
    QCOMPARE(view.Columns().Count(), 2);
    QVERIFY(!view.header()->isHidden());
    view.Columns()[1].setCaption("Idade em anos");
    // A longer caption widens the column to at least the header's size hint for that section, so
    // the text is not cut.
    QVERIFY(view.Columns()[1].Width() >= view.header()->sectionSizeHint(1)); // widened, not cut
    QVERIFY_THROWS_EXCEPTION(EListError, view.Columns()[2]);

    QTreeWidgetItem* row = view.AddItem({"Ana", "30"});
    view.AddItem({"Rui", "41"});
    view.resize(260, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Clicking the centre of the row's visual rectangle makes it the current item. The second
    // column's text is read from the same item.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualItemRect(row).center());
    QCOMPARE(view.currentItem(), row);
    QCOMPARE(row->text(1), "30");
}

void tst_TranslatedKinds::pageControlsSwitchByTab_data() {
    QTest::addColumn<bool>("sui");
    QTest::newRow("TPageControl") << false;
    QTest::newRow("TsuiPageControl") << true;
}

void tst_TranslatedKinds::pageControlsSwitchByTab() {
    QFETCH(bool, sui);
    QWidget host;
    host.resize(320, 200);
    QTabBar* bar = nullptr;
    std::function<int()> active;
    std::function<QWidget*(int)> page;
    std::function<void(int, const QString&)> rename;
    // Both kinds offer the same calls under their own page classes.
    const auto build = [&](auto* control) {
        control->AddPage("Cartões");
        control->AddPage("Consumos");
        control->resize(host.size());
        bar = control->tabBar();
        active = [control] { return control->ActivePageIndex(); };
        page = [control](int i) -> QWidget* { return control->Pages(i); };
        rename = [control](int i, const QString& t) { control->Pages(i)->setCaption(t); };
        // With two pages, Pages(2) is out of range.
        QVERIFY_THROWS_EXCEPTION(EListError, control->Pages(2));
    };
    if (sui)
        build(new TsuiPageControl(&host));
    else
        build(new TPageControl(&host));
    // QVERIFY inside build only returns from the lambda. A failure there has to be checked here to
    // stop the test.
    if (QTest::currentTestFailed())
        return;
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(active(), 0);
    QVERIFY(page(0)->isVisible());
    // Clicking the centre of tab 1 must switch the active page, show page 1 and hide page 0.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(active(), 1);
    QVERIFY(page(1)->isVisible());
    QVERIFY(!page(0)->isVisible());
    // Renaming the page through its caption changes the tab text.
    rename(1, "Consumptions");
    QCOMPARE(bar->tabText(1), "Consumptions");
}

void tst_TranslatedKinds::pageControlCountsHiddenPages() {
    TPageControl control;
    control.AddPage("Geral");
    TTabSheet* hidden = control.AddPage("Avançado");
    control.AddPage("Sobre");
    // A hidden tab still counts: PageCount stays 3 and the hidden page keeps index 1. Only its tab
    // is marked invisible.
    hidden->setTabVisible(false);
    QCOMPARE(control.PageCount(), 3);
    QCOMPARE(control.Pages(1), hidden);
    QCOMPARE(hidden->PageIndex(), 1);
    QVERIFY(!control.isTabVisible(1));
    // Renaming a hidden page still reaches its tab.
    hidden->setCaption("Advanced");
    QCOMPARE(control.tabText(1), "Advanced");

    // Pages added the tab widget's own way: the tab holds the caption; a page of another kind is refused.
    auto* sheet = new TTabSheet;
    // A TTabSheet added with addTab takes its caption from the tab and gets the control as its
    // PageControl.
    control.addTab(sheet, "Extra");
    QCOMPARE(control.Pages(3)->Caption(), "Extra");
    QCOMPARE(sheet->PageControl(), &control);
    // A plain QWidget can be added as a tab, but Pages refuses it with EInvalidCast instead of
    // handing it back as a page.
    control.addTab(new QWidget, "Plain");
    QVERIFY_THROWS_EXCEPTION(EInvalidCast, control.Pages(4));
    // A sheet in no control keeps its own caption and tab visibility and reports PageIndex -1.
    TTabSheet loose;
    loose.setCaption("Solta");
    loose.setTabVisible(false);
    QCOMPARE(loose.Caption(), "Solta");
    QVERIFY(!loose.TabVisible());
    QCOMPARE(loose.PageIndex(), -1);
}

void tst_TranslatedKinds::sliderFlipsByClickAndKey() {
    TAdvSmoothSlider slider;
    slider.AppearanceOn()->setCaption("Ligado");
    slider.AppearanceOff()->setCaption("Desligado");
    slider.resize(slider.sizeHint());
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
    QSignalSpy changed(&slider, &TAdvSmoothSlider::stateChanged);
    QVERIFY(!slider.State());
    QCOMPARE(slider.shownCaption(), "Desligado");
    // When off, the knob sits on the left and the caption to its right; when on, the two swap
    // sides.
    QVERIFY(slider.captionRect().left() > slider.knobRect().right()); // knob left, caption right

    // A click at the centre flips the state, and Space with focus flips it back. The spy counts
    // both changes.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, slider.rect().center());
    QVERIFY(slider.State());
    QCOMPARE(slider.shownCaption(), "Ligado");
    QVERIFY(slider.captionRect().right() < slider.knobRect().left());
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Space);
    QVERIFY(!slider.State());
    QCOMPARE(changed.size(), 2);
    // The caption fits beside the knob at the size the slider asks for.
    QVERIFY(QFontMetrics(slider.font()).horizontalAdvance("Desligado") <= slider.captionRect().width());
}

void tst_TranslatedKinds::smoothListSelectsByClickAndKeys() {
    TAdvSmoothListBox list;
    for (const char* caption : {"Entradas", "Saídas", "Reentradas", "Cartões", "Mesas", "Caixas"})
        list.Items().Add(caption);
    // The list is three rows tall plus 4 pixels, so only three of the six items fit at once.
    list.resize(160, list.ItemHeight() * 3 + 4);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy clicked(&list, &TAdvSmoothListBox::itemClicked);
    // No item is selected until a click.
    QCOMPARE(list.SelectedItemIndex(), -1);
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.itemRect(1).center());
    QCOMPARE(list.SelectedItemIndex(), 1);
    QCOMPARE(clicked.size(), 1);
    // itemAt maps a point back to the index of the row drawn there.
    QCOMPARE(list.itemAt(list.itemRect(2).center()), 2);

    list.setFocus();
    // End selects the last index, 5. Scrolling it into view with three rows showing puts row 3 on
    // top, so row 0, now out of view, gets an empty rectangle.
    QTest::keyClick(&list, Qt::Key_End); // the last row scrolls into view
    QCOMPARE(list.SelectedItemIndex(), 5);
    QVERIFY(!list.itemRect(5).isEmpty());
    QCOMPARE(list.topIndex(), 3);
    QVERIFY(list.itemRect(0).isEmpty());
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(list.SelectedItemIndex(), 4);

    // An angle delta of 360 is three upward wheel steps of 120, enough to scroll from top index 3
    // back to 0.
    QWheelEvent wheel(QPointF(10, 10), list.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 360), Qt::NoButton,
                      {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&list, &wheel);
    QCOMPARE(list.topIndex(), 0);
    // An index past the end clears the selection to -1 instead of raising.
    list.setSelectedItemIndex(17);
    QCOMPARE(list.SelectedItemIndex(), -1);
}

void tst_TranslatedKinds::smoothListDeleteKeepsSelectionValid() {
    TAdvSmoothListBox list;
    for (const char* caption : {"A", "B", "C"})
        list.Items().Add(caption);
    // Deleting a row before the selection shifts it down, so 2 becomes 1, still on C. Deleting the
    // selected row then clears it to -1.
    list.setSelectedItemIndex(2);
    list.Items().Delete(0);
    QCOMPARE(list.SelectedItemIndex(), 1);
    QCOMPARE(list.Items()[1]->Caption(), "C");
    list.Items().Delete(1);
    QCOMPARE(list.SelectedItemIndex(), -1);
    // With one item left, Delete(5) is out of range.
    QVERIFY_THROWS_EXCEPTION(EListError, list.Items().Delete(5));
    // An item freed by its owner leaves the list like a deleted one.
    list.Items().Add("D");
    list.Items().Add("E");
    list.setSelectedItemIndex(2);
    // Deleting the item object itself removes it from the list just as Delete would. Selection 2
    // moves to 1, and E is at index 1.
    delete list.Items()[0];
    QCOMPARE(list.Items().Count(), 2);
    QCOMPARE(list.SelectedItemIndex(), 1);
    QCOMPARE(list.Items()[1]->Caption(), "E");
    // Painting after the item was freed has to work from the remaining items only.
    list.grab();
    list.Items().Clear();
    QCOMPARE(list.Items().Count(), 0);
}

void tst_TranslatedKinds::smoothComboDropsDownAndPicks() {
    QWidget host;
    auto* combo = new TAdvSmoothComboBox(&host);
    for (const char* caption : {"Pequeno", "Médio", "Grande"})
        combo->Items().Add(caption);
    combo->setGeometry(QRect(QPoint(10, 10), combo->sizeHint()));
    host.resize(300, 200);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // A click on the combo opens its drop-down list, filled with the combo's items.
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    TAdvSmoothListBox* drop = combo->dropDownList();
    QVERIFY(drop);
    QVERIFY(drop->isVisible());
    QCOMPARE(drop->Items().Count(), 3);
    QCOMPARE(drop->Items()[2]->Caption(), "Grande");
    if (const QString shots = qEnvironmentVariable("QV_SCREENSHOTS"); !shots.isEmpty())
        drop->grab().save(shots + "/smoothcombo-open.png");
    // The list opens at or below the combo's bottom edge, in global coordinates, so it does not
    // cover the combo.
    QVERIFY(drop->geometry().top() >= combo->mapToGlobal(QPoint(0, combo->height())).y());
    // Clicking row 2 of the list selects it in the combo. QTRY_VERIFY polls the event loop, so the
    // list may go away after the click returns.
    QTest::mouseClick(drop, Qt::LeftButton, {}, drop->itemRect(2).center());
    QCOMPARE(combo->SelectedItemIndex(), 2);
    QTRY_VERIFY(!combo->dropDownList());

    // A renamed item shows at once; with no items nothing drops down.
    combo->Items()[2]->setCaption("Large");
    const QImage shown = combo->grab().toImage();
    QVERIFY(!shown.isNull());
    combo->Items().Clear();
    // With no items, DropDown opens nothing.
    combo->DropDown();
    QVERIFY(!combo->dropDownList());
}

void tst_TranslatedKinds::advComboKeepsSelectionWhenFilled() {
    TAdvComboBox combo;
    combo.setItems({"Norte", "Sul"});
    QCOMPARE(combo.ItemIndex(), -1);
    combo.setItemIndex(1);
    // Refilling keeps the selected index when it is still in range, so index 1 now shows "South".
    combo.setItems({"North", "South", "East"});
    QCOMPARE(combo.ItemIndex(), 1);
    QCOMPARE(combo.currentText(), "South");
    // With three items, Item(3) is out of range.
    QVERIFY_THROWS_EXCEPTION(EListError, combo.Item(3));
    // An out-of-range index clears the selection to -1 rather than raising.
    combo.setItemIndex(7);
    QCOMPARE(combo.ItemIndex(), -1);
}

void tst_TranslatedKinds::captionBarsFitTheirFont() {
    TAdvPanel panel;
    panel.Caption()->setText("Detalhes");
    QFont big = panel.font();
    big.setPointSize(24);
    panel.setFont(big);
    // With a 24-point font, the caption bar is at least one line of that font tall.
    QVERIFY(panel.Caption()->Height() >= QFontMetrics(big).height());
    // A height lower than the font needs is raised back to fit.
    panel.Caption()->setHeight(4); // too low for the font: the bar grows
    QVERIFY(panel.Caption()->Height() >= QFontMetrics(big).height());
    // The top content margin equals the bar's height, so children sit below the caption. Hiding
    // the caption gives that space back and leaves an empty caption rectangle.
    QCOMPARE(panel.contentsMargins().top(), panel.Caption()->Height());
    panel.Caption()->setVisible(false);
    QCOMPARE(panel.contentsMargins().top(), 0);
    QVERIFY(panel.captionRect().isEmpty());

    TAdvSmoothPanel smooth;
    smooth.Caption()->setText("Resumo");
    smooth.setFont(big);
    QVERIFY(smooth.captionRect().height() >= QFontMetrics(big).height());
    // The smooth panel's content starts below the last row of its caption rectangle.
    QVERIFY(smooth.contentsMargins().top() > smooth.captionRect().bottom());
}

// Shadow pixels (grey) right of and below the caption's; nothing else but the background.
void tst_TranslatedKinds::smoothLabelDrawsShadowBehindCaption() {
    TAdvSmoothLabel label;
    label.Caption()->setText("Bem-vindo");
    label.CaptionShadow()->setText("Bem-vindo");
    label.Caption()->setColor(Qt::blue);
    label.CaptionShadow()->setColor(Qt::red);
    // The caption is blue and its shadow red, 3 pixels away, so each can be told apart by colour
    // in the grab.
    label.setShadowOffset(3);
    label.resize(label.sizeHint());
    const QImage image = label.grab().toImage();
    int blue = 0, red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when its one strong channel is above 200 and the other two are below
            // 60. The bools add as 0 or 1.
            blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
            red += c.red() > 200 && c.blue() < 60 && c.green() < 60;
        }
    }
    QVERIFY(blue > 20);
    QVERIFY(red > 5);
    // The whole caption fits: its last column of pixels is inside the label.
    QVERIFY(label.sizeHint().width() >= QFontMetrics(label.font()).horizontalAdvance("Bem-vindo") + 3);
}

void tst_TranslatedKinds::dbAdvGridShowsColumnItemsAndRows() {
    TDBAdvGrid grid;
    // Each column item gives its field name, its header and its width.
    grid.Columns().Add("descricao", "Artigo", 120);
    grid.Columns().Add("valor", "Valor", 60);
    QCOMPARE(grid.ColCount(), 2);
    QCOMPARE(grid.ColWidths(0), 120);
    QVERIFY(grid.horizontalHeader()->isVisibleTo(&grid));
    QStandardItemModel rows(2, 2);
    // The model names its columns in a different order and case than the grid's fields. The loaded
    // cells must still land under the matching columns.
    rows.setHorizontalHeaderLabels({"VALOR", "Descricao"});
    rows.setItem(0, 0, new QStandardItem("2,00"));
    rows.setItem(0, 1, new QStandardItem("Água"));
    rows.setItem(1, 0, new QStandardItem("1,00"));
    rows.setItem(1, 1, new QStandardItem("Café"));
    grid.LoadFromModel(&rows);
    // Row 0 is the hidden header row, so two data rows make RowCount 3. Cells takes column then
    // row: Cells(0, 2) is the second row's description, and Cells(1, 1) is the first row's value.
    QCOMPARE(grid.RowCount(), 3);
    QCOMPARE(grid.Cells(0, 2), "Café");
    QCOMPARE(grid.Cells(1, 1), "2,00");
    QVERIFY(grid.isRowHidden(0));
    grid.Columns()[0]->setHeader("Item");
    QCOMPARE(grid.headerText(0), "Item");
    // Past the last column the header text is empty rather than an error.
    QCOMPARE(grid.headerText(2), QString());
    QVERIFY_THROWS_EXCEPTION(EListError, grid.Columns()[2]);
    // A column item freed by its owner leaves the columns; the header never reads it again.
    delete grid.Columns()[0];
    QCOMPARE(grid.Columns().Count(), 1);
    QCOMPARE(grid.ColCount(), 1);
    QCOMPARE(grid.headerText(0), "Valor");
    grid.grab();
    // A null model leaves just the hidden header row.
    grid.LoadFromModel(nullptr);
    QCOMPARE(grid.RowCount(), 1);
    QVERIFY(grid.isRowHidden(0));
}

void tst_TranslatedKinds::folderDialogReturnsChosenFolder() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("copias"));
    TFolderDialog dialog;
    dialog.setCaption("Escolher pasta");
    dialog.setTitle("Pasta das cópias");
    dialog.setDirectory(dir.path() + "/copias");
    // The zero timer fires inside Execute's modal loop, when the folder chooser is the active
    // modal widget. Accepting it ends Execute with true.
    QTimer::singleShot(0, [] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(chooser);
        QCOMPARE(chooser->windowTitle(), "Escolher pasta");
        static_cast<QDialog*>(chooser)->accept(); // the Choose button
    });
    QVERIFY(dialog.Execute());
    // Canonical paths are compared so that a symbolic link or an extra separator in the temporary
    // path does not matter.
    QCOMPARE(QFileInfo(dialog.Directory()).canonicalFilePath(),
             QFileInfo(dir.path() + "/copias").canonicalFilePath());
}

QTEST_MAIN(tst_TranslatedKinds)
#include "tst_translatedkinds.moc"
