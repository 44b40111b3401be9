// The 100-entry result table refuses every index outside 0..99.
#include <gtest/gtest.h>
#include <climits>
#include <string>

#include "CResultTable.h"

// At each index, Set and Append answer 1 and join to "abcde" (length 5), and Clear empties the
// entry. Append with null answers 1 and leaves the entry empty.
TEST(ResultTable, StoresEntriesZeroToNinetyNine)
{
    CResultTable table;
    for (int i : { 0, 1, 50, 99 }) {
        SCOPED_TRACE(i);
        EXPECT_EQ(1, table.Set(i, "abc"));
        EXPECT_EQ(1, table.Append(i, "de"));
        EXPECT_STREQ("abcde", table.Text(i));
        EXPECT_EQ(5, const_cast<CString&>(table.Get(i)).GetLength());
        EXPECT_EQ(1, table.Clear(i));
        EXPECT_STREQ("", table.Text(i));
    }
    EXPECT_EQ(1, table.Append(7, nullptr));
    EXPECT_STREQ("", table.Text(7));
}

// Entries 0 and 99 are set first, so the unchanged texts afterwards show that refused calls wrote
// nowhere. INT_MAX and INT_MIN test the range check at both integer ends.
TEST(ResultTable, RefusesIndexesOutsideTheTable)
{
    CResultTable table;
    table.Set(99, "last");
    table.Set(0, "first");
    for (int i : { -1, 100, 101, 1000, INT_MAX, INT_MIN }) {
        SCOPED_TRACE(i);
        EXPECT_EQ(0, CResultTable::InRange(i));
        EXPECT_EQ(0, table.Set(i, "x"));
        EXPECT_EQ(0, table.Append(i, "x"));
        EXPECT_EQ(0, table.Clear(i));
        EXPECT_STREQ("", table.Text(i));
    }
    EXPECT_STREQ("last", table.Text(99));
    EXPECT_STREQ("first", table.Text(0));
}
