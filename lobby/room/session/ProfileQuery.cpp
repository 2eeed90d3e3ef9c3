/*
 * Fetches one user's profile from the account page and hands it to the room window as a posted
 * message. StartProfileQuery runs QueryUserWebInfo on a detached thread. The answer belongs to the
 * worker until the post succeeds, then to whoever takes the message from the queue.
 */
#include "room/session/ProfileQuery.h"

#include <memory>
#include <thread>
#include <vector>

#include "hall/web/AccountForm.h"
#include "net/http/HttpFetch.h"

namespace {

const char kPage[] = "Numeric";

}  // namespace

stProfileAnswer QueryUserWebInfo(const std::string& base, int32_t userId, const std::string& webQuery)
{
    // Each early return below gives back this answer with bFound still false and only the user id
    // set.
    stProfileAnswer answer;
    answer.nUserId = userId;
    std::string url;
    // A field text longer than its buffer fails the query rather than being cut.
    if (base.empty() || !BuildAccountRequestUrl(base, kPage, JoinAccountFields({std::to_string(userId), webQuery}), url))
        return answer;
    std::vector<char> reply(kAccountReplyBufferSize, '\0');
    if (HttpRequestToBuffer(url, reply.data(), reply.size()) != 1)
        return answer;
    stAccountReply parsed;
    if (!ParseAccountReply(reply.data(), {"Nick", "Gender", "Headid", "IsVip"}, parsed) || !parsed.bSuccess)
        return answer;
    answer.bFound = true;
    answer.strNickName = parsed.values[0];
    answer.nGender = parsed.values[1] == "M" ? 1 : 0;
    answer.nHeadId = AccountInteger(parsed.values[2]);
    answer.nVip = AccountInteger(parsed.values[3]);
    return answer;
}

void StartProfileQuery(HWND room, int roomId, int32_t userId, const std::string& base, const std::string& webQuery)
{
    // Captured by value, because the thread outlives this call and its reference arguments.
    std::thread([room, roomId, userId, base, webQuery] {
        auto answer = std::make_unique<stProfileAnswer>(QueryUserWebInfo(base, userId, webQuery));
        answer->nRoomId = roomId;
        if (::PostMessageA(room, WM_ROOM_PROFILE_ANSWER, 0, reinterpret_cast<LPARAM>(answer.get())))
            answer.release();
    }).detach();
}

void DropPendingProfileAnswers(HWND room)
{
    MSG msg;
    // The filter removes only profile answers; the window's other messages stay queued.
    while (::PeekMessageA(&msg, room, WM_ROOM_PROFILE_ANSWER, WM_ROOM_PROFILE_ANSWER, PM_REMOVE))
        delete reinterpret_cast<stProfileAnswer*>(msg.lParam);
}
