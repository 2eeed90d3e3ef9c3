// One node of the game tree as the tree file describes it: a catalogue
// entry, a web page, a game or a room. The game tree owns every record; the
// tree items, the room hub and the room window point at them. The fixed
// text fields keep their widths: values are cut below the width, never
// inside a GB2312 character. No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>
#include <string>

// What an element of the tree file became (set by the element's name).
enum enNodeType : int16_t
{
    NODE_PLAIN = 0,   // any other element without a page
    NODE_PAGE = 1,    // any other element with a page
    NODE_ROOM = 3,    // "game"
    NODE_AREA = 10,   // "gamearea"
    NODE_GAME = 11,   // "gametype"
    NODE_GROUP = 12,  // "grouptype"
};

// The kind of a room, handed to the room window.
enum enRoomKind : int32_t
{
    ROOM_TABLES = 0,
    ROOM_CHAT = 1,
    ROOM_WEB = 2,
};

// The kind of a game: how it is played.
enum enGameKind : int32_t
{
    GAME_IN_ROOMS = 0,
    GAME_PARTNER = 1,
    GAME_INSTALLED = 3,
};

// Images of the tree image list the records name.
enum enTreeImage : int32_t
{
    IMAGE_ROOM = 0,
    IMAGE_GROUP = 1,
    IMAGE_AREA = 2,
    IMAGE_NOT_INSTALLED = 3,
    IMAGE_MY_GAMES = 4,
};

struct stRoomInfo
{
    int32_t nId = 0;
    char szHost[64] = {};        // room server address
    char szName[80] = {};        // text shown in the tree
    int32_t nPort = 0;
    int32_t nMaxPlayers = 0;     // capacity of a room
    int32_t nOnline = 0;         // players in a room, or the sum below a node
    int32_t nImage = 0;          // index into the tree image list
    int32_t nParentId = 0;       // the root's record holds its own id
    int16_t nNodeType = NODE_PLAIN;
    char szGameKey[64] = {};     // the game's short code: registry key, folder, icon
    char szUrl[130] = {};        // the node's web page
    std::string strDownloadUrl;
    char szNewUserUrl[64] = {};  // rooms: the page shown to new users
    int32_t nNewUserCx = 0;
    int32_t nNewUserCy = 0;
    int32_t bOwnIcon = 0;        // the game has an icon of its own
    int32_t nKind = 0;           // enRoomKind for rooms, enGameKind for games
    int32_t bCounted = 0;        // nOnline is a sum over the node's children
    int32_t nBaseMoney = 0;
    int16_t nColumnFlags = 0;    // rooms: which columns the table view shows
};

// Copies the text into a fixed field, cut below the field's width without
// splitting a GB2312 character; the field always ends with a zero byte.
void CopyRoomText(char* field, size_t width, const std::string& text);
template <size_t N>
void SetRoomText(char (&field)[N], const std::string& text)
{
    CopyRoomText(field, N, text);
}

// The column flags of a "colcfg" value: of its first four characters,
// character i sets bit i when its code is above that of "0".
int16_t ReadColumnFlags(const std::string& text);
