// Every window of the main menu as a worker types into it (TypingFaults): each field reached by Tab
// in reading order, and a long value typed into each field leaves the window its size and every
// control its place.
#include "MenuSweep.h"
#include "TypingFaults.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramStartup.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/main/Tulomain.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <utility>

namespace
{

using TypingSweep = FreshProgramFolder;

} // namespace

TEST_F(TypingSweep, EveryWindowKeepsItsPlacesWhileTypedIntoAndTabsInReadingOrder)
{
    ScopedMessageScript boxes;
    QStringList faults;
    QStringList windows;
    AppHooks().shell.RunMessageLoop = [&] {
        AddFirstRows();
        // A row in each master table: its window's fields show it and take typing.
        AddRows({
            {"Objekte.DB", {{"O_ID", 1}, {"O_Nr", 12}, {"O_Match", "HAUS AM SEE"}, {"O_Kunde", 1001}}},
            {"Personal.DB", {{"P_ID", 1}, {"P_Nr", 1}, {"P_Match", "BERTA"}}},
            {"Liefrnt.DB", {{"K_ID", 1}, {"K_Nr", 1}, {"K_Match", "LIEFERANT"}}},
            {"Kostart.DB", {{"A_ID", 1}, {"A_Nr", 1}, {"A_RubrikNr", 1}, {"A_Text", "Reinigungsmittel"}}},
            {"Taetig.DB", {{"T_ID", 1}, {"T_Nr", 1}, {"T_Match", "FENSTERREINIGUNG"}}},
            {"Artikel.DB",
                {{"A_ID", 1}, {"A_ObjID", 0}, {"A_ArtNo", "100001"}, {"A_Bezeich1", "GLASREINIGER"}}},
        });
        F_TuloMain->show();
        QApplication::processEvents();
        for (QAction* item : SweptMenuItems()) {
            boxes->clear();
            if (AnsweredYes(*item))
                boxes->enqueue(MessageAnswer::Yes);
            const Opened opened = OpenAndCheck(item, [](QWidget& w) { return TypingFaults(w); });
            windows << opened.windows;
            for (const QString& fault : opened.faults)
                faults << item->objectName() + QStringLiteral(": ") + fault;
        }
        return 0;
    };
    ModalScript user({Login});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The windows typed into daily are among those swept.
    for (const char* name : {"F_Artikel", "F_Kunden", "F_Objekt", "F_Rechnung", "F_Personal"})
        EXPECT_TRUE(windows.contains(QLatin1String(name))) << name;
    windows.removeDuplicates();
    std::cout << "windows: " << windows.size() << ", fields typed into: " << TypedFields().size() << "\n"
              << TypedFields().join(QLatin1Char(' ')).toStdString() << std::endl;
}

// A window built wrong as the sweep would meet it: a field Tab reaches before the one above it in
// its column, a field only a click reaches, and a label beside a field that grows with what is
// typed into it.
TEST_F(TypingSweep, TellsATabAgainstTheReadingOrderAFieldTabMissesAndAGrowingWindow)
{
    QWidget window;
    window.setObjectName(QStringLiteral("F_Wrong"));
    auto* grid = new QGridLayout(&window);
    auto* name = new QLineEdit;
    auto* street = new QLineEdit;
    auto* town = new QLineEdit;
    auto* echo = new QLabel;
    for (auto [edit, objectName] : {std::pair{name, "EditName"}, {street, "EditStreet"}, {town, "EditTown"}})
        edit->setObjectName(QString::fromLatin1(objectName));
    grid->addWidget(name, 0, 0);
    grid->addWidget(street, 1, 0);
    grid->addWidget(town, 2, 0);
    grid->addWidget(echo, 0, 1);
    QWidget::setTabOrder(name, town);
    QWidget::setTabOrder(town, street);
    auto* zip = new QLineEdit;
    zip->setObjectName(QStringLiteral("EditZip"));
    zip->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(zip, 3, 0);
    QObject::connect(name, &QLineEdit::textChanged, echo, &QLabel::setText);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QString faults = TypingFaults(window).join(QLatin1Char('\n'));
    EXPECT_TRUE(faults.contains(QStringLiteral("Tab from EditTown goes back to EditStreet")))
        << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("EditZip is not reached by Tab"))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("typed into EditName: the window from")))
        << faults.toStdString();
}
