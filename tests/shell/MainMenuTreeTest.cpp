/*
 * Builds the main menu for made-up users and checks what they see, what they may start and what a
 * click sets off. A test registers its handlers, then calls build, which stores the user in
 * CurrentUser and fills the global main window; triggering an item checks the rights first and
 * then runs the handler registered under its name. Items without a handler come out disabled. The
 * window, the handler registry, CurrentUser and the splash switch outlive a single test, so the
 * fixture resets them around each one. Tests that click on menus with the mouse must show the
 * window first.
 */
#include "shell/main/MainMenuTree.h"

#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "core/startup/RightsInit.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/main/MenuRegistry.h"
#include "shell/main/SplashForm.h"
#include "shell/main/Tulomain.h"
#include "support/LoopIdle.h"
#include "support/TempDir.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace
{

// Grants the view right for the listed function numbers; the rest stays as a new TUserRecord has
// it.
TUserRecord UserWith(char level, std::initializer_list<int> viewRights)
{
    TUserRecord user;
    user.kind = UserKindUser;
    user.name = QStringLiteral("Meier");
    user.level = level;
    for (int function : viewRights)
        user.rights[function] = RightView;
    return user;
}

// Starts each test with an empty handler registry and a main window created without a login, and
// holds the helpers that find and click menu items by object name.
class MainMenuTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Handlers capture local variables of their test by reference, so one left in the registry
        // would point at variables that no longer exist.
        ClearMenuActions();
        // A failed ASSERT in SetUp makes the test framework skip the test body, which relies on
        // F_TuloMain.
        ASSERT_TRUE(CreateMainWindow(false, nullptr));
    }
    void TearDown() override
    {
        FreeMainWindow();
        FreeSplashForm();
        ClearMenuActions();
        CurrentUser = TUserRecord();
        SplashStatusOn = true;
    }
    void build(const TUserRecord& user)
    {
        // Must come first: BuildMainMenu is handed only the window, so the user reaches it through
        // this global.
        CurrentUser = user;
        BuildMainMenu(*F_TuloMain);
    }
    QAction* item(const char* name) { return F_TuloMain->findChild<QAction*>(QString::fromLatin1(name)); }
    // A drop-down of the main menu, opened with a click on the menu bar as a user does.
    QMenu* openMenu(const char* name)
    {
        QMenuBar* bar = F_TuloMain->MainMenu1;
        QMenu* menu = bar->findChild<QMenu*>(QString::fromLatin1(name));
        if (!menu)
            return nullptr;
        // Aims at the centre of the menu's title in the bar, a place that is only settled once the
        // window is shown.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        // Null stands for a menu that does not exist as well as for one that stays closed until
        // the time is up, so callers need one check only.
        return QTest::qWaitFor([menu] { return menu->isVisible(); }, kLoopHangMs) ? menu : nullptr;
    }
    // Expects an open menu, because the item's rectangle is taken from the menu's current layout.
    void clickItem(QMenu* menu, const char* name)
    {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item(name)).center());
    }
    void showWindow()
    {
        F_TuloMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F_TuloMain));
    }
    // Asks the title's action, since the visibility of the QMenu itself would only say whether it
    // is dropped down. A menu that does not exist counts as not visible.
    bool menuVisible(const char* name)
    {
        const QMenu* menu = F_TuloMain->MainMenu1->findChild<QMenu*>(QString::fromLatin1(name));
        return menu && menu->menuAction()->isVisible();
    }
    TempDir dir;
};

} // namespace

TEST_F(MainMenuTreeTest, EveryItemChecksItsRightBeforeItsWindowOpens)
{
    int firmen = 0, artikel = 0, gutschriften = 0;
    RegisterMenuAction(QStringLiteral("Firmendaten1Click"), [&] { ++firmen; });
    RegisterMenuAction(QStringLiteral("btnArtikelClick"), [&] { ++artikel; });
    RegisterMenuAction(QStringLiteral("Gutschriften1Click"), [&] { ++gutschriften; });
    // The user may view functions 1 and 33 only, which lets the article item through and stops the
    // other two.
    build(UserWith(UserLevelUser, {1, 33}));

    ScopedMessageScript boxes;
    item("Firmendaten1")->trigger();
    item("Gutschriften1")->trigger();
    EXPECT_EQ(firmen, 0);
    EXPECT_EQ(gutschriften, 0);
    // This constructor makes a list with the same text twice, one for each refused item.
    EXPECT_EQ(
        boxes->texts(), QStringList(2, QStringLiteral("Sie haben keine Berechtigung für diese Funktion.")));

    // Menu item and speed button share the action and its check.
    item("Artikel1")->trigger();
    F_TuloMain->findChild<QToolButton*>(QStringLiteral("btnArtikel"))->click();
    EXPECT_EQ(artikel, 2);
}

TEST_F(MainMenuTreeTest, MenusFollowTheViewRightsOfTheUser)
{
    struct Case {
        std::initializer_list<int> rights;
        bool einstellungen, datensicherung, reorg, datenablage, mandant, sonstiges;
    };
    // Number 48 is the only right that the last two rows share, and the backup menu is the only
    // one they both show.
    const Case cases[] = {
        {{}, false, false, false, false, false, false},
        {{33, 48, 40}, true, true, false, true, false, false},
        {{48, 52, 55, 56}, false, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        // Replaces the window for every row, so that no menu built for the previous user remains.
        FreeMainWindow();
        ASSERT_TRUE(CreateMainWindow(false, nullptr));
        build(UserWith(UserLevelUser, c.rights));
        EXPECT_EQ(menuVisible("Einstellungen1"), c.einstellungen);
        EXPECT_EQ(menuVisible("BackupRestore"), c.datensicherung);
        EXPECT_EQ(item("Datenreorganisation1")->isVisible(), c.reorg);
        EXPECT_EQ(menuVisible("Datenablage1"), c.datenablage);
        EXPECT_EQ(menuVisible("Mandant1"), c.mandant);
        EXPECT_EQ(menuVisible("Info1"), c.sonstiges);
        // These two do not depend on the rights in the table: the first shows in every row, even
        // without any right, and the second in none.
        EXPECT_TRUE(menuVisible("Datenbanken1"));
        EXPECT_FALSE(menuVisible("Merkmale1"));
    }
}

TEST_F(MainMenuTreeTest, ItemsOfModulesNotBuiltAreDisabledWithAReason)
{
    // Nothing is registered in this test, so the item must be disabled even for a user at master
    // level.
    build(UserWith(UserLevelMaster, {33}));
    QAction* kunden = item("Kunden3");
    ASSERT_NE(kunden, nullptr);
    EXPECT_FALSE(kunden->isEnabled());
    EXPECT_EQ(kunden->statusTip(), ModuleNotAvailableText());
    EXPECT_FALSE(F_TuloMain->findChild<QToolButton*>(QStringLiteral("btnKunden"))->isEnabled());
    EXPECT_EQ(F_TuloMain->Panel1->findChildren<QToolButton*>().size(), 18);
    // The speed button of the working time takes the menu item's caption.
    EXPECT_EQ(F_TuloMain->findChild<QToolButton*>(QStringLiteral("sbtnZeiterfass"))->text(),
        QStringLiteral("Zeiterfassung"));
}

TEST_F(MainMenuTreeTest, RightsEditorsNeedTheirUserLevelAndTheRightsLock)
{
    int groups = 0, users = 0;
    RegisterMenuAction(QStringLiteral("Benutzergruppenbearbeiten1Click"), [&] {
        ++groups;
        // Checked inside the handler because the lock file is there only while the editor runs;
        // after the call it must be gone again.
        EXPECT_TRUE(QFile::exists(RightsLockFileName()));
    });
    RegisterMenuAction(QStringLiteral("Benutzerrechtebearbeiten1Click"), [&] { ++users; });
    ProgramFolder = dir.path() + QLatin1Char('/');
    SetPasswordCostForTests(10);
    ASSERT_TRUE(InitRightsFile(ProgramFolder, "Chef", "geheim"));
    build(UserWith(UserLevelUser, {33}));
    ScopedMessageScript boxes;
    item("Benutzergruppenbearbeiten1")->trigger();
    item("Benutzerrechtebearbeiten1")->trigger();
    EXPECT_EQ(boxes->texts(),
        (QStringList{QStringLiteral("Sie haben keine Berechtigung, Gruppenrechte zu bearbeiten!"),
            QStringLiteral("Sie haben keine Berechtigung für die Benutzerverwaltung!")}));
    // Both counters only ever go up, so a sum of zero means that neither handler ran.
    EXPECT_EQ(groups + users, 0);

    // The menu is not built again after this change, so the level has to be read at the moment of
    // the click.
    CurrentUser.level = UserLevelMaster;
    item("Benutzergruppenbearbeiten1")->trigger();
    EXPECT_EQ(groups, 1);
    EXPECT_FALSE(QFile::exists(RightsLockFileName()));
    SetPasswordCostForTests(0);
    ResetGlobals();
}

// The handler triggers its own item while it is still running, and without the guard it would call
// itself without end. Two triggers from outside give a count of two, which also shows that the
// guard is lifted once the handler returns.
TEST_F(MainMenuTreeTest, ASecondClickWhileTheFirstRunsDoesNothing)
{
    int opened = 0;
    RegisterMenuAction(QStringLiteral("sbtnNotdienstClick"), [&] {
        ++opened;
        item("Notdienste")->trigger();
    });
    // An empty list of rights is enough here, so this item needs no view right.
    build(UserWith(UserLevelUser, {}));
    item("Notdienste")->trigger();
    item("Notdienste")->trigger();
    EXPECT_EQ(opened, 2);
}

TEST_F(MainMenuTreeTest, CopyMarkSwitchLivesInTheMainWindow)
{
    EXPECT_FALSE(GetRgKopieVermerk());
    SetRgKopieVermerk(true);
    EXPECT_TRUE(GetRgKopieVermerk());
    // With the window gone the setter has nowhere to store the value, and the getter answers false
    // instead of failing.
    FreeMainWindow();
    SetRgKopieVermerk(true);
    EXPECT_FALSE(GetRgKopieVermerk());
}

TEST_F(MainMenuTreeTest, SplashSwitchShowsWhetherTheSplashIsSeenAndStopsItsTexts)
{
    // Without "Nosplash" the splash is shown at start; with it, it exists but stays hidden.
    for (const bool nosplash : {false, true}) {
        FreeMainWindow();
        FreeSplashForm();
        SplashStatusOn = true;
        CreateSplashForm(!nosplash);
        ASSERT_TRUE(CreateMainWindow(false, nullptr));
        build(UserWith(UserLevelUser, {56}));
        showWindow();
        QAction* splash = item("Splasheinaus1");
        EXPECT_EQ(splash->isChecked(), !nosplash) << nosplash;
        // The switch was set to true above, so in the run with a hidden splash it has to have
        // turned false by now.
        F_TuloMain->FormActivate();
        EXPECT_EQ(SplashStatusOn, !nosplash) << nosplash;

        QMenu* menu = openMenu("Info1");
        ASSERT_NE(menu, nullptr);
        clickItem(menu, "Splasheinaus1");
        // One click turns over the check mark, the splash window and the status switch together,
        // so each now has the value opposite to the one at the start.
        EXPECT_EQ(splash->isChecked(), nosplash) << nosplash;
        EXPECT_EQ(SplashForm->isVisible(), nosplash) << nosplash;
        EXPECT_EQ(SplashStatusOn, nosplash) << nosplash;
        // Activating the window again must not undo what the user has just chosen.
        F_TuloMain->FormActivate();
        EXPECT_EQ(SplashStatusOn, nosplash) << nosplash;
    }
}

TEST_F(MainMenuTreeTest, VatRatesItemCarriesItsHint)
{
    build(UserWith(UserLevelUser, {33}));
    EXPECT_EQ(item("MwstSaetze")->toolTip(), QStringLiteral("Mwst-Sätze festlegen"));
    const QMenu* settings = F_TuloMain->MainMenu1->findChild<QMenu*>(QStringLiteral("Einstellungen1"));
    // A QMenu shows the tool tips of its actions only when this property is on, so the text alone
    // would not be seen.
    EXPECT_TRUE(settings->toolTipsVisible());
}

TEST_F(MainMenuTreeTest, ClientItemsTakeTheirCaptionsFromTheFileEachTimeTheMenuOpens)
{
    ProgramFolder = dir.path() + QLatin1Char('/');
    // Makes client 1 the current one, which is why its item is expected to be disabled in every
    // row while that of client 2 stays enabled.
    MandantNr = 1;
    build(UserWith(UserLevelUser, {55}));
    showWindow();
    // The index in this list is the client number, from 0 for the demo installation to 4. The
    // names differ in the case of one letter, and findChild respects case.
    const char* items[] = {"Demoinstallation1", "MandantenAuswahl1", "Mandantenauswahl2", "Mandantenauswahl3",
        "Mandantenauswahl4"};
    struct Case {
        const char* file; // nullptr: no file
        QStringList captions;
    };
    // A line starts with the two-digit client number, then a blank and the caption: "02 Filiale
    // Nord" renames item 2, and items without a line keep their own caption. Number 07 has no item
    // among the five and changes none of them. The rows run in order on the same menu, so a
    // caption left over from the row before would show up.
    const Case cases[] = {
        {"02 Filiale Nord\n03 Filiale Süd\n",
            {"Demoinstallation", "Mandant 1", "Filiale Nord", "Filiale Süd", "Mandant 4"}},
        // A line taken out gives the item its own caption back; a line without caption empties it.
        {"03 Filiale Süd\n04 \n", {"Demoinstallation", "Mandant 1", "Mandant 2", "Filiale Süd", ""}},
        // Two letters count as client 0; a blank line names nobody; the later line wins.
        {"XX Vorlage\n\n01 Alt\n01 Zentrale\n07 Sieben\n",
            {"Vorlage", "Zentrale", "Mandant 2", "Mandant 3", "Mandant 4"}},
        {nullptr, {"Demoinstallation", "Mandant 1", "Mandant 2", "Mandant 3", "Mandant 4"}},
    };
    for (const Case& c : cases) {
        // Removed in every round, so that the last row really runs without a file.
        QFile::remove(dir.file(QStringLiteral("Mandanten.txt")));
        if (c.file) {
            // The destructor closes the file at the end of this block, so its content is written
            // out before the menu opens and reads it.
            QFile file(dir.file(QStringLiteral("Mandanten.txt")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        QMenu* menu = openMenu("Mandant1");
        ASSERT_NE(menu, nullptr);
        QStringList shown;
        for (const char* name : items)
            shown << item(name)->text();
        EXPECT_EQ(shown, c.captions) << (c.file ? c.file : "(keine Datei)");
        EXPECT_FALSE(item("MandantenAuswahl1")->isEnabled());
        EXPECT_TRUE(item("Mandantenauswahl2")->isEnabled());
        QTest::keyClick(menu, Qt::Key_Escape);
        // Waits for the menu to close, because the captions are read on opening and the next row
        // needs a menu that opens anew.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, kLoopHangMs));
    }
    // TearDown does not touch ProgramFolder or MandantNr, so the test clears the globals itself.
    ResetGlobals();
}
