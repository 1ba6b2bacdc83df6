/*
 * Adds three rows out of key order through one table and checks that they browse by K_ID first,
 * then by K_Match under K_IMatch.
 */
#include "EngineFixture.h"

TEST_F(EngineTest, AppendAndBrowse)
{
    createCustomers();
    Table t(dir.path(), "kunden");
    t.open();
    EXPECT_TRUE(t.isEmpty());
    addCustomer(t, 2, 20, "Mutter");
    addCustomer(t, 1, 10, "Müller");
    addCustomer(t, 3, 30, "Muller");
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(column(t, "K_ID"), QStringList({"1", "2", "3"}));
    t.setIndexName("K_IMatch");
    EXPECT_EQ(column(t, "K_Match"), QStringList({"Muller", "Müller", "Mutter"}));
}
