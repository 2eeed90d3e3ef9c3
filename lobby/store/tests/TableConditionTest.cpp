// The table-join record: which limits the flag byte switches on, and the
// body of the table-conditions request.
#include <gtest/gtest.h>

#include "PackageBytes.h"
#include "store/TableCondition.h"

namespace {

// Gives each limit a value of its own, so a value landing in the wrong field fails a test.
// m_nIpChoice holds a choice, 1, which the record is expected to turn into 4. No flags are set
// here: a test picks them with SetFlags and then calls UpdateCondition.
CTableCondition StoredValues()
{
    CTableCondition condition;
    condition.m_nBreak = 10;
    condition.m_nScore = -100;
    condition.m_nDiffScore = 300;
    condition.m_nNetSpeed = 400;
    condition.m_nIpChoice = 1;
    condition.m_nGameCoin = 600;
    condition.m_nDiffCoin = 700;
    return condition;
}

} // namespace

TEST(TableCondition, NewRecordHasEveryLimitOffAndBothPermissions)
{
    CTableCondition condition;
    condition.UpdateCondition();
    const stTableCondition& record = *condition.GetCondition();
    for (int32_t limit : {record.nBreak, record.nScore, record.nDiffScore, record.nNetSpeed, record.nIp,
                          record.nGameCoin, record.nDiffCoin})
        EXPECT_EQ(-1, limit);
    EXPECT_EQ(1, record.nCanWatch);
    EXPECT_EQ(1, record.nCanInvite);
    EXPECT_EQ("", record.strPassword);
}

TEST(TableCondition, FlagsChooseTheStoredValues)
{
    // The rows give each of the low seven bits a turn: 19 is 0x13, bits 0, 1 and 4 (break, score,
    // nIp); 300 & 0xFF is 44, bits 2, 3 and 5 (score difference, net speed, game coin); 0x40 is
    // bit 6 alone.
    struct Case
    {
        uint8_t flags;
        stTableCondition expected;  // only the limits are compared
    } cases[] = {
        {0x00, {-1, -1, -1, -1, -1, 1, 1, -1, -1, ""}},
        {19, {10, -100, -1, -1, 4, 1, 1, -1, -1, ""}},     // break, score, nip as 4 parts
        {300 & 0xFF, {-1, -1, 300, 400, -1, 1, 1, 600, -1, ""}},
        {0x40, {-1, -1, -1, -1, -1, 1, 1, -1, 700, ""}},
        {0xFF, {10, -100, 300, 400, 4, 1, 1, 600, 700, ""}},
    };
    for (const Case& c : cases) {
        CTableCondition condition = StoredValues();
        condition.SetFlags(c.flags);
        condition.UpdateCondition();
        const stTableCondition& record = *condition.GetCondition();
        // A uint8_t would be streamed as a character; the cast makes a failure print the flags as
        // a number.
        SCOPED_TRACE(static_cast<int>(c.flags));
        EXPECT_EQ(c.expected.nBreak, record.nBreak);
        EXPECT_EQ(c.expected.nScore, record.nScore);
        EXPECT_EQ(c.expected.nDiffScore, record.nDiffScore);
        EXPECT_EQ(c.expected.nNetSpeed, record.nNetSpeed);
        EXPECT_EQ(c.expected.nIp, record.nIp);
        EXPECT_EQ(c.expected.nGameCoin, record.nGameCoin);
        EXPECT_EQ(c.expected.nDiffCoin, record.nDiffCoin);
    }
}

TEST(TableCondition, UpdateKeepsPermissionsAndPasswordTheCallerSet)
{
    CTableCondition condition = StoredValues();
    condition.GetCondition()->nCanWatch = 0;
    condition.GetCondition()->nCanInvite = 0;
    condition.GetCondition()->strPassword = "12ab";
    // Bit 4 alone: nIp turning to 4 below proves that the update ran and still left the caller's
    // three fields as they were.
    condition.SetFlags(0x10);
    condition.UpdateCondition();
    EXPECT_EQ(0, condition.GetCondition()->nCanWatch);
    EXPECT_EQ(0, condition.GetCondition()->nCanInvite);
    EXPECT_EQ("12ab", condition.GetCondition()->strPassword);
    EXPECT_EQ(4, condition.GetCondition()->nIp);
}

TEST(TableCondition, RequestBodyPutsThePasswordAfterTheFiveLimits)
{
    // strPassword is the last member of the record but the sixth value of the body, ahead of the
    // two permissions and the coin limits.
    stTableCondition record{1, -2, 3, 4, 3, 0, 1, 8, 9, "密码"};
    CPackage package(84, 1024);
    WriteTableCondition(package, record);
    CExpectedBody body;
    body.Int(1).Int(-2).Int(3).Int(4).Int(3).String("密码").Int(0).Int(1).Int(8).Int(9);
    EXPECT_EQ(body.Bytes(), BodyOf(package));
    EXPECT_EQ(84, package.GetType());
}
