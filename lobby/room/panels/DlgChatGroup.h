// One chat group of a room: its members in a list on top, a splitter bar,
// and the group's chat text below. The room makes one for its own chat in
// chat rooms (group 0) and one for each chat room the user enters.
//
// A voice group's panel also hands the microphone over: by the game's
// push-to-talk hot key (polled by timer 1 while held) or by voice
// activation (WM_VOICE_ACTIVITY from the voice engine), and tells the room
// server each change of the user's own microphone state. The audio is not
// the lobby's: the panel only keeps a voice link placeholder while open.
//
// Rows of the member list point at the room's user records; the room calls
// AddMember again whenever it replaces a record. Rows of a rebuild make their
// texts from the records when the list first shows or reads them.
#pragma once

#include <cstdint>
#include <string>

#include "Dialog.h"
#include "room/core/MemberColumns.h"
#include "room/core/VoiceActivity.h"
#include "room/panels/ChatGroupFrames.h"
#include "room/panels/RoomPanelOwner.h"
#include "room/users/MemberIndex.h"
#include "ui/chat/ChatTextFormat.h"
#include "ui/chat/ChatTextWriter.h"
#include "ui/chat/ChatViewLines.h"
#include "ui/chat/FaceStore.h"
#include "ui/chat/RichEditCtrlEx.h"
#include "ui/controls/SplitterBar.h"
#include "ui/controls/UserListCtrl.h"

// From the voice engine: wParam non-zero while talking is heard, 0 while
// silent.
constexpr UINT WM_VOICE_ACTIVITY = WM_USER + 1019;

class CDlgChatGroup : public CDialog, private IRowTextMaker
{
public:
    // Polls the push-to-talk key while the microphone is held by it.
    static constexpr UINT_PTR kPushToTalkTimer = 1;
    static constexpr UINT kPushToTalkPollMs = 100;

    CDlgChatGroup(int groupId, const std::string& groupName, IRoomPanelOwner* room, BOOL voice);
    ~CDlgChatGroup() override;

    // Creates the panel as a child of the parent.
    BOOL Create(HWND parent) { return CDialog::Create(parent); }

    // Adds or refreshes the member's row; FALSE when the room has no record
    // of the user.
    BOOL AddMember(uint32_t userId);
    // FALSE when the user is no member.
    BOOL RemoveMember(uint32_t userId);
    // Every user of the room becomes a member; rows of users who left go.
    void RebuildMembers();
    void BuildColumns();

    void AppendText(const std::string& text);
    void AppendChatLine(const std::string& speaker, const std::string& target, const std::string& text, int height,
                        int red, int green, int blue, BOOL privateLine);
    void AppendSystemLine(const std::string& text);

    // Shows "拿麦中..." (on) or nothing beside the member; FALSE without a
    // voice link.
    BOOL SetMicState(uint32_t userId, BOOL on);
    // Registers the game's push-to-talk key again; the registration's result.
    BOOL RegisterPushToTalkKey();
    BOOL HasVoiceLink() const;
    void ApplyMicMode();

    // The chat room's administrator (the room's own chat: the login user).
    void SetOwnerId(int32_t ownerId) { m_nOwnerId = ownerId; }
    int32_t GetOwnerId() const { return m_nOwnerId; }
    // A volume or sensitivity of the game's voice settings; the lobby
    // carries no audio, so it changes nothing.
    void SetVoiceLevel(int) {}

    int GetGroupId() const { return m_nGroupId; }
    const std::string& GetGroupName() const { return m_strGroupName; }
    BOOL IsMicTaken() const { return m_bMicTaken; }
    BOOL IsMember(uint32_t userId) const { return m_members.Contains(userId); }
    CUserListCtrl& MemberList() { return m_memberList; }
    CRichEditCtrlEx& ChatText() { return m_chatText; }
    // The lines and pictures the chat view keeps; tests shorten them.
    void SetMaxChatLines(size_t lines, size_t pictures = CChatTextWriter::kMaxViewPictures)
    {
        m_lines = CChatViewLines(lines, pictures);
    }
    int GetSplitterPos() const { return m_nSplitterPos; }

    // How long silence must last before voice activation lets go of the
    // microphone, and the clock it is measured with (GetTickCount).
    void SetSilencePeriod(uint32_t milliseconds) { m_nSilenceMs = milliseconds; }
    using TickClock = DWORD(WINAPI*)();
    static void SetClock(TickClock clock);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNotify(NMHDR* header) override;
    void OnSize(UINT type, int width, int height) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;
    void OnHotKey(int id, UINT modifiers, UINT key) override;
    void OnTimer(UINT_PTR id) override;

private:
    stMemberListKind ListKind() const;
    void Layout(int width, int height);
    void EnsureColumns();
    int FindRow(uint32_t userId) const;
    // A sort by the column compares the numbers its titles stand for, as
    // a click on its header does.
    void CompareTitlesByNumbers(int column);
    // RebuildMembers into an empty list, and into one with rows to keep.
    void AppendEveryUser();
    void RebuildKeptRows();
    // Makes the user a member and fills its row (a new one when row < 0).
    void PutMember(const stRoomUser& user, int row);
    // Records a member (and tells the voice link) without touching its row.
    void NoteMember(const stRoomUser& user);
    // The titles a row shows, or only the one of the column (column >= 0).
    stMemberTitles MemberTitles(const stRoomUser& user, const stMemberListKind& kind, int column) const;
    // The member's row; its texts and picture made now or, with textsLater,
    // when the list first needs them.
    stListRow MemberRow(const stRoomUser& user, const stMemberListKind& kind, bool textsLater) const;
    static std::vector<int> MemberRowImages(const stRoomUser& user);
    std::vector<std::string> MakeRowTexts(LPARAM data) const override;
    std::vector<int> MakeRowImages(LPARAM data) const override;
    std::string MakeCellText(LPARAM data, int column) const override;
    bool MakeCellNumber(LPARAM data, int column, double& number) const override;
    uint32_t SelectedMember() const;
    // Writes one run at the end of the chat text; faces become pictures
    // when withFaces is set.
    void WriteRun(const std::string& text, BOOL newLine, BOOL withFaces, BOOL lastRun);
    void SetOwnMic(BOOL on);
    void OnVoiceActivity(bool heard);

    int m_nGroupId;
    std::string m_strGroupName;
    int m_nOwnerId = -1;
    IRoomPanelOwner* m_pRoom;
    BOOL m_bVoice;

    CUserListCtrl m_memberList;
    // Member id to the record its row points at.
    CMemberIndex m_members;
    CSplitterBarH m_splitter;
    CRichEditCtrlEx m_chatText;
    IRichEditOle* m_pChatOle = nullptr;
    CChatTextFormat m_format;
    // Writes header runs without turning face codes into pictures, and all
    // text when the lobby has no scene skin.
    CFaceStore m_noFaces;
    CChatTextWriter m_plainWriter{m_noFaces};
    CChatViewLines m_lines{CChatTextWriter::kMaxLines, CChatTextWriter::kMaxViewPictures};

    CChatGroupFrames m_frames;

    int m_nSplitterPos = 400;  // height of the list area
    BOOL m_bFirstSize = TRUE;
    int16_t m_nColumnFlags = 0;
    BOOL m_bColumnsBuilt = FALSE;
    BOOL m_bPushToTalk = FALSE;
    BOOL m_bMicTaken = FALSE;
    bool m_bTalking = false;
    ATOM m_nHotKeyAtom = 0;
    uint32_t m_nSilenceMs = kVoiceSilenceMs;
};
