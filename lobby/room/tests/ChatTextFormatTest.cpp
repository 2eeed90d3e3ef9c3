// The chat text format's defaults and the table-condition request body.
#include <gtest/gtest.h>

#include "net/wire/Package.h"
#include "store/TableCondition.h"
#include "ui/chat/ChatTextFormat.h"

namespace {

TEST(ChatTextFormat, DefaultsAreBlackNinePointSongTiOnWhite)
{
    // The const object is never assigned to, so every value checked here comes from the type's own
    // defaults.
    const CChatTextFormat format;
    EXPECT_EQ(1, format.nFlag);
    // With flags of 0 or 1, a sum of 0 means that all three styles are off.
    EXPECT_EQ(0, format.bUnderline + format.bBold + format.bItalic);
    EXPECT_EQ("宋体", format.strFaceName);
    // Nine points at 20 units a point make 180.
    EXPECT_EQ(180, format.nHeight);
    EXPECT_EQ(0, format.nRed + format.nGreen + format.nBlue);
    // Channels of at most 255 reach 765 only when all three are full, which is white.
    EXPECT_EQ(255 * 3, format.nBackRed + format.nBackGreen + format.nBackBlue);
    EXPECT_EQ(1, format.bFlag1 & format.bFlag2);
    EXPECT_EQ(392, format.rect.right);
}

TEST(TableConditionBody, AllLimitsOffAndNoPassword)
{
    const stTableCondition condition;
    CPackage package(84, 1024);
    WriteTableCondition(package, condition);
    const std::vector<uint8_t> expected = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF,  // five limits off
        0x00, 0x00,              // no password
        0x01, 0x00, 0x00, 0x00,  // canwatch
        0x01, 0x00, 0x00, 0x00,  // caninvite
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // two coin limits off
    };
    // The body is 20 + 2 + 4 + 4 + 8 = 38 bytes behind a 9-byte header, so 47 in all. ASSERT stops
    // a wrong length before the next line builds a range from it.
    ASSERT_EQ(9 + expected.size(), package.GetLength());
    EXPECT_EQ(expected, std::vector<uint8_t>(package.GetBuffer() + 9, package.GetBuffer() + package.GetLength()));
}

}  // namespace
