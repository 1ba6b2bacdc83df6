/*
 * Exercises the rules of the reference tables: IDs and defaults of new rows, the services of an
 * object, the limits on VAT rows, and the reminder for due appointments. The reminder tests store
 * appointments directly, start the check themselves or through the timer method, and then look at
 * both the message and the done flags in the table. Format settings and interface hooks are shared
 * by the whole process, so the fixture puts them back after each test.
 */
#include "RulesMasterFixture.h"
#include "core/base/GermanFormat.h"
#include "core/rules/DataModuleRulesReference.h"
#include "platform/db/values/Errors.h"

#include <QDate>
#include <QTime>

#include <algorithm>

class RulesReference : public RulesMasterFixture
{
protected:
    void SetUp() override
    {
        RulesMasterFixture::SetUp();
        // The copy has to be taken before the next line changes the shared settings.
        savedFormats_ = CurrentFormatSettings();
        // Fixes how a time is written, hours and minutes only, so the reminder text matches what
        // reminderMoment builds.
        CurrentFormatSettings().longTimeFormat = QStringLiteral("hh:nn");
    }
    void TearDown() override
    {
        CurrentFormatSettings() = savedFormats_;
        // Tests install lambdas that capture their local variables by reference; a hook left in
        // place would outlive those variables.
        ReferenceUi() = ReferenceUiHooks{};
        RulesMasterFixture::TearDown();
    }

    // Starts from 0, so an empty table gives 0 and the first ID expected is 1.
    static int maxOf(const QString& table, const QString& field)
    {
        int most = 0;
        for (const QVariant& v : column(table, field))
            most = std::max(most, v.toInt());
        return most;
    }

    static void addTermin(int id, const QVariantMap& values)
    {
        QVariantMap row = values;
        row.insert(QStringLiteral("T_ID"), id);
        // An appointment has its alarm on unless the caller passes T_Alarm; the insert replaces
        // the copied value under the same key.
        row.insert(QStringLiteral("T_Alarm"), values.value(QStringLiteral("T_Alarm"), true));
        addRow("TermObj.DB", row);
    }

    // "Freitag, 13. Dezember 2024 08:30 " as the reminder shows a moment.
    static QString reminderMoment(const QDate& date, const QTime& time)
    {
        return GermanDayName(date.dayOfWeek()) + QStringLiteral(", %1. ").arg(date.day())
            + GermanMonthName(date.month()) + QStringLiteral(" %1 ").arg(date.year()) + time.toString("hh:mm")
            + u' ';
    }

    // A flag that was never written comes back as an empty QVariant, which the tests tell apart
    // from true.
    static QVariantList doneFlags() { return column("TermObj.DB", "T_AlarmDone"); }

private:
    FormatSettings savedFormats_;
};

TEST_F(RulesReference, ANewObjectServiceStartsTodayAndMustNameAService)
{
    const QString invalid = QStringLiteral("Objekt-Tätigkeit: Sie müssen eine gültige Nummer eingeben");
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 5}});
    addRow("Taetig.DB", {{"T_ID", 1}, {"T_Nr", 3}, {"T_Func", 2}});
    QStringList selected;
    ReferenceUi().SelectObjektTaetigField = [&](const QString& name) { selected << name; };
    moveTo(dm().TabObjekt, "O_Nr", 5);
    Table* services = dm().TabObjTaetig;
    services->open();

    services->append();
    EXPECT_EQ(services->fieldByName("TS_Modus")->asInteger(), 1);
    EXPECT_EQ(services->fieldByName("TS_Taetigkeit")->asInteger(), 0);
    EXPECT_EQ(services->fieldByName("TS_StartDatum")->asDate(), QDate::currentDate());
    EXPECT_EQ(services->fieldByName("TS_Objekt")->asInteger(), 5);
    // The append asks the window to select the service field; the name is the table's name
    // followed directly by the field's.
    EXPECT_EQ(selected, QStringList({"TabObjTaetigTS_Taetigkeit"}));
    // The default 0 names no service, so a row left as it was appended cannot be posted.
    try {
        services->post();
        ADD_FAILURE() << "posted without a service";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), invalid);
    }
    try {
        // Here the refusal comes while the field is written, before any post, and the field
        // returns to 0.
        services->fieldByName("TS_Taetigkeit")->setAsInteger(99);
        ADD_FAILURE() << "an unknown service was taken";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), invalid);
    }
    EXPECT_EQ(services->fieldByName("TS_Taetigkeit")->asInteger(), 0);
    services->fieldByName("TS_Taetigkeit")->setAsInteger(3);
    // Copied from T_Func of service 3 when the number is accepted.
    EXPECT_EQ(services->fieldByName("TS_Func")->asInteger(), 2);
    services->post();
    EXPECT_EQ(column("ObjTaet.db", "TS_Taetigkeit"), QVariantList({3}));
}

TEST_F(RulesReference, NewRowsOfTheReferenceTablesGetTheNextId)
{
    // Pairs each table with its key field, because the key's name follows no common pattern.
    const std::pair<Table*, const char*> tables[] = {{dm().TabBerText, "ID"}, {dm().TabAusfInterv, "AI_ID"},
        {dm().TabFirmen, "F_ID"}, {dm().TabKUmsatz, "U_ID"}, {dm().TabVE, "VE_ID"}, {dm().TabZahlbed, "Z_ID"},
        {dm().TabWochentage, "WT_ID"}, {dm().TabMwst, "Mwst_ID"}};
    for (const auto& [table, key] : tables) {
        SCOPED_TRACE(table->objectName().toStdString());
        ScopedTableOpen open(table);
        // Derived from the rows present, as some tables are already filled: VAT rows 1 to 4 make 5
        // the next ID.
        const int expected = maxOf(table->tableName(), key) + 1;
        table->append();
        EXPECT_EQ(table->fieldByName(key)->asInteger(), expected);
        table->cancel();
    }
}

TEST_F(RulesReference, ANewVatRowIsValidFrom2000To2100WithCodeAndRateZero)
{
    Table* mwst = dm().TabMwst;
    mwst->append();
    EXPECT_EQ(mwst->fieldByName("Mwst_ID")->asInteger(), 5);
    EXPECT_EQ(mwst->fieldByName("Mwst_Nr")->asInteger(), 0);
    EXPECT_DOUBLE_EQ(mwst->fieldByName("Mwst_Satz")->asFloat(), 0);
    // The short name is left empty, unlike the code and the rate, which start at zero.
    EXPECT_TRUE(mwst->fieldByName("Mwst_Kurz")->isNull());
    EXPECT_EQ(mwst->fieldByName("Mwst_GueltigVon")->asDate(), QDate(2000, 1, 1));
    EXPECT_EQ(mwst->fieldByName("Mwst_GueltigBis")->asDate(), QDate(2100, 12, 31));
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(RulesReference, VatCodesOutsideZeroToTwoAreRefused)
{
    Table* mwst = dm().TabMwst;
    moveTo(mwst, "Mwst_ID", 4);
    mwst->edit();
    Field* code = mwst->fieldByName("Mwst_Nr");
    // The order matters: 2 is accepted last and is therefore the value that the refusals below
    // must bring back.
    for (int accepted : {0, 1, 2}) {
        code->setAsInteger(accepted);
        EXPECT_EQ(code->asInteger(), accepted);
    }
    EXPECT_EQ(boxes->count(), 0);
    for (int refused : {3, -1, -5}) {
        SCOPED_TRACE(refused);
        // The refusal shows its box and then ends with EAbort, and the field returns to 2. Three
        // refused values make the three boxes counted at the end.
        EXPECT_THROW(code->setAsInteger(refused), EAbort);
        EXPECT_EQ(code->asInteger(), 2);
        EXPECT_EQ(boxes->last().text,
            "Ungültiges Steuerkennzeichen!\rGültige Werte sind :\r     0 = steuerfrei\r     1 = voller "
            "Steuersatz\r"
            "     2 = verminderter Steuersatz");
    }
    EXPECT_EQ(boxes->count(), 3);
}

TEST_F(RulesReference, TheFirstThreeVatRowsCannotBeDeleted)
{
    Table* mwst = dm().TabMwst;
    for (int id : {1, 2, 3}) {
        moveTo(mwst, "Mwst_ID", id);
        // These refusals arrive as an error with its own text, where a wrong VAT code gives a box
        // and a silent abort.
        try {
            mwst->deleteRecord();
            ADD_FAILURE() << "deleted VAT row " << id;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(),
                "Dieser Mehrwertsteuereintrag kann nicht gelöscht werden!\r\rVerwenden Sie die Datumsfelder, "
                "um "
                "nicht benötigte\rEinträge zu deaktivieren.");
        }
    }
    // Row 4 shows that the ban depends on the ID and does not cover the whole table.
    moveTo(mwst, "Mwst_ID", 4);
    mwst->deleteRecord();
    EXPECT_EQ(column("MwstSatz.DB", "Mwst_ID"), QVariantList({1, 2, 3}));
}

TEST_F(RulesReference, DueAppointmentsAreRemindedOnceInOneMessage)
{
    const QDate today = QDate::currentDate();
    // Midnight has passed whenever the test runs, so this appointment is due at any time of day.
    addTermin(1, {{"T_Date", today}, {"T_AlarmTime", QTime(0, 0)}, {"T_Kurztext", "Fenster"}});
    // The alarm date, yesterday, makes it due although the appointment itself is tomorrow. The
    // message then shows tomorrow's date with the alarm time 08:30.
    addTermin(2,
        {{"T_Date", today.addDays(1)}, {"T_AlarmDate", today.addDays(-1)}, {"T_AlarmTime", QTime(8, 30)},
            {"T_Kurztext", "Treppenhaus"}});
    addTermin(3, {{"T_Date", today.addDays(1)}, {"T_Kurztext", "morgen"}}); // due tomorrow
    addTermin(4, {{"T_Date", today}, {"T_Alarm", false}, {"T_Kurztext", "ohne Alarm"}});
    addTermin(5, {{"T_Date", today.addDays(-3)}, {"T_AlarmDone", true}, {"T_Kurztext", "erledigt"}});
    // The check has to open the table itself; further down the test expects to find it closed
    // again.
    ASSERT_FALSE(dm().TabTermObj->isActive());

    dm().CheckTerminAlarms();
    ASSERT_EQ(boxes->count(), 1);
    // In the appointment table's order: the later date first.
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Termin-Erinnerung:\r") + reminderMoment(today.addDays(1), QTime(8, 30))
            + QStringLiteral("Treppenhaus\r") + reminderMoment(today, QTime(0, 0))
            + QStringLiteral("Fenster\r"));
    // Rows 1 and 2 were reminded just now and row 5 had been before. Rows 3 and 4 must stay
    // unwritten, or they would never be reminded later.
    EXPECT_EQ(doneFlags(), QVariantList({true, true, QVariant(), QVariant(), true}));
    EXPECT_FALSE(dm().TabTermObj->isActive());

    // The stored flags keep the second check silent, so the count stays at one.
    dm().CheckTerminAlarms();
    EXPECT_EQ(boxes->count(), 1);
}

TEST_F(RulesReference, WithoutADueAppointmentNothingIsShownAndThePositionStays)
{
    const QDate today = QDate::currentDate();
    addTermin(1, {{"T_Date", today.addDays(2)}});
    addTermin(2, {{"T_Date", today.addDays(1)}});
    Table* termine = dm().TabTermObj;
    termine->open();
    // Moves off the first row, so that a check which walks the table and forgets to return would
    // be noticed.
    termine->last();
    // Read from the table and not assumed, since the table's own order decides which row is last.
    const int id = termine->fieldByName("T_ID")->asInteger();
    dm().CheckTerminAlarms();
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_TRUE(termine->isActive());
    EXPECT_EQ(termine->fieldByName("T_ID")->asInteger(), id);
}

TEST_F(RulesReference, TheReminderSoundsThroughTheShellWhenItIsThere)
{
    addTermin(1, {{"T_Date", QDate::currentDate()}, {"T_Kurztext", "Schlüssel"}});
    QString shown;
    int sound = 0;
    // With this hook set, the message goes to the shell in place of a box, together with sound
    // number 1.
    ReferenceUi().ShowMessageWithSound = [&](const QString& text, int nr) {
        shown = text;
        sound = nr;
    };
    dm().CheckTerminAlarms();
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(sound, 1);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Schlüssel\r")));
}

TEST_F(RulesReference, AnAppointmentAnotherUserHoldsIsRemindedAtALaterCheck)
{
    const QDate today = QDate::currentDate();
    addTermin(1, {{"T_Date", today}, {"T_Kurztext", "gesperrt"}});
    addTermin(2, {{"T_Date", today}, {"T_Kurztext", "frei"}});
    // The lock is taken on the engine's row ID, which has to be looked up from T_ID.
    const qint64 locked = rowIdOf("TermObj.DB", "T_ID", 1);
    {
        OtherSession other;
        other.locks.lockRecord(MandantDataPath, QStringLiteral("TermObj"), locked);
        dm().CheckTerminAlarms();
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_FALSE(boxes->last().text.contains(QStringLiteral("gesperrt")));
        EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("frei")));
        // The held row is passed over without its flag being set; that is what leaves it due for
        // the next check.
        EXPECT_EQ(doneFlags(), QVariantList({QVariant(), true}));
        // Released before the second check, which can then write the flag of row 1.
        other.locks.unlockRecord(MandantDataPath, QStringLiteral("TermObj"), locked);
    }
    dm().CheckTerminAlarms();
    // The boxes were not cleared, so the second reminder makes two.
    ASSERT_EQ(boxes->count(), 2);
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("gesperrt")));
    EXPECT_EQ(doneFlags(), QVariantList({true, true}));
}

TEST_F(RulesReference, TheModuleTimerChecksTheAlarmsEveryFifthTick)
{
    addTermin(1, {{"T_Date", QDate::currentDate()}, {"T_Kurztext", "Zähler"}});
    // Ticks 1 to 4 only count and the fifth runs the check. This needs a count that starts at
    // zero, so nothing may tick the timer earlier in the test.
    for (int tick = 1; tick <= 4; ++tick)
        dm().Timer1Timer();
    EXPECT_EQ(boxes->count(), 0);
    dm().Timer1Timer();
    EXPECT_EQ(boxes->count(), 1);
}
