// The packages the lobby itself builds on its server connections: the
// login request to a login server and the enter-room request to a room
// server. Their senders add the checksum.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CPackage;

enum enLobbyPackageType
{
    PKG_ENTER_ROOM = 1,        // lobby -> room server, first package of a room connection
    PKG_LOGIN_REDIRECT = 100,  // login server -> lobby: go to another login server
    PKG_ONLINE_COUNTS = 106,   // login server -> lobby: users online per game-tree node
    PKG_GAME_CLIENT_LOGIN = 901,  // game client -> lobby: registration with its room id
    PKG_LOGIN = 1001,          // login request and reply
};

// What the first-login dialog chose, sent once with the next login request.
struct stFirstLogin
{
    std::string strNickName;
    int32_t nAvatar = 0;
    int32_t nGender = 0;
    int32_t nRegion = 0;
};

// Null when the account name and password are too long to encode.
std::unique_ptr<CPackage> BuildLoginRequest(const std::string& account, const std::string& password,
                                            const stFirstLogin* firstLogin);

struct stEnterRoom
{
    int32_t nUserId = 0;
    std::string strAccount;
    int32_t nLoginKey = 0;
    int32_t nHallVersion = 0;
    std::string strLocalAddress;  // this connection's local IPv4 address, dotted
    int32_t nSite = 0;
};

std::unique_ptr<CPackage> BuildEnterRoomRequest(const stEnterRoom& request);
