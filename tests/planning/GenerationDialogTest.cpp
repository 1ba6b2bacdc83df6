// The generation as the day-list window starts it: the period checks, the questions, the backup
// offered first, and the closing notice or the error.
#include "GenerationFixture.h"
#include "backup/BackupContainer.h"
#include "backup/BackupFrontEnd.h"
#include "backup/BackupHooks.h"
#include "backup/Datsich.h"
#include "core/base/InterruptionPoint.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "planning/generation/TaglistGeneration.h"
#include "planning/generation/TaglistProgressPanel.h"
#include "support/HookRestore.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/WidgetFind.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <stdexcept>

namespace
{

// Handed to the generation as today's date, so the period checks give the same result on whatever
// day the tests run.
const QDate kDialogToday(2030, 1, 2);
// Runs while the program's static objects are initialised, before the first test; the backup test
// below can then replace these hooks without affecting the tests after it.
const bool backupHooksRestored = RestoreAfterEachTest(AppBackupHooks());

// The data yield exactly one tour day, the 9th of January 2030, with one object and one service,
// so every notice and count in these tests can be worked out by hand. The boxes record what the
// user would have been asked.
class GenerationDialog : public GenerationFixture
{
protected:
    void SetUp() override
    {
        GenerationFixture::SetUp();
        // Without this the offer of a backup would come among the questions the tests count; only
        // the backup test switches it on.
        setCompany({{"F_AutosichernTglErstell", false}});
        addObjekt(1);
        addTaetig(10);
        addTour(1, 0, QDate(2030, 1, 9));
        addTourObjekt(1, 1);
        addService(1, 10);
    }
    void TearDown() override
    {
        // Cleared before the base fixture cleans up, so that a hook which throws cannot strike
        // there or in a later test.
        SetInterruptionHook({});
        GenerationFixture::TearDown();
    }

    // A picker answering the periods in turn (an invalid from: cancel); counts its calls.
    TaglistRangePicker periods(std::vector<std::pair<QDate, QDate>> answers)
    {
        return [this, answers](QDate& from, QDate& to) {
            // The preset period runs from today to 30 days later, the 1st of February. It holds in
            // the backup test too, where the window shows the 20th: the preset follows today, not
            // the date shown.
            EXPECT_EQ(from, kDialogToday);
            EXPECT_EQ(to, QDate(2030, 2, 1));
            // The count is compared first, so the list is never read past its end. A question more
            // than the answers given counts as cancelled, which keeps a repeated question from
            // looping forever.
            if (pickerCalls_ >= int(answers.size()) || !answers[pickerCalls_].first.isValid()) {
                ++pickerCalls_;
                return false;
            }
            from = answers[pickerCalls_].first;
            to = answers[pickerCalls_].second;
            ++pickerCalls_;
            return true;
        };
    }
    int pickerCalls_ = 0;
};

} // namespace

// The three answers are a start before today, an inverted period and a cancel. Three calls of the
// picker but a single box show that the inverted period is asked again without a message.
TEST_F(GenerationDialog, PeriodsBeforeTodayOrInvertedAreAskedAgain)
{
    boxes->enqueue(MessageAnswer::Ok);
    StartTaglistGeneration(nullptr, kDialogToday,
        periods({{QDate(2030, 1, 1), QDate(2030, 1, 5)}, {QDate(2030, 1, 6), QDate(2030, 1, 5)},
            {QDate(), QDate()}}),
        kDialogToday);
    EXPECT_EQ(pickerCalls_, 3);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->texts().at(0),
        QStringLiteral(
            "Sie können keine Tageslisten für Zeiträume vor dem\r aktuellen Tagesdatum erstellen!"));
    EXPECT_EQ(rowCount(QStringLiteral("TglTour.DB")), 0);
}

TEST_F(GenerationDialog, LongPeriodsAndExistingListsAreConfirmedFirst)
{
    struct Case {
        QDate to;
        bool asksDays;
    };
    // The order matters: 2 January to 2 February is 32 days counting both ends, is declined and
    // writes nothing; the period one day shorter runs through and leaves the tour day the warning
    // further down needs.
    for (const Case& c : {Case{QDate(2030, 2, 2), true}, Case{QDate(2030, 2, 1), false}}) {
        boxes->clear();
        // The picker uses this count as its index into the answers, so it must go back to 0 before
        // each new list.
        pickerCalls_ = 0;
        boxes->enqueue(MessageAnswer::No);
        StartTaglistGeneration(nullptr, kDialogToday, periods({{kDialogToday, c.to}}), kDialogToday);
        if (c.asksDays) {
            ASSERT_GE(boxes->count(), 1);
            EXPECT_EQ(boxes->texts().at(0),
                QStringLiteral("Möchten Sie wirklich für 32 Tage Tageslisten erstellen?"));
            EXPECT_EQ(rowCount(QStringLiteral("TglTour.DB")), 0);
        } else {
            // 31 days are not asked about; the answer went to nothing, the run ends with its notice.
            EXPECT_EQ(boxes->texts().last(), QStringLiteral("Es wurden 1 Tageslisten erzeugt"));
        }
    }
    // The tour day of the 9th exists now: the warning, cancelled, ends the run.
    boxes->clear();
    pickerCalls_ = 0;
    boxes->enqueue(MessageAnswer::Cancel);
    StartTaglistGeneration(
        nullptr, kDialogToday, periods({{kDialogToday, QDate(2030, 1, 10)}}), kDialogToday);
    // Just the warning and no closing notice: cancelling ended the run before anything was
    // generated.
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Warnung"));
    EXPECT_TRUE(boxes->last().text.startsWith(
        QStringLiteral("Es sind bereits 1 Tageslisten im ausgewählten Zeitraum vorhanden.\r\r")));
}

TEST_F(GenerationDialog, AnErrorIsReportedAsAnErrorWithoutANoticeOfSuccess)
{
    // The hook ignores the name of the point, so the first one reached throws. One box in all, of
    // the error kind and ending in the thrown text, shows that no success notice follows, and no
    // tour day remains.
    SetInterruptionHook([](const char*) { throw std::runtime_error("Platte voll"); });
    StartTaglistGeneration(
        nullptr, kDialogToday, periods({{kDialogToday, QDate(2030, 1, 10)}}), kDialogToday);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().kind, MessageKind::Error);
    EXPECT_TRUE(boxes->last().text.endsWith(QStringLiteral("Platte voll")))
        << boxes->last().text.toStdString();
    EXPECT_EQ(rowCount(QStringLiteral("TglTour.DB")), 0);
}

TEST_F(GenerationDialog, TheBackupOfferedFirstIsNamedAfterTheDateTheWindowShows)
{
    setCompany({{"F_AutosichernTglErstell", true}});
    // The right to back up is granted only for the run; the record is put back before the results
    // are checked.
    const TUserRecord user = CurrentUser;
    CurrentUser.rights[BackupMenuFunction] = AllRightBits;
    AppBackupHooks().GetAutoRefresh = [] { return false; };
    AppBackupHooks().CloseWorkTables = [] {};
    AppBackupHooks().ReopenWorkTables = [] {};
    AppHooks().dataModule.DisableAutoRefresh = [] {};
    AppHooks().dataModule.EnableAutoRefresh = [] {};
    // Emptied first, so that a name found afterwards can only come from the backup made in this
    // run.
    LastBackupFileName.clear();
    // Lies outside the chosen period of the 2nd to the 10th and differs from today, so the name in
    // the backup's header shows which of the dates was used.
    const QDate shown(2030, 1, 20);
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No}); // back up now, but not the archive
    ModalScript backup{[](QWidget* modal) {
        auto* start = FindChildNamed<QAbstractButton>(modal, "btnStart");
        auto* close = FindChildNamed<QAbstractButton>(modal, "btnClose");
        // Any other window is closed as well as reported, because its modal loop would otherwise
        // keep the test waiting.
        if (modal->objectName() != QLatin1String("F_Datsich") || !start || !close) {
            ADD_FAILURE() << "not the backup window: " << modal->objectName().toStdString();
            modal->close();
            return;
        }
        EXPECT_TRUE(QTest::qWaitFor([start] { return start->isEnabled(); }, kLoopHangMs));
        start->click();
        // The wait keeps handling events while the backup runs. Its end is known by the button
        // being enabled and labelled for closing; clicking earlier could meet the button in
        // another role.
        EXPECT_TRUE(QTest::qWaitFor(
            [close] { return close->isEnabled() && close->text() == "S&chließen"; }, kLoopHangMs));
        close->click();
    }};
    StartTaglistGeneration(nullptr, shown, periods({{kDialogToday, QDate(2030, 1, 10)}}), kDialogToday);
    EXPECT_EQ(backup.remaining(), 0) << boxes->texts().join('|').toStdString();
    CurrentUser = user;
    QString header;
    EXPECT_TRUE(ReadBackupHeaderName(LastBackupFileName, header)) << LastBackupFileName.toStdString();
    EXPECT_TRUE(
        header.endsWith(QStringLiteral(":Autosicherung vor Tageslisten-Erstellung für den 20.01.2030")))
        << header.toStdString();
    EXPECT_EQ(boxes->texts().last(), QStringLiteral("Es wurden 1 Tageslisten erzeugt"));
}

TEST_F(GenerationDialog, TheProgressPanelStandsBesideTheTourGridAndKeepsItsCountsAfterTheRun)
{
    // Beside the tour grid's right edge, also where the grid is wider than its columns.
    QWidget window;
    window.setObjectName(QStringLiteral("F_Taglist"));
    auto* layout = new QHBoxLayout(&window);
    auto* tours = new QTableWidget(3, 3, &window);
    tours->setObjectName(QStringLiteral("GridTour"));
    for (int c = 0; c < 3; ++c)
        tours->setColumnWidth(c, 80);
    // Three columns of 80 need far less than 600, so a panel placed by the columns would stand
    // over the grid and miss the position checked below.
    tours->setFixedWidth(600);
    layout->addWidget(tours);
    layout->addWidget(new QWidget(&window), 1);
    window.setGeometry(40, 30, 1000, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    StartTaglistGeneration(
        &window, kDialogToday, periods({{kDialogToday, QDate(2030, 1, 10)}}), kDialogToday);
    EXPECT_EQ(boxes->texts().last(), QStringLiteral("Es wurden 1 Tageslisten erzeugt"));
    const QList<TF_TaglistProgress*> panels = window.findChildren<TF_TaglistProgress*>();
    // The panel is looked up among the window's children, so it must belong to this window and
    // still exist after the run.
    ASSERT_EQ(panels.size(), 1);
    TF_TaglistProgress* panel = panels.first();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Tageslisten-Erstellung:"));
    EXPECT_EQ(panel->lbCaption->text(), QStringLiteral("Tageslisten-Erstellung:"));
    // The counts of the last tour day written, not those of the empty day after it.
    EXPECT_EQ(panel->lbCounter->text(), QStringLiteral("    1    1"));
    // right() of a QRect is left + width - 1, hence the 1 before the distance of 60.
    EXPECT_NEAR(panel->frameGeometry().left(), window.pos().x() + tours->geometry().right() + 1 + 60, 2);
    EXPECT_EQ(panel->frameGeometry().top(), window.pos().y() + 60);

    // A second run of the window uses the same panel; a run that writes nothing shows 0.
    pickerCalls_ = 0;
    // The 9th exists from the first run, so this one warns; the answer Ok lets it go on, and it
    // finds nothing to write.
    boxes->enqueue(MessageAnswer::Ok);
    StartTaglistGeneration(
        &window, kDialogToday, periods({{kDialogToday, QDate(2030, 1, 10)}}), kDialogToday);
    EXPECT_EQ(window.findChildren<TF_TaglistProgress*>().size(), 1);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->lbCounter->text(), QStringLiteral("    0    0"));
    EXPECT_FALSE(panel->btnAbbruch->isEnabled());
}
