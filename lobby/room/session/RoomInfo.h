// One node of the game tree as the tree file gives it: a catalogue, a page,
// a game or a room. The game tree owns the records; the room hub and the
// room window get a pointer to the record of the room being opened. No
// Win32 here.
#pragma once

#include <cstdint>
#include <string>

// Node types of the game tree.
enum enTreeNodeType
{
    NODE_PLAIN = 0,
    NODE_PAGE = 1,
    NODE_ROOM = 3,
    NODE_AREA = 10,
    NODE_GAME = 11,
    NODE_GROUP = 12,
};

struct stRoomInfo
{
    uint32_t dwId = 0;
    std::string strHost;
    std::string strName;
    int32_t nPort = 0;
    int32_t nCapacity = 0;
    int32_t nOnline = 0;
    int32_t nImage = -1;        // the tree's (and the room tab's) image index
    uint32_t dwParentId = 0;
    int32_t nNodeType = NODE_PLAIN;
    std::string strGameKey;
    std::string strPageUrl;     // web-page rooms: the room's body
    std::string strDownloadUrl;
    std::string strNewUserPage;
    int32_t nNewUserPageWidth = 0;
    int32_t nNewUserPageHeight = 0;
    int32_t bOwnIcon = 0;
    int32_t nKind = 0;          // rooms: 0 tables, 1 chat, 2 web page
    int32_t bCounted = 0;
    int32_t nBaseMoney = 0;     // above 0: a game-coin room
    int16_t nColumnFlags = 0;   // the member list's columns; 0 when not given
};
