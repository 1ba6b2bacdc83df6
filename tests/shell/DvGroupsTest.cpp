/*
 * Checks the window for document groups on the real group table: copying a group from the context
 * menu, choosing its default folder in a file dialog, and the state left behind after closing. The
 * helper points group 2 at the test's own folder, and because the window works on the same shared
 * table, the tests read the outcome straight from that table's current row.
 */
#include "shell/viewers/DvGroups.h"

#include "datamodule/RulesMasterFixture.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "support/FileDialogAnswer.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/WindowClicks.h"

#include <QDir>
#include <QFileDialog>

namespace
{

// The group table open on group 2, which keeps its documents under "Bilder" in the folder.
Table* openGroupsOnBilder(const QString& folder)
{
    // Leaves the cursor on group 2 in browse state, with the path posted. The window opened
    // afterwards therefore shows this group, and the caller has to close the table.
    Table* groups = DataModule1->TabDvGroups;
    groups->open();
    EXPECT_TRUE(groups->locate("DG_ID", 2));
    groups->edit();
    groups->fieldByName("DG_Defpath")->setAsString(folder + "/Bilder/");
    groups->post();
    return groups;
}

} // namespace

TEST_F(RulesMasterFixture, DvGroupCopyGetsTheSettingsAndANewId)
{
    Table* groups = openGroupsOnBilder(home.path());
    TF_DvGroups window;
    const char* const fields[] = {"DG_Type", "DG_Name", "DG_Mask", "DG_Prefix", "DG_Suffix", "DG_Defpath"};
    // The values are taken before the copy, because afterwards the cursor stands on the new row
    // and the same field calls read the copy. DG_ID is not in the list, as it must differ.
    QVariantList original;
    for (const char* field : fields)
        original << groups->fieldByName(field)->value();
    const int before = groups->recordCount();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The right button on the row, then "Gruppe kopieren" in its menu.
    const int row = groups->currentRow();
    ChooseFromContextMenu(
        window.DBGrid1->viewport(), CellCentre(window.DBGrid1, row, 1), QStringLiteral("Gruppe kopieren"));
    EXPECT_EQ(groups->recordCount(), before + 1);
    EXPECT_EQ(groups->state(), dsBrowse);
    // The copy is already posted here, so the id is the one stored in the table.
    EXPECT_EQ(groups->fieldByName("DG_ID")->asInteger(), 11) << "the next free id";
    QVariantList copied;
    for (const char* field : fields)
        copied << groups->fieldByName(field)->value();
    EXPECT_EQ(copied, original);
    EXPECT_EQ(groups->fieldByName("DG_Name")->asString(), "Bilder");
    groups->close();
}

TEST_F(RulesMasterFixture, DvGroupDefaultFolderIsChosenByADoubleClick)
{
    // The folder must exist before the dialog is asked to accept it.
    QDir().mkpath(home.path() + "/Bilder/Neu");
    Table* groups = openGroupsOnBilder(home.path());
    TF_DvGroups window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Filled from inside the modal dialog and checked only after the double click has returned.
    QString started;
    ModalScript script{[&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        started = dialog->directory().absolutePath();
        AcceptFileDialogWith(dialog, home.path() + "/Bilder/Neu");
    }};
    DoubleClickAt(window.DG_Defpath, window.DG_Defpath->rect().center());
    EXPECT_EQ(script.remaining(), 0);
    // The stored path ends in a slash, which the dialog's directory lacks; the chosen folder gets
    // its slash back when it is written to the field.
    EXPECT_EQ(started, home.path() + "/Bilder");
    // The choice is left in an open edit and not posted, so the test cancels it before closing the
    // table.
    EXPECT_EQ(groups->state(), dsEdit);
    EXPECT_EQ(groups->fieldByName("DG_Defpath")->asString(), home.path() + "/Bilder/Neu/");
    groups->cancel();
    groups->close();
}

TEST_F(RulesMasterFixture, DvGroupFolderDialogStartsInAnExistingFolder)
{
    QDir().mkpath(home.path() + "/Bilder");
    EXPECT_EQ(DvGroupStartFolder(home.path() + "/Bilder/"), home.path() + "/Bilder");
    // "Weg" was not created, so the program folder is used instead, just as for an empty path.
    EXPECT_EQ(DvGroupStartFolder(home.path() + "/Weg/"), QDir::cleanPath(ProgramFolder));
    EXPECT_EQ(DvGroupStartFolder(QString()), QDir::cleanPath(ProgramFolder));
}

TEST_F(RulesMasterFixture, DvGroupsWindowRestoresTheRefreshAndClosesItsTable)
{
    // Both starting states are needed: a window that simply switched the refresh on at the end
    // would pass with true and fail with false.
    for (bool wasOn : {true, false}) {
        SCOPED_TRACE(wasOn);
        wasOn ? EnableAutoRefresh() : DisableAutoRefresh();
        // The start values are the opposite of what is expected, so the checks fail if the script
        // did not run.
        bool refreshWhileOpen = true;
        bool tableOpen = false;
        ModalScript script({[&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), "F_DvGroups");
            refreshWhileOpen = GetAutoRefresh();
            tableOpen = dm().TabDvGroups->isActive();
            modal->close();
        }});
        ShowDvGroupsForm();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_FALSE(refreshWhileOpen);
        EXPECT_TRUE(tableOpen);
        EXPECT_EQ(GetAutoRefresh(), wasOn);
        EXPECT_FALSE(dm().TabDvGroups->isActive());
    }
}
