/*
 * Checks the dialog that edits a report interval as a string of 31 characters, one for each day,
 * where '*' marks a day and '0' leaves it out. One test loads and saves patterns on the dialog
 * directly and toggles days by double click; the other goes through the modal call and compares OK
 * with Cancel.
 */
#include "shell/dialogs/DefMonat.h"

#include "DayChartClicks.h"
#include "shell/dialogs/DayChart.h"
#include "support/ModalScript.h"

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

TEST(IntervalPatternShort, EveryCharacterButZeroMarksItsDay)
{
    struct Case {
        const char* pattern;
        const char* saved;
    };
    // Short patterns are filled up with '0', any other character is saved as '*', and whatever
    // follows the 31st is cut off, as with the final '#'. One dialog serves all cases, so
    // SetPattern also has to clear the marks of the case before.
    const Case cases[] = {
        {"", "0000000000000000000000000000000"},
        {"*0*", "*0*0000000000000000000000000000"},
        {"0000x0000000000000000000000000*", "0000*0000000000000000000000000*"},
        {"*******************************#", "*******************************"},
    };
    TF_DefMon dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Definition Berichtsintervalle < 1 Monat"));
    ASSERT_EQ(dlg.Grid->rowCount(), 1);
    ASSERT_EQ(dlg.Grid->columnCount(), 31);
    for (const Case& c : cases) {
        dlg.SetPattern(QString::fromLatin1(c.pattern));
        EXPECT_EQ(dlg.Pattern(), QString::fromLatin1(c.saved)) << c.pattern;
    }
    // No upper limit; a double click toggles.
    dlg.SetPattern({});
    // The double clicks need a laid-out, visible grid, so the dialog is shown and waited for
    // first.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (int d = 0; d < 31; ++d)
        DoubleClickDay(dlg.Grid, 0, d);
    // Days count from 0, so this second double click clears day 2 and leaves the other 30 marked.
    DoubleClickDay(dlg.Grid, 0, 1);
    EXPECT_EQ(dlg.Pattern(), QStringLiteral("*0*****************************"));
}

TEST(IntervalPatternShort, OnlyOkRewritesThePattern)
{
    for (const bool ok : {true, false}) {
        QString pattern;
        ModalScript script{[&](QWidget* modal) {
            auto* grid = modal->findChild<QTableWidget*>(QStringLiteral("Grid"));
            ASSERT_NE(grid, nullptr);
            EXPECT_FALSE(IsDayMarked(grid, 0, 0));
            DoubleClickDay(grid, 0, 30);
            modal->findChild<QPushButton*>(ok ? QStringLiteral("btnOK") : QStringLiteral("btnCancel"))
                ->click();
        }};
        EXPECT_EQ(EditIntervalPatternShort(pattern), ok);
        // Column 30 is the last character. After Cancel the string stays empty; it is not even
        // filled up to 31 zeros.
        EXPECT_EQ(pattern, ok ? QStringLiteral("000000000000000000000000000000*") : QString());
    }
}
