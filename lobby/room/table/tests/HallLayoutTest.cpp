// Reading HallConfig.xml: the values, the seat list and its end, the chip
// settings, and files that are no layout.
#include <gtest/gtest.h>

#include "room/table/core/HallLayout.h"

namespace {

// Wraps the body in the root element the reader expects, so a test writes just the part it is
// about.
std::string Hall(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HallInfo>" + body + "</HallInfo>\r\n";
}


// PosX is derived from the number; PosY and the other pictures are left out, so they keep their
// defaults.
std::string Seat(int id)
{
    return "<SeatItem><nID>" + std::to_string(id) + "</nID><PosX>" + std::to_string(10 * id) +
           "</PosX><image>s.bmp</image></SeatItem>";
}

TEST(HallLayout, ReadsCellPlateChipsAndSeats)
{
    stHallLayout layout;
    ASSERT_TRUE(ParseHallConfig(
        Hall("<RichGameConfig><ChipName>筹码</ChipName><SetHint>请选择</SetHint>"
             "<ChipMultiple><Item value=\"3\"/><!-- x --><Item value=\"1\"/><Item/><Item value=\"2\"/></ChipMultiple>"
             "</RichGameConfig><RoomName>大厅</RoomName><TableWidth>160</TableWidth><TableHeight>120x</TableHeight>"
             "<SeatSize>32</SeatSize><TableLeft>40</TableLeft><TableTop>-5</TableTop>"
             "<NumImage PosX=\"60\" PosY=\"90\">num.bmp</NumImage>"
             "<SeatItem><nID>0</nID><PosX>1</PosX><PosY>2</PosY><SelectPosX>3</SelectPosX><SelectPosY>4</SelectPosY>"
             "<TextTop>5</TextTop><TextLeft>6</TextLeft><TextBottom>7</TextBottom><TextRight>8</TextRight>"
             "<HideHand>1</HideHand><HandX>9</HandX><HandY>10</HandY><image>e.bmp</image>"
             "<SittingImage>s.bmp</SittingImage><SelfImage>m.bmp</SelfImage></SeatItem>" +
             Seat(1)),
        layout));
    EXPECT_EQ("筹码", layout.strChipName);
    EXPECT_EQ("请选择", layout.strChipHint);
    // The values stay in file order, unsorted. The item without a value is skipped, and the
    // comment between items doesn't end this list, unlike the seat list.
    EXPECT_EQ((std::vector<int32_t>{3, 1, 2}), layout.chipMultiples);
    EXPECT_EQ("大厅", layout.strRoomName);
    EXPECT_EQ(160, layout.nTableWidth);
    EXPECT_EQ(120, layout.nTableHeight);  // digits up to the first other character
    EXPECT_EQ(32, layout.nSeatSize);
    EXPECT_EQ(40, layout.nTableLeft);
    EXPECT_EQ(-5, layout.nTableTop);
    EXPECT_EQ(60, layout.nNumX);
    EXPECT_EQ(90, layout.nNumY);
    ASSERT_EQ(2, layout.SeatCount());
    const stSeatLayout& seat = layout.seats[0];
    // The field order follows the file's elements, with TextTop before TextLeft. Except for
    // HideHand the numbers differ from each other, so two swapped fields would fail here.
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 1, 9, 10}),
              (std::vector<int32_t>{seat.PosX, seat.PosY, seat.SelectPosX, seat.SelectPosY, seat.TextTop,
                                    seat.TextLeft, seat.TextBottom, seat.TextRight, seat.HideHand, seat.HandX,
                                    seat.HandY}));
    EXPECT_EQ("e.bmp", seat.image);
    EXPECT_EQ("s.bmp", seat.SittingImage);
    EXPECT_EQ("m.bmp", seat.SelfImage);
    EXPECT_EQ(1, layout.seats[1].nID);
    EXPECT_TRUE(layout.seats[1].SittingImage.empty());
}

// The reader writes into the layout it is given: single values absent from the file keep what was
// there, but the two lists start empty on each read.
TEST(HallLayout, MissingValuesKeepTheirDefaultsOrEarlierValues)
{
    stHallLayout layout;
    ASSERT_TRUE(ParseHallConfig(Hall(""), layout));
    // A cell of 1 x 1 rather than 0 x 0 matters to the table grid, which divides by the cell
    // width.
    EXPECT_EQ(1, layout.nTableWidth);
    EXPECT_EQ(1, layout.nTableHeight);
    EXPECT_TRUE(layout.strChipName.empty());
    EXPECT_TRUE(layout.chipMultiples.empty());
    EXPECT_EQ(0, layout.SeatCount());

    // Stands for an earlier read: the width 77 survives the second file, while the chip multiples
    // and the three seats don't.
    layout.nTableWidth = 77;
    layout.chipMultiples = {5};
    layout.seats.resize(3);
    ASSERT_TRUE(ParseHallConfig(Hall("<TableHeight>50</TableHeight>"), layout));
    EXPECT_EQ(77, layout.nTableWidth);
    EXPECT_EQ(50, layout.nTableHeight);
    EXPECT_TRUE(layout.chipMultiples.empty());
    EXPECT_EQ(0, layout.SeatCount());
}

// The list starts at the first SeatItem, wherever it stands, and must be unbroken from there.
// Blanks between seats don't count as nodes, but a comment does: in the second case the seat after
// it is not read, which leaves 2.
TEST(HallLayout, SeatListEndsAtTheFirstNodeThatIsNoSeatItem)
{
    struct Case
    {
        const char* name;
        std::string body;
        int seats;
    } cases[] = {
        {"four seats", Seat(0) + Seat(1) + Seat(2) + Seat(3), 4},
        {"a comment", Seat(0) + Seat(1) + "<!-- later -->" + Seat(2), 2},
        {"another element", Seat(0) + "<Other/>" + Seat(1), 1},
        {"seats after other elements", "<TableWidth>9</TableWidth>" + Seat(0) + Seat(1), 2},
        {"blanks between seats", Seat(0) + "\r\n  " + Seat(1), 2},
    };
    for (const Case& c : cases) {
        stHallLayout layout;
        ASSERT_TRUE(ParseHallConfig(Hall(c.body), layout)) << c.name;
        EXPECT_EQ(c.seats, layout.SeatCount()) << c.name;
    }
}

// Covers an empty file, an unclosed root, another root element, text that is no XML, and an
// unclosed seat inside a proper root.
TEST(HallLayout, FilesThatAreNoLayoutFail)
{
    for (const std::string& bytes : {std::string(), std::string("<HallInfo>"), std::string("<Other/>"),
                                    std::string("not xml"), Hall("<SeatItem>") }) {
        stHallLayout layout;
        // Old seats are put in first, to show that a failed read leaves none of them behind.
        layout.seats.resize(2);
        EXPECT_FALSE(ParseHallConfig(bytes, layout)) << bytes;
        EXPECT_EQ(0, layout.SeatCount());
    }
}

// Exactly kMaxTableSeats seats are accepted; one more fails the whole file instead of being cut
// off.
TEST(HallLayout, MoreSeatsThanATableTakesAreDamage)
{
    std::string seats;
    // Numbers run from 0 to kMaxTableSeats - 1, so the seat added later brings a new number and
    // fails by the count, not as a duplicate.
    for (int n = 0; n < kMaxTableSeats; ++n)
        seats += Seat(n);
    stHallLayout layout;
    ASSERT_TRUE(ParseHallConfig(Hall("<RichGameConfig><ChipMultiple><V value=\"2\"/></ChipMultiple>"
                                     "</RichGameConfig>" + seats), layout));
    EXPECT_EQ(kMaxTableSeats, layout.SeatCount());
    EXPECT_FALSE(ParseHallConfig(Hall("<RichGameConfig><ChipMultiple><V value=\"2\"/></ChipMultiple>"
                                      "</RichGameConfig>" + seats + Seat(kMaxTableSeats)), layout));
    EXPECT_EQ(0, layout.SeatCount());
    // The chip multiples stand before the seats in the file and held a value after the first read,
    // yet a failure empties them too.
    EXPECT_TRUE(layout.chipMultiples.empty());
}

// Positions follow file order and numbers come from nID, so here 0, 1, 2 carry 0, 5, 2. Both
// directions answer -1 for something unknown, and callers must check for it before using the
// result as an index.
TEST(HallLayout, SeatNumbersAndPositions)
{
    stHallLayout layout;
    ASSERT_TRUE(ParseHallConfig(Hall(Seat(0) + Seat(5) + Seat(2)), layout));
    EXPECT_EQ(1, layout.SeatPositionOf(5));
    EXPECT_EQ(2, layout.SeatPositionOf(2));
    EXPECT_EQ(-1, layout.SeatPositionOf(1));
    EXPECT_EQ(5, layout.SeatNumberAt(1));
    EXPECT_EQ(-1, layout.SeatNumberAt(3));
    EXPECT_EQ(-1, layout.SeatNumberAt(-1));
}

// A picture name must stay within its folder, so separators of both kinds, a drive letter, ".."
// and an empty name are refused. "c:x.bmp" has no separator, but Windows would still resolve it on
// another drive or folder.
TEST(HallLayout, PictureNamesArePlainFileNames)
{
    struct Case
    {
        const char* name;
        bool plain;
    } cases[] = {
        {"seat1.bmp", true}, {"座位.bmp", true}, {"..\\x.bmp", false}, {"C:\\x.bmp", false}, {"a/b.bmp", false},
        {"..", false},       {"", false},        {"c:x.bmp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plain, IsPicturePlainName(c.name)) << c.name;
}

}  // namespace
