/*
 * Drives the periodic work of the module by calling Timer1Timer directly; createModule has stopped
 * the real timer, so ticks come only from the tests. A tick may write a log timestamp, check
 * reminders and refresh the tables of visible windows. The refresh switch holds back the last two
 * but not the timestamp.
 */
#include "DataModuleFixture.h"
#include "core/base/Syslog.h"

#include <QWidget>

namespace
{

int TimestampLines(const QString& log)
{
    return int(log.count(QStringLiteral(">TIMESTAMP")));
}

void Tick(TDataModule1& m, int times)
{
    for (int i = 0; i < times; ++i)
        m.Timer1Timer();
}

} // namespace

using DataModuleTimerTest = DataModuleFixture;

TEST_F(DataModuleTimerTest, HourlyTimestampWhateverTheSwitchAlarmsEveryFifthTickOnlyWhileOn)
{
    TDataModule1& m = createModule();
    int alarms = 0;
    m.CheckTerminAlarms = [&] { ++alarms; };

    m.DisableAutoRefresh();
    // The timestamp is due on tick 240, so 239 ticks leave the log without one.
    Tick(m, 239);
    EXPECT_EQ(TimestampLines(readFile(SyslogFileName)), 0);
    Tick(m, 1);
    EXPECT_EQ(TimestampLines(readFile(SyslogFileName)), 1);
    Tick(m, 240);
    EXPECT_EQ(TimestampLines(readFile(SyslogFileName)), 2);
    EXPECT_EQ(alarms, 0);

    m.EnableAutoRefresh();
    Tick(m, 4);
    EXPECT_EQ(alarms, 0);
    Tick(m, 1);
    EXPECT_EQ(alarms, 1);
    // Fifteen ticks with the switch on make three checks, which also leaves the count at the start
    // of a new round of five.
    Tick(m, 10);
    EXPECT_EQ(alarms, 3);
    // Ticks while the switch is off do not count towards the next check.
    m.DisableAutoRefresh();
    Tick(m, 20);
    m.EnableAutoRefresh();
    Tick(m, 4);
    EXPECT_EQ(alarms, 3);
    Tick(m, 1);
    EXPECT_EQ(alarms, 4);
}

TEST_F(DataModuleTimerTest, RefreshesTheTablesOfVisibleWindowsButNotOneBeingEdited)
{
    addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 10}});
    TDataModule1& m = createModule();
    QWidget kunden;
    // The object name ties the window to the customer table; it counts only once shown.
    kunden.setObjectName(QStringLiteral("F_Kunden"));
    // Other users' rows arrive only through a refresh; count the refreshes the timer makes.
    int refreshes = 0;
    Table::Notify previous = m.TabKunden->afterRefresh;
    // The handler already set is called first, so counting does not displace the module's own
    // work.
    m.TabKunden->afterRefresh = [&](Table& t) {
        if (previous)
            previous(t);
        ++refreshes;
    };

    m.Timer1Timer();
    EXPECT_EQ(refreshes, 0);
    kunden.show();
    m.Timer1Timer();
    EXPECT_EQ(refreshes, 1);

    // A record being edited keeps its state and the table is not re-read.
    m.TabKunden->edit();
    m.TabKunden->fieldByName(QStringLiteral("K_Match"))->setAsString(QStringLiteral("IN ARBEIT"));
    m.Timer1Timer();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(m.TabKunden->state(), dsEdit);
    EXPECT_EQ(m.TabKunden->fieldByName(QStringLiteral("K_Match"))->asString(), QStringLiteral("IN ARBEIT"));
    m.TabKunden->cancel();

    // Switched off: no refresh.
    m.DisableAutoRefresh();
    m.Timer1Timer();
    EXPECT_EQ(refreshes, 1);
    m.EnableAutoRefresh();
    m.Timer1Timer();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(DataModuleTimerTest, AlarmErrorIsReportedAndATickDuringItsBoxDoesNotRunTheWorkAgain)
{
    addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 10}});
    TDataModule1& m = createModule();
    QWidget kunden;
    kunden.setObjectName(QStringLiteral("F_Kunden"));
    kunden.show();
    int alarms = 0;
    m.CheckTerminAlarms = [&] {
        ++alarms;
        // Five nested ticks would be enough for another check if they did any work, so one alarm
        // in total shows that they are ignored.
        Tick(m, 5); // the timer fires while the reminder's box is open
        throw EDatabaseError(
            QStringLiteral("Datensatz ist gesperrt von 2 : anna."), DbErrorCode::RecordLocked);
    };
    // Written through a separate cursor after the module opened, so TabKunden can show it only if
    // the refresh runs despite the thrown error.
    addRow("Kunden.DB", {{"K_ID", 2}, {"K_Nr", 20}});
    Tick(m, 5);
    EXPECT_EQ(alarms, 1);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Datensatz ist gesperrt von 2 : anna."));
    // The refresh still ran.
    EXPECT_EQ(m.TabKunden->recordCount(), 2);
}
