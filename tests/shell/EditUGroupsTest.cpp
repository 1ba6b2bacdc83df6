/*
 * Checks the editor for user groups through its grids and buttons, then compares with the records
 * as stored. Changing a right touches only the window's EditGroup until it is saved, while
 * creating or deleting a group reaches the stored data at once. Slots matter throughout: a group's
 * row is also its bit in a user's group mask.
 */
#include "shell/rights/EditUGroups.h"

#include "RightsEditorFixture.h"
#include "support/ModalScript.h"

#include <QInputDialog>
#include <QPushButton>

#include <memory>
#include <optional>

namespace
{

class GroupRightsTest : public RightsEditorTest
{
protected:
    // Prepare() runs after the groups were added, so a test has to create its records before it
    // calls this.
    std::unique_ptr<TF_EditUGroups> open()
    {
        auto w = std::make_unique<TF_EditUGroups>();
        w->Prepare();
        w->show();
        return w;
    }
    // Answers the input box "Gruppenbezeichnung eingeben"; an empty optional cancels it.
    static ModalScript::Step answer(const std::optional<QString>& name)
    {
        // Captures the name by value, because the step runs later, when the box opens, and the
        // argument is gone by then.
        return [=](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Gruppenbezeichnung eingeben");
            EXPECT_EQ(box->labelText(), "Neue Gruppe:");
            if (!name) {
                box->reject();
                return;
            }
            box->setTextValue(*name);
            box->accept();
        };
    }
};

} // namespace

TEST_F(GroupRightsTest, GroupRightClicksCascadeOnlyWhenGiven)
{
    addGroup("Buero", {});
    auto w = open();
    EXPECT_EQ(w->EditGroup.name, "Buero");
    // Row 1 is function 2, as rows count from 0. Columns 1 to 6 stand for ansehen, drucken,
    // ändern, erzeugen, exportieren and löschen, in the order of the signs in rightsRow. Giving
    // löschen also gives ansehen and ändern, hence "*-*--*".
    clickCell(w->GridRights, 1, 6); // löschen for function 2
    EXPECT_EQ(rightsRow(w->GridRights, 2), "*-*--*");
    clickCell(w->GridRights, 1, 1); // taking ansehen takes only it
    EXPECT_EQ(rightsRow(w->GridRights, 2), "--*--*");
    clickCell(w->GridRights, 2, 2); // drucken for function 3
    EXPECT_EQ(rightsRow(w->GridRights, 3), "**----");
    EXPECT_TRUE(w->btnSpeichern->isEnabled());
    w->btnSpeichern->click();
    EXPECT_FALSE(w->btnSpeichern->isEnabled());
    EXPECT_EQ(stored("Buero", true).rights[2], RightChange | RightDelete);
    EXPECT_EQ(stored("Buero", true).rights[3], RightView | RightPrint);
}

TEST_F(GroupRightsTest, NewGroupAsksAgainForATakenNameAndStopsAt24)
{
    addGroup("Buero", {});
    auto w = open();
    {
        // "BUERO" is refused because names are compared without regard to case, and the empty name
        // is refused too. Only the third answer creates a group.
        ModalScript script(
            {answer(QStringLiteral("BUERO")), answer(QString()), answer(QStringLiteral("Lager"))});
        w->btnNeueGruppe->click();
        EXPECT_EQ(script.remaining(), 0);
    }
    EXPECT_TRUE(boxes->texts().isEmpty()) << "a taken name asks again without a message";
    EXPECT_EQ(w->GridGroups->item(1, 0)->text(), "Lager");
    EXPECT_EQ(w->GridGroups->currentRow(), 1);
    EXPECT_EQ(w->EditGroup.name, "Lager");
    EXPECT_FALSE(stored("Lager", true).name.isEmpty());
    {
        ModalScript script({answer(std::nullopt)});
        w->btnNeueGruppe->click();
    }
    // Buero and Lager hold the first two slots, so counting from 3 fills the rest. The next click
    // must give the message without opening the input box, for which no answer is scripted.
    for (int i = 3; i <= GroupSlotCount; ++i)
        addGroup(QStringLiteral("Gruppe %1").arg(i), {});
    w->btnNeueGruppe->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Sie können keine weiteren Benutzergruppen anlegen!"});
}

TEST_F(GroupRightsTest, DeletingAGroupRecomputesItsMembers)
{
    addGroup("Buero", {{2, RightView | RightPrint}});
    addGroup("Lager", {{2, RightView}});
    // Bit 0 of the mask is Buero and bit 1 is Lager. Right 7 comes from neither group, so it is
    // Anna's own.
    addUser("Anna", UserLevelUser, {{2, RightView | RightPrint}, {7, RightView}}, 0b011);
    auto w = open();
    boxes->enqueue(MessageAnswer::Yes);
    w->btnLoeschen->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie die Benutzergruppe Buero löschen?"});
    // The slot is emptied but the rows below do not move up; otherwise bit 1 in Anna's mask would
    // point to another group.
    EXPECT_EQ(w->GridGroups->item(0, 0)->text(), "");
    EXPECT_TRUE(stored("Buero", true).name.isEmpty());
    const TUserRecord anna = stored("Anna");
    EXPECT_EQ(anna.groups, 0b010u);
    // Printing came from Buero alone and is taken away, while viewing is still granted by Lager.
    EXPECT_EQ(anna.rights[2], RightView) << "what Lager grants stays";
    EXPECT_EQ(anna.rights[7], RightView);
}

TEST_F(GroupRightsTest, SavingKeepsAnotherWorkstationsGroupsAndUsers)
{
    addGroup("Buero", {});
    auto w = open();
    clickCell(w->GridRights, 0, 1);
    // These records are written after the window was opened, so saving the window's older picture
    // of the file as a whole would wipe them out.
    otherWorkstation([] {
        ASSERT_TRUE(AddGroup(record("Lager", {{4, RightView}})));
        TUserRecord user = record("Extern", {});
        SetRecordPassword(user, "extern1");
        ASSERT_TRUE(AddUser(user, UserLevelUser));
    });
    boxes->enqueue(MessageAnswer::Yes);
    w->close();
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie die Änderungen für Gruppe Buero speichern?"});
    EXPECT_EQ(stored("Buero", true).rights[1], RightView);
    EXPECT_EQ(stored("Lager", true).rights[4], RightView);
    EXPECT_FALSE(stored("Extern").name.isEmpty());
}

TEST_F(GroupRightsTest, AnEmptySlotHasNoRightsToEdit)
{
    addGroup("Buero", {{1, RightView}});
    auto w = open();
    // Row 5 has no group. A click on a right there must neither set a sign nor mark the window as
    // modified, since there is no record to save it to.
    clickCell(w->GridGroups, 5, 0);
    EXPECT_TRUE(w->EditGroup.name.isEmpty());
    EXPECT_EQ(rightsRow(w->GridRights, 1), "------");
    clickCell(w->GridRights, 0, 1);
    EXPECT_EQ(rightsRow(w->GridRights, 1), "------");
    EXPECT_FALSE(w->Modified);
}
