// Shared by the tests of chat rooms and invitations in a room window: the
// room server's packages of chat rooms and invitations, the lobby's as the
// server got them, and the dialogs the room opens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RoomWindowFixture.h"
#include "ShownWindows.h"
#include "WindowPicture.h"
#include "room/core/RoomPackageType.h"
#include "room/dialogs/DlgVoiceGroupList.h"

namespace chat_room_test {

inline std::unique_ptr<CPackage> NewPackage(int type)
{
    // 1024 is the size handed to the package for its buffer; the helpers below use it for whatever
    // they write.
    return std::make_unique<CPackage>(type, 1024);
}

// The members stand in the order in which RowList writes them, so a braced row reads like the
// package.
struct stRow
{
    int32_t id;
    std::string name;
    int32_t admin;
    int32_t members;
    uint8_t voice;
    uint8_t password;
};

inline std::unique_ptr<CPackage> RowList(const std::vector<stRow>& rows)
{
    // The row count comes first and is taken from the vector, so it matches the rows that follow.
    auto package = NewPackage(RPK_CHATROOM_ITEM);
    package->WriteInt(static_cast<int32_t>(rows.size()));
    for (const stRow& r : rows)
        package->WriteInt(r.id).WriteString(r.name).WriteInt(r.admin).WriteInt(r.members).WriteByte(r.voice).WriteByte(
            r.password);
    return package;
}

// Both lists carry their own count, so an empty one is written as a single 0 and the holders can
// still be found after the members.
inline std::unique_ptr<CPackage> Entered(int32_t id, const std::string& name, uint8_t voice, int32_t admin,
                                         const std::vector<int32_t>& members, const std::vector<int32_t>& holders)
{
    auto package = NewPackage(RPK_CHATROOM_OPEN);
    package->WriteInt(id).WriteString(name).WriteByte(voice).WriteInt(admin);
    package->WriteInt(static_cast<int32_t>(members.size()));
    for (int32_t member : members)
        package->WriteInt(member);
    package->WriteInt(static_cast<int32_t>(holders.size()));
    for (int32_t holder : holders)
        package->WriteInt(holder);
    return package;
}

// The server's package names the user between chat id and state; the request built by
// BuildMicState has no user.
inline std::unique_ptr<CPackage> Mic(int32_t chatId, int32_t user, uint8_t state)
{
    auto package = NewPackage(RPK_MIC_STATE);
    package->WriteInt(chatId).WriteInt(user).WriteByte(state);
    return package;
}

inline std::unique_ptr<CPackage> Created(int32_t id, int32_t creator, const std::string& name, uint8_t voice,
                                         uint8_t password)
{
    // The leading 0 is the result for success and announces the long layout.
    auto package = NewPackage(RPK_GROUP_CREATE);
    package->WriteByte(0).WriteInt(id).WriteInt(creator).WriteString(name).WriteByte(voice).WriteByte(password);
    return package;
}

// Pass a result other than 0, because after 0 the fields written by Created are expected.
inline std::unique_ptr<CPackage> CreateFailed(uint8_t result, const std::string& name)
{
    auto package = NewPackage(RPK_GROUP_CREATE);
    package->WriteByte(result).WriteString(name);
    return package;
}

inline std::unique_ptr<CPackage> Left(int32_t id, int32_t user, uint8_t kicked, int32_t admin, int32_t count)
{
    auto package = NewPackage(RPK_GROUP_LEAVE);
    package->WriteInt(id).WriteInt(user).WriteByte(kicked).WriteInt(admin).WriteInt(count);
    return package;
}

inline std::unique_ptr<CPackage> Removed(int32_t id)
{
    auto package = NewPackage(RPK_GROUP_REMOVED);
    package->WriteInt(id);
    return package;
}

inline std::unique_ptr<CPackage> Joined(int32_t id, int32_t user, int32_t admin, int32_t count)
{
    // A leading 0 means success here as well; user, administrator and count follow the id only in
    // this case.
    auto package = NewPackage(RPK_GROUP_JOIN);
    package->WriteByte(0).WriteInt(id).WriteInt(user).WriteInt(admin).WriteInt(count);
    return package;
}

// Ends after the chat id, so the result must not be 0.
inline std::unique_ptr<CPackage> JoinRefused(uint8_t result, int32_t id)
{
    auto package = NewPackage(RPK_GROUP_JOIN);
    package->WriteByte(result).WriteInt(id);
    return package;
}

inline std::unique_ptr<CPackage> TableInvite(int32_t inviter, int16_t table, const std::string& password)
{
    auto package = NewPackage(RPK_TABLE_INVITE);
    package->WriteInt(inviter).WriteShort(table).WriteString(password);
    return package;
}

inline std::unique_ptr<CPackage> GroupInvite(int32_t inviter, int32_t chatId, const std::string& name,
                                             const std::string& password, uint8_t voice)
{
    auto package = NewPackage(RPK_GROUP_INVITE);
    package->WriteInt(inviter).WriteInt(chatId).WriteString(name).WriteString(password).WriteByte(voice);
    return package;
}

// Replies to table and chat-room invitations share this layout, so the caller chooses the type.
inline std::unique_ptr<CPackage> InviteReply(int type, int32_t invitee, uint8_t timedOut)
{
    auto package = NewPackage(type);
    package->WriteInt(invitee).WriteByte(timedOut);
    return package;
}

// The boxes' countdowns, then the fixture's answers.
class CountdownRecorder : public IUserMessages
{
public:
    // Keeps only a reference, so the fixture's messages must outlive the recorder.
    explicit CountdownRecorder(RoomMessages& answers) : m_answers(answers) {}
    // One entry for each box shown through either method, in the order of the calls; status tips
    // add none.
    std::vector<int> seconds;

    INT_PTR ShowMessage(const std::string& text, const char* caption, HWND owner, int type, int countdown) override
    {
        // Recorded before forwarding, so the countdown is already listed while the answer is being
        // worked out.
        seconds.push_back(countdown);
        return m_answers.ShowMessage(text, caption, owner, type, countdown);
    }
    INT_PTR ShowMessageId(const std::string& text, UINT captionId, HWND owner, int type, int countdown) override
    {
        seconds.push_back(countdown);
        return m_answers.ShowMessageId(text, captionId, owner, type, countdown);
    }
    void ShowStatusTip(const std::string& text, int s, HWND target, UINT command, WPARAM value) override
    {
        m_answers.ShowStatusTip(text, s, target, command, value);
    }
    void CloseStatusTip() override { m_answers.CloseStatusTip(); }
    // Neither login call is passed on to the fixture.
    void SaveLogin() override {}
    void FinishLogin(int) override {}

private:
    RoomMessages& m_answers;
};

// A package the server got, read field by field.
class CGot
{
public:
    // The package is built on the moved-in bytes, which works because m_bytes is declared before
    // m_package and so is initialised first. Swapping the two declarations would take data() from
    // a vector not yet constructed.
    explicit CGot(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)), m_package(m_bytes.data()) {}
    int32_t Int()
    {
        int32_t value = 0;
        m_package.ReadInt(value);
        return value;
    }
    // Returned as int, so that a failed comparison prints a number and not a character.
    int Byte()
    {
        uint8_t value = 0;
        m_package.ReadByte(value);
        return value;
    }
    std::string String()
    {
        std::string value;
        m_package.ReadString(value);
        return value;
    }

private:
    std::vector<uint8_t> m_bytes;
    CPackage m_package;
};

// The join requests (134) of the user as "<id> '<password>'".
inline std::vector<std::string> JoinRequests(int userId)
{
    std::vector<std::string> requests;
    for (auto& bytes : ReceivedPackages(userId, RPK_GROUP_JOIN)) {
        CGot got(bytes);
        // Read into a variable first: the operands of + may be evaluated in any order, so with
        // both reads in one expression the password could be read before the id.
        const int32_t id = got.Int();
        requests.push_back(std::to_string(id) + " '" + got.String() + "'");
    }
    return requests;
}

// The answers (112 or 114) of the user as "<inviter> <flag>".
inline std::vector<std::string> Answers(int userId, int type)
{
    std::vector<std::string> answers;
    for (auto& bytes : ReceivedPackages(userId, type)) {
        CGot got(bytes);
        // Taken out of the expression below for the same reason: the flag must be read after the
        // inviter.
        const int32_t inviter = got.Int();
        answers.push_back(std::to_string(inviter) + " " + std::to_string(got.Byte()));
    }
    return answers;
}

// The first int32 field of each package of the type.
inline std::vector<int32_t> FirstInts(int userId, int type)
{
    std::vector<int32_t> values;
    for (auto& bytes : ReceivedPackages(userId, type))
        values.push_back(CGot(bytes).Int());
    return values;
}

// Double-clicks the row of the voice group list.
inline void DoubleClickRow(CDlgVoiceGroupList& list, int row)
{
    CUserListCtrl& rows = list.List();
    RECT cell = {};
    ListView_GetItemRect(rows, row, &cell, LVIR_LABEL);
    // A point 8 pixels into the label, halfway down the row: left 2, top 20 and bottom 38 give
    // (10, 29).
    const LPARAM at = MAKELPARAM(cell.left + 8, (cell.top + cell.bottom) / 2);
    // Windows reports a double click as down, up, double click, up, and the list gets the same
    // sequence. SendMessage returns only after the list has handled the message, so the steps
    // cannot overtake each other.
    rows.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    rows.SendMessage(WM_LBUTTONUP, 0, at);
    rows.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    rows.SendMessage(WM_LBUTTONUP, 0, at);
}

}  // namespace chat_room_test
