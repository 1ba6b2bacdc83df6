/*
 * Checks loading a saved selection of addresses, which sets the A_Selected marks from a file of
 * numbers. Each test sets its own starting marks, loads the file and compares the marks read back
 * from the table. A refused or failed load must leave the earlier marks as they were.
 */
#include "masterdata/partners/AdressSelection.h"

#include "AdressToolsFixture.h"
#include "core/startup/Globals.h"

#include <QDir>

class AdressSelectionLoad : public AdressToolsFixture
{
protected:
    void SetUp() override
    {
        AdressToolsFixture::SetUp();
        for (int nr : {1, 2, 3, 4, 5})
            addAdress(nr);
        path = QDir(SelectPath).filePath(QStringLiteral("Auswahl.sel"));
        // Mixes numbers ended by ";", a line break, a number without an address and an entry that
        // is no number. Of the five addresses, 2 and 4 are the ones this file marks.
        WriteTestFile(path, "2;4;\r\n99;x;5");
    }
    QString path;
};

TEST_F(AdressSelectionLoad, KeepsOrReplacesTheMarksThatAreThere)
{
    struct Case {
        bool keep;
        QList<int> after;
    };
    // "5" without ";" at the end of the last line is dropped; 99 is no address.
    for (const Case& c : {Case{false, {2, 4}}, Case{true, {1, 2, 3, 4}}}) {
        // Set again for each case, since the load before has changed them. Replacing turns {1, 3}
        // into {2, 4}; keeping joins both to {1, 2, 3, 4}.
        setMarks({1, 3});
        ASSERT_TRUE(LoadAdressSelectionFile(path, c.keep));
        EXPECT_EQ(markedNumbers(), c.after) << "keep " << c.keep;
    }
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(AdressSelectionLoad, ReplacingIsAllOrNothingWhenARowIsHeldByAnotherUser)
{
    setMarks({1, 3});
    OtherSession bernd;
    // Locks are held by row ID, so the ID of address 3 is looked up first. Replacing has to unmark
    // 3 and fails there.
    bernd.locks.lockRecord(MandantDataPath, QStringLiteral("Adress"), rowIdOf("Adress.DB", "A_Nr", 3));
    EXPECT_FALSE(LoadAdressSelectionFile(path));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().kind, MessageKind::Error);
    EXPECT_EQ(markedNumbers(), (QList<int>{1, 3}))
        << "address 1 was unmarked before 3 failed; that is undone";
}

TEST_F(AdressSelectionLoad, NeedsTheChangeRightOfTheAddressBook)
{
    setMarks({1});
    // Takes away just the change right, so the refusal cannot come from another missing right.
    withoutRight(62, RightChange);
    EXPECT_FALSE(LoadAdressSelectionFile(path));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
    EXPECT_EQ(markedNumbers(), QList<int>{1});
}

TEST_F(AdressSelectionLoad, AMissingFileIsReportedAndChangesNothing)
{
    setMarks({1});
    EXPECT_FALSE(LoadAdressSelectionFile(QDir(SelectPath).filePath(QStringLiteral("fehlt.sel"))));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("fehlt.sel")));
    EXPECT_EQ(markedNumbers(), QList<int>{1});
}

TEST_F(AdressSelectionLoad, TheAddressTableShowsTheNewMarks)
{
    // The shared table is already open and is not refreshed here, so the load itself has to make
    // the new marks visible in it.
    adress()->first();
    ASSERT_FALSE(adress()->fieldByName("A_Selected")->asBoolean());
    ASSERT_TRUE(LoadAdressSelectionFile(path));
    ASSERT_TRUE(adress()->locate("A_Nr", 2));
    EXPECT_TRUE(adress()->fieldByName("A_Selected")->asBoolean());
}
