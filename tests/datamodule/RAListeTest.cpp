/*
 * Follows the questions asked before the journal in raliste.db is listed: is there a record, which
 * period, and which kinds of record. RAListeZeitraum goes through them in that order and stops
 * with false at the first one that fails or is cancelled. Both dialogs are hooks that record what
 * they were given and answer from the fixture's fields, so a test sets those fields before the
 * call and inspects them after it. RAListeFilter then turns the chosen scope into a filter
 * expression.
 */
#include "DataModuleFixture.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/DataModuleHooks.h"

#include <QDate>

namespace
{

// The date-range dialog and the option picker answer from the test.
class RAListeTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        DataModuleUi().EnterDateRange
            = [this](TDateTime& from, TDateTime& to, int left, int top, const QString& label) {
                  dialogLabel = label;
                  dialogPlace = {left, top};
                  // The presets are saved first, because the same two references carry the answer
                  // back below.
                  presetFrom = from;
                  presetTo = to;
                  if (!rangeChosen)
                      return false;
                  from = DateValueFromDate(chosenFrom);
                  to = DateValueFromDate(chosenTo);
                  return true;
              };
        DataModuleUi().SelectRadioOption
            = [this](int, int, int preselected, const QString& options, const QString& title) {
                  pickerPreselected = preselected;
                  pickerOptions = options;
                  pickerTitle = title;
                  return pickerAnswer;
              };
    }
    void TearDown() override
    {
        // Both hooks capture this, so they must go before the fixture object does.
        DataModuleUi().EnterDateRange.reset();
        DataModuleUi().SelectRadioOption.reset();
        DataModuleFixture::TearDown();
    }

    bool rangeChosen = true;
    QDate chosenFrom;
    QDate chosenTo;
    int pickerAnswer = 0;
    QString dialogLabel;
    QPoint dialogPlace;
    TDateTime presetFrom = 0;
    TDateTime presetTo = 0;
    // -2 is distinct from the values a call passes here and from -1 for cancel; if it is still
    // there, the picker was not opened.
    int pickerPreselected = -2;
    QString pickerOptions;
    QString pickerTitle;
};

} // namespace

TEST_F(RAListeTest, EmptyJournalIsRefusedBeforeAnyDialog)
{
    createModule();
    TDateTime from = 0, to = 0;
    int scope = 0;
    EXPECT_FALSE(RAListeZeitraum(from, to, scope));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Keine Datensätze vorhanden!"));
    // An empty label shows that the date dialog did not come up before the refusal.
    EXPECT_TRUE(dialogLabel.isEmpty());
}

TEST_F(RAListeTest, PeriodMustMeetTheJournalsMonthsAndTheScopeIsAsked)
{
    // Stored out of date order on purpose: the range in the label runs from the earliest to the
    // latest print date, widened to full months, so 15 March and 10 May give 01.03. to 31.05.
    addRow("raliste.db", {{"R_ID", 1}, {"R_Nr", "A"}, {"R_DatumDruck", QDate(2023, 5, 10)}});
    addRow("raliste.db", {{"R_ID", 2}, {"R_Nr", "B"}, {"R_DatumDruck", QDate(2023, 3, 15)}});
    createModule();
    TDateTime from = 0, to = 0;
    int scope = 2;

    // Ends before the journal's first month.
    chosenFrom = QDate(2023, 1, 1);
    chosenTo = QDate(2023, 2, 28);
    EXPECT_FALSE(RAListeZeitraum(from, to, scope));
    EXPECT_EQ(dialogLabel, QStringLiteral("RA-Liste erstellen für den Zeitraum   [01.03.2023 - 31.05.2023]"));
    EXPECT_EQ(dialogPlace, QPoint(122, 128));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(DateFromDateValue(presetFrom), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(DateFromDateValue(presetTo), QDate(today.year(), today.month(), today.daysInMonth()));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Ungültiger Datumsbereich!"));

    // Overlap is enough. The period runs on to December, far beyond the journal's last month, yet
    // it is accepted because it includes May.
    chosenFrom = QDate(2023, 5, 1);
    chosenTo = QDate(2023, 12, 31);
    pickerAnswer = 1;
    EXPECT_TRUE(RAListeZeitraum(from, to, scope));
    EXPECT_EQ(DateFromDateValue(from), chosenFrom);
    EXPECT_EQ(scope, 1);
    // The scope handed in is the preselection; the refused call above left it at 2.
    EXPECT_EQ(pickerPreselected, 2);
    EXPECT_EQ(
        pickerOptions, QStringLiteral("Ausgangsrechnungen|Gutschriften|Eingangsrechnungen|Alle Satzarten|"));
    EXPECT_EQ(pickerTitle, QStringLiteral("Druckumfang wählen"));
    // The scope is a position in the picker's list and not the record kind: position 1 filters for
    // kind 2.
    EXPECT_EQ(RAListeFilter(scope), QStringLiteral("R_Satzart=2"));

    // Cancelled picker; a negative scope is not asked.
    pickerAnswer = -1;
    EXPECT_FALSE(RAListeZeitraum(from, to, scope));
    pickerPreselected = -2;
    // A negative scope skips the picker and comes back as 0, the first entry of the list.
    scope = -1;
    EXPECT_TRUE(RAListeZeitraum(from, to, scope));
    EXPECT_EQ(scope, 0);
    EXPECT_EQ(pickerPreselected, -2);
    rangeChosen = false;
    EXPECT_FALSE(RAListeZeitraum(from, to, scope));

    EXPECT_EQ(RAListeFilter(0), QStringLiteral("R_Satzart=0"));
    // Position 2 gathers two record kinds, and position 3 needs no filter at all.
    EXPECT_EQ(RAListeFilter(2), QStringLiteral("(R_Satzart=1) OR (R_SatzArt=3)"));
    EXPECT_EQ(RAListeFilter(3), QString());
    // The two journal rows carry no R_Satzart, so none match; the call also runs the combined
    // expression through the real filter.
    EXPECT_EQ(
        CountFilteredRecords(QStringLiteral("TuloDB"), QStringLiteral("raliste.db"), RAListeFilter(2)), 0);
}
