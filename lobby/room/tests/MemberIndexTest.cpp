// A chat group's members by id: appended in order, put in place out of
// order, pointed at a new record, and removed.
#include <gtest/gtest.h>

#include <vector>

#include "room/users/MemberIndex.h"
#include "room/users/RoomUser.h"

namespace {

std::vector<uint32_t> Ids(const CMemberIndex& members)
{
    std::vector<uint32_t> ids;
    for (const auto& [id, record] : members)
        ids.push_back(id);
    return ids;
}

TEST(MemberIndex, KeepsMembersInTheOrderOfTheirIdsWhateverTheOrderTheyCome)
{
    stRoomUser records[5];
    CMemberIndex members;
    for (uint32_t id : {10u, 20u, 30u})
        members.Put(id, &records[id / 10]);
    members.Put(5, &records[0]);
    members.Put(25, &records[4]);
    EXPECT_EQ((std::vector<uint32_t>{5, 10, 20, 25, 30}), Ids(members));
    EXPECT_EQ(&records[4], members.Find(25));
    EXPECT_EQ(nullptr, members.Find(26));
    EXPECT_FALSE(members.Contains(0));

    // A replaced record: the member points at the new one, still once.
    members.Put(20, &records[0]);
    EXPECT_EQ(&records[0], members.Find(20));
    EXPECT_EQ(5u, members.Size());

    EXPECT_TRUE(members.Erase(10));
    EXPECT_FALSE(members.Erase(10));
    EXPECT_FALSE(members.Erase(31));
    EXPECT_EQ((std::vector<uint32_t>{5, 20, 25, 30}), Ids(members));
    members.Clear();
    EXPECT_EQ(0u, members.Size());
    EXPECT_EQ(nullptr, members.Find(5));
}

}  // namespace
