/*
 * Checks the memory figures and the small window that shows them. The parser is fed made-up proc
 * texts and the live reading is tested for plausible values, while the window tests read the
 * numbers back out of the label texts. The window takes its place from the main window, which is
 * therefore created and shown first and freed last.
 */
#include "shell/main/Memcheck.h"

#include "shell/main/MemoryStatus.h"
#include "shell/main/Tulomain.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// The number after a label's caption.
qint64 figureOf(const QLabel* label)
{
    // The captions are 12 characters long, as in "Akt. Avail :", so the figure starts at index 12.
    // Trimming removes the padding; text that is not a number gives 0.
    return label->text().mid(12).trimmed().toLongLong();
}

} // namespace

TEST(MemoryStatus, ParsesProcFiles)
{
    struct Case {
        const char* name;
        QByteArray meminfo;
        QByteArray status;
        qint64 total, available, resident;
        int load;
    };
    // The texts give kB and the results are bytes, hence the factor 1024. Load is the share that
    // is not available: 12000000 of 16000000 kB is 75 percent. Without MemAvailable, the free,
    // buffer and cache figures are added: 100 + 50 + 250 = 400 of 1000 kB leaves a load of 60.
    // Missing, unreadable or negative values count as 0, and a total of 0 gives a load of 0.
    const Case cases[] = {
        {"current kernel",
            "MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:    4000000 kB\n"
            "Buffers:          100000 kB\nCached:          2000000 kB\n",
            "Name:\ttest\nVmRSS:\t   51200 kB\nThreads:\t4\n", 16000000LL * 1024, 4000000LL * 1024,
            51200LL * 1024, 75},
        {"old kernel without estimate",
            "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\n", "", 1000 * 1024,
            400 * 1024, 0, 60},
        {"nothing readable", "", "", 0, 0, 0, 0},
        {"garbage value", "MemTotal: viel kB\nMemAvailable: 10 kB\n", "VmRSS: -5 kB\n", 0, 10 * 1024, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryStatus s = ParseMemoryStatus(c.meminfo, c.status);
        EXPECT_EQ(s.totalBytes, c.total);
        EXPECT_EQ(s.availableBytes, c.available);
        EXPECT_EQ(s.residentBytes, c.resident);
        EXPECT_EQ(s.loadPercent(), c.load);
    }
}

TEST(MemoryStatus, ThisMachineReportsFigures)
{
    const MemoryStatus s = ReadMemoryStatus();
    EXPECT_GT(s.totalBytes, 0);
    EXPECT_GT(s.availableBytes, 0);
    EXPECT_LE(s.availableBytes, s.totalBytes);
    EXPECT_GT(s.residentBytes, 0);
}

TEST(Memcheck, OpensOnceBesideTheMainWindowAndRefreshesOnClick)
{
    TempDir dir;
    ASSERT_TRUE(CreateMainWindow(false, nullptr));
    F_TuloMain->show();
    ShowMemoryCheck();
    ASSERT_NE(F_Memcheck, nullptr);
    TF_Memcheck* first = F_Memcheck;
    ShowMemoryCheck();
    // The second call has to reuse the open window and not create another.
    EXPECT_EQ(F_Memcheck, first);
    EXPECT_TRUE(F_Memcheck->isVisible());
    EXPECT_EQ(F_Memcheck->windowTitle(), QStringLiteral("Memory-Check"));
    const QRect main = F_TuloMain->frameGeometry();
    // Flush with the right edge of the main window's frame and level with its top.
    EXPECT_EQ(F_Memcheck->pos(), QPoint(main.x() + main.width(), main.y()));

    // Design texts until the first click.
    EXPECT_EQ(F_Memcheck->Lb1->text(), QStringLiteral("Min. Avail :"));
    EXPECT_EQ(F_Memcheck->lb5->text(), QStringLiteral("Akt. Occ.  :"));

    QTest::mouseClick(F_Memcheck, Qt::LeftButton);
    // After the second click, minimum and maximum cover more than one reading, and the current
    // value must lie between them.
    QTest::mouseClick(F_Memcheck, Qt::LeftButton);
    const qint64 minAvail = figureOf(F_Memcheck->Lb1);
    const qint64 maxAvail = figureOf(F_Memcheck->lb2);
    const qint64 avail = figureOf(F_Memcheck->lb3);
    const qint64 used = figureOf(F_Memcheck->lb4);
    EXPECT_TRUE(F_Memcheck->lb4->text().startsWith(QStringLiteral("Akt. Used  :")));
    EXPECT_EQ(F_Memcheck->lb3->text().size(), 24) << "figures are right-aligned in 12 characters";
    EXPECT_GT(avail, 0);
    EXPECT_GT(used, 0);
    EXPECT_LE(minAvail, avail);
    EXPECT_GE(maxAvail, avail);
    EXPECT_EQ(minAvail, MemAvailMin);
    EXPECT_EQ(maxAvail, MemAvailMax);
    // Used and available must come from the same reading, or this sum would not match exactly.
    EXPECT_EQ(figureOf(F_Memcheck->lb5), used + avail);

    FreeMemoryCheck();
    EXPECT_EQ(F_Memcheck, nullptr);
    FreeMainWindow();
}

// The window is created but not shown, so the click handler must leave the design text in place.
TEST(Memcheck, HiddenWindowIgnoresClicks)
{
    TF_Memcheck window;
    window.FormClick();
    EXPECT_EQ(window.lb3->text(), QStringLiteral("Akt. Avail :"));
}
