/*
 * Tests the login at three levels: the dialog alone, the program start with the login in front of
 * the main window, and the check event behind the login component. A checker function decides on
 * each name and password, and checkMueller knows the single valid pair. The dialog tests press the
 * buttons directly, while the start tests give a ModalScript one step per attempt, because
 * CreateMainWindow runs the dialog within its own call. Those tests also send the settings to a
 * temporary folder and read the ini file back to see which user was remembered.
 */
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/main/Tulomain.h"
#include "shell/rights/LoginComponent.h"
#include "shell/rights/LoginDialog.h"
#include "support/ModalScript.h"
#include "support/ScopedSettingsFolder.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

const QString rightPassword = QStringLiteral("Geheim#1");

// Both comparisons respect case, so "müller" and "geheim#1" are refused.
bool checkMueller(const QString& user, const QString& password)
{
    return user == QStringLiteral("Müller") && password == rightPassword;
}

// One attempt typed into the login dialog.
ModalScript::Step attempt(const QString& user, const QString& password)
{
    // Captures by value, since the step runs after this function has returned and its arguments
    // are gone.
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<LoginDialog*>(modal);
        // A failed ASSERT leaves this step only; the test that set up the script goes on.
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("edUserName"))->setText(user);
        dialog->findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(password);
        dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    };
}

// Opens the file with a QSettings of its own. The slash parts the group "Login Dialog" from the
// key "Last Logged User"; a missing file or key yields an empty string.
QString storedLastUser(const QString& folder)
{
    QSettings ini(folder + QStringLiteral("/VRPlan01.ini"), QSettings::IniFormat);
    return ini.value(QStringLiteral("Login Dialog/Last Logged User")).toString();
}

struct AttemptCase {
    const char* name;
    QStringList passwords; // typed one after the other; "<cancel>" presses "Abbrechen"
    bool accepted;
    // Counts refused attempts only: neither the accepted password nor a cancel adds to it.
    int failed;
};

} // namespace

// No limit is set here, so this also pins down the default: the third refusal closes the dialog as
// rejected, while a right password on the third try still gets in.
TEST(LoginDialog, AttemptsEndInSuccessOrFailure)
{
    const QString cancel = QStringLiteral("<cancel>");
    const AttemptCase cases[] = {
        {"right at once", {rightPassword}, true, 0},
        {"right at the third try", {QStringLiteral("x"), QStringLiteral("geheim#1"), rightPassword}, true, 2},
        {"three wrong", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, false, 3},
        {"cancelled after one wrong", {QStringLiteral("a"), cancel}, false, 1},
    };
    for (const AttemptCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoginDialog dialog;
        dialog.setChecker(checkMueller);
        dialog.setUserName(QStringLiteral("Müller"));
        dialog.show();
        for (const QString& password : c.passwords) {
            // Being open before every entry shows that no earlier attempt has closed the dialog.
            ASSERT_TRUE(dialog.isVisible()) << "dialog closed too early";
            if (password == cancel) {
                dialog.btnCancel->click();
                continue;
            }
            dialog.edPassword->setText(password);
            dialog.btnOk->click();
            // The field is emptied after the accepted attempt too, not just after a refusal.
            EXPECT_TRUE(dialog.edPassword->text().isEmpty()) << "password kept in the field";
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(dialog.failedAttempts(), c.failed);
    }
}

TEST(LoginDialog, FailedAttemptSaysHowManyAreLeft)
{
    LoginDialog dialog;
    int calls = 0;
    // Refuses on the first call and throws on the second, so both kinds of failure run against the
    // same attempt count.
    dialog.setChecker([&](const QString&, const QString&) -> bool {
        if (++calls == 1)
            return false;
        throw std::runtime_error("Rechtedatei nicht lesbar");
    });
    dialog.show();
    dialog.btnOk->click();
    EXPECT_EQ(
        dialog.lbMessage->text(), QStringLiteral("Benutzername oder Passwort ist falsch. Noch 2 Versuche."));
    // A failing check counts as a refused attempt and says why.
    dialog.btnOk->click();
    // The exception's text takes the place of the usual sentence. Of three attempts two are used
    // up, so the rest is given in the singular.
    EXPECT_EQ(dialog.lbMessage->text(), QStringLiteral("Rechtedatei nicht lesbar Noch ein Versuch."));
    EXPECT_TRUE(dialog.isVisible());
}

TEST(LoginDialog, WithoutCheckerNobodyGetsIn)
{
    LoginDialog dialog;
    // With a single attempt allowed, one refusal already decides the result.
    dialog.setMaxAttempts(1);
    dialog.show();
    dialog.edUserName->setText(QStringLiteral("Admin"));
    dialog.edPassword->setText(QStringLiteral("irgendwas"));
    dialog.btnOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(MainWindowLogin, ThreeWrongPasswordsFail)
{
    TempDir dir;
    ScopedSettingsFolder settings(dir.path());
    ScopedMessageScript boxes;
    QStringList seen;
    ModalScript script{attempt(QStringLiteral("Müller"), QStringLiteral("a")),
        attempt(QStringLiteral("Müller"), QStringLiteral("b")),
        attempt(QStringLiteral("Müller"), QStringLiteral("c"))};
    // Records each pair before passing it on, which proves that all three attempts reached the
    // checker, and in the order typed.
    const bool ok = CreateMainWindow(true, [&](const QString& user, const QString& password) {
        seen << user + QLatin1Char('/') + password;
        return checkMueller(user, password);
    });
    EXPECT_FALSE(ok);
    // Zero steps left means that the dialog asked exactly as often as the script had answers.
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(seen,
        (QStringList{QStringLiteral("Müller/a"), QStringLiteral("Müller/b"), QStringLiteral("Müller/c")}));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(
        boxes->last().text, QStringLiteral("Die Anmeldung ist fehlgeschlagen. Das Programm wird beendet."));
    // A failed login still leaves the window object behind, hidden and without a title, so the
    // caller has to free it.
    ASSERT_NE(F_TuloMain, nullptr);
    EXPECT_FALSE(F_TuloMain->isVisible());
    EXPECT_TRUE(F_TuloMain->windowTitle().isEmpty()) << "FormCreate ran without a user";
    EXPECT_TRUE(storedLastUser(dir.path()).isEmpty());
    FreeMainWindow();
}

TEST(MainWindowLogin, RightPasswordSucceedsAndRemembersUser)
{
    TempDir dir;
    ScopedSettingsFolder settings(dir.path());
    ScopedMessageScript boxes;
    {
        // The script lives in its own block, so it is gone before the second start sets up
        // another.
        ModalScript script{attempt(QStringLiteral("Müller"), QStringLiteral("falsch")),
            attempt(QStringLiteral("Müller"), rightPassword)};
        EXPECT_TRUE(CreateMainWindow(true, checkMueller));
        EXPECT_EQ(script.remaining(), 0);
    }
    // A single refusal followed by success must not raise a box; the failure message belongs to
    // the end of a lost login.
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(F_TuloMain->windowTitle(), QStringLiteral("Verimo  2.40"));
    EXPECT_EQ(storedLastUser(dir.path()), QStringLiteral("Müller"));
    FreeMainWindow();

    // The next start offers the remembered name; cancelling is a failure without an error box.
    QString offered;
    ModalScript script{[&](QWidget* modal) {
        offered = modal->findChild<QLineEdit*>(QStringLiteral("edUserName"))->text();
        modal->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    }};
    EXPECT_FALSE(CreateMainWindow(true, checkMueller));
    EXPECT_EQ(offered, QStringLiteral("Müller"));
    EXPECT_EQ(boxes->count(), 0);
    // The cancelled start has not overwritten or cleared the stored name.
    EXPECT_EQ(storedLastUser(dir.path()), QStringLiteral("Müller"));
    FreeMainWindow();
}

TEST(MainWindowLogin, CheckUserAsksTheInstalledChecker)
{
    TF_TuloMain window;
    // Starts as true so that the refusal without a checker is visible as a change; the event
    // overwrites the variable through its reference.
    bool allow = true;
    window.RxLoginDialog1CheckUser(QStringLiteral("Müller"), rightPassword, allow);
    EXPECT_FALSE(allow) << "no checker installed";
    window.setUserChecker(checkMueller);
    window.RxLoginDialog1CheckUser(QStringLiteral("Müller"), rightPassword, allow);
    EXPECT_TRUE(allow);
    window.RxLoginDialog1CheckUser(QStringLiteral("müller"), rightPassword, allow);
    EXPECT_FALSE(allow);
    EXPECT_EQ(window.RxLoginDialog1->objectName(), QStringLiteral("RxLoginDialog1"));
    // All three calls count, including the accepted one and the one made without a checker.
    EXPECT_EQ(window.RxLoginDialog1->attemptNumber(), 3);
}
