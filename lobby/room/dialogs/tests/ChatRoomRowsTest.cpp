// The chat-room rows of a room's list package: whole lists, empty lists
// and lists that end inside a row.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/wire/Package.h"
#include "room/dialogs/core/ChatRoomRows.h"

namespace {

// Builds list packages with the real package writer, damages some of them, and compares what the
// reader hands over with the rows written. Each case states two results: whether the list was read
// to its end, and how many complete rows arrived before it stopped.
std::vector<uint8_t> ListPackage(int32_t count, const std::vector<stChatRoomRow>& rows)
{
    CPackage package(8, 1024);
    package.WriteInt(count);
    for (const stChatRoomRow& row : rows) {
        package.WriteInt(row.nId).WriteString(row.strName).WriteInt(row.nAdminId).WriteInt(row.nMemberCount);
        package.WriteByte(row.bVoice).WriteByte(row.bPassword);
    }
    return std::vector<uint8_t>(package.GetBuffer(), package.GetBuffer() + package.GetLength());
}

// The package cut to its first `length` bytes, as a server would send it.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t length)
{
    bytes.resize(length);
    const uint32_t total = static_cast<uint32_t>(length);
    // The header begins with the total length, so it must shrink with the data; the old value
    // would claim bytes the vector no longer has. The length must be at least 4.
    std::memcpy(bytes.data(), &total, sizeof total);
    return bytes;
}

const std::vector<stChatRoomRow> kRows = {
    {1, "大厅闲聊", 7, 3, 1, 0},
    {2, "斗地主高手", 1234, 12, 0, 1},
    {3, "语音房", 56, 1, 1, 1},
};

}  // namespace

TEST(ChatRoomRows, RowsAreAppliedUntilThePackageEnds)
{
    const std::vector<uint8_t> whole = ListPackage(3, kRows);
    // After its name a row has 4 + 4 + 1 + 1 = 10 bytes. Cutting 5 ends inside the member count,
    // cutting 14 takes 4 from the name field, and 9 + 2 leaves half the count.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool complete;
        size_t rows;
    } cases[] = {
        {"whole", whole, true, 3},
        {"empty list", ListPackage(0, {}), true, 0},
        {"cut inside the third row", Cut(whole, whole.size() - 5), false, 2},
        {"cut inside the third name", Cut(whole, whole.size() - 14), false, 2},
        {"count beyond the rows", ListPackage(0x7FFFFFFF, {kRows[0]}), false, 1},
        {"no count", Cut(whole, 9 + 2), false, 0},
    };
    for (const auto& c : cases) {
        // CPackage takes a writable buffer, so each case is read from its own copy, which must
        // outlive the package.
        std::vector<uint8_t> bytes = c.bytes;
        CPackage package(bytes.data());
        std::vector<stChatRoomRow> read;
        EXPECT_EQ(c.complete, ReadChatRoomRows(package, [&read](const stChatRoomRow& row) { read.push_back(row); }))
            << c.name;
        ASSERT_EQ(c.rows, read.size()) << c.name;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(kRows[i].nId, read[i].nId) << c.name;
            EXPECT_EQ(kRows[i].strName, read[i].strName) << c.name;
            EXPECT_EQ(kRows[i].nAdminId, read[i].nAdminId) << c.name;
            EXPECT_EQ(kRows[i].nMemberCount, read[i].nMemberCount) << c.name;
            EXPECT_EQ(kRows[i].bVoice, read[i].bVoice) << c.name;
            EXPECT_EQ(kRows[i].bPassword, read[i].bPassword) << c.name;
        }
    }
}
