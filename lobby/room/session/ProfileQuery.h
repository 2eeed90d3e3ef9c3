// A game client's question for a user's web profile (type 915): the
// portal's account interface is asked on a worker thread, which gets its
// own copies of everything it needs and posts the answer to the room
// window that asked. The worker never touches the room, its sockets or the
// figure catalogue; a room closed meanwhile simply never sees the answer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// Posted to the room window: lParam is a stProfileAnswer made with new,
// which the window deletes.
constexpr UINT WM_ROOM_PROFILE_ANSWER = WM_USER + 1042;

struct stProfileAnswer
{
    int nRoomId = 0;
    int32_t nUserId = 0;
    bool bFound = false;  // the page answered Ret 1 with every value
    std::string strNickName;
    int32_t nGender = 0;  // 1 for "M"
    int32_t nHeadId = 0;
    int32_t nVip = 0;
};

// The request and the reading of its reply, on the calling thread. The
// base is the account service's; the web query text is the login's.
stProfileAnswer QueryUserWebInfo(const std::string& base, int32_t userId, const std::string& webQuery);

// Runs QueryUserWebInfo on a worker and posts the answer, tagged with the
// room id, to the window; an answer the window cannot take is dropped.
void StartProfileQuery(HWND room, int roomId, int32_t userId, const std::string& base, const std::string& webQuery);

// Answers a window's queue still holds when it goes: deleted unread.
void DropPendingProfileAnswers(HWND room);
