// The program under a real window manager: a worker who knows the article list presses F3 in a new
// invoice line and Return at once, before the list is shown. The Return reaches the list, which
// takes its first article into the line.
#include "ClientRows.h"
#include "InvoiceOnDisplay.h"
#include "LoggedInOnDisplay.h"

#include <QProcess>
#include <QVariant>

#include <gtest/gtest.h>

#include <utility>

TEST(ArticleReturnOnDisplay, ReturnRightAfterF3TakesTheFirstArticle)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    const QString home = run.folders.home.path();
    AddObjectSeven(home);
    for (const auto& [id, name] : {std::pair{5, "Reiniger"}, std::pair{6, "Glasreiniger"}})
        AddRow(home, QStringLiteral("Artikel.DB"),
            {{"A_ID", id}, {"A_ArtNo", QStringLiteral("A%1").arg(id)}, {"A_ObjID", 0}, {"A_Bezeich1", name},
                {"A_Preis1", 10.0}, {"A_Mwst", 2}});

    // "Datenbanken" > "Rechnungen" > "Neuanla&ge", the object, the first line.
    InvoiceWindows windows;
    OpenNewInvoice(run, windows);
    if (HasFatalFailure())
        return;
    TypeOnDisplay(run, QStringLiteral("7"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("F10"), QStringLiteral("ctrl+Next")});

    // Both keys in one go: the Return is typed while the program still opens the list.
    run.display.xdotool({QStringLiteral("key"), QStringLiteral("F3"), QStringLiteral("Return")});
    Settle(run);
    PressKeys(run, {QStringLiteral("F10")});
    const QList<QVariantList> lines = StoredRows(
        home, QStringLiteral("Rechsatz.db"), {QStringLiteral("S_MatID"), QStringLiteral("S_Kurztext")});
    ASSERT_EQ(lines.size(), 1) << "the line was stored";
    EXPECT_EQ(lines.first().at(0).toInt(), 5);
    EXPECT_EQ(lines.first().at(1).toString(), QStringLiteral("Reiniger"));

    CloseWindowsAndEnd(run, {windows.editor, windows.list});
#endif
}
