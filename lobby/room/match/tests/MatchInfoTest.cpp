/*
 * Checks CMatchInfo: the order in which Validate reports problems, how players are kept by name,
 * and the byte form that Write makes and Read takes back. Tests that need a whole match start from
 * PresetMatch and change what they are about. The byte tests copy a written package into a vector,
 * then look at single offsets or build a second package over the bytes for Read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/wire/Package.h"
#include "room/match/MatchInfo.h"

namespace {

// 10:00:00 of some day.
const int32_t kTen = 1700000000;

// Sits exactly on the limits Validate checks: late is 60 s after the start, the end 60 s after
// late, with one rule and two players. A second less in either gap, or a player less, makes it
// invalid, which the cases below rely on.
CMatchInfo PresetMatch()
{
    CMatchInfo match;
    match.m_bAutoSeating = 0;
    match.m_nStartTime = kTen;
    match.m_nLateTime = kTen + 60;
    match.m_nEndTime = kTen + 120;
    match.m_rules.push_back({2, 3});
    match.AddPlayer("alice", 0, 0);
    match.AddPlayer("bob", 0, 1);
    return match;
}

// The bytes of a sent package, for reading back as the receiver would.
std::vector<uint8_t> Received(const CPackage& sent)
{
    return std::vector<uint8_t>(sent.GetBuffer(), sent.GetBuffer() + sent.GetLength());
}

std::vector<uint8_t> Written(const CMatchInfo& match, bool withResults)
{
    CPackage package(500, 1024);
    match.Write(package, withResults);
    return Received(package);
}

// Copied with memcpy because the fields are packed without padding, so an int may start at an
// unaligned offset such as 10. The caller keeps offset + 4 within the vector.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
}

} // namespace

TEST(MatchInfoTest, ValidationFollowsItsOrder)
{
    struct Case
    {
        const char* what;
        void (*change)(CMatchInfo&);
        const char* message;  // empty: valid
    };
    // Where a case breaks two rules, the expected message shows which check comes first. In the
    // last row start and late are 4294967235 s apart; in 32 bits that difference would wrap to -61
    // and fail the check.
    const Case cases[] = {
        {"preset, one rule, two players, a minute apart", [](CMatchInfo&) {}, ""},
        {"fresh match", [](CMatchInfo& m) { m = CMatchInfo(); }, "比赛规则不能为空"},
        {"late 59 s after the start", [](CMatchInfo& m) { m.m_nLateTime = kTen + 59; },
         "迟到判负时间至少应在比赛开始1分钟后"},
        {"start equal to late", [](CMatchInfo& m) { m.m_nLateTime = kTen; }, "比赛时间设置有误"},
        {"late after the end", [](CMatchInfo& m) { m.m_nLateTime = kTen + 121; }, "比赛时间设置有误"},
        {"time checked before rules", [](CMatchInfo& m) { m.m_nLateTime = kTen; m.m_rules.clear(); },
         "比赛时间设置有误"},
        {"two rules", [](CMatchInfo& m) { m.m_rules.push_back({1, 1}); }, "对于预设对局比赛，不能设置多个规则"},
        {"two rules, automatic seating", [](CMatchInfo& m) { m.m_rules.push_back({1, 1}); m.m_bAutoSeating = 1; },
         ""},
        {"automatic seating skips the times", [](CMatchInfo& m) { m.m_bAutoSeating = 1; m.m_nLateTime = kTen; },
         ""},
        {"one player", [](CMatchInfo& m) { m.RemovePlayer("bob"); }, "对于预设对局比赛，至少应该有2个用户"},
        {"end 59 s after late", [](CMatchInfo& m) { m.m_nEndTime = kTen + 119; },
         "比赛结束时间至少应在比赛迟到判负1分钟后"},
        {"times at the ends of int32", [](CMatchInfo& m) { m.m_nStartTime = INT32_MIN; m.m_nLateTime = INT32_MAX - 60; m.m_nEndTime = INT32_MAX; },
         ""},
    };
    for (const Case& c : cases) {
        CMatchInfo match = PresetMatch();
        c.change(match);
        std::string message;
        // An empty expected message begins with its terminating zero, so !*c.message is true for
        // the valid cases alone.
        EXPECT_EQ(match.Validate(message), !*c.message) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
}

TEST(MatchInfoTest, PlayersAreUniqueByName)
{
    CMatchInfo match;
    EXPECT_TRUE(match.AddPlayer("alice", 1, 2));
    EXPECT_FALSE(match.AddPlayer("alice", 3, 0));
    EXPECT_EQ(match.m_players.at("alice").nTable, 1);
    // Removing an unknown name still counts as success, and a null name removes every player, here
    // both alice and bob.
    EXPECT_TRUE(match.RemovePlayer("nobody"));
    match.AddPlayer("bob", -1, -1);
    EXPECT_TRUE(match.RemovePlayer(nullptr));
    EXPECT_TRUE(match.m_players.empty());
}

TEST(MatchInfoTest, RuleReadsGamesThenPoints)
{
    EXPECT_EQ(FormatWinRule({2, 3}), "3局得2分");
}

TEST(MatchInfoTest, PackageFormPutsFixedFieldsBeforeTheTexts)
{
    CMatchInfo match = PresetMatch();
    match.m_rules = {{2, 3}, {5, 7}};
    match.AddPlayer("carol", 1, 0);
    const std::vector<uint8_t> bytes = Written(match, false);
    // 1 + 12 + 2 + 4 + 16 bytes after the header: flag, times, ranking
    // flags, rule count, two rules; then the first text's length.
    const size_t texts = CPackage::HEADER_SIZE + 1 + 12 + 2 + 4 + 16;
    // With a 9-byte header the flag is byte 9, the times fill 10 to 21, the ranking flags 22 and
    // 23, the rule count 24 to 27 and the rules 28 to 43, so the first text starts at 44.
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(IntAt(bytes, 10), kTen);
    EXPECT_EQ(IntAt(bytes, 24), 2);  // rule count
    EXPECT_EQ(IntAt(bytes, 28), 2);  // points first
    EXPECT_EQ(IntAt(bytes, 32), 3);
    EXPECT_EQ(bytes[texts], 0);  // empty entry hint
    EXPECT_EQ(IntAt(bytes, texts + 8), 3);  // four empty texts, then the player count
    // Each player takes a 2-byte name length, the name, and 8 bytes for table and seat: 44 + 8 + 4
    // + 6 + 13 + 24 = 99.
    EXPECT_EQ(bytes.size(), texts + 8 + 4 + 3 * 2 + 5 + 3 + 5 + 3 * 8);
}

TEST(MatchInfoTest, WriteThenReadGivesTheSameMatch)
{
    CMatchInfo match = PresetMatch();
    match.m_bMinGamesRanking = 1;
    match.m_rules = {{2, 3}, {-1, 0}};
    match.m_strEntryHint = "欢迎参加比赛";
    match.m_strEndHint = "比赛结束";
    match.m_strWinHint = "你赢了";
    match.m_strLossHint = "你输了";
    std::vector<uint8_t> bytes = Written(match, false);

    CMatchInfo read;
    // Read has to drop this player: two are expected afterwards, not three.
    read.AddPlayer("stale", 9, 9);
    CPackage package(bytes.data());
    ASSERT_TRUE(read.Read(package, false));
    EXPECT_EQ(package.GetPosition(), bytes.size());
    EXPECT_EQ(read.m_bAutoSeating, 0);
    EXPECT_EQ(read.m_nStartTime, match.m_nStartTime);
    EXPECT_EQ(read.m_nEndTime, match.m_nEndTime);
    EXPECT_EQ(read.m_nLateTime, match.m_nLateTime);
    EXPECT_EQ(read.m_bMinGamesRanking, 1);
    EXPECT_EQ(read.m_bFixedGamesRanking, 0);
    ASSERT_EQ(read.m_rules.size(), 2u);
    EXPECT_EQ(read.m_rules[1].nPoints, -1);
    EXPECT_EQ(read.m_strEntryHint, match.m_strEntryHint);
    EXPECT_EQ(read.m_strLossHint, match.m_strLossHint);
    ASSERT_EQ(read.m_players.size(), 2u);
    EXPECT_EQ(read.m_players.at("bob").nSeat, 1);
}

TEST(MatchInfoTest, ResultsFollowTheSeatingKind)
{
    CMatchInfo match = PresetMatch();
    match.m_results["alice"] = "3";
    // A preset-pairing match sends its name list, empty here.
    std::vector<uint8_t> preset = Written(match, true);
    EXPECT_EQ(IntAt(preset, preset.size() - 4), 0);

    match.m_bAutoSeating = 1;
    match.m_results["bob"] = "5";
    std::vector<uint8_t> bytes = Written(match, true);
    CMatchInfo read;
    // Present before the read, so the "5" in the package doesn't replace it; only alice is added.
    read.m_results["bob"] = "kept";
    CPackage package(bytes.data());
    ASSERT_TRUE(read.Read(package, true));
    EXPECT_EQ(read.m_results.at("alice"), "3");
    EXPECT_EQ(read.m_results.at("bob"), "kept");
}

TEST(MatchInfoTest, ShortPackageKeepsWhatWasRead)
{
    CMatchInfo match = PresetMatch();
    match.m_strEntryHint = "hint";
    const std::vector<uint8_t> whole = Written(match, false);
    // Cut inside the second text: the rules and the first text are read.
    const size_t cut = CPackage::HEADER_SIZE + 1 + 12 + 2 + 4 + 8 + 2 + 4 + 1;
    // The cut falls at byte 43: the first text's length starts at 36, "hint" ends at 42, and one
    // byte of the second text's length is left.
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + cut);
    const uint32_t length = static_cast<uint32_t>(cut);
    // The header starts with the package's length. It has to match the shortened bytes, since
    // CPackage is given only a pointer.
    std::memcpy(bytes.data(), &length, 4);

    CMatchInfo read;
    CPackage package(bytes.data());
    EXPECT_FALSE(read.Read(package, false));
    EXPECT_EQ(read.m_bAutoSeating, 0);
    ASSERT_EQ(read.m_rules.size(), 1u);
    EXPECT_EQ(read.m_strEntryHint, "hint");
    EXPECT_TRUE(read.m_players.empty());

    std::vector<uint8_t> noResults = Written(match, false);
    CPackage again(noResults.data());
    EXPECT_FALSE(CMatchInfo().Read(again, true));
}
