/*
 * Checks how overhead booked on the main store is spread over the objects, from the bare
 * arithmetic up to the stored cost sums. SplitOverhead turns a key and the amounts into one share
 * per object plus a last one, with object id 0, that takes the same amount off the main store.
 * DistributeOverhead builds the key from the booked costs or revenues of a period and books the
 * shares, or returns a text that says why it did not. Amounts are compared in whole cents, because
 * the split must add up exactly and doubles would blur that.
 */
#include "CostsFixture.h"
#include "accounts/costs/KostSumRules.h"

#include <stdexcept>

namespace
{

constexpr int kJahr = 2026;
constexpr int kMonat = 3;

DistributionKeyValues MakeKey(std::initializer_list<double> values)
{
    DistributionKeyValues key;
    double largest = 0;
    int nr = 0;
    for (double v : values) {
        ++nr;
        // Strictly greater, so among equal values the first one is the largest: {5, 5, 5} gives
        // index 0. With no positive value at all, largest keeps its initial value.
        if (v > 0 && v > largest) {
            largest = v;
            key.largest = nr - 1;
        }
        key.sum += v;
        // The first value becomes object 1 with id 101, the second object 2 with id 102, and so
        // on.
        key.objects.append({100 + nr, nr, v});
    }
    return key;
}

} // namespace

TEST(SplitOverheadTest, SharesAddUpToTheAmountsToTheCent)
{
    // The largest share takes what rounding leaves. 100.00 over three equal values gives 33.33
    // twice and 33.34 for the first; of 0.01 the other two round to 0.00 and the first gets the
    // whole cent. A negative value gets a negative share: -50 and 150 add up to 100, so they
    // receive -50.00 and 150.00. An empty list checks the totals only.
    const struct {
        const char* name;
        DistributionKeyValues key;
        OverheadAmounts amounts;
        QList<double> zugang; // per object, then the main store
    } cases[] = {
        {"costs 100, 200 and 0", MakeKey({100, 200, 0}), {90, 0, 0}, {30, 60, 0, -90}},
        {"equal thirds: the first takes the cent", MakeKey({5, 5, 5}), {100, 0, 0},
            {33.34, 33.33, 33.33, -100}},
        {"a negative value", MakeKey({-50, 150}), {100, 0, 0}, {-50, 150, -100}},
        {"one cent over three", MakeKey({1, 1, 1}), {0.01, 0, 0}, {0.01, 0, 0, -0.01}},
        {"odd weights", MakeKey({3.07, 11.13, 7.77, 0.01}), {1234567.89, 0, 0}, {}},
        {"a credit on the main store", MakeKey({1, 2}), {-10, 0, 0}, {-3.33, -6.67, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<OverheadShare> shares = SplitOverhead(c.key, c.amounts);
        ASSERT_EQ(shares.size(), c.key.objects.size() + 1);
        qint64 objects = 0;
        // Leaves out the last share, which is the main store's and would bring the sum to zero.
        for (int i = 0; i + 1 < shares.size(); ++i)
            objects += std::llround(shares[i].zugang * 100);
        EXPECT_EQ(objects, std::llround(c.amounts.zugang * 100));
        EXPECT_EQ(shares.last().objektId, 0);
        EXPECT_EQ(std::llround(shares.last().zugang * 100), -std::llround(c.amounts.zugang * 100));
        if (c.zugang.isEmpty())
            continue;
        // Shares come in key order with the largest share's rest before the main store.
        QList<double> byObject(c.key.objects.size() + 1);
        // Puts the shares back into object order: id 101 goes to index 0, 103 to index 2, and id
        // 0, the main store, to the last place.
        for (const OverheadShare& s : shares)
            byObject[s.objektId == 0 ? c.key.objects.size() : s.objektId - 101] = s.zugang;
        for (int i = 0; i < byObject.size(); ++i)
            EXPECT_EQ(std::llround(byObject[i] * 100), std::llround(c.zugang[i] * 100)) << i;
    }
}

TEST(KostSumPeriodTest, MonthStepsCarryIntoTheYear)
{
    // Steps may span more than a year: 14 months back from February 2026 is December 2024. The
    // month stays within 1 to 12.
    const struct {
        int jahr, monat, delta, toJahr, toMonat;
    } cases[]
        = {{2026, 12, 1, 2027, 1}, {2026, 1, -1, 2025, 12}, {2026, 6, 1, 2026, 7}, {2026, 2, -14, 2024, 12}};
    for (const auto& c : cases) {
        int jahr = c.jahr;
        int monat = c.monat;
        StepKostSumMonth(jahr, monat, c.delta);
        EXPECT_EQ(jahr, c.toJahr) << c.jahr << "/" << c.monat << " " << c.delta;
        EXPECT_EQ(monat, c.toMonat) << c.jahr << "/" << c.monat << " " << c.delta;
    }
    // A month of 0 stands for the whole year, and 0 for both for all time.
    EXPECT_EQ(KostSumPeriodText({0, 0}), QStringLiteral("Gesamtzeitraum"));
    EXPECT_EQ(KostSumPeriodText({2026, 0}), QStringLiteral("Jahr 2026"));
    EXPECT_EQ(KostSumPeriodText({2026, 3}), QStringLiteral("Monat 3/2026"));
}

// Key values of objects 1 to 3 from material bookings in March 2026 (the month), January 2026 (the
// rest of the year) and June 2025; the plain cost type's 100.00 additions, 40.00 stock and 10.00
// revenue on the main store in March 2026 are to be distributed.
class OverheadDistributionTest : public CostsFixture
{
protected:
    void SetUp() override
    {
        CostsFixture::SetUp();
        const QDate march(kJahr, kMonat, 10);
        const QDate january(kJahr, 1, 10);
        const QDate lastYear(kJahr - 1, 6, 10);
        // The last three numbers are additions, stock and revenue. Object 103 gets nothing in
        // March, so a key of the month must leave it out.
        book(101, kMaterial, march, 100, 0, 10);
        book(101, kMaterial, january, 0, 0, 30);
        book(101, kMaterial, lastYear, 200, 0, 0);
        book(102, kMaterial, march, 200, 0, 30);
        book(102, kMaterial, january, 50, 0, 0);
        book(102, kMaterial, lastYear, 0, 0, 100);
        book(103, kMaterial, january, 150, 0, 50);
        book(0, kPlain, march, 100, 40, 10);
    }

    // The plain cost type's March row of the object (0 the main store).
    static Sums share(int objektId) { return sums("KostSumD.db", kJahr, kMonat, kPlain, objektId); }
};

class OverheadKeyTest : public OverheadDistributionTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(OverheadKeyTest, EveryKeyDistributesTheAdditionsToTheCent)
{
    // Additions of objects 1, 2, 3 per key (0 for an object without a row in the key's period).
    const double expected[6][3] = {
        {25.00, 75.00, 0}, // revenues of the month: 10, 30
        {33.33, 66.67, 0}, // costs of the month: 100, 200
        {33.33, 25.00, 41.67}, // revenues of the year: 40, 30, 50
        {20.00, 50.00, 30.00}, // costs of the year: 100, 250, 150
        {18.18, 59.09, 22.73}, // revenues of all time: 40, 130, 50
        {42.86, 35.71, 21.43}, // costs of all time: 300, 250, 150
    };
    // The key is also the row of expected. For key 3 the costs of the year are 100, 250 and 150,
    // together 500, so the 100.00 split into 20.00, 50.00 and 30.00.
    const int key = GetParam();
    ASSERT_EQ(DistributeOverhead(dm(), kPlain, kJahr, kMonat, key), QString());
    qint64 zugang = 0;
    qint64 bestand = 0;
    qint64 erloes = 0;
    for (int i = 0; i < 3; ++i) {
        const Sums s = share(101 + i);
        EXPECT_EQ(cents(s.zugang), cents(expected[key][i])) << "object " << i + 1;
        zugang += cents(s.zugang);
        bestand += cents(s.bestand);
        erloes += cents(s.erloes);
    }
    // Stock and revenue are split by the same key; for them only the totals are checked, the 40.00
    // and 10.00 booked on the main store.
    EXPECT_EQ(zugang, 10000);
    EXPECT_EQ(bestand, 4000);
    EXPECT_EQ(erloes, 1000);
    const Sums store = share(0);
    EXPECT_EQ(cents(store.zugang), 0);
    EXPECT_EQ(cents(store.bestand), 0);
    EXPECT_EQ(cents(store.erloes), 0);
    // The cost type's total over all objects is what was booked, at every period level.
    for (const auto& [jahr, monat] : {std::pair{kJahr, kMonat}, std::pair{kJahr, 0}, std::pair{0, 0}}) {
        // Object -1 is the row over all objects. Distributing only moves amounts from the main
        // store to the objects, so this total must stay at 100.00.
        const Sums total = sums("KostSumH.db", jahr, monat, kPlain, -1);
        EXPECT_EQ(cents(total.zugang), 10000) << jahr << "/" << monat;
    }
    // A second run finds nothing left on the main store.
    EXPECT_EQ(DistributeOverhead(dm(), kPlain, kJahr, kMonat, key), kOverheadNothingToDistributeText);
}

// The range ends before kDistributionKeyCount. A further key also needs a row of its own in
// expected.
INSTANTIATE_TEST_SUITE_P(AllKeys, OverheadKeyTest, ::testing::Range(0, kDistributionKeyCount));

TEST_F(OverheadDistributionTest, RefusalsBookNothing)
{
    // Each case spoils one condition of a run that would otherwise book: the right, the month, the
    // cost type or the period. February 2026 has no bookings at all and so ends with the text for
    // nothing to distribute.
    const struct {
        const char* name;
        int jahr;
        int monat;
        int key;
        int rights;
        int kostart;
        QString error;
    } cases[] = {
        {"without the right", kJahr, kMonat, 1, 0, kPlain,
            QStringLiteral("Sie haben keine Berechtigung für diese Funktion.")},
        {"year view", kJahr, 0, 1, 63, kPlain, kOverheadMonthOnlyText},
        {"all-time view", 0, 0, 1, 63, kPlain, kOverheadMonthOnlyText},
        {"nothing on the main store", kJahr, kMonat, 1, 63, kOverhead, kOverheadNothingToDistributeText},
        {"no row in the key's period", kJahr, 2, 1, 63, kPlain, kOverheadNothingToDistributeText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentUser.rights[39] = quint8(c.rights);
        EXPECT_EQ(DistributeOverhead(dm(), c.kostart, c.jahr, c.monat, c.key), c.error);
        EXPECT_EQ(cents(share(0).zugang), 10000);
        // Not even an empty row may have been created for the object.
        EXPECT_FALSE(share(101).found);
    }
}

TEST_F(OverheadDistributionTest, AllNegativeOrZeroSumKeysAreRefused)
{
    // Brings object 1 from 100 to -50 and object 2 from 200 to -50 in costs, and the revenues of
    // 10 and 30 to zero.
    book(101, kMaterial, QDate(kJahr, kMonat, 12), -150, 0, -10);
    book(102, kMaterial, QDate(kJahr, kMonat, 12), -250, 0, -30);
    // Month costs now -50 and -50; month revenues 0 and 0.
    EXPECT_EQ(DistributeOverhead(dm(), kPlain, kJahr, kMonat, 1), kOverheadNegativeKeyText);
    // A key whose values are all zero gives nothing to divide by and has its own text, apart from
    // the one for negative values.
    EXPECT_EQ(DistributeOverhead(dm(), kPlain, kJahr, kMonat, 0), kOverheadNoKeyText);
    EXPECT_EQ(cents(share(0).zugang), 10000);
    EXPECT_FALSE(share(101).found);
    EXPECT_FALSE(share(102).found);
}

TEST_F(OverheadDistributionTest, AnErrorMidwayLeavesNoBooking)
{
    int calls = 0;
    EXPECT_THROW(DistributeOverhead(dm(), kPlain, kJahr, kMonat, 1,
                     [&calls](int, int) {
                         // Throws on the second call, so the distribution is already under way
                         // when it breaks off.
                         if (++calls == 2)
                             throw std::runtime_error("Abbruch");
                     }),
        std::runtime_error);
    EXPECT_EQ(calls, 2);
    // The whole amount is back on the main store and neither object has a row, so nothing done
    // before the error was kept.
    EXPECT_EQ(cents(share(0).zugang), 10000);
    EXPECT_FALSE(share(101).found);
    EXPECT_FALSE(share(102).found);
    // The cost sums are usable again afterwards.
    EXPECT_EQ(DistributeOverhead(dm(), kPlain, kJahr, kMonat, 1), QString());
    // By the costs of the month, 100 and 200, the two objects get 33.33 and 66.67, together the
    // full 100.00.
    EXPECT_EQ(cents(share(101).zugang) + cents(share(102).zugang), 10000);
}
