/*
 * Checks the editor for a user's rights, group memberships and password as the logged-in user sees
 * it. Clicks change the window's EditUser and set Modified; the stored record follows only with
 * Speichern or a confirmed question, whereas new users, passwords and deletions are stored
 * directly. What can be given depends on the current user, so tests that need another editor set
 * him before they open the window.
 */
#include "shell/rights/EditURights.h"

#include "RightsEditorFixture.h"
#include "shell/rights/LoginDialog.h"
#include "support/ModalScript.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace
{

class UserRightsTest : public RightsEditorTest
{
protected:
    // The window as ShowUserRights prepares it, for the logged-in user.
    std::unique_ptr<TF_EditURights> open()
    {
        auto w = std::make_unique<TF_EditURights>();
        w->Prepare();
        w->show();
        return w;
    }
    // Returns -1 if the name is not listed. Callers look the row up by name because users added
    // meanwhile may change the list.
    static int rowOf(const TF_EditURights& w, const QString& name)
    {
        for (int r = 0; r < w.GridUsers->rowCount(); ++r) {
            if (w.GridUsers->item(r, 0)->text() == name)
                return r;
        }
        return -1;
    }
    static QStringList listed(const TF_EditURights& w)
    {
        QStringList names;
        for (int r = 0; r < w.GridUsers->rowCount(); ++r)
            names << w.GridUsers->item(r, 0)->text();
        return names;
    }
    // Types into the login-style dialog and presses OK.
    static ModalScript::Step typeLogin(const QString& name, const QString& password)
    {
        // The step captures its texts by value, as it runs only once the dialog is open.
        return [=](QWidget* modal) {
            auto* dialog = qobject_cast<LoginDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // When a password is changed the user name is read-only and already filled in, so the
            // name given to this helper is ignored there.
            if (!dialog->edUserName->isReadOnly())
                dialog->edUserName->setText(name);
            dialog->edPassword->setText(password);
            dialog->btnOk->click();
        };
    }
};

struct ClickCase {
    const char* name;
    // The function counts from 1 as in the rights arrays; the test subtracts 1 to get the grid
    // row.
    std::vector<std::pair<int, int>> clicks; // (function, column)
    const char* function2; // cells of function 2 afterwards
    const char* function3;
};

} // namespace

TEST_F(UserRightsTest, RightsClicksAreLimitedByTheEditor)
{
    // The submaster lacks "löschen" for function 2 and holds only "ansehen" for function 3.
    addUser("Sub1", UserLevelSubmaster, {{2, 31}, {3, RightView}});
    addUser("Anna", UserLevelUser, {{3, RightView | RightDelete}});
    // Must come before open(), since the list and the limits on giving rights follow the current
    // user.
    ASSERT_TRUE(SetCurrentUser("Sub1"));
    // Giving a right brings along what it needs: erzeugen adds ändern and ansehen. In the fourth
    // case the row goes from "*-**--" to "****--" and is emptied when ansehen is taken. In the
    // fifth, the second click on erzeugen removes only that sign and leaves "*-*---".
    const ClickCase cases[] = {
        {"a right the editor lacks is not given", {{2, 6}}, "------", "*-----"},
        {"erzeugen gives ändern and ansehen", {{2, 4}}, "*-**--", "*-----"},
        {"exportieren gives ansehen", {{2, 5}}, "*---*-", "*-----"},
        {"taking ansehen takes the row", {{2, 4}, {2, 2}, {2, 1}}, "------", "*-----"},
        {"taking another bit takes only it", {{2, 4}, {2, 4}}, "*-*---", "*-----"},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new window on the stored rights, which no earlier case has changed.
        auto w = open();
        ASSERT_EQ(listed(*w), QStringList{"Anna"});
        EXPECT_EQ(rightsRow(w->GridRights, 3), "*----*");
        for (const auto& [function, column] : c.clicks)
            clickCell(w->GridRights, function - 1, column);
        EXPECT_EQ(rightsRow(w->GridRights, 2), c.function2);
        // The delete right of function 3 the submaster lacks is gone after his first click.
        EXPECT_EQ(rightsRow(w->GridRights, 3), c.function3);
        // Holds for the first case as well: its click on löschen gives nothing, but the same click
        // strips the delete right of function 3, so there is a change to save.
        EXPECT_TRUE(w->Modified);
        EXPECT_TRUE(w->btnSpeichern->isEnabled());
        EXPECT_EQ(stored("Anna").rights[3], RightView | RightDelete) << "nothing saved before Speichern";
        // Clears the mark so that the window no longer counts as changed when it goes at the end
        // of the pass.
        w->Modified = false;
    }
}

TEST_F(UserRightsTest, MembershipAddsAndRecomputesRights)
{
    // The groups overlap on function 2, which shows whether leaving one of them respects what the
    // other still grants. Leser grants nothing beyond what Anna has by then.
    addGroup("Buero", {{2, RightView | RightPrint}, {5, RightView}});
    addGroup("Lager", {{1, RightView | RightChange}, {2, RightView}});
    addGroup("Leser", {{2, RightView}});
    addUser("Anna", UserLevelUser, {{7, RightView}});
    auto w = open();
    ASSERT_EQ(w->GridGroups->item(0, 0)->text(), "Buero");

    // A click in column 1 toggles the membership and adds the group's rights to those the user
    // has.
    clickCell(w->GridGroups, 0, 1); // joins Buero
    clickCell(w->GridGroups, 1, 1); // joins Lager
    EXPECT_EQ(w->GridGroups->item(0, 1)->text(), "*");
    EXPECT_EQ(w->GridGroups->item(1, 1)->text(), "*");
    // Function 1 comes from Lager, function 5 from Buero, and function 2 is the union of both.
    EXPECT_EQ(rightsRow(w->GridRights, 1), "*-*---");
    EXPECT_EQ(rightsRow(w->GridRights, 2), "**----");
    EXPECT_EQ(rightsRow(w->GridRights, 5), "*-----");

    // Leser adds nothing new: no membership.
    clickCell(w->GridGroups, 2, 1);
    EXPECT_EQ(w->GridGroups->item(2, 1)->text(), "");
    // Bits 0 and 1 are set for Buero and Lager; bit 2 for Leser stays clear.
    EXPECT_EQ(w->EditUser.groups, 0b011u);

    // Leaving Buero takes its rights; what Lager grants stays, and so does the user's own right 7.
    clickCell(w->GridGroups, 0, 1);
    EXPECT_EQ(w->GridGroups->item(0, 1)->text(), "");
    EXPECT_EQ(rightsRow(w->GridRights, 2), "*-----");
    EXPECT_EQ(rightsRow(w->GridRights, 5), "------");
    EXPECT_EQ(rightsRow(w->GridRights, 1), "*-*---");
    EXPECT_EQ(rightsRow(w->GridRights, 7), "*-----");

    w->btnSpeichern->click();
    EXPECT_FALSE(w->btnSpeichern->isEnabled());
    const TUserRecord saved = stored("Anna");
    EXPECT_EQ(saved.groups, 0b010u);
    // The file must hold the recomputed rights and not the union from before Buero was left.
    EXPECT_EQ(saved.rights[1], RightView | RightChange);
    EXPECT_EQ(saved.rights[2], RightView);
    EXPECT_EQ(saved.rights[5], 0);
    EXPECT_EQ(saved.rights[7], RightView);
}

TEST_F(UserRightsTest, SavingKeepsWhatAnotherWorkstationSavedMeanwhile)
{
    addUser("Anna", UserLevelUser);
    addUser("Bernd", UserLevelUser);
    auto w = open();
    // Leaves an unsaved change in the window before the other workstation writes to the same file.
    clickCell(w->GridRights, 3, 1); // Anna may view function 4

    // Each call touches something the open window has read or cannot know: a new user, Anna's
    // password, another user's right and a new group. The save below may write Anna's own rights
    // only, with her password as it is in the file.
    otherWorkstation([] {
        TUserRecord extern_ = record("Extern", {{9, RightView}});
        SetRecordPassword(extern_, "extern1");
        ASSERT_TRUE(AddUser(extern_, UserLevelUser));
        ASSERT_TRUE(SetUserPassword("Anna", "anderes1"));
        TUserRecord bernd;
        ASSERT_TRUE(GetUserByName("Bernd", bernd));
        bernd.rights[8] = RightView;
        ASSERT_TRUE(UpdateUserAndSave(bernd));
        ASSERT_TRUE(AddGroup(record("Neu", {{10, RightView}})));
    });

    w->btnSpeichern->click();
    EXPECT_EQ(stored("Anna").rights[4], RightView);
    EXPECT_EQ(stored("Extern").rights[9], RightView) << "the other workstation's new user is kept";
    EXPECT_EQ(stored("Bernd").rights[8], RightView) << "the other workstation's change is kept";
    EXPECT_EQ(stored("Neu", true).rights[10], RightView) << "the other workstation's group is kept";
    // EditUser was read before the password changed, so writing that record back as it stands
    // would restore the old one.
    EXPECT_TRUE(CheckUserPassword("Anna", "anderes1")) << "the password set meanwhile is kept";

    // The next user shown comes from the file as it is now.
    clickCell(w->GridUsers, rowOf(*w, "Bernd"), 0);
    EXPECT_EQ(rightsRow(w->GridRights, 8), "*-----");
}

TEST_F(UserRightsTest, ListShowsLowerLevelsOnlyAndNoPasswords)
{
    addUser("Zweiter", UserLevelMaster);
    addUser("Sub1", UserLevelSubmaster);
    addUser("Anna", UserLevelUser);
    {
        auto w = open();
        // The second master is missing because the list holds only levels below the editor's own.
        EXPECT_EQ(listed(*w), (QStringList{"Sub1", "Anna"}));
        EXPECT_TRUE(w->btnNeuerSubmaster->isVisibleTo(w.get()));
        EXPECT_EQ(w->GridUsers->item(0, 2)->text(), "   S");
        // The same eight signs for each user, whatever the password and its length.
        for (int r = 0; r < w->GridUsers->rowCount(); ++r)
            EXPECT_EQ(w->GridUsers->item(r, 1)->text(), "********");
        EXPECT_EQ(w->EditUser.name, "Sub1") << "the first user is shown";
    }
    // The first window is gone by now; the submaster is then offered neither his own entry nor the
    // button for further submasters.
    ASSERT_TRUE(SetCurrentUser("Sub1"));
    auto w = open();
    EXPECT_EQ(listed(*w), QStringList{"Anna"});
    EXPECT_FALSE(w->btnNeuerSubmaster->isVisibleTo(w.get()));
}

TEST_F(UserRightsTest, NewUserNeedsAFreeNameAndLongEnoughTexts)
{
    addUser("Anna", UserLevelUser);
    auto w = open();
    struct Case {
        const char* name;
        QString user;
        QString password;
        const char* error; // nullptr: accepted
    };
    // The cases run on one window and build on each other: the refused ones must leave the list as
    // it was, and the accepted one comes last because it changes it. Blanks around name and
    // password are cut off, so "  Berta  " is stored as "Berta".
    const Case cases[] = {
        {"three characters", "Bob", "passwort1", "Der Benutzername muss mindestens 4 Zeichen lang sein!"},
        {"taken in another case", "ANNA", "passwort1", "Der Benutzername ist bereits vergeben!"},
        {"five-character password", "Berta", "12345", "Das Passwort muss mindestens 6 Zeichen lang sein!"},
        {"accepted", "  Berta  ", " geheim7 ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        ModalScript script({typeLogin(c.user, c.password)});
        w->btnNeuerBenutzer->click();
        EXPECT_EQ(script.remaining(), 0);
        if (c.error) {
            ASSERT_EQ(boxes->texts(), QStringList{QString::fromUtf8(c.error)});
            EXPECT_EQ(w->EditUser.name, "Anna") << "the user shown before stays";
            EXPECT_EQ(listed(*w), QStringList{"Anna"});
        } else {
            EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
            EXPECT_EQ(listed(*w), (QStringList{"Anna", "Berta"}));
            EXPECT_EQ(w->EditUser.name, "Berta");
            // The new user is appended below Anna and becomes the one being edited.
            EXPECT_EQ(w->GridUsers->currentRow(), 1);
            EXPECT_EQ(stored("Berta").level, UserLevelUser);
            // Checked without the blanks that were typed, since they are trimmed before the
            // password is stored.
            EXPECT_TRUE(CheckUserPassword("Berta", "geheim7"));
            // The record must not contain the password in plain text.
            EXPECT_FALSE(stored("Berta").password.contains("geheim7"));
        }
    }
}

TEST_F(UserRightsTest, PasswordChangeAndDeletion)
{
    addUser("Anna", UserLevelUser);
    addUser("Bernd", UserLevelUser);
    auto w = open();
    {
        // "kurz" has four characters, two fewer than needed. The dialog closes after one try, so a
        // single scripted step is enough.
        ModalScript script({typeLogin({}, "kurz")});
        w->btnPasswort->click();
        EXPECT_EQ(boxes->texts(), QStringList{"Das Passwort muss mindestens 6 Zeichen lang sein!"});
    }
    boxes->clear();
    {
        ModalScript script({typeLogin({}, "neues-Passwort")});
        w->btnPasswort->click();
        EXPECT_EQ(boxes->texts(), QStringList{"Neues Passwort wurde gespeichert."});
    }
    // The new password counts at once, without Speichern.
    EXPECT_TRUE(CheckUserPassword("Anna", "neues-Passwort"));

    boxes->clear();
    // The answer is queued before the click because the question is answered while the click is
    // still being handled.
    boxes->enqueue(MessageAnswer::No);
    w->btnLoeschen->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie den Benutzer Anna aus der Benutzerliste löschen?"});
    EXPECT_EQ(listed(*w), (QStringList{"Anna", "Bernd"}));
    boxes->enqueue(MessageAnswer::Yes);
    w->btnLoeschen->click();
    EXPECT_EQ(listed(*w), QStringList{"Bernd"});
    // After the deletion the remaining user is loaded, so no rights of the deleted one stay open
    // for editing.
    EXPECT_EQ(w->EditUser.name, "Bernd");
    EXPECT_TRUE(stored("Anna").name.isEmpty());
}

TEST_F(UserRightsTest, UnsavedChangesAreOfferedBeforeTheNextUserAndOnClose)
{
    addUser("Anna", UserLevelUser);
    addUser("Bernd", UserLevelUser);
    auto w = open();
    // Function 1, drucken, which also gives ansehen.
    clickCell(w->GridRights, 0, 2);
    boxes->enqueue(MessageAnswer::No);
    // Choosing another row brings the question first. With No the change is dropped and the window
    // goes on to Bernd.
    clickCell(w->GridUsers, 1, 0);
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie die Änderungen für Benutzer Anna speichern?"});
    EXPECT_EQ(stored("Anna").rights[1], 0);
    EXPECT_EQ(w->EditUser.name, "Bernd");

    clickCell(w->GridRights, 0, 2);
    boxes->clear();
    // The same change is now made for Bernd and confirmed on closing, which stores both bits.
    boxes->enqueue(MessageAnswer::Yes);
    w->close();
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie die Änderungen für Benutzer Bernd speichern?"});
    EXPECT_EQ(stored("Bernd").rights[1], RightView | RightPrint);
}

TEST_F(UserRightsTest, TabGoesAlongTheButtonsThenThroughTheGrids)
{
    auto w = open();
    QStringList order;
    // The focus chain is a ring, so the walk can start at any widget; this button is the first in
    // the expected order.
    QWidget* at = w->btnNeuerBenutzer;
    for (int i = 0; i < 9; ++i, at = at->nextInFocusChain()) {
        // The chain also runs through labels, containers and inner widgets that do not take Tab,
        // or that lie outside the window; these are stepped over. The outer loop then moves on by
        // one, so the same widget is not counted twice.
        while (!(at->focusPolicy() & Qt::TabFocus) || !w->isAncestorOf(at))
            at = at->nextInFocusChain();
        order << at->objectName();
    }
    EXPECT_EQ(order,
        (QStringList{"btnNeuerBenutzer", "btnNeuerSubmaster", "btnPasswort", "btnSpeichern", "btnLoeschen",
            "btnInfo", "GridUsers", "GridGroups", "GridRights"}));
}
