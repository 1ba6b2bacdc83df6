/*
 * Checks grid sorting and clearing, the placement of module windows relative to the main window,
 * and two small memory helpers. The grid tests work on widgets that are not shown, while the
 * placement tests show real windows and compare frames, so they wait until the window system has
 * exposed a window before they measure it. MainBar registers itself with OwnedWindows for its
 * lifetime, and windows shown meanwhile are positioned around its bar. FormPlacement then decides
 * whether such a position goes into the ini file.
 */
#include "core/base/CommonWindow.h"

#include "platform/ui/window/FormPlacement.h"
#include "platform/ui/window/OwnedWindows.h"
#include "platform/ui/window/WindowFrame.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// The second column records each row's starting index ("Zeile 0", "Zeile 1"), so that a test can
// tell after sorting where a row came from. The grid has no parent, so the caller owns it; the
// items belong to the grid.
QTableWidget* makeGrid(const QStringList& firstColumn)
{
    auto* grid = new QTableWidget(int(firstColumn.size()), 2);
    for (int r = 0; r < firstColumn.size(); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(firstColumn.at(r)));
        grid->setItem(r, 1, new QTableWidgetItem(QString("Zeile %1").arg(r)));
    }
    return grid;
}

// A cell without an item counts as an empty string, so the list has one entry per row.
QStringList column(const QTableWidget* grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return texts;
}

TEST(CommonWindow, SortGridRowsMovesWholeRows)
{
    const GridCompare text = [](const QString& a, const QString& b) { return QString::compare(a, b); };
    // The difference supplies the sign the sort needs; it cannot overflow with the small numbers
    // used here. The same rows run through both comparers show that the order comes from the
    // comparer: 9, 10, 100 as numbers, but 10, 100, 9 as text.
    const GridCompare number = [](const QString& a, const QString& b) { return a.toInt() - b.toInt(); };
    // Texts within one case must differ, because the check of the second column finds a row's old
    // position with indexOf, which returns the first match.
    struct Case {
        QStringList rows;
        GridCompare compare;
        int fixedRows;
        QStringList sorted;
    } cases[] = {
        {{"c", "a", "b"}, text, 0, {"a", "b", "c"}},
        {{"10", "9", "100"}, number, 0, {"9", "10", "100"}},
        {{"10", "9", "100"}, text, 0, {"10", "100", "9"}},
        {{"Titel", "b", "a"}, text, 1, {"Titel", "a", "b"}},
        {{"z"}, text, 0, {"z"}},
        {{}, text, 0, {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QTableWidget> grid(makeGrid(c.rows));
        SortGridRows(grid.get(), 0, c.compare, c.fixedRows);
        EXPECT_EQ(column(grid.get(), 0), c.sorted);
        // The second column travelled with its row.
        for (int r = 0; r < grid->rowCount(); ++r)
            EXPECT_EQ(grid->item(r, 1)->text(), QString("Zeile %1").arg(c.rows.indexOf(c.sorted.at(r))));
    }
}

TEST(CommonWindow, SortedGridTakesOnePass)
{
    std::unique_ptr<QTableWidget> grid(makeGrid({"a", "b", "c", "d"}));
    int comparisons = 0;
    SortGridRows(grid.get(), 0, [&](const QString& a, const QString& b) {
        ++comparisons;
        return QString::compare(a, b);
    });
    // Four rows have three neighbouring pairs, and comparing those is just enough to confirm that
    // the grid is already in order.
    EXPECT_EQ(comparisons, 3);
    // A null grid must be accepted without a crash; ClearGridCells is held to the same rule below.
    SortGridRows(nullptr, 0, [](const QString&, const QString&) { return 0; });
}

TEST(CommonWindow, ClearGridCellsFreesAttachments)
{
    std::unique_ptr<QTableWidget> grid(makeGrid({"a", "b"}));
    // A QPointer turns null when its object is destroyed, which lets the test see the deletion
    // from outside.
    QPointer<QObject> attached = new QObject;
    // The cell stores a bare pointer, and a table item does not delete what its data points to, so
    // ClearGridCells has to do it.
    grid->item(1, 1)->setData(Qt::UserRole, QVariant::fromValue<QObject*>(attached.data()));
    ClearGridCells(grid.get());
    EXPECT_EQ(column(grid.get(), 0), QStringList({"", ""}));
    EXPECT_EQ(column(grid.get(), 1), QStringList({"", ""}));
    EXPECT_TRUE(attached.isNull());
    // The item itself survives, but its stored pointer must be gone, or the cell would refer to a
    // deleted object.
    EXPECT_FALSE(grid->item(1, 1)->data(Qt::UserRole).isValid());
    ClearGridCells(nullptr);
}

TEST(CommonWindow, PlaceBelowMainForm)
{
    QWidget main;
    // PlaceBelowMainForm is not told which window is the main form; this name is the one thing in
    // the test that marks it out.
    main.setObjectName("F_TuloMain");
    main.setGeometry(100, 50, 800, 60);
    main.show();
    // Frame margins are known once the window is on screen, and the placement below depends on
    // them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QWidget form;
    form.resize(300, 400);
    // Placed by the frame it will get, where the window system shows it.
    PlaceBelowMainForm(&form, 20, 5, -200);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    // The arguments 20, 5 and -200 are the offset from the left edge, the gap below the lower edge
    // and the change in width, measured on the frames: a main frame 800 wide gives a form frame of
    // 600. The height stays at 400.
    const QRect m = main.frameGeometry();
    EXPECT_EQ(form.frameGeometry().x(), m.x() + 20);
    EXPECT_EQ(form.frameGeometry().y(), m.y() + m.height() + 5);
    EXPECT_EQ(form.frameGeometry().width(), m.width() - 200);
    EXPECT_EQ(form.height(), 400);
    EXPECT_EQ(ControlScreenX(&main), main.mapToGlobal(QPoint(0, 0)).x());
    EXPECT_EQ(ControlScreenY(&main), main.mapToGlobal(QPoint(0, 0)).y());
}

// The main window's bar: 960 x 100 inside, no taller than 116 even when maximised.
struct MainBar : QWidget {
    MainBar()
    {
        setObjectName("F_TuloMain");
        setMinimumSize(960, 100);
        setMaximumHeight(116);
        resize(960, 100);
        WindowFrame::placeFrame(*this, QPoint(0, 0));
        // Registered last, when size and place are already set.
        OwnedWindows::setMainWindow(this);
    }
    // Takes the registration back so that OwnedWindows does not keep a pointer to a destroyed
    // widget.
    ~MainBar() override { OwnedWindows::setMainWindow(nullptr); }
};

// ASSERT_TRUE needs a void function, and its failure leaves just this helper; the calling test
// carries on. The final processEvents() lets pending moves and resizes take effect before frames
// are read.
void ShowFramed(QWidget& window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
}

// With the main window maximised, at start or later, a module window opens below its menu and
// buttons at the main window's normal width, and that place is not stored; with the main window
// normal again it opens below it and its place is stored.
TEST(CommonWindow, MaximisedMainPlacesBelowItsBarAtItsNormalWidth)
{
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "maximised at start" : "maximised later");
        TempDir dir;
        MainBar main;
        if (atStart)
            main.setWindowState(Qt::WindowMaximized);
        ShowFramed(main);
        // Read while already maximised in the first round and before maximising in the second;
        // both must give the normal frame, at 0,0 and at least 960 wide.
        const QRect normal = WindowFrame::normalFrame(main);
        if (!atStart) {
            main.showMaximized();
            QApplication::processEvents();
        }
        ASSERT_TRUE(main.isMaximized());
        EXPECT_EQ(normal.topLeft(), QPoint(0, 0));
        EXPECT_GE(normal.width(), 960);
        const QRect bar = OwnedWindows::barOf(main);
        // The maximum of 116 limits the inside of the window, so the upper and lower frame margins
        // are added to it.
        EXPECT_LE(bar.height(), 116 + WindowFrame::margins(main).top() + WindowFrame::margins(main).bottom());

        QWidget form;
        form.resize(300, 400);
        FormPlacement place(dir.file("VRPlan03.ini"), "Kunden");
        place.storeWindow(&form, FormPlacement::Position | FormPlacement::Size);
        PlaceBelowMainForm(&form, 0, 0, 0);
        ShowFramed(form);
        // QRect::bottom() is the last row inside the rectangle, so the form starts one further
        // down: a bar from 0 with height 100 has bottom 99, and the form begins at 100.
        EXPECT_EQ(WindowFrame::frame(form).topLeft(), QPoint(normal.left(), bar.bottom() + 1));
        EXPECT_EQ(WindowFrame::frame(form).width(), normal.width());
        form.hide();
        ASSERT_TRUE(place.save());
        // Saving succeeds, yet neither coordinate is written, as this place holds just while the
        // main window is maximised.
        EXPECT_FALSE(place.contains("Left"));
        EXPECT_FALSE(place.contains("Top"));

        main.showNormal();
        QApplication::processEvents();
        ASSERT_FALSE(main.isMaximized());
        // PlaceBelowMainForm is not called again; showing the form a second time is what moves it
        // below the main window's present frame.
        ShowFramed(form);
        const QRect mainFrame = WindowFrame::frame(main);
        EXPECT_EQ(WindowFrame::frame(form).topLeft(), QPoint(mainFrame.left(), mainFrame.bottom() + 1));
        ASSERT_TRUE(place.save());
        EXPECT_EQ(place.readValue("Top").toInt(), mainFrame.bottom() + 1);
    }
}

// A window of the program never covers the main window's menu and buttons, wherever it was put
// (a stored place at the top of the screen, a dialog centred on the main window); a box raised by
// the main window opens over it.
TEST(CommonWindow, WindowsStayClearOfTheMainWindowsBar)
{
    MainBar main;
    ShowFramed(main);
    const QRect bar = OwnedWindows::barOf(main);
    QWidget stored;
    stored.resize(500, 300);
    // Asks for y 0, where the bar is. Showing the window moves it down below the bar but leaves x
    // at 100.
    WindowFrame::placeFrame(stored, QPoint(100, 0));
    ShowFramed(stored);
    EXPECT_EQ(WindowFrame::frame(stored).topLeft(), QPoint(100, bar.bottom() + 1));
    QDialog dialog(&main);
    dialog.resize(400, 200);
    ShowFramed(dialog);
    EXPECT_FALSE(WindowFrame::frame(dialog).intersects(bar));
    // The dialog gives way downwards and stays centred horizontally.
    EXPECT_EQ(WindowFrame::frame(dialog).center().x(), WindowFrame::frame(main).center().x());
    QMessageBox box(&main);
    box.setText("Sie haben keine Berechtigung für diese Funktion.");
    ShowFramed(box);
    // Comparing the centre allows for a box that is taller than the low main window.
    EXPECT_TRUE(WindowFrame::frame(main).contains(WindowFrame::frame(box).center()));
}

TEST(CommonWindow, FreeAndNilAndHeapFigures)
{
    QPointer<QObject> watched = new QObject;
    // A plain pointer shows whether the caller's variable is set to null, while watched shows
    // whether the object was really destroyed.
    QObject* query = watched.data();
    FreeAndNilQuery(query);
    EXPECT_EQ(query, nullptr);
    EXPECT_TRUE(watched.isNull());
    EXPECT_GE(HeapTotalFree(), 0);
    // Keeps 1 MiB allocated during the next call. Heap figures vary from run to run, so the checks
    // set bounds instead of exact values.
    std::vector<char> keep(1 << 20, 'x');
    EXPECT_NE(HeapAllocatedLessFree(), 0);
}

} // namespace
