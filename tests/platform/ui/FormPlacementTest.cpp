/*
 * Checks that a window's place, size and state and selected control properties survive a trip
 * through a section of an ini file, and that bad values or unwritable files do no harm. Most round
 * trips write through one placement object and read through another, so a value has to reach the
 * file to be found. The later tests cover which folder a bare file name ends up in and how windows
 * are kept on the screen. The default folder is static state shared by all placements, so the
 * tests that set it empty it again before they end.
 */
#include "platform/ui/window/FormPlacement.h"

#include "platform/ui/window/WindowFrame.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

// A small window with one control of each stored kind.
struct Window {
    // Must stay the first member: the initialisers below pass its address as the parent, and its
    // destructor deletes the controls, which is why the plain pointers need no cleanup.
    QWidget form;
    QCheckBox* check = new QCheckBox(&form);
    QLabel* sort = new QLabel(QStringLiteral("K_Nr"), &form);
    QTabWidget* pages = new QTabWidget(&form);
    QTableWidget* table = new QTableWidget(3, 3, &form);
    QSplitter* splitter = new QSplitter(&form);

    Window()
    {
        // The object names matter, because they form the stored keys: the label named lbSort is
        // later read back as "lbSort.Caption".
        form.setObjectName("F_Test");
        check->setObjectName("CheckBox1");
        sort->setObjectName("lbSort");
        pages->setObjectName("PageControl1");
        table->setObjectName("StringGrid1");
        splitter->setObjectName("Splitter1");
        for (const char* name : {"TabGrund", "TabBank"}) {
            auto* page = new QWidget;
            page->setObjectName(name);
            pages->addTab(page, name);
        }
        // Two panes and a real width are needed for the splitter to have sizes worth storing.
        splitter->addWidget(new QWidget);
        splitter->addWidget(new QWidget);
        splitter->resize(300, 100);
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* w : {static_cast<QWidget*>(check), static_cast<QWidget*>(sort),
                 static_cast<QWidget*>(pages), static_cast<QWidget*>(table), static_cast<QWidget*>(splitter)})
            layout->addWidget(w);
    }

    // Saving and restoring both work on what was registered, so the two windows of a round trip
    // have to register the same controls under the same property names.
    void registerAll(FormPlacement& p)
    {
        p.storeWindow(&form);
        p.storeProperty(check, "Checked");
        p.storeProperty(sort, "Caption");
        p.storeProperty(pages, "ActivePage");
        p.storeProperty(table, "Columns");
        p.storeProperty(splitter, "Sizes");
    }
};

} // namespace

TEST(FormPlacement, RoundTripOfWindowAndStoredProperties)
{
    TempDir dir;
    const QString ini = dir.file("VRPlan03.ini");
    {
        // The inner scope destroys the first window and its placement before the second pair is
        // made, leaving the file as the link between them.
        Window w;
        w.form.move(40, 30);
        w.form.resize(420, 310);
        w.check->setChecked(true);
        w.sort->setText("K_Match");
        w.pages->setCurrentIndex(1);
        w.table->horizontalHeader()->resizeSection(1, 77);
        w.splitter->setSizes({100, 200});
        // The sizes are read back because the splitter fits the request to the room it has: its
        // handle takes some of the 300 pixels, so 100 and 200 need not come out exactly.
        const QList<int> sizes = w.splitter->sizes();
        FormPlacement p(ini, "Kunden");
        w.registerAll(p);
        ASSERT_TRUE(p.save());
        EXPECT_EQ(p.readValue("lbSort.Caption").toString(), "K_Match");
        EXPECT_EQ(
            p.readValue("Splitter1.Sizes").toString(), QStringLiteral("%1,%2").arg(sizes[0]).arg(sizes[1]));
    }
    // A new window starts with the box unchecked, "K_Nr" in the label and the first page in front,
    // so each check below fails if its value was not restored.
    Window w;
    FormPlacement p(ini, "Kunden");
    w.registerAll(p);
    ASSERT_TRUE(p.restore());
    EXPECT_EQ(w.form.pos(), QPoint(40, 30));
    EXPECT_EQ(w.form.size(), QSize(420, 310));
    EXPECT_TRUE(w.check->isChecked());
    EXPECT_EQ(w.sort->text(), "K_Match");
    EXPECT_EQ(w.pages->currentWidget()->objectName(), "TabBank");
    EXPECT_EQ(w.table->horizontalHeader()->sectionSize(1), 77);

    // Another section of the same file is independent.
    FormPlacement other(ini, "Objekt");
    Window fresh;
    fresh.registerAll(other);
    // Nothing was stored under this section, so restore reports false and the controls keep the
    // values they were built with.
    EXPECT_FALSE(other.restore());
    EXPECT_FALSE(fresh.check->isChecked());
    EXPECT_EQ(fresh.sort->text(), "K_Nr");
}

TEST(FormPlacement, SingleValuesAndCheckBoxHelpers)
{
    TempDir dir;
    FormPlacement p(dir.file("VRPlan01.ini"), "Login Dialog");
    EXPECT_FALSE(p.contains("Last Logged User"));
    // A missing key gives the caller's default.
    EXPECT_EQ(p.readValue("Last Logged User", "x").toString(), "x");
    ASSERT_TRUE(p.writeValue("Last Logged User", "Müller"));
    // A second object on the same file shows that the value was written out at once and that the
    // umlaut survives.
    EXPECT_EQ(
        FormPlacement(dir.file("VRPlan01.ini"), "Login Dialog").readValue("Last Logged User").toString(),
        "Müller");

    QCheckBox box;
    box.setObjectName("CheckBox2");
    box.setChecked(true);
    ASSERT_TRUE(p.saveCheckBox(box));
    // The same object name as the box above, so it finds that box's stored state. It starts
    // unchecked, so the tick must come from the file.
    QCheckBox back;
    back.setObjectName("CheckBox2");
    EXPECT_TRUE(p.restoreCheckBox(back));
    EXPECT_TRUE(back.isChecked());

    ASSERT_TRUE(p.removeSection());
    EXPECT_FALSE(p.contains("Last Logged User"));
}

TEST(FormPlacement, FileNameMatchedWithoutLetterCase)
{
    TempDir dir;
    ASSERT_TRUE(FormPlacement(dir.file("VRPlan01.ini"), "Kostart").writeValue("Grid.Columns", "1,2"));
    FormPlacement p(dir.file("VRPlan01.INI"), "Kostart");
    // The placement takes on the spelling of the file that exists. Otherwise, where file names are
    // case-sensitive, the stored value would be missed and a second file begun.
    EXPECT_EQ(p.fileName(), QFileInfo(dir.file("VRPlan01.ini")).absoluteFilePath());
    EXPECT_EQ(p.readValue("Grid.Columns").toString(), "1,2");
}

TEST(FormPlacement, BareFileNameLiesInTheSettingsFolder)
{
    TempDir dir;
    FormPlacement::setDefaultFolder(dir.path());
    // The result is kept and asserted after the folder has been reset, because a failing ASSERT
    // leaves the test at once and the folder would stay set for the tests that follow.
    const bool written = FormPlacement("VRPlan02.ini", "Rechnung").writeValue("Grid.Columns", "3");
    FormPlacement::setDefaultFolder(QString());
    ASSERT_TRUE(written);
    EXPECT_TRUE(QFile::exists(dir.file("VRPlan02.ini")));
    // The same bare name looked up from the working folder must find nothing.
    EXPECT_FALSE(QFile::exists("VRPlan02.ini"));
    EXPECT_EQ(FormPlacement(dir.file("VRPlan02.ini"), "Rechnung").readValue("Grid.Columns").toString(), "3");
}

TEST(FormPlacement, UnwritableFileIsReportedAndWindowKept)
{
    TempDir dir;
    const QString ini = dir.file("VRPlan02.ini");
    {
        // Stores a valid 300 by 200 window first, so that there is something to read and something
        // to damage.
        QWidget form;
        form.setObjectName("F_Fak");
        form.move(10, 20);
        form.resize(300, 200);
        ASSERT_TRUE(FormPlacement(ini, "FakAdr").saveWindow(form));
    }
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The bytes are compared again at the end, to show that none of the refused writes below cut
    // short or changed the file.
    const QByteArray before = [&] {
        QFile f(ini);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    struct Case {
        const char* name;
        QString file;
    };
    // A read-only file, and a path below a plain file (no folder can be made there).
    const Case cases[] = {{"read-only", ini}, {"no folder", dir.file("VRPlan02.ini/VRPlan04.ini")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormPlacement p(c.file, "FakAdr");
        EXPECT_FALSE(p.isWritable());
        QWidget form;
        form.setObjectName("F_Fak");
        form.resize(250, 150);
        QCheckBox box(&form);
        box.setObjectName("CheckBox1");
        p.storeWindow(&form);
        p.storeProperty(&box, "Checked");
        // Every way of writing has to report the failure by returning false, removal of the
        // section included.
        EXPECT_FALSE(p.save());
        EXPECT_FALSE(p.writeValue("x", 1));
        EXPECT_FALSE(p.saveWindow(form));
        EXPECT_FALSE(p.removeSection());
        // Reading still works from the read-only file.
        QWidget restored;
        const bool got = p.restoreWindow(restored);
        // Reading succeeds for the read-only file, and fails for the path below a plain file,
        // where no file can exist.
        EXPECT_EQ(got, c.file == ini);
        if (got) {
            EXPECT_EQ(restored.size(), QSize(300, 200));
        }
    }
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(FormPlacement, BadStoredPlaceDoesNotLoseTheWindow)
{
    TempDir dir;
    const QString ini = dir.file("VRPlan03.ini");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        // Variants, so that a case can store text such as "abc" where a number belongs.
        QVariant left, top, width, height, state;
        QSize expectedSize; // empty: size unchanged
    };
    // A zero width or an unreadable height leaves the size alone as a whole. An oversized window
    // is cut to the screen less its frame: on an 800 by 600 screen with margins of 4 at the left,
    // right and bottom and 24 at the top, that is 792 by 572.
    const Case cases[] = {
        {"far off screen", -30000, 50000, 320, 240, 0, QSize(320, 240)},
        {"zero and garbage size", 10, 10, 0, "abc", 0, QSize()},
        // Less the frame the window will get.
        {"larger than the screen", 0, 0, 90000, 90000, 0,
            screen.size().shrunkBy(WindowFrame::assumedMargins())},
        {"minimised", 10, 10, 320, 240, 1, QSize(320, 240)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormPlacement p(ini, "Kunden");
        // The cases share one file and section, so each one writes all five keys and inherits
        // nothing from the case before.
        ASSERT_TRUE(p.writeValue("Left", c.left));
        ASSERT_TRUE(p.writeValue("Top", c.top));
        ASSERT_TRUE(p.writeValue("Width", c.width));
        ASSERT_TRUE(p.writeValue("Height", c.height));
        ASSERT_TRUE(p.writeValue("State", c.state));
        QWidget form;
        form.resize(200, 100);
        p.restoreWindow(form);
        EXPECT_EQ(form.size(), c.expectedSize.isEmpty() ? QSize(200, 100) : c.expectedSize);
        // Overlapping the screen is enough here; full containment is tested further down with
        // shown windows.
        EXPECT_TRUE(screen.intersects(QRect(form.pos(), form.size())));
        // A stored minimised state is not applied, or the window would open out of sight.
        EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
    }
}

// Every placement file name, however a caller made it, lies in the per-user settings folder.
TEST(FormPlacement, SettingsFileNamesLieInTheSettingsFolder)
{
    TempDir folder;
    TempDir windir;
    // The environment belongs to the whole process, so the value is kept here and put back at the
    // end.
    const QByteArray savedWindir = qgetenv("VERIMO_WINDIR");
    struct Case {
        const char* name;
        QString set; // the folder set at start; empty: none
        QString file;
        QString expected;
    };
    const QString configured = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The first two cases run with VERIMO_WINDIR set as well, so they also show that the set
    // folder goes before it. In the second, the leading slash must not turn the name into a path
    // at the root.
    const Case cases[] = {
        {"plain name", folder.path(), "VRPlan01.ini", folder.file("VRPlan01.ini")},
        {"empty folder setting before the name", folder.path(), "/VRPlan01.ini", folder.file("VRPlan01.ini")},
        {"not set yet, VERIMO_WINDIR", QString(), "VRPlan03.ini", windir.file("VRPlan03.ini")},
    };
    qputenv("VERIMO_WINDIR", windir.path().toUtf8());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string clears the folder of the case before, which is what lets the last case
        // fall through to the environment.
        FormPlacement::setDefaultFolder(c.set);
        EXPECT_EQ(FormPlacement::settingsFile(c.file), c.expected);
    }
    FormPlacement::setDefaultFolder(folder.path());
    // The constructor has to follow the same rule as settingsFile.
    EXPECT_EQ(FormPlacement("VRPlan02.ini", "Rechnung").fileName(), folder.file("VRPlan02.ini"));
    // Without any setting the user's configuration folder, never the working folder.
    qunsetenv("VERIMO_WINDIR");
    FormPlacement::setDefaultFolder(QString());
    EXPECT_EQ(FormPlacement::settingsFile("VRPlan04.ini"), configured + "/Verimo/VRPlan04.ini");
    if (!savedWindir.isEmpty())
        qputenv("VERIMO_WINDIR", savedWindir);
}

// A window is shown inside the available screen, whether its place was stored, given by the
// program or its size is larger than the screen.
TEST(FormPlacement, WindowsStandInsideTheAvailableScreen)
{
    TempDir dir;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QRect stored; // empty: nothing stored
        QPoint given; // the place the program gives before showing
        QSize minimum;
    };
    // QRect's right and bottom are the last pixels inside. A window stored 50 before the right
    // edge and 300 wide ends 249 pixels past it; one stored 20 above the bottom and 200 high ends
    // 179 below it.
    const Case cases[] = {
        {"stored beyond the right edge", QRect(screen.right() - 50, 40, 300, 200), {}, {}},
        {"stored beyond the bottom edge", QRect(40, screen.bottom() - 20, 300, 200), {}, {}},
        {"stored left and above the screen", QRect(-200, -100, 300, 200), {}, {}},
        {"given below the bottom edge", {}, QPoint(10, screen.bottom() - 30), {}},
        {"larger than the screen", QRect(0, 0, screen.width() + 300, screen.height() + 200), {}, {}},
        {"minimum larger than the screen", {}, QPoint(0, 0), screen.size() + QSize(100, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        form.resize(300, 200);
        // Qt does not make a window smaller than its minimum, so the minimum itself has to give
        // way for this window to fit.
        if (!c.minimum.isEmpty())
            form.setMinimumSize(c.minimum);
        if (!c.stored.isEmpty()) {
            FormPlacement p(dir.file("VRPlan03.ini"), "Screen");
            ASSERT_TRUE(p.writeValue("Left", c.stored.x()));
            ASSERT_TRUE(p.writeValue("Top", c.stored.y()));
            ASSERT_TRUE(p.writeValue("Width", c.stored.width()));
            ASSERT_TRUE(p.writeValue("Height", c.stored.height()));
            ASSERT_TRUE(p.restoreWindow(form));
        } else {
            // No placement object takes part in these cases, so showing the window must be enough
            // to bring it inside.
            form.move(c.given);
        }
        form.show();
        QApplication::processEvents();
        // Checks the outer frame and not just the contents, so a title bar above the screen's top
        // edge fails too.
        EXPECT_TRUE(screen.contains(form.frameGeometry()))
            << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
            << form.frameGeometry().width() << "x" << form.frameGeometry().height();
        // The oversized case is left out, since its size has to shrink.
        if (!c.stored.isEmpty() && c.stored.width() < screen.width()) {
            EXPECT_EQ(form.size(), c.stored.size()) << "a window that fits keeps its size";
        }
    }
}
