/*
 * Runs the panel of one chat group: a member list above a movable splitter, a read-only chat text
 * below it, and the microphone state of a voice group. The room owns the user records; m_members
 * maps ids to their addresses, and each list row carries the same address as its data, which is
 * how rows are found and their texts made later. Chat lines are written run by run while the view
 * is frozen. The hot key and the voice activity both end in SetOwnMic, which marks the user's row
 * and tells the room.
 */
#include "room/panels/DlgChatGroup.h"

#include <algorithm>
#include <map>

#include "net/util/FileUtil.h"
#include "net/util/MemberTitle.h"
#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "room/core/ChatLineRuns.h"
#include "room/core/HotKeyNames.h"
#include "room/panels/DlgUserTip.h"
#include "room/panels/HotKeyState.h"
#include "room/panels/PanelResource.h"
#include "room/panels/VoiceLink.h"
#include "room/users/RoomUserRows.h"
#include "ui/skin/SkinConfig.h"

namespace {

constexpr const char* kHotKeyAtomName = "LumoGameAudioHotKey050920";
constexpr const char* kMicTakenText = "拿麦中...";
constexpr COLORREF kSplitterColour = RGB(120, 167, 240);
// Limits for the splitter control itself. Layout applies the wider ones below, 100 and 60, to the
// resulting position.
constexpr int kListMinHeight = 65;
constexpr int kChatMinHeight = 50;
constexpr int kSplitterHeight = 3;
// The splitter position stays at least this far from the panel's edges.
constexpr int kMinListArea = 100;
constexpr int kMinChatArea = 60;
// A rebuilt member list is sorted by the level column, ascending.
constexpr int kRebuildSortColumn = 2;

constexpr DWORD kChatTextStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | ES_MULTILINE |
                                 ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY | ES_WANTRETURN;
constexpr DWORD kChatTextEvents = ENM_CHANGE | ENM_UPDATE | ENM_SCROLLEVENTS | ENM_DRAGDROPDONE | ENM_KEYEVENTS |
                                  ENM_MOUSEEVENTS | ENM_SELCHANGE | ENM_LINK;

CDlgChatGroup::TickClock g_pfnClock = ::GetTickCount;
// One for all panels: the voice engine speaks for the user, not a group.
stVoiceClock g_voiceClock;

uint32_t LoginUserId()
{
    return static_cast<uint32_t>(g_CurrentUser.nUserId);
}

// Sets every style field, not just the colour, so that nothing from the run written before carries
// over into the next.
void ResetFormat(CChatTextFormat& format, int height, int red, int green, int blue)
{
    format.strFaceName = "宋体";
    format.nHeight = height;
    format.nRed = red;
    format.nGreen = green;
    format.nBlue = blue;
    format.nBackRed = format.nBackGreen = format.nBackBlue = 255;
    format.bBold = format.bItalic = format.bUnderline = 0;
}

}  // namespace

// The clock is shared by all panels; null brings back the system's tick count.
void CDlgChatGroup::SetClock(TickClock clock)
{
    g_pfnClock = clock ? clock : ::GetTickCount;
}

// The room is asked for its column flags at once, so it can't be null. Flags of 0 are replaced by
// defaults when the columns are built.
CDlgChatGroup::CDlgChatGroup(int groupId, const std::string& groupName, IRoomPanelOwner* room, BOOL voice)
    : CDialog(IDD_CHAT_GROUP, nullptr),
      m_nGroupId(groupId),
      m_strGroupName(groupName),
      m_pRoom(room),
      m_bVoice(voice),
      m_nColumnFlags(room->GetColumnFlags())
{
    if (m_bVoice) {
        // The lobby keeps one voice link: a new voice group replaces it.
        SetChatGroupPanel(nullptr);
        SetChatGroupPanel(new CVoiceLink);
    }
}

CDlgChatGroup::~CDlgChatGroup()
{
    if (m_bVoice) {
        if (ATOM atom = ::GlobalFindAtomA(kHotKeyAtomName)) {
            ::GlobalDeleteAtom(atom);
            if (m_hWnd)
                ::UnregisterHotKey(m_hWnd, m_nHotKeyAtom);
        }
        SetChatGroupPanel(nullptr);
    }
    m_chatText.ReleaseRichEditOle();
    // EM_GETOLEINTERFACE added a reference for the caller, given back here before DestroyWindow
    // takes the rich edit down.
    if (m_pChatOle)
        m_pChatOle->Release();
    DestroyWindow();
}

BOOL CDlgChatGroup::OnInitDialog()
{
    m_splitter.Attach(this, IDC_GROUP_SPLITTER);
    m_splitter.SetMinSizes(kListMinHeight, kChatMinHeight);
    m_splitter.SetColor(kSplitterColour);

    // The 10 by 10 rectangle only serves creation; Layout gives the view its real place. If
    // creation fails, the view's set-up is skipped and Layout passes over it.
    if (m_chatText.Create(kChatTextStyle, RECT{0, 0, 10, 10}, m_hWnd, IDC_GROUP_CHAT)) {
        m_chatText.SetReadOnly(TRUE);
        // Nobody types into the view: it keeps no undo of the lines written.
        m_chatText.SendMessage(EM_SETUNDOLIMIT, 0);
        m_chatText.SetOleCallback(TRUE);
        m_chatText.SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&m_pChatOle));
        m_chatText.SetRichEditOle(m_pChatOle);
        m_chatText.SetEventMask(kChatTextEvents);
        // Also gives m_format its first height, which AppendChatLine reuses for the head of a
        // line.
        ResetFormat(m_format, 180, 0, 0, 0);
        CSkinConfig::SetRichEditCharFormat(&m_chatText, &m_format);
        m_chatText.SetBackgroundColor(FALSE, RGB(255, 255, 255));
    }

    m_memberList.SubclassDlgItem(IDC_GROUP_MEMBERS, m_hWnd);
    m_memberList.SetRowUserReader(&ReadRoomUserRow);
    // The list calls back into this panel, through MakeRowTexts and the methods after it, for rows
    // added without their texts.
    m_memberList.SetRowTextMaker(this);
    ListView_SetImageList(m_memberList, m_pRoom->GetSmallFaceImages(), LVSIL_SMALL);
    const DWORD extended = ListView_GetExtendedListViewStyle(m_memberList);
    m_memberList.SetExtendedStyle(extended | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_INFOTIP);
    m_memberList.SubclassHeader();
    ListView_SetBkColor(m_memberList, RGB(255, 255, 255));
    ListView_SetTextBkColor(m_memberList, RGB(255, 255, 255));
    ListView_SetTextColor(m_memberList, RGB(0, 0, 0));

    m_frames.Load(GetAppFolder() + "skin\\");

    if (m_nGroupId == 0 && m_pRoom->GetRoomKind() == ROOM_CHAT)
        AppendSystemLine("请双击上方的房间列表，才可进入房间。你也可以点击'创建'按钮建立新的房间");
    if (m_bVoice) {
        // The key is registered in either mode; OnHotKey ignores it unless ApplyMicMode has chosen
        // push-to-talk.
        ApplyMicMode();
        RegisterPushToTalkKey();
    }
    return TRUE;
}

// Asked of the room anew on each call, so that new rows follow its current state. AppendEveryUser
// takes it once for all its rows.
stMemberListKind CDlgChatGroup::ListKind() const
{
    stMemberListKind kind;
    kind.bTableRoom = m_pRoom->GetRoomKind() == ROOM_TABLES;
    kind.bVoiceGroup = m_bVoice != FALSE;
    kind.bPracticeRoom = m_pRoom->IsPracticeRoom();
    kind.bWealthRoom = m_pRoom->GetWealthBase() > 0;
    kind.bHideIdentities = m_pRoom->HidesIdentities();
    kind.nColumnFlags = m_nColumnFlags;
    return kind;
}

void CDlgChatGroup::BuildColumns()
{
    const stMemberColumns columns = BuildMemberColumns(ListKind());
    m_memberList.SetColumns(columns.strColumns);
    m_memberList.ShowColumn(-1);
    for (int column : columns.setHidden)
        m_memberList.HideColumn(column);
    m_memberList.SortItems(columns.nSortColumn, TRUE);
}

int CDlgChatGroup::FindRow(uint32_t userId) const
{
    // Rows are found by the record they point at, which is never read: the
    // room may have replaced it since.
    const stRoomUser* record = m_members.Find(userId);
    return record ? m_memberList.FindItemData(reinterpret_cast<LPARAM>(record)) : -1;
}

// Has to run before the first row goes in. Later calls return at once, so the columns are built a
// single time; flags of 0 mean no choice was made and take the defaults for this kind of list.
void CDlgChatGroup::EnsureColumns()
{
    if (m_bColumnsBuilt)
        return;
    if (m_nColumnFlags == 0)
        m_nColumnFlags = DefaultColumnFlags(ListKind());
    BuildColumns();
    m_bColumnsBuilt = TRUE;
}

BOOL CDlgChatGroup::AddMember(uint32_t userId)
{
    EnsureColumns();
    const stRoomUser* user = m_pRoom->FindUser(userId);
    if (!user)
        return FALSE;
    // FindRow runs before PutMember stores the new address. If the room has replaced the record,
    // the row still carries the old address, and only the old entry in m_members leads to it.
    PutMember(*user, FindRow(userId));
    return TRUE;
}

void CDlgChatGroup::NoteMember(const stRoomUser& user)
{
    // Stores the address, not a copy: the entry is good only as long as the room keeps that
    // record. A known id gets its address replaced.
    m_members.Put(user.dwUserId, &user);
    if (m_bVoice && user.dwUserId != LoginUserId()) {
        // The lobby's single slot may be empty or hold another kind of panel; the cast then gives
        // null and the voice link is left out.
        if (auto* link = dynamic_cast<CVoiceLink*>(GetChatGroupPanel()))
            link->AddMember(user.dwUserId);
    }
}

void CDlgChatGroup::PutMember(const stRoomUser& user, int row)
{
    NoteMember(user);
    if (row < 0)
        m_memberList.InsertRow(m_memberList.GetItemCount(), MemberRow(user, ListKind(), false));
    else
        m_memberList.SetRow(row, MemberRow(user, ListKind(), false));
}

// A column of -1 asks for the titles of a whole row, with wealth only in a table room. Any other
// column gets just the title it shows and the rest stay empty, so that making one cell doesn't
// look up all three.
stMemberTitles CDlgChatGroup::MemberTitles(const stRoomUser& user, const stMemberListKind& kind, int column) const
{
    const auto shows = [&](enMemberTitle title) {
        return column < 0 ? title != TITLE_WEALTH || kind.bTableRoom : MemberColumnTitle(kind, column) == title;
    };
    stMemberTitles titles;
    if (shows(TITLE_MEMBER))
        titles.strMember = GetMemberTitle(user.nMemberLevel, -1);
    if (shows(TITLE_LEVEL))
        titles.strLevel = m_pRoom->GetLevelTitle(user.nScore);
    if (shows(TITLE_WEALTH))
        titles.strWealth = m_pRoom->GetWealthTitle(user.nGameCoin);
    return titles;
}

// The record's address becomes the row's data, by which FindRow and SelectedMember know it. With
// textsLater the texts and images stay empty until the list asks for them. The text colour is set
// only for levels that have one.
stListRow CDlgChatGroup::MemberRow(const stRoomUser& user, const stMemberListKind& kind, bool textsLater) const
{
    stListRow row;
    row.data = reinterpret_cast<LPARAM>(&user);
    uint8_t red = 0, green = 0, blue = 0;
    if (MemberLevelColour(user.nMemberLevel, red, green, blue))
        row.colours.clrText = RGB(red, green, blue);
    row.bTextsLater = textsLater;
    if (!textsLater) {
        row.texts = MemberRowTexts(user, kind, MemberTitles(user, kind, -1), LoginUserId());
        row.images = MemberRowImages(user);
    }
    return row;
}

std::vector<int> CDlgChatGroup::MemberRowImages(const stRoomUser& user)
{
    return {user.nFigure};
}

// Reads the record through the row's data, so a row must be gone from the list before the list can
// ask about a freed record. RebuildKeptRows deletes such rows first for this reason.
std::vector<std::string> CDlgChatGroup::MakeRowTexts(LPARAM data) const
{
    const auto* user = reinterpret_cast<const stRoomUser*>(data);
    if (!user)
        return {};
    const stMemberListKind kind = ListKind();
    return MemberRowTexts(*user, kind, MemberTitles(*user, kind, -1), LoginUserId());
}

std::vector<int> CDlgChatGroup::MakeRowImages(LPARAM data) const
{
    const auto* user = reinterpret_cast<const stRoomUser*>(data);
    return user ? MemberRowImages(*user) : std::vector<int>();
}

std::string CDlgChatGroup::MakeCellText(LPARAM data, int column) const
{
    const auto* user = reinterpret_cast<const stRoomUser*>(data);
    if (!user)
        return std::string();
    const stMemberListKind kind = ListKind();
    return MemberCellText(*user, kind, MemberTitles(*user, kind, column), LoginUserId(), column);
}

// A null record gives false and leaves number untouched.
bool CDlgChatGroup::MakeCellNumber(LPARAM data, int column, double& number) const
{
    const auto* user = reinterpret_cast<const stRoomUser*>(data);
    return user && MemberCellNumber(*user, column, number);
}

BOOL CDlgChatGroup::RemoveMember(uint32_t userId)
{
    // Looked up before Erase, which drops the address that FindRow searches by.
    const int row = FindRow(userId);
    if (!m_members.Erase(userId))
        return FALSE;
    if (m_bVoice) {
        if (auto* link = dynamic_cast<CVoiceLink*>(GetChatGroupPanel()))
            link->RemoveMember(userId);
    }
    if (row >= 0)
        m_memberList.DeleteItem(row);
    m_memberList.SyncScrollBars(FALSE);
    m_memberList.Invalidate();
    return TRUE;
}

void CDlgChatGroup::RebuildMembers()
{
    // A list of thousands (and its first columns) is made and sorted unseen,
    // with room for every row made at once.
    m_memberList.SendMessage(WM_SETREDRAW, FALSE);
    EnsureColumns();
    // Only the map is emptied. Rows already in the list stay and are matched to the room's records
    // by address in RebuildKeptRows.
    m_members.Clear();
    if (m_memberList.GetItemCount() == 0)
        AppendEveryUser();
    else
        RebuildKeptRows();
    if (m_members.Size() >= 2) {
        // Set before sorting, so that SortItems already compares the level titles by their
        // numbers.
        CompareTitlesByNumbers(kRebuildSortColumn);
        m_memberList.SortItems(kRebuildSortColumn, TRUE);
    }
    // Turning painting back on doesn't repaint what changed meanwhile; the Invalidate below does.
    m_memberList.SendMessage(WM_SETREDRAW, TRUE);
    m_memberList.SyncScrollBars(FALSE);
    m_memberList.Invalidate();
}

void CDlgChatGroup::AppendEveryUser()
{
    // Every user's row, in the members' order (by id, as the room keeps its
    // users): no list of the users in between.
    m_members.Reserve(m_pRoom->GetUserCount());
    m_pRoom->ForEachUser([this](const stRoomUser& user) { NoteMember(user); });
    // Texts are made for the rows the list shows, when it paints them.
    const stMemberListKind kind = ListKind();
    m_memberList.AppendRows(m_members.Size(),
                            [&](size_t i) { return MemberRow(*m_members.RecordAt(i), kind, true); });
}

// Brings an existing list up to date without emptying it. With rows A, B, C and the room now
// holding B, C, D, the row of A is deleted, B and C are rewritten in place and D is appended.
void CDlgChatGroup::RebuildKeptRows()
{
    const std::vector<const stRoomUser*> users = m_pRoom->GetUsers();
    m_memberList.ReserveRows(static_cast<int>(users.size()));
    m_members.Reserve(users.size());
    // Rows of users who have left point at records the room has freed: they
    // go before anything reads them.
    std::vector<LPARAM> current(reinterpret_cast<const LPARAM*>(users.data()),
                                reinterpret_cast<const LPARAM*>(users.data() + users.size()));
    std::sort(current.begin(), current.end());
    // From the last row up, so that a deletion doesn't shift the rows still to be visited.
    for (int row = m_memberList.GetItemCount() - 1; row >= 0; --row) {
        if (!std::binary_search(current.begin(), current.end(), m_memberList.GetItemData(row)))
            m_memberList.DeleteItem(row);
    }
    // The rows left, found once: a search per member would cost a pass over
    // the list each.
    std::map<LPARAM, int> rows;
    // Numbered only after the deletions, which move rows up. The numbers stay right through the
    // next loop because new rows are appended after it.
    for (int row = 0; row < m_memberList.GetItemCount(); ++row)
        rows[m_memberList.GetItemData(row)] = row;
    // New members' rows go in together, after those that stay.
    std::vector<const stRoomUser*> added;
    added.reserve(users.size());
    for (const stRoomUser* user : users) {
        const auto found = rows.find(reinterpret_cast<LPARAM>(user));
        if (found != rows.end()) {
            PutMember(*user, found->second);
        } else {
            NoteMember(*user);
            added.push_back(user);
        }
    }
    const stMemberListKind kind = ListKind();
    m_memberList.AppendRows(added.size(), [&](size_t i) { return MemberRow(*added[i], kind, true); });
}

namespace {

// A line's writing changes the view's text several times, and under Wine
// each change paints the view at once: the view paints, and its scroll bar
// follows, once the line is whole.
class WriteLineWhole
{
public:
    explicit WriteLineWhole(CRichEditCtrlEx& view) : m_view(view), m_bFrozen((view.GetStyle() & WS_VISIBLE) != 0)
    {
        m_view.SetSyncOnChange(FALSE);
        m_view.HoldScrollBar(TRUE);
        // Painting turned back on shows a window: a hidden view is left be.
        if (m_bFrozen)
            m_view.SendMessage(WM_SETREDRAW, FALSE);
    }
    // Undoes the constructor in reverse order. As a local of the Append methods it runs at their
    // end, so their scroll bar calls still happen while the view is frozen. The redraw is asked
    // for explicitly because WM_SETREDRAW alone shows nothing new.
    ~WriteLineWhole()
    {
        if (m_bFrozen) {
            m_view.SendMessage(WM_SETREDRAW, TRUE);
            ::RedrawWindow(m_view.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        }
        m_view.HoldScrollBar(FALSE);
        m_view.SetSyncOnChange(TRUE);
    }
    // A copy's destructor would turn painting back on in the middle of a line.
    WriteLineWhole(const WriteLineWhole&) = delete;
    WriteLineWhole& operator=(const WriteLineWhole&) = delete;

private:
    CRichEditCtrlEx& m_view;
    const bool m_bFrozen;
};

}  // namespace

// Writes in whatever format the caller has just put into m_format. Without a skin configuration
// the plain writer takes the text even when faces are wanted.
void CDlgChatGroup::WriteRun(const std::string& text, BOOL newLine, BOOL withFaces, BOOL lastRun)
{
    stFaceTextArgs args;
    args.pRichEdit = &m_chatText;
    args.strText = text;
    args.pFormat = &m_format;
    args.pRichEditOle = m_pChatOle;
    args.bNewLine = newLine;
    // Only the line's last run brings it into view, while the view does
    // not paint: a posted scroll came after painting was back on, and under
    // Wine the rich edit paints its whole window at once after a scroll.
    args.bNoScroll = !lastRun;
    args.bScrollNow = TRUE;
    if (withFaces && g_pSkinConfig)
        g_pSkinConfig->InsertFaceText(args);
    else
        m_plainWriter.InsertFaceText(args);
}

void CDlgChatGroup::AppendText(const std::string& text)
{
    ResetFormat(m_format, 180, 255, 60, 167);
    const WriteLineWhole whole(m_chatText);
    m_lines.BeginLine(m_chatText);
    WriteRun(text, TRUE, TRUE, TRUE);
    m_lines.EndLine(m_chatText);
    ::SetFocus(m_chatText);
    m_chatText.SyncScrollBar();
}

// The head's runs take their own colours but keep the height m_format was left with by the line
// before; the text then gets the given height and colours. Colours are cut to a byte, so 300
// becomes 44. Only the first run starts a new line, and only the text may contain faces.
void CDlgChatGroup::AppendChatLine(const std::string& speaker, const std::string& target, const std::string& text,
                                   int height, int red, int green, int blue, BOOL privateLine)
{
    if (text.empty())
        return;
    const WriteLineWhole whole(m_chatText);
    m_lines.BeginLine(m_chatText);
    BOOL newLine = TRUE;
    for (const stTextRun& run : ChatLineHead(speaker, target, privateLine != FALSE)) {
        ResetFormat(m_format, m_format.nHeight, run.nRed, run.nGreen, run.nBlue);
        WriteRun(run.strText, newLine, FALSE, FALSE);
        newLine = FALSE;
    }
    ResetFormat(m_format, height, static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
    WriteRun(text, FALSE, TRUE, TRUE);
    m_lines.EndLine(m_chatText);
    m_chatText.SyncScrollBar();
}

void CDlgChatGroup::AppendSystemLine(const std::string& text)
{
    if (text.empty())
        return;
    ResetFormat(m_format, 220, 255, 0, 0);
    const WriteLineWhole whole(m_chatText);
    m_lines.BeginLine(m_chatText);
    WriteRun("【系统消息】", TRUE, FALSE, FALSE);
    WriteRun(text, FALSE, TRUE, TRUE);
    m_lines.EndLine(m_chatText);
    m_chatText.SyncScrollBar();
    m_chatText.ScrollToTop();
}

BOOL CDlgChatGroup::HasVoiceLink() const
{
    return m_bVoice && GetChatGroupPanel() != nullptr;
}

// m_bMicTaken follows whichever user is named, not just the own one, and OnHotKey refuses to take
// the microphone while it is set. A user without a row still changes the flag, and the result is
// TRUE.
BOOL CDlgChatGroup::SetMicState(uint32_t userId, BOOL on)
{
    if (!HasVoiceLink())
        return FALSE;
    m_bMicTaken = on;
    const int row = FindRow(userId);
    if (row >= 0)
        m_memberList.SetCellText(row, MicColumn(ListKind()), on ? kMicTakenText : "");
    return TRUE;
}

void CDlgChatGroup::SetOwnMic(BOOL on)
{
    SetMicState(LoginUserId(), on);
    m_pRoom->SendMicState(m_nGroupId, on ? 1 : 0);
}

// Can be called again: an earlier registration is dropped first. The global atom serves as the hot
// key's id, which OnHotKey compares. The room's key packs the modifiers above the key code, so
// 0x0241 registers modifiers 2 (Ctrl) with key 0x41 (A).
BOOL CDlgChatGroup::RegisterPushToTalkKey()
{
    if (ATOM atom = ::GlobalFindAtomA(kHotKeyAtomName)) {
        ::GlobalDeleteAtom(atom);
        ::UnregisterHotKey(m_hWnd, m_nHotKeyAtom);
    }
    m_nHotKeyAtom = ::GlobalAddAtomA(kHotKeyAtomName);
    const int key = m_pRoom->GetAudioKey();
    return ::RegisterHotKey(m_hWnd, m_nHotKeyAtom, (key >> 8) & 0xFF, key & 0xFF);
}

void CDlgChatGroup::ApplyMicMode()
{
    if (!HasVoiceLink())
        return;
    // A microphone taken under the old mode is given back before the mode changes, since the new
    // mode may have no event that would release it.
    if (m_bMicTaken)
        SetOwnMic(FALSE);
    m_bPushToTalk = m_pRoom->GetMicActiveType() == 1;
    if (m_bPushToTalk) {
        AppendSystemLine("这是一个语音房间，现在按住 " + HotKeyText(m_pRoom->GetAudioKey()) + " 拿麦");
    } else {
        if (auto* link = dynamic_cast<CVoiceLink*>(GetChatGroupPanel()))
            link->SetSensitivity(m_pRoom->GetVolumeSensitivity());
        AppendSystemLine("这是一个语音房间，现在说话即可拿麦");
    }
}

// Windows reports only the press, so the release is found by polling in OnTimer. While the
// microphone is taken, further presses are ignored, including the repeats of a key held down.
void CDlgChatGroup::OnHotKey(int id, UINT, UINT)
{
    if (!m_bVoice || id != m_nHotKeyAtom || !m_bPushToTalk || m_bMicTaken)
        return;
    SetOwnMic(TRUE);
    SetTimer(kPushToTalkTimer, kPushToTalkPollMs);
}

void CDlgChatGroup::OnTimer(UINT_PTR id)
{
    if (id != kPushToTalkTimer)
        return;
    // The microphone was given back some other way, such as by ApplyMicMode: the polling stops and
    // the room isn't told a second time.
    if (!m_bMicTaken) {
        KillTimer(kPushToTalkTimer);
        return;
    }
    if (!IsHotKeyDown(m_pRoom->GetAudioKey())) {
        KillTimer(kPushToTalkTimer);
        SetOwnMic(FALSE);
    }
}

// The global function of the same name, called with :: because this method hides it, judges the
// report from the panel's own state and the clock data shared by all panels. Only a start or a
// stop reaches the room.
void CDlgChatGroup::OnVoiceActivity(bool heard)
{
    if (!m_bVoice)
        return;
    switch (::OnVoiceActivity(heard, g_pfnClock(), m_nSilenceMs, m_bTalking, g_voiceClock)) {
    case VOICE_STARTED:
        SetOwnMic(TRUE);
        break;
    case VOICE_STOPPED:
        SetOwnMic(FALSE);
        break;
    case VOICE_UNCHANGED:
        break;
    }
}

// The row's address is only compared with those in m_members and never read, so a record the room
// has replaced does no harm. 0 means that nothing is selected or the row matches no current
// member.
uint32_t CDlgChatGroup::SelectedMember() const
{
    const int row = ListView_GetNextItem(m_memberList, -1, LVNI_SELECTED);
    if (row < 0)
        return 0;
    const LPARAM record = m_memberList.GetItemData(row);
    for (const auto& [id, user] : m_members) {
        if (reinterpret_cast<LPARAM>(user) == record)
            return id;
    }
    return 0;
}

LRESULT CDlgChatGroup::OnNotify(NMHDR* header)
{
    if (header->idFrom != IDC_GROUP_MEMBERS)
        return CDialog::OnNotify(header);
    switch (header->code) {
    case NM_RCLICK:
        if (const uint32_t member = SelectedMember())
            m_pRoom->OnMemberRightClick(m_nGroupId, member);
        return 0;
    case NM_CLICK:
        if (m_pRoom->GetRoomKind() == ROOM_TABLES) {
            const uint32_t member = SelectedMember();
            // Fetched from the room by id, so that the tip shows the current record and not the
            // one the row was made from.
            const stRoomUser* user = member ? m_pRoom->FindUser(member) : nullptr;
            CDlgUserTip* tip = user ? m_pRoom->GetUserTip() : nullptr;
            if (tip) {
                POINT cursor = {};
                ::GetCursorPos(&cursor);
                tip->ShowTip(*user, m_memberList, cursor, m_pRoom);
            }
        }
        return 0;
    case LVN_ITEMCHANGED:
    case HDN_ITEMCLICKA:
        return 0;
    default:
        return CDialog::OnNotify(header);
    }
}

LRESULT CDlgChatGroup::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SPLITTER_MOVED:
        if (lParam == IDC_GROUP_SPLITTER) {
            // The distance moved is signed but travels in an unsigned wParam; the cast brings back
            // a move up, such as -5.
            m_nSplitterPos += static_cast<int>(wParam);
            const RECT client = GetClientRect();
            Layout(client.right, client.bottom);
        }
        return 0;
    case WM_VOICE_ACTIVITY:
        OnVoiceActivity(wParam != 0);
        return 0;
    case WM_HEADER_COLUMN_CLICK:
        CompareTitlesByNumbers(static_cast<int>(wParam));
        return 0;
    default:
        return CDialog::OnMessage(msg, wParam, lParam);
    }
}

void CDlgChatGroup::CompareTitlesByNumbers(int column)
{
    // Titles sort by the numbers they stand for.
    const int compared = SortColumnForHeaderClick(column);
    // A negative answer leaves the list's earlier settings in place.
    if (compared >= 0) {
        m_memberList.m_nCompareFor = column;
        m_memberList.m_nCompareColumn = compared;
    }
}

void CDlgChatGroup::OnSize(UINT, int width, int height)
{
    Layout(width, height);
}

// Keeps the splitter at least 100 from the top and 60 from the bottom: at height 400 a position of
// 380 becomes 340. At height 120 the upper limit of 60 gives way and the result is 100. In a chat
// room a panel shorter than the position first halves: height 200 and position 300 give 100. The
// first call skips the limits.
void CDlgChatGroup::Layout(int width, int height)
{
    if (m_pRoom->GetRoomKind() == ROOM_CHAT && height < m_nSplitterPos)
        m_nSplitterPos = height / 2;
    if (m_bFirstSize)
        m_bFirstSize = FALSE;
    else
        m_nSplitterPos = std::max(kMinListArea, std::min(m_nSplitterPos, height - kMinChatArea));
    const int s = m_nSplitterPos;
    if (m_memberList.m_hWnd) {
        // Ends where the frame's bottom row starts: with s at 200 and a bottom row of 10, the list
        // runs from 1 to 190.
        m_memberList.MoveWindow(m_frames.ListLeft(), 1, width - m_frames.ListRight() - m_frames.ListLeft(),
                                s - m_frames.ListBottom() - 1);
    }
    if (m_splitter.m_hWnd)
        m_splitter.MoveWindow(0, s, width, kSplitterHeight);
    if (m_chatText.m_hWnd) {
        // Starts below the splitter and the frame's top row: with s at 200 and a top row of 20
        // that is 223, leaving 177 of a height of 400.
        m_chatText.MoveWindow(m_frames.ChatLeft(), s + kSplitterHeight + m_frames.ChatTop(),
                              width - m_frames.ChatRight() - m_frames.ChatLeft(),
                              height - m_frames.ChatTop() - s - kSplitterHeight);
    }
    Invalidate();
}

// Gives Paint the same two positions that Layout uses for the children, so frames and controls
// meet. TRUE tells Windows the background is done; otherwise it would be erased again with the
// default brush.
BOOL CDlgChatGroup::OnEraseBkgnd(HDC dc)
{
    const RECT client = GetClientRect();
    m_frames.Paint(dc, client.right, client.bottom, m_nSplitterPos, m_nSplitterPos + kSplitterHeight);
    return TRUE;
}

void CDlgChatGroup::OnPaint()
{
    // Every paint redraws the frames under the children.
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    CDialog::OnPaint();
}
