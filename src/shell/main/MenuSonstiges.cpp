/*
 * Builds the menu "Sonstiges" and carries out its password change. Two items, the calendar switch
 * and the splash switch, hold their state in their own tick: IsVerlegenMitKalender finds the first
 * by object name, so that name must not change. The other items pass the click on to functions
 * elsewhere.
 */
#include "shell/main/MenuSonstiges.h"

#include "core/base/Common.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/SessionRegistry.h"
#include "schema/CnvAdress.h"
#include "schema/CnvRgv.h"
#include "schema/Dbmm.h"
#include "shell/main/AboutBox.h"
#include "shell/main/PendingCleanups.h"
#include "shell/main/SplashForm.h"
#include "shell/main/Tulomain.h"
#include "shell/rights/LoginDialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace
{
constexpr TRightFunction kSonstigesFunction = 56;
}

void Passwortndern1Click()
{
    // The lock is held from here until the dialog has closed; without it no dialog appears.
    if (!LockRightsFile())
        return;
    try {
        LoginDialog dialog(F_TuloMain);
        dialog.setUserName(GetCurrentUserName());
        // The name stays fixed, so the new password can only go to the current user.
        dialog.setUserNameReadOnly(true);
        dialog.setHintText(QStringLiteral("Geben Sie bitte das neue Passwort ein."));
        dialog.setTitleText(QStringLiteral("Passwort-Änderung"));
        dialog.setMaxAttempts(1); // the dialog closes after OK unless the password was not stored
        dialog.setChecker([&dialog](const QString& user, const QString& typed) {
            // Blanks at both ends do not count: five letters with a blank on each side are
            // refused, and the trimmed text is what gets stored.
            const QString password = typed.trimmed();
            if (password.size() < 6) {
                ShowErrorBox(QStringLiteral("Das Passwort muss mindestens 6 Zeichen lang sein!"));
                return false;
            }
            if (!SetUserPasswordAndLogin(user, password)) {
                // Not stored (a full drive, no right to the file): told, and tried again once the
                // cause is gone.
                dialog.keepOpenThisTime();
                return false;
            }
            ShowNoticeBox(QStringLiteral("Neues Passwort wurde gespeichert."));
            return true;
        });
        dialog.exec();
    } catch (...) {
        // An exception must not leave the rights file locked; it is passed on after the release.
        UnlockRightsFile();
        throw;
    }
    UnlockRightsFile();
}

void BuildSonstigesMenu(TF_TuloMain& w)
{
    QMenu* menu = w.addMainMenu(QStringLiteral("Info1"), QStringLiteral("Sonstiges"));
    menu->menuAction()->setVisible(CanView(kSonstigesFunction));
    w.addMenuItem(menu, QStringLiteral("AboutBoxCLick"), QStringLiteral("Über Verimo"), ShowAboutBox);
    // No action is bound: a click only turns the tick, which is read when needed.
    QAction* move = w.addMenuItem(
        menu, QStringLiteral("VerlegenmitKalender1"), QStringLiteral("Verlegen mit Kalender"), nullptr);
    move->setCheckable(true);
    move->setChecked(true);
    w.addMenuItem(menu, QStringLiteral("FormulareGrundeinstellung1"),
        QStringLiteral("Formulare Grundeinstellung"), RequestFormPlacementReset);
    QAction* splash
        = w.addMenuItem(menu, QStringLiteral("Splasheinaus1"), QStringLiteral("Splash ein/aus"), nullptr);
    splash->setCheckable(true);
    // With "Nosplash" the splash exists but was never shown.
    splash->setChecked(SplashForm && SplashForm->isVisible());
    // The signal comes from the user's click and not from setChecked, so setting the first state
    // above does not switch the splash.
    QObject::connect(splash, &QAction::triggered, &w, [&w](bool on) {
        w.activateWindow();
        SetSplashVisible(on);
        // The opening texts follow the switch at once, not only at the next activation.
        SplashStatusOn = on;
        w.activateWindow();
    });
    w.addMenuItem(
        menu, QStringLiteral("Passwortndern1"), QStringLiteral("Passwort ändern"), Passwortndern1Click);
    w.addMenuSeparator(menu);
    // MandantNr is read at the click, so after a client switch the new client's number is used.
    w.addMenuItem(menu, QStringLiteral("Rechnungsavorlagenkonvertieren1"),
        QStringLiteral("Rechnungsvorlagen konvertieren"), [] { StartCnvRgvFromMenu(MandantNr); });
    w.addMenuItem(menu, QStringLiteral("Adressendatenbankkonvertieren1"),
        QStringLiteral("Adressdatenbank erstellen"), StartCnvAdressFromMenu);
    w.addMenuItem(menu, QStringLiteral("Druckformulareeinbinden"),
        QStringLiteral("Neue Druckformulare einbinden"), AddFakturaListen);
    w.addMenuSeparator(menu);
    // Ends the loop at once; the window's close handler does not run.
    w.addMenuItem(menu, QStringLiteral("Programmbeenden1"), QStringLiteral("Programm beenden"),
        [] { QCoreApplication::exit(0); });
}

bool IsVerlegenMitKalender()
{
    const QAction* item
        = F_TuloMain ? F_TuloMain->findChild<QAction*>(QStringLiteral("VerlegenmitKalender1")) : nullptr;
    // A missing item counts as on, the same state the menu starts with.
    return !item || item->isChecked();
}
