// The layout of a game's table room, read from the HallConfig.xml that
// every table game ships in its "vidudezo" folder: the size of a table
// cell, where the table picture, the number plate and each seat go, which
// picture each seat shows, and the chip settings of wealth games.
// No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One seat of every table, from a SeatItem element. Positions are relative
// to the table cell; the face, name and ready-mark positions are relative
// to the seat's own (PosX, PosY).
struct stSeatLayout
{
    int32_t nID = 0;  // the seat's number in the room's packages
    int32_t PosX = 0;
    int32_t PosY = 0;
    int32_t SelectPosX = 0;  // the occupant's face, when there is no SittingImage
    int32_t SelectPosY = 0;
    int32_t TextTop = 0;     // the name rectangle
    int32_t TextLeft = 0;
    int32_t TextBottom = 0;
    int32_t TextRight = 0;
    int32_t HideHand = 0;    // non-zero: never show the ready mark
    int32_t HandX = 0;
    int32_t HandY = 0;
    std::string image;         // empty seat picture
    std::string SittingImage;  // occupied seat; empty: the occupant's face
    std::string SelfImage;     // the logged-in user's seat; empty: as any occupant
};

// The numbers of a layout (pixels and seat numbers) lie within this either
// way; the file's values beyond are taken as the limit.
constexpr int32_t kMaxLayoutPixels = 32767;

// Every table of a room gets every seat of the layout: a layout with more
// seats than this is damaged. A table of a game seats a few players.
constexpr int kMaxTableSeats = 256;

struct stHallLayout
{
    int32_t nTableWidth = 1;   // cell size; rows are nTableHeight + 17 apart
    int32_t nTableHeight = 1;
    int32_t nSeatSize = 0;     // side of the face square; the search focus stops at it
    int32_t nTableLeft = 0;    // table picture in the cell
    int32_t nTableTop = 0;
    int32_t nNumX = 0;         // number plate in the cell
    int32_t nNumY = 0;
    std::string strChipName;   // "%s: %d" beside a wealth table's number
    std::string strChipHint;   // the chip dialog's hint
    std::vector<int32_t> chipMultiples;
    // Kept as the file gives them; the pictures have fixed names.
    std::string strRoomName, strHandImage, strNumImage, strLockImage, strBackImage;
    std::vector<stSeatLayout> seats;  // by position, in document order

    int SeatCount() const { return static_cast<int>(seats.size()); }
    // The position of the seat with that number; -1 when no layout has it.
    int SeatPositionOf(int number) const;
    // The number of the seat at that position; -1 when there is none.
    int SeatNumberAt(int position) const;
};

// Reads the file's bytes (GB2312 texts are kept as they are) into the
// layout. The seats and chip multiples are replaced; any other value that
// the file leaves out keeps what the layout held. False when the bytes are
// no XML document, have no HallInfo root or more than kMaxTableSeats seats;
// the seats and multiples are then empty.
bool ParseHallConfig(const std::string& bytes, stHallLayout& layout);

// A picture name from the file stands for a file inside the game's or the
// program's picture folder only: a non-empty plain file name.
bool IsPicturePlainName(const std::string& name);
