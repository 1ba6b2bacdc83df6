// The day-list generation and the recurring-invoice run read the same due test: over one range
// the run counts exactly the weeks in which the generation entered the service.
#include "GenerationFixture.h"
#include "core/rules/FixDateMarks.h"
#include "planning/generation/CreateTaglisten.h"
#include "sales/run/CreateRgQuantity.h"

#include <map>

namespace
{

class DueTestCallers : public GenerationFixture
{
protected:
    void SetUp() override
    {
        GenerationFixture::SetUp();
        // Fixed-date strings describe January to December 2030.
        setCompany({{"F_FixtermUpdateMonth", FixDateMonthIndex(QDate(2029, 12, 1))}});
        addTour(1, 1, QDate(2030, 1, 7)); // Mondays
        for (int nr = 1; nr <= 5; ++nr) {
            addObjekt(nr);
            addTourObjekt(1, nr);
        }
        addTaetig(10);
        addTaetig(11, {{"T_SaisonVon", QDate(2000, 11, 1)}, {"T_SaisonBis", QDate(2000, 3, 31)}});
        addService(1, 10, 2, {{"TS_StartDatum", QDate(2030, 1, 7)}}); // every 2 weeks
        // Monthly from the 30th of a common year: 28 February, 28 March, 28 April (carried on).
        addService(2, 10, 8, {{"TS_StartDatum", QDate(2030, 1, 30)}});
        addService(3, 11, 1, {{"TS_StartDatum", QDate(2030, 1, 7)}}); // weekly, winter only
        addService(4, 10, 17, {{"TS_StartDatum", QDate(2030, 1, 1)}}); // fixed dates
        addRow(QStringLiteral("TglFterm.DB"),
            {{"TF_ID", 1}, {"TF_TourNr", 1}, {"TF_ObjNr", 4}, {"TF_TaetigNr", 10},
                {"TF_Termine01", QStringLiteral("-------------+")},
                {"TF_Termine03", QStringLiteral("---+")}});
        addService(5, 10, 1, {{"TS_Wtag", "135"}, {"TS_StartDatum", QDate(2030, 1, 7)}}); // weekly
    }
};

} // namespace

TEST_F(DueTestCallers, TheRunCountsTheWeeksTheGenerationEnters)
{
    const QDate from(2030, 1, 1);
    const QDate to(2030, 4, 28);
    CreateTaglisten(from, to);
    std::map<int, int> generated;
    for (const Activity& a : activities())
        ++generated[a.objektNr];

    struct Case {
        int objektNr;
        int taetigNr;
        int weeks;
    };
    const Case cases[] = {
        {1, 10, 8}, // 7 January and every second Monday after it
        {2, 10, 4}, // weeks of 30 January, 28 February, 28 March and 28 April
        {3, 11, 12}, // the Mondays of January to March
        {4, 10, 2}, // the marked 14 January and 4 March
        {5, 10, 16},
    };
    RecurringVisitCounter visits;
    for (const Case& c : cases) {
        EXPECT_EQ(generated[c.objektNr], c.weeks) << "generation, object " << c.objektNr;
        EXPECT_EQ(visits.serviceWeeks(c.objektNr, c.taetigNr, from, to), c.weeks)
            << "run, object " << c.objektNr;
    }
}
