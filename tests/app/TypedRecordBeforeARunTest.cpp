// A run that closes the open tables (backup, restore, reorganisation, client switch, archive move)
// first stores the record being typed in a window; where that record is refused, the run does not
// start, the reason is shown and the keyboard is back in the refused field.
#include "ProgramWindowsFixture.h"
#include "accounts/Auslag.h"
#include "core/rules/RulesKunden.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "masterdata/partners/Kunden.h"
#include "masterdata/staff/Personal.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/DbReorg.h"
#include "shell/clients/MandantSwitch.h"
#include "shell/main/MenuDatensicherung.h"
#include "shell/main/Tulomain.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Waits until the keyboard is in the control; false when it never comes.
bool KeyboardReaches(const QWidget* control)
{
    return control
        && QTest::qWaitFor([control] { return QApplication::focusWidget() == control; }, kLoopHangMs);
}

struct ClosingRun {
    const char* name;
    const char* window; // objectName of the run's modal window, nullptr: it shows none
    std::function<void()> start;
    std::function<bool()> started; // for a run without a window: whether it went through
};

// Each run as the user starts it: the backup and the restore from the main window's menu.
std::vector<ClosingRun> Runs()
{
    const auto menu = [](const char* item) {
        return [item] {
            QApplication::setActiveWindow(F_TuloMain);
            F_TuloMain->findChild<QAction*>(QString::fromLatin1(item))->trigger();
        };
    };
    return {
        {"backup", "F_Datsich", menu("Bu_Save"), {}},
        {"restore", "F_Datsich", menu("BU_Restore"), {}},
        {"reorganisation", "F_DbReorg", [] { ShowDbReorgForm(); }, {}},
        {"archive move", "F_Auslag",
            [] {
                StartAuslagerung(QStringLiteral("Rechkopf.DB"), QStringLiteral("RechSatz.DB"),
                    QStringLiteral("Rechkopf.DB"), QStringLiteral("RechSatz.DB"));
            },
            {}},
        {"client switch", nullptr, [] { SelectMandant(2, false, false); }, [] { return MandantNr == 2; }},
    };
}

class TypedRecordBeforeARun : public ProgramWindows
{
protected:
    void SetUp() override
    {
        ProgramWindows::SetUp();
        ASSERT_TRUE(CreateMainWindow(false, nullptr));
        BuildDatensicherungMenu(*F_TuloMain);
        F_TuloMain->show();
    }

    void TearDown() override
    {
        FreeMainWindow();
        ProgramWindows::TearDown();
    }

    // Insert on the window's grid, then each text typed over its field's edit (by name; an empty
    // text clears it); the keyboard stays in the last edit and nothing is stored.
    static void typeNewRecord(
        QWidget* window, const char* grid, const std::vector<std::pair<const char*, QString>>& fields)
    {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitFor([window] { return window->isActiveWindow(); }, kLoopHangMs));
        auto* g = window->findChild<DbGrid*>(QString::fromLatin1(grid));
        ASSERT_TRUE(g);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Insert);
        for (const auto& [name, text] : fields) {
            auto* edit = window->findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_TRUE(edit) << name;
            edit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            if (text.isEmpty())
                QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, text);
        }
    }

    // Runs it, leaving its window with Esc; the names of the modal windows it showed.
    static QStringList runLeftWithEsc(const ClosingRun& run)
    {
        QStringList shown;
        const ModalScript::Step esc = [&shown](QWidget* modal) {
            shown << modal->objectName();
            QTest::keyClick(modal, Qt::Key_Escape);
        };
        ModalScript script({esc, esc});
        run.start();
        QApplication::processEvents();
        return shown;
    }

    static bool started(const ClosingRun& run, const QStringList& shown)
    {
        return run.window ? shown.contains(QLatin1String(run.window)) : run.started();
    }

    // The row of client 1's table with that number, empty when there is none.
    static QString storedName(const char* table, const char* numberField, int nr, const char* nameField)
    {
        Table t(GetMandantDataPath(1), QString::fromLatin1(table));
        t.open();
        if (!t.locate(QString::fromLatin1(numberField), nr))
            return {};
        return t.fieldByName(QString::fromLatin1(nameField))->asString();
    }

    TF_Kunden& customers()
    {
        ShowKundenForm();
        return *F_Kunden;
    }
};

// Each run on a fresh client of its own (the client switch leaves client 1).
class TypedRecordBeforeEachRun : public TypedRecordBeforeARun, public ::testing::WithParamInterface<int>
{
protected:
    ClosingRun closing() const { return Runs()[GetParam()]; }
};

std::string RunName(const ::testing::TestParamInfo<int>& info)
{
    std::string name = Runs()[info.param].name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

} // namespace

// The road of the report: "Kunden", Insert, a number and a name typed, no F10, then the run and
// Esc: the customer is stored, also where the run shows no window.
TEST_P(TypedRecordBeforeEachRun, StoresTheNewCustomerFirst)
{
    TF_Kunden& w = customers();
    typeNewRecord(&w, "GridKunden",
        {{"DBEditK_Nr", QStringLiteral("55")}, {"DBEditK_Name1", QStringLiteral("Neu GmbH")}});
    ASSERT_EQ(dm().TabKunden->state(), dsInsert);
    const QStringList shown = runLeftWithEsc(closing());
    EXPECT_TRUE(started(closing(), shown)) << shown.join(u',').toStdString();
    EXPECT_EQ(storedName("Kunden.DB", "K_Nr", 55, "K_Name1"), QStringLiteral("Neu GmbH"));
}

// A number another customer has, typed and not left: the run does not start, the box says why,
// the keyboard is back in the number and the typed customer is still there to correct.
TEST_P(TypedRecordBeforeEachRun, DoesNotStartWhereTheNewCustomerIsRefused)
{
    TF_Kunden& w = customers();
    typeNewRecord(&w, "GridKunden",
        {{"DBEditK_Name1", QStringLiteral("Neu GmbH")}, {"DBEditK_Nr", QStringLiteral("12")}});
    boxes->clear();
    const QStringList shown = runLeftWithEsc(closing());
    EXPECT_FALSE(started(closing(), shown)) << shown.join(u',').toStdString();
    EXPECT_EQ(MandantNr, 1);
    EXPECT_TRUE(boxes->texts().contains(NumberTakenText)) << boxes->texts().join(u'|').toStdString();
    EXPECT_TRUE(KeyboardReaches(w.findChild<QWidget*>(QStringLiteral("DBEditK_Nr"))));
    EXPECT_EQ(QApplication::activeWindow(), &w);
    EXPECT_EQ(dm().TabKunden->state(), dsInsert);
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("DBEditK_Name1"))->text(), QStringLiteral("Neu GmbH"));
    EXPECT_EQ(storedRows(dm().TabKunden), 1);
}

INSTANTIATE_TEST_SUITE_P(Runs, TypedRecordBeforeEachRun, ::testing::Range(0, int(Runs().size())), RunName);

// The same for a new employee in "Mitarbeiter" before the backup from the menu.
TEST_F(TypedRecordBeforeARun, ANewEmployeeIsStoredBeforeTheBackup)
{
    ShowPersonalForm();
    typeNewRecord(F_Personal, "GridPersonal",
        {{"DBEditPNr", QStringLiteral("7")}, {"DBEditP_Name1", QStringLiteral("Neumann")}});
    ASSERT_EQ(dm().TabPersonal->state(), dsInsert);
    const QStringList shown = runLeftWithEsc(Runs().front());
    EXPECT_EQ(shown, QStringList{QStringLiteral("F_Datsich")});
    EXPECT_EQ(storedName("Personal.DB", "P_Nr", 7, "P_Name1"), QStringLiteral("Neumann"));
}

// A new employee without a number: the backup does not start, the reason is shown, the keyboard
// is back in the number field the user left empty.
TEST_F(TypedRecordBeforeARun, TheBackupWaitsForANewEmployeeWithoutNumber)
{
    ShowPersonalForm();
    typeNewRecord(
        F_Personal, "GridPersonal", {{"DBEditP_Name1", QStringLiteral("Neumann")}, {"DBEditPNr", QString()}});
    boxes->clear();
    const QStringList shown = runLeftWithEsc(Runs().front());
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u',').toStdString();
    EXPECT_EQ(boxes->texts(), QStringList{NumberTakenText});
    EXPECT_TRUE(KeyboardReaches(F_Personal->findChild<QWidget*>(QStringLiteral("DBEditPNr"))));
    EXPECT_EQ(dm().TabPersonal->state(), dsInsert);
    EXPECT_EQ(F_Personal->findChild<QLineEdit*>(QStringLiteral("DBEditP_Name1"))->text(),
        QStringLiteral("Neumann"));
    EXPECT_EQ(storedRows(dm().TabPersonal), 1);
}
