// Packages whose counts claim far more entries than their bodies hold: each
// reader drops the package at the count (the package reader's C string)
// before it builds or applies anything, and keeps what it held.
#include <gtest/gtest.h>

#include <functional>

#include "ArrivedPackage.h"
#include "net/wire/Package.h"
#include "room/core/ChatRoomPackages.h"
#include "room/core/GameUpdates.h"
#include "room/core/RoomPackageType.h"
#include "room/core/RoomProps.h"

namespace {

constexpr int32_t kLyingCount = 0x7FFFFFFF;

struct LyingCase
{
    const char* name;
    int32_t type;
    std::function<void(CPackage&)> fieldsBeforeCount;
    // Reads the package, counting in built what the reader built or applied.
    std::function<void(CPackage&, size_t& built)> read;
};

void Updates(int32_t type, CPackage& in, size_t& built)
{
    CPackage out(RPK_GAME_SCORE_UPDATE, 1024);
    const UserUpdateSink count = [&](const stUserUpdate&) { ++built; };
    if (type == RPK_COIN_BALANCES)
        ConvertCoinBalances(in, out, count);
    else
        ConvertTableUpdate(type, in, out, 1, count);
}

// Runs a prop reader and counts the props it left, also when it throws.
void Props(CPackage& in, size_t& built, void (*read)(CRoomProps&, CPackage&))
{
    CRoomProps props;
    try {
        read(props, in);
    } catch (const char*) {
        built = props.Owned().size() + props.BuildRecordsPackage()->GetLength() - 13;
        throw;
    }
}

const LyingCase kCases[] = {
    {"score update", RPK_SCORE_UPDATE, [](CPackage& p) { p.WriteInt(3); },
     [](CPackage& in, size_t& built) { Updates(RPK_SCORE_UPDATE, in, built); }},
    {"result update", RPK_RESULT_UPDATE, [](CPackage& p) { p.WriteInt(3); },
     [](CPackage& in, size_t& built) { Updates(RPK_RESULT_UPDATE, in, built); }},
    {"coin balances", RPK_COIN_BALANCES, [](CPackage&) {},
     [](CPackage& in, size_t& built) { Updates(RPK_COIN_BALANCES, in, built); }},
    {"prop list", RPK_PROP_LIST, [](CPackage&) {},
     [](CPackage& in, size_t& built) { Props(in, built, [](CRoomProps& p, CPackage& i) { p.OnPropList(i); }); }},
    {"prop records", RPK_PROP_RECORDS, [](CPackage&) {},
     [](CPackage& in, size_t& built) { Props(in, built, [](CRoomProps& p, CPackage& i) { p.OnPropRecords(i); }); }},
    {"prop add", RPK_PROP_ADD, [](CPackage&) {},
     [](CPackage& in, size_t& built) { Props(in, built, [](CRoomProps& p, CPackage& i) { p.OnPropAdd(i, false); }); }},
    {"chat room members", RPK_CHATROOM_OPEN,
     [](CPackage& p) { p.WriteInt(5).WriteString("聊天室").WriteByte(1).WriteInt(8); },
     [](CPackage& in, size_t& built) {
         ReadChatRoomEntered(
             in, [](const stChatRoomHead&) {}, [&](int32_t) { ++built; }, [&](int32_t) { ++built; });
     }},
};

}  // namespace

TEST(LyingCounts, DropThePackageAtTheCount)
{
    for (const LyingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The count, then a few bytes: far less than one entry a count.
        CPackage built(c.type, 1024);
        c.fieldsBeforeCount(built);
        const uint32_t afterCount = built.GetLength() + 4;
        built.WriteInt(kLyingCount).WriteInt(1).WriteInt(2).WriteInt(3);
        ArrivedPackage arrived(built);
        size_t entries = 0;
        EXPECT_THROW(c.read(*arrived, entries), const char*);
        EXPECT_EQ(0u, entries);
        EXPECT_EQ(afterCount, (*arrived).GetPosition()) << "read on past the count";
    }
}
