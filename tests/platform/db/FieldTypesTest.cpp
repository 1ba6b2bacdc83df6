/*
 * Checks that FieldTypeName() returns the enumerator's own spelling, for two types.
 */
#include "platform/db/values/FieldTypes.h"

#include <gtest/gtest.h>

TEST(FieldTypes, NamesMatchDefinitions)
{
    EXPECT_EQ(FieldTypeName(ftCurrency), "ftCurrency");
    EXPECT_EQ(FieldTypeName(ftFmtMemo), "ftFmtMemo");
}
