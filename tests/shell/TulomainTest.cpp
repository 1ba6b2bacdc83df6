/*
 * Checks the main window behind the global F_TuloMain: its look at start-up, the menus and buttons
 * added at run time, the areas that react to a click and the window state kept between runs.
 * CreateMainWindow sets the global, and once FreeMainWindow has returned the state is in the
 * settings. The fixture puts these two calls around a test; the state test does without it because
 * it needs two windows per case.
 */
#include "shell/main/Tulomain.h"

#include "platform/db/values/Errors.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/ScopedSettingsFolder.h"
#include "support/TempDir.h"
#include "support/WindowClicks.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

// Turns a menu into a list of texts with - for a separator, so order and separators can be
// compared in one step.
QStringList captions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

class MainWindowTest : public ::testing::Test
{
protected:
    // The window must exist before a test body uses F_TuloMain; a failed ASSERT in SetUp skips the
    // body.
    void SetUp() override { ASSERT_TRUE(CreateMainWindow(false, nullptr)); }
    void TearDown() override { FreeMainWindow(); }
    TempDir dir;
};

} // namespace

TEST_F(MainWindowTest, FormCreatePlacesAndNamesTheWindow)
{
    EXPECT_EQ(F_TuloMain->objectName(), QStringLiteral("F_TuloMain"));
    EXPECT_EQ(F_TuloMain->windowTitle(), QStringLiteral("Verimo  2.40"));
    EXPECT_EQ(F_TuloMain->pos(), QPoint(0, 0));
    // 960 wide unless the platform's fonts need more room.
    EXPECT_EQ(F_TuloMain->width(), qMax(960, F_TuloMain->minimumSizeHint().width()));
    EXPECT_EQ(F_TuloMain->lbDatum->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // The time moves on while the test runs, so the text is checked for being present rather than
    // for a value.
    EXPECT_FALSE(F_TuloMain->lbUhrzeit->text().isEmpty());
    EXPECT_TRUE(F_TuloMain->Timer1->isActive());
    // The window starts without menus; they come through addMainMenu.
    EXPECT_TRUE(F_TuloMain->MainMenu1->actions().isEmpty());
}

TEST_F(MainWindowTest, MenusEndWithAbbrechenAndRunTheirActions)
{
    int opened = 0;
    QMenu* db = F_TuloMain->addMainMenu(QStringLiteral("Datenbanken1"), QStringLiteral("Datenbanken"));
    F_TuloMain->addMenuItem(db, QStringLiteral("Adressen1"), QStringLiteral("Adressen"), [&] { ++opened; });
    F_TuloMain->addMenuSeparator(db);
    QMenu* sub = F_TuloMain->addSubMenu(db, QStringLiteral("Transport1"), QStringLiteral("Transport"));
    F_TuloMain->addMenuItem(
        sub, QStringLiteral("BU_Export"), QStringLiteral("Datenbanken exportieren"), nullptr);
    // Added after the submenu, yet expected before the closing separator and Abbrechen: new
    // entries go in ahead of that pair, which stays last.
    F_TuloMain->addMenuItem(db, QStringLiteral("Kunden3"), QStringLiteral("Kunden"), nullptr);

    EXPECT_EQ(captions(db),
        (QStringList{QStringLiteral("Adressen"), QStringLiteral("-"), QStringLiteral("Transport"),
            QStringLiteral("Kunden"), QStringLiteral("-"), QStringLiteral("Abbrechen")}));
    EXPECT_EQ(captions(sub),
        (QStringList{
            QStringLiteral("Datenbanken exportieren"), QStringLiteral("-"), QStringLiteral("Abbrechen")}));
    EXPECT_EQ(F_TuloMain->MainMenu1->actions().size(), 1);

    // Found by its object name, which is the second argument of addMenuItem.
    F_TuloMain->findChild<QAction*>(QStringLiteral("Adressen1"))->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(MainWindowTest, SpeedButtonsSitInTheGridAndRunGuarded)
{
    ScopedMessageScript boxes;
    int mode = 0;
    // Reads mode by reference, so the loop below picks a different outcome for each click of the
    // same button.
    auto action = [&] {
        if (mode == 1)
            throw EDatabaseError(QStringLiteral("Tabelle Kunden ist gesperrt."));
        if (mode == 2)
            throw EAbort();
        if (mode == 3)
            throw std::runtime_error("Datei fehlt");
    };
    QToolButton* kunden = F_TuloMain->addSpeedButton(QStringLiteral("btnKunden"), QStringLiteral("Kunden"),
        QStringLiteral("Verwaltung von Kunden-Informationen"), 0, 1, Qt::blue, action);
    EXPECT_EQ(F_TuloMain->findChild<QToolButton*>(QStringLiteral("btnKunden")), kunden);
    EXPECT_EQ(kunden->toolTip(), QStringLiteral("Verwaltung von Kunden-Informationen"));
    EXPECT_EQ(kunden->height(), 26);
    EXPECT_GE(kunden->width(), 83);

    // Click 0 succeeds, 1 and 3 show the text of the exception, and 2 aborts without a box, so
    // four clicks leave two messages. The exceptions have to be caught inside the click, since
    // they must not pass through Qt's signal handling.
    for (mode = 0; mode < 4; ++mode)
        kunden->click();
    EXPECT_EQ(boxes->texts(),
        (QStringList{QStringLiteral("Tabelle Kunden ist gesperrt."), QStringLiteral("Datei fehlt")}));
}

TEST_F(MainWindowTest, AClickOnThePanelsOrThePictureShowsTheAddresses)
{
    int addresses = 0;
    int customers = 0;
    F_TuloMain->setAddressClick([&] { ++addresses; });
    QToolButton* kunden = F_TuloMain->addSpeedButton(QStringLiteral("btnKunden"), QStringLiteral("Kunden"),
        QStringLiteral("Verwaltung von Kunden-Informationen"), 0, 1, Qt::blue, [&] { ++customers; });
    F_TuloMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F_TuloMain));
    TF_TuloMain& w = *F_TuloMain;
    auto middle = [](const QWidget* widget) { return widget->rect().center(); };
    struct Case {
        const char* name;
        QWidget* widget;
        QPoint at;
        int addresses;
        int customers;
    };
    // The last two columns are the expected calls of the address and the customer action; a button
    // runs its own action and not the address one. The first point lies 4 pixels left of the clock
    // panel, halfway down Panel1.
    const Case cases[] = {
        {"the panel beside the buttons", w.Panel1, QPoint(w.Panel4->x() - 4, w.Panel1->height() / 2), 1, 0},
        {"the clock panel", w.Panel4, QPoint(2, 2), 1, 0},
        {"the date", w.lbDatum, middle(w.lbDatum), 1, 0},
        {"the time", w.lbUhrzeit, middle(w.lbUhrzeit), 1, 0},
        {"the picture", w.Image1, middle(w.Image1), 1, 0},
        {"a button", kunden, middle(kunden), 0, 1},
    };
    for (const Case& c : cases) {
        // The counters start at zero again so that a case sees its own click alone.
        addresses = 0;
        customers = 0;
        ClickThroughWindow(c.widget, c.at);
        EXPECT_EQ(addresses, c.addresses) << c.name;
        EXPECT_EQ(customers, c.customers) << c.name;
    }
}

TEST(MainWindowState, IsKeptInItsSectionAndComesBackAtTheNextStart)
{
    TempDir dir;
    // The settings go to the temporary folder, so the state saved by one window is what the next
    // one reads.
    ScopedSettingsFolder settings(dir.path());
    struct Case {
        Qt::WindowState left; // the state the window had when the program ended
        int stored;
        Qt::WindowStates restored;
    };
    const Case cases[] = {
        {Qt::WindowMaximized, 2, Qt::WindowMaximized},
        // A minimised window comes back normal.
        {Qt::WindowMinimized, 1, Qt::WindowNoState},
        {Qt::WindowNoState, 0, Qt::WindowNoState},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CreateMainWindow(false, nullptr));
        F_TuloMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F_TuloMain));
        // Through the other states first, so that every case is a change.
        F_TuloMain->setWindowState(Qt::WindowFullScreen);
        F_TuloMain->setWindowState(c.left);
        // Freed before the ini is opened, so that the file is read as it stands at the end of a
        // run.
        FreeMainWindow();
        const QSettings ini(dir.file(QStringLiteral("VRPlan01.ini")), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("Main/State")).toInt(), c.stored) << c.stored;
        // The normal frame beside the state: a maximised window returns to it.
        for (const char* key : {"Main/Left", "Main/Top", "Main/Width"})
            EXPECT_TRUE(ini.contains(QString::fromLatin1(key))) << key;

        ASSERT_TRUE(CreateMainWindow(false, nullptr));
        // Checked without show(). The mask drops other flags, such as Qt::WindowActive, that would
        // upset the comparison.
        EXPECT_EQ(F_TuloMain->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), c.restored)
            << c.stored;
        FreeMainWindow();
    }
}
