/*
 * Checks the rules behind the address filters apart from the window: which expressions
 * CheckAddressFilter accepts, how phone numbers are compared and which rows MarkAllAdressen
 * touches. The first two tests need no tables. The others work on the address table of the
 * fixture, whose filter and cursor they set directly.
 */
#include "AdressToolsFixture.h"

// A valid text must leave the error string alone, so it is filled beforehand with a word that has
// to survive.
TEST(AdressFilterCheck, OnlyExpressionsOverAddressFieldsPass)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Blank text passes as no filter at all. The rejected rows each break one rule, such as a
    // field of another table, an open quote, a comparison without a field, a second statement, or
    // LIKE, in whose place the pattern 'Mül*' with an equals sign is accepted.
    const Case cases[] = {
        {"", true},
        {"   ", true},
        {"A_Ort='München'", true},
        {"a_ort = 'Köln' and A_Plz >= '50000'", true},
        {"A_Name1='O''Brien'", true},
        {"A_Name1=\"Straße \"\"7\"\"\"", true},
        {"[A_Name1]='Mül*' OR A_Selected=true", true},
        {"A_Nr > 10 AND NOT (A_KundenNr IS NULL)", true},
        {"K_Name1='Müller'", false},
        {"A_Ort='München", false},
        {"A_Ort='x' OR 1=1", false},
        {"A_Ort='x'; DROP TABLE Adress", false},
        {"A_Ort LIKE 'M%'", false},
        {"Müller", false},
    };
    for (const Case& c : cases) {
        QString error = QStringLiteral("unberührt");
        EXPECT_EQ(CheckAddressFilter(QString::fromUtf8(c.text), &error), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(error, QStringLiteral("unberührt")) << c.text;
        } else {
            EXPECT_TRUE(error.startsWith(QStringLiteral("Ungültiger Filter")))
                << c.text << ": " << error.toStdString();
        }
    }
}

// Everything but digits is dropped, the plus sign included, and text without digits gives an empty
// string.
TEST(AdressFilterCheck, DigitsOnlyKeepsDigits)
{
    const std::pair<const char*, const char*> cases[]
        = {{"040/12 34", "0401234"}, {"12345-", "12345"}, {"+49 (0)40", "49040"}, {"", ""}, {"abc", ""}};
    for (const auto& [text, digits] : cases)
        EXPECT_EQ(DigitsOnly(QString::fromUtf8(text)), QString::fromLatin1(digits)) << text;
}

using AdressFilterTable = AdressToolsFixture;

TEST_F(AdressFilterTable, PhoneFilterMatchesDigitsOfPhoneMobileOrFax)
{
    addAdress(1, {{"A_Telefon", "040/12 34"}});
    addAdress(2, {{"A_Handy", "0171-4012"}});
    addAdress(3, {{"A_Fax", "030 99"}});
    // The table filter reaches the phone check through this hook, so it is set before the first
    // phone filter.
    SupplierUi().MatchAdressPhoneFilter = [](Table& t) { return MatchAdressPhoneFilter(t); };
    // Stored numbers are reduced to digits, the filter text is not. "4012" is found in 040/12 34,
    // which becomes 0401234, while "040 12" with its blank matches nothing.
    const std::pair<const char*, QList<int>> cases[]
        = {{"4012", {1, 2}}, {"040 12", {}}, {"0301", {}}, {"99", {3}}, {"", {1, 2, 3}}};
    for (const auto& [filter, numbers] : cases) {
        SetAdressPhoneFilter(QString::fromLatin1(filter));
        // An empty phone filter must switch filtering off, not search for an empty text.
        EXPECT_EQ(adress()->isFiltered(), *filter != 0) << filter;
        adress()->refresh();
        QList<int> shown;
        for (adress()->first(); !adress()->eof(); adress()->next())
            shown << adress()->fieldByName("A_Nr")->asInteger();
        EXPECT_EQ(shown, numbers) << filter;
    }
}

TEST_F(AdressFilterTable, MarkAllMarksOnlyTheRowsTheFilterShows)
{
    for (int nr : {1, 2, 3})
        addAdress(nr, {{"A_Ort", nr == 2 ? "Köln" : "München"}});
    adress()->refresh();
    ASSERT_TRUE(adress()->locate("A_Nr", 3));
    adress()->setFilter(QStringLiteral("A_Ort='München'"));
    adress()->setFiltered(true);
    // Located again under the filter, so that the cursor is known to stand on row 3 when the
    // marking starts.
    ASSERT_TRUE(adress()->locate("A_Nr", 3));
    ASSERT_TRUE(MarkAllAdressen(true));
    EXPECT_EQ(markedNumbers(), (QList<int>{1, 3}));
    EXPECT_EQ(adress()->fieldByName("A_Nr")->asInteger(), 3) << "the cursor returns to its row";

    // Unmarking runs without the filter, so it reaches all rows and the next check starts from no
    // marks.
    adress()->setFiltered(false);
    ASSERT_TRUE(MarkAllAdressen(false));
    EXPECT_EQ(markedNumbers(), QList<int>{});

    // Marking changes address rows, so without the change right it must return false, mark nothing
    // and say why.
    withoutRight(62, RightChange);
    EXPECT_FALSE(MarkAllAdressen(true));
    EXPECT_EQ(markedNumbers(), QList<int>{});
    EXPECT_EQ(boxes->last().text, QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
}
