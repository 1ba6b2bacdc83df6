/*
 * Checks the sum of quantity times price over numbers marked with @ in text lines. Markers are
 * paired in order across line ends, and a leftover one is ignored.
 */
#include "shell/texts/TextAmountMarkers.h"

#include <gtest/gtest.h>

TEST(TextAmountMarkers, PairsOfQuantityAndPriceAcrossLines)
{
    struct Case {
        const char* name;
        QStringList lines;
        double sum;
        int pairs;
    };
    // 2 * 25,50 + 1 * 10 = 61. @1.000 reads as 1, so 1 * 3 = 3. The blank in 1 5 is dropped, so 15
    // * -2,5 = -37,5. An unreadable number still forms a pair, with product 0.
    const Case cases[] = {
        {"two pairs with words between", {"Reinigung @2 Std. zu je @25,50 EUR und @1 Anfahrt @10"}, 61.0, 2},
        {"pairs run on across line ends", {"Menge @2", "Preis @25,50", "Anfahrt @1", "zu @10"}, 61.0, 2},
        {"a single marker is no pair", {"nur @5 Stück"}, 0, 0},
        {"a point ends the number", {"@1.000 mal @3"}, 3.0, 1},
        {"blanks and signs belong to the number", {"@ 1 5 x @-2,5"}, -37.5, 1},
        {"unreadable numbers count 0", {"@- und @7", "@1,2,3 @4"}, 0, 2},
        {"each pair is rounded to cents", {"@3 @0,333", "@1 @0,001"}, 1.0, 2},
        {"no markers", {"kein Betrag", ""}, 0, 0},
    };
    for (const Case& c : cases) {
        const TextAmount a = SumTextAmountMarkers(c.lines);
        EXPECT_NEAR(a.sum, c.sum, 1e-9) << c.name;
        EXPECT_EQ(a.pairs, c.pairs) << c.name;
    }
}
