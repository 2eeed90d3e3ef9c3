// The rows of a room's chat-room list as the room server sends them
// (package type 8): a count, then per chat room its id, name,
// administrator, member count, voice flag and password flag. No Win32 here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CPackage;

struct stChatRoomRow
{
    int32_t nId = 0;
    std::string strName;
    int32_t nAdminId = 0;
    int32_t nMemberCount = 0;
    uint8_t bVoice = 0;     // 1: a voice chat room
    uint8_t bPassword = 0;  // 1: joining asks for a password
};

// Reads the rows from the package's cursor and hands each one to `apply`
// as soon as it is complete. A package that ends inside a row stops there:
// the rows before it stay applied. TRUE when the whole list was read.
bool ReadChatRoomRows(CPackage& package, const std::function<void(const stChatRoomRow&)>& apply);
