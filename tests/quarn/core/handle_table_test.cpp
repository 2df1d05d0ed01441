// Holds the texture manager's 16-bit handles to what its callers rely on: handed out in
// order, found again, never the invalid handle however full the table, and cleared once.
#include "quarn/core/handle_table.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Table = HandleTable<int>;

// Handles count up from 0, so they double as positions. With two entries added, 2 is the first
// value past the end, and looking it up gives null, as the invalid handle does.
TEST(HandleTable, HandsOutHandlesInOrderAndFindsTheirEntries) {
    Table table;
    EXPECT_EQ(table.Add(10), 0);
    EXPECT_EQ(table.Add(11), 1);
    ASSERT_NE(table.Find(1), nullptr);
    EXPECT_EQ(*table.Find(1), 11);
    EXPECT_EQ(table.Find(2), nullptr);
    EXPECT_EQ(table.Find(Table::InvalidHandle), nullptr);
}

TEST(HandleTable, AFullTableRefusesWithTheInvalidHandle) {
    Table table(2);
    table.Add(1);
    table.Add(2);
    // The refused Add must leave the table as it was, which the count of 2 checks.
    EXPECT_EQ(table.Add(3), Table::InvalidHandle);
    EXPECT_EQ(table.Count(), 2u);
}

TEST(HandleTable, NeverHandsOutTheInvalidHandle) {
    Table table(0x10000); // more than 16 bits can name: held to 0xFFFF entries
    // This hands out 0 to 0xFFFE. The next handle in order would be 0xFFFF, so Add must refuse
    // there although 0x10000 entries were asked for.
    for (int i = 0; i < 0xFFFF; ++i) {
        ASSERT_EQ(table.Add(i), i);
    }
    EXPECT_EQ(table.Add(0), Table::InvalidHandle);
    EXPECT_EQ(table.Find(Table::InvalidHandle), nullptr);
}

TEST(HandleTable, ClearVisitsEveryEntryOnceAndForgetsThem) {
    Table table;
    table.Add(1);
    table.Add(2);
    int visited = 0;
    int sum = 0;
    table.Clear([&](int value) {
        ++visited;
        sum += value;
    });
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(table.Find(0), nullptr);
    // An empty table has nothing to visit, so the count stays at 2.
    table.Clear([&](int) { ++visited; });
    EXPECT_EQ(visited, 2);
    // Numbering restarts at 0, so a handle kept from before Clear can come to name a new entry.
    EXPECT_EQ(table.Add(5), 0);
}

} // namespace
} // namespace quarn
