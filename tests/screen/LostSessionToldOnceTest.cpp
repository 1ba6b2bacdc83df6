// The session lost under "Offene Posten", taken from the main menu: the worker's click tells the
// loss in one box; leaving the window, after which the window manager makes the main window the
// active one again, and a backup taken and left afterwards tell nothing more. The same for a
// restore that meets the loss.
#include "MenuSweep.h"
#include "core/startup/Hooks.h"
#include "platform/db/locks/SessionRegistry.h"
#include "shell/main/Tulomain.h"
#include "support/DroppedSessions.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"
#include "support/RefusalCases.h"
#include "support/WindowSystemInput.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace
{

// The window the menu item opens: the first step clicks its button, further steps leave it by Esc.
// Then the window manager makes the main window the active one. The boxes shown meanwhile.
QStringList TakeAndLeave(const char* item, const char* window, const char* button, AnsweredBoxes& boxes)
{
    boxes.clear();
    auto leave = [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); };
    {
        ModalScript worker({[&](QWidget* modal) {
                                EXPECT_EQ(modal->objectName(), QLatin1String(window));
                                auto* clicked = modal->findChild<QPushButton*>(QLatin1String(button));
                                EXPECT_NE(clicked, nullptr);
                                if (clicked)
                                    QTest::mouseClick(clicked, Qt::LeftButton);
                            },
            leave, leave});
        QAction* opening = MainMenuItem(QLatin1String(item));
        EXPECT_NE(opening, nullptr);
        if (opening)
            opening->trigger();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << window << " could not be left";
    QueueWindowActivation(F_TuloMain->windowHandle());
    while (WindowSystemInputQueued())
        QApplication::processEvents();
    QApplication::processEvents();
    QStringList told;
    for (const QString& text : boxes.texts())
        if (!text.contains(QStringLiteral("sichern?")) && !text.contains(QStringLiteral("wiederherstellen?")))
            told << text;
    return told;
}

} // namespace

using LostSessionToldOnce = FreshProgramFolder;

// "Rechnen" of "Offene Posten" meets the loss and tells it; neither leaving that window nor a
// backup taken and left afterwards tells it again.
TEST_F(LostSessionToldOnce, LeavingTheWindowsAfterTheBoxTellsNoMore)
{
    AnsweredBoxes boxes;
    boxes.answer(QStringLiteral("Ablagedaten sichern?"), MessageAnswer::No);
    boxes.answer(QStringLiteral("vorher sichern?"), MessageAnswer::No);
    boxes.answer(QStringLiteral("Arbeitsdaten wiederherstellen?"), MessageAnswer::Yes);
    boxes.answer(QStringLiteral("Ablagedaten wiederherstellen?"), MessageAnswer::No);
    AppHooks().shell.RunMessageLoop = [&]() -> int {
        AddFirstRows();
        // On screen, as the program's own message loop shows it.
        F_TuloMain->show();
        QApplication::processEvents();
        DropAllSessions(NetdirPath);
        const QStringList told
            = TakeAndLeave("OffeneAusgangsrechnungen1", "F_Oposten", "BitBtnRecalc", boxes);
        EXPECT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        EXPECT_TRUE(told.join(u'|').contains(QStringLiteral("neu starten"))) << told.join(u'|').toStdString();
        const QStringList again = TakeAndLeave("Bu_Save", "F_Datsich", "btnStart", boxes);
        EXPECT_TRUE(again.isEmpty()) << again.join(u'|').toStdString();
        // Started anew, the session lost under "Datensicherung": its restore tells it once.
        SessionRegistry::instance().stop();
        SessionRegistry::instance().start(NetdirPath, QStringLiteral("Chef"));
        DropAllSessions(NetdirPath);
        const QStringList restore = TakeAndLeave("BU_Restore", "F_Datsich", "btnStart", boxes);
        EXPECT_EQ(restore.size(), 1) << restore.join(u'|').toStdString();
        EXPECT_TRUE(restore.join(u'|').contains(QStringLiteral("neu starten")))
            << restore.join(u'|').toStdString();
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
}
