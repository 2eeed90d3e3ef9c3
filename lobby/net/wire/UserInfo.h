// A user's information block as the login server and the room servers send
// it: eight fields, read in this order.
#pragma once

#include <cstdint>
#include <string>

class CPackage;

struct stUserInfo
{
    uint32_t dwGameCoin = 0;     // game-coin balance
    uint32_t dwPicture = 0;      // picture number; the login reply sets the current user's to the figure
    int16_t nFigure = 0;         // avatar figure, an index of the figure catalogue
    std::string strNickName;
    std::string strAccount;
    int32_t nAccountValue = 0;   // kept for the game client's room-user record
    int32_t nMemberLevel = 0;    // 0 ordinary, 1 to 3 member levels
    int32_t nMemberExpiry = 0;   // end of the membership, seconds since 1970
};

// Reads the block at the package's cursor; an over-read throws the
// package reader's C string.
CPackage& ReadUserInfo(CPackage& package, stUserInfo& info);
