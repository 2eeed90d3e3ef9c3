// Benchmark: a busy room's 30 seconds of traffic in a room of about 300
// users (every second 15 users entering, 15 leaving, 5 chat lines, some
// with a face, 4 seat changes, mixed evenly as the test portal's traffic
// sends them), each package handed to the room as the network manager
// does and the window's posted messages then run (its paints once a second
// of traffic), into the room's user map, its member list and its chat view.
//
// Anchor, in the same program and the same window state: the same packages
// read into plain records and a map by user id, a bare virtual report list
// (LVS_OWNERDATA) given the count or told which row changed, and a bare
// read-only rich edit given the same text runs of each chat line (faces as
// the same pictures), in the places of the room's list and chat view.
//
// Both sides take turns in rounds (each going first in every other round),
// each round in a new window of the same size. Then the chat lines alone:
// a batch of 50 lines at an empty view, one after 1,700 kept lines and one
// after 4,000, past the view's bound of 2,000 lines, on both sides; and the
// lobby's private bytes at the empty view and at its bound. It prints each
// side's min, median and max, the ratios, the cost per kind of package and
// the load average before and after. Run it under Wine from the build
// folder:
//   wine64 lobby/room/tests/RoomTrafficBench.exe [rounds] [line rounds]
// (0 rounds: the chat lines alone).
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <richedit.h>
#include <richole.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "LoadAverage.h"
#include "PrivateMemory.h"
#include "net/util/FileUtil.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "room/core/ChatLineRuns.h"
#include "room/core/RoomPackageType.h"
#include "room/panels/DlgChatGroup.h"
#include "room/session/RoomInfo.h"
#include "room/window/DlgRoom.h"
#include "ui/chat/FaceStore.h"
#include "ui/chat/RichEditCtrlEx.h"
#include "ui/chat/StaticPicture.h"
#include "ui/skin/SkinConfig.h"

namespace {

using bench::Clock;
using bench::Milliseconds;
using bench::PumpMessages;
using bench::Settle;

constexpr int kFirstUser = 100000, kUsers = 300;
constexpr uint32_t kOwnId = 4291;
constexpr int kSeconds = 30;
// A batch of 50 lines moves by about a quarter from round to round under
// Wine: the median of 20 rounds moves less than that of 9.
constexpr int kDefaultRounds = 5, kDefaultLineRounds = 20;
constexpr int kBatch = 50, kKeptLines = 1700, kPastBoundLines = 4000;
const char kHostClass[] = "RoomTrafficBenchHost";
const char* const kLines[] = {"大家好，今天手气不错/wx", "有人一起打一局吗？", "这把牌太烂了/wx", "再来再来",
                              "谢谢各位，先走了/wx"};

enum enKind { ENTER, LEAVE, CHAT, SEAT, PAINT, KINDS };
const char* const kKindNames[KINDS] = {"user entering", "user leaving", "chat line", "seat change",
                                      "painting"};

struct stEvent
{
    enKind kind;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Bytes(const CPackage& package)
{
    return std::vector<uint8_t>(package.GetBuffer(), package.GetBuffer() + package.GetLength());
}

std::vector<uint8_t> ChatPackage(int32_t user, const char* text)
{
    CPackage chat(RPK_ROOM_CHAT, 256);
    chat.WriteInt(user).WriteByte(0).WriteInt(0).WriteString(text).WriteInt(180).WriteByte(0).WriteByte(0).WriteByte(0);
    return Bytes(chat);
}

// The test portal's traffic: one second's kinds spread evenly in the order
// they go; users leave longest present first; chat lines and seat changes
// come from present users.
class CTraffic
{
public:
    CTraffic()
    {
        for (int id = kFirstUser; id < kFirstUser + kUsers; ++id)
            m_present.push_back(id);
    }
    std::vector<stEvent> Seconds(int seconds)
    {
        std::multimap<double, enKind> second;
        const std::pair<enKind, int> rates[] = {{ENTER, 15}, {LEAVE, 15}, {CHAT, 5}, {SEAT, 4}};
        for (const auto& [kind, rate] : rates)
            for (int n = 0; n < rate; ++n)
                second.emplace((n + 0.5) / rate, kind);
        std::vector<stEvent> events;
        for (int s = 0; s < seconds; ++s) {
            for (const auto& [at, kind] : second)
                events.push_back({kind, Package(kind)});
            events.push_back({PAINT, {}});
        }
        return events;
    }
    std::vector<uint8_t> Package(enKind kind)
    {
        ++m_nSent;
        if (kind == ENTER) {
            const int32_t user = m_nNext++;
            m_present.push_back(user);
            CPackage entered(RPK_USER_LIST, 256);
            entered.WriteInt(0);
            bench::WriteUser(entered, user, 0, 0, 1000);
            return Bytes(entered);
        }
        if (kind == LEAVE) {
            const int32_t user = m_present.front();
            m_present.pop_front();
            m_seated.erase(user);
            CPackage left(RPK_LEAVE_ROOM, 16);
            left.WriteInt(user);
            return Bytes(left);
        }
        const int32_t user = m_present[static_cast<size_t>(m_nSent * 7) % m_present.size()];
        if (kind == CHAT)
            return ChatPackage(user, kLines[m_nSent % 5]);
        const auto seated = m_seated.find(user);
        if (seated != m_seated.end()) {
            CPackage stood(RPK_USER_STOOD_UP, 32);
            stood.WriteInt(user).WriteShort(seated->second.first).WriteShort(seated->second.second);
            stood.WriteByte(0).WriteInt(0);
            m_seated.erase(seated);
            return Bytes(stood);
        }
        const int16_t table = static_cast<int16_t>(m_nSent % 60), seat = static_cast<int16_t>(m_nSent % 4);
        m_seated[user] = {table, seat};
        CPackage sat(RPK_USER_SEATED, 32);
        sat.WriteInt(user).WriteShort(table).WriteShort(seat).WriteByte(0).WriteInt(0).WriteByte(0);
        return Bytes(sat);
    }

private:
    std::deque<int32_t> m_present;
    std::map<int32_t, std::pair<int16_t, int16_t>> m_seated;
    int32_t m_nNext = kFirstUser + kUsers;
    int m_nSent = 0;
};

std::vector<uint8_t> EnterReply()
{
    CPackage reply(RPK_ENTER_ROOM_REPLY, 1024);
    reply.WriteInt(kUsers + 1);
    bench::WriteUser(reply, static_cast<int32_t>(kOwnId), 0, 0, 1000);
    for (int id = kFirstUser; id < kFirstUser + kUsers; ++id)
        bench::WriteUser(reply, id, 0, 0, 1000);
    return Bytes(reply);
}

// What a busy window runs between packages: the posted messages and those
// sent from other threads; its paints wait until the queue is empty, once
// a second of traffic here.
void PumpPosted()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The time of each kind of package in a round, and of the round.
struct stRoundTimes
{
    double kinds[KINDS] = {};
    double total = 0;
};

// Where the room's member list and chat view lie in the host's client area.
struct stPlaces
{
    RECT list = {}, chat = {};
};

RECT PlaceIn(HWND host, HWND child)
{
    RECT rect = {};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// ---- the lobby's side --------------------------------------------------------

// Each side is a room as a new run of the lobby has it, with a skin of its
// own: the lobby shows faces as their codes after its 3,001st picture, and
// the views of a run of the benchmark write more.
class CLobbySide
{
public:
    explicit CLobbySide(const std::vector<uint8_t>& reply)
    {
        m_skin.m_faces.LoadFaces(GetAppFolder());
        UseSkin();
        m_host = bench::CreateHost(kHostClass, "room", true, nullptr);
        m_info.nId = 7;
        m_info.nKind = ROOM_WEB;
        m_room = std::make_unique<CDlgRoom>(m_host);
        m_room->SetRoomInfo(&m_info);
        m_room->SetRoomId(7);
        m_room->LoadRoomTables(nullptr);
        if (!m_room->Create(m_host) || !m_room->IsBodyCreated())
            return;
        m_room->MoveWindow(0, 0, 780, 560);
        m_room->ShowWindow(SW_SHOW);
        Settle(m_host);
        Apply(reply);
        Settle(m_host);
        m_bReady = m_room->GetRoomChatPanel() != nullptr;
    }
    ~CLobbySide()
    {
        UseSkin();
        if (m_room && m_room->m_hWnd) {
            m_room->LeaveRoom();
            m_room->DestroyWindow();
        }
        m_room.reset();
        ::DestroyWindow(m_host);
        PumpMessages();
        g_pSkinConfig = m_pOuterSkin;
    }
    bool Ready() const { return m_bReady; }
    void Apply(const std::vector<uint8_t>& bytes)
    {
        UseSkin();
        std::vector<uint8_t> copy(bytes);
        CPackage received(copy.data());
        m_room->OnPackage(received, static_cast<int>(copy.size()), TRUE, 7);
        PumpPosted();
    }
    // The side's window over the others' and painted, before a batch.
    void Raise()
    {
        UseSkin();
        ::SetWindowPos(m_host, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Settle(m_host);
    }
    void Finish()
    {
        UseSkin();
        ::UpdateWindow(m_host);
        PumpMessages();
    }
    stPlaces Places() const
    {
        CDlgChatGroup* panel = m_room->GetRoomChatPanel();
        return {PlaceIn(m_host, panel->MemberList().m_hWnd), PlaceIn(m_host, panel->ChatText().m_hWnd)};
    }
    int Rows() const { return m_room->GetRoomChatPanel()->MemberList().GetItemCount(); }

private:
    void UseSkin() { g_pSkinConfig = &m_skin; }

    CSkinConfig* m_pOuterSkin = g_pSkinConfig;
    CSkinConfig m_skin{TRUE};
    HWND m_host = nullptr;
    stRoomInfo m_info;
    std::unique_ptr<CDlgRoom> m_room;
    bool m_bReady = false;
};

// ---- the anchor ---------------------------------------------------------------

using bench::ReadPlainUser;
using bench::stPlainUser;

class CAnchorSide
{
public:
    CAnchorSide(const std::vector<uint8_t>& reply, const stPlaces& places, const CFaceStore& faces) : m_faces(faces)
    {
        m_host = bench::CreateHost(kHostClass, "anchor", true, this);
        m_list = bench::CreateBareReportList(m_host, places.list);
        const RECT& c = places.chat;
        m_chat = ::CreateWindowExA(0, RICHEDIT_CLASSA, "",
                                   WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY,
                                   c.left, c.top, c.right - c.left, c.bottom - c.top, m_host, nullptr, nullptr,
                                   nullptr);
        ::SendMessageA(m_chat, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&m_ole));
        std::vector<uint8_t> copy(reply);
        CPackage received(copy.data());
        int32_t count = 0;
        received.ReadInt(count);
        for (int32_t i = 0; i < count; ++i)
            AddUser(received);
        ::SendMessageA(m_list, LVM_SETITEMCOUNT, m_order.size(), 0);
        Settle(m_host);
    }
    ~CAnchorSide()
    {
        if (m_ole)
            m_ole->Release();
        ::DestroyWindow(m_host);
        PumpMessages();
    }
    bool Ready() const { return m_list && m_chat; }
    void Apply(const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> copy(bytes);
        CPackage received(copy.data());
        switch (received.GetType()) {
        case RPK_USER_LIST: {
            int32_t skip = 0;
            received.ReadInt(skip);
            AddUser(received);
            ::SendMessageA(m_list, LVM_SETITEMCOUNT, m_order.size(), LVSICF_NOSCROLL);
            break;
        }
        case RPK_LEAVE_ROOM: {
            int32_t id = 0;
            received.ReadInt(id);
            if (m_users.erase(id)) {
                m_order.erase(std::find(m_order.begin(), m_order.end(), id));
                ::SendMessageA(m_list, LVM_SETITEMCOUNT, m_order.size(), LVSICF_NOSCROLL);
            }
            break;
        }
        case RPK_USER_SEATED:
        case RPK_USER_STOOD_UP: {
            int32_t id = 0;
            int16_t table = 0, seat = 0;
            received.ReadInt(id).ReadShort(table).ReadShort(seat);
            const auto found = m_users.find(id);
            if (found == m_users.end())
                break;
            const bool sat = received.GetType() == RPK_USER_SEATED;
            found->second.nTable = sat ? table : -1;
            found->second.nSeat = sat ? seat : -1;
            const int row = static_cast<int>(std::find(m_order.begin(), m_order.end(), id) - m_order.begin());
            ::SendMessageA(m_list, LVM_REDRAWITEMS, row, row);
            break;
        }
        case RPK_ROOM_CHAT: {
            int32_t id = 0, target = 0, height = 0;
            uint8_t group = 0, red = 0, green = 0, blue = 0;
            std::string text;
            received.ReadInt(id).ReadByte(group).ReadInt(target).ReadString(text).ReadInt(height);
            received.ReadByte(red).ReadByte(green).ReadByte(blue);
            const auto found = m_users.find(id);
            WriteLine(found == m_users.end() ? std::string() : found->second.strNick, text, height,
                      RGB(red, green, blue));
            break;
        }
        default:
            break;
        }
        PumpPosted();
    }
    // The side's window over the others' and painted, before a batch.
    void Raise()
    {
        ::SetWindowPos(m_host, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Settle(m_host);
    }
    void Finish()
    {
        ::UpdateWindow(m_host);
        PumpMessages();
    }
    int Rows() const { return static_cast<int>(::SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0)); }

    static LRESULT CALLBACK HostProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_NCCREATE)
            ::SetWindowLongPtrA(window, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        auto* side = reinterpret_cast<CAnchorSide*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        if (msg == WM_NOTIFY && side && reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFOA) {
            side->AnswerDisplayInfo(*reinterpret_cast<NMLVDISPINFOA*>(lParam));
            return 0;
        }
        return ::DefWindowProcA(window, msg, wParam, lParam);
    }

private:
    void AddUser(CPackage& package)
    {
        stPlainUser user;
        ReadPlainUser(package, user);
        const int32_t id = user.nId;
        if (m_users.emplace(id, std::move(user)).second)
            m_order.push_back(id);
    }
    void AnswerDisplayInfo(NMLVDISPINFOA& info)
    {
        if (!(info.item.mask & LVIF_TEXT) || info.item.iItem < 0 ||
            static_cast<size_t>(info.item.iItem) >= m_order.size())
            return;
        const stPlainUser& user = m_users[m_order[static_cast<size_t>(info.item.iItem)]];
        switch (info.item.iSubItem) {
        case 0: info.item.pszText = const_cast<char*>(user.strNick.c_str()); return;
        case 1: info.item.pszText = const_cast<char*>(user.nMemberLevel ? "会员" : "普通用户"); return;
        case 2: std::snprintf(m_text, sizeof m_text, "%d", user.nTable); break;
        case 3: std::snprintf(m_text, sizeof m_text, "%d", user.nScore); break;
        case 4: std::snprintf(m_text, sizeof m_text, "%d", user.nCoins); break;
        default: std::snprintf(m_text, sizeof m_text, "%d", user.nId); break;
        }
        info.item.pszText = m_text;
    }
    void Append(const std::string& text, int height, COLORREF colour)
    {
        CHARFORMAT2A format = {};
        format.cbSize = sizeof format;
        format.dwMask = CFM_COLOR | CFM_SIZE | CFM_FACE | CFM_CHARSET;
        format.crTextColor = colour;
        format.yHeight = height;
        format.bCharSet = GB2312_CHARSET;
        lstrcpynA(format.szFaceName, "宋体", sizeof format.szFaceName);
        ::SendMessageA(m_chat, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        ::SendMessageA(m_chat, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void WriteLine(const std::string& speaker, const std::string& text, int height, COLORREF colour)
    {
        ::SendMessageA(m_chat, EM_SETSEL, -1, -1);
        bool first = true;
        for (const stTextRun& run : ChatLineHead(speaker, "", false)) {
            Append((first && m_bWritten ? "\n" : "") + run.strText, 180, RGB(run.nRed, run.nGreen, run.nBlue));
            first = false;
        }
        std::vector<stTextSegment> segments;
        m_faces.SplitText(text, segments);
        for (const stTextSegment& segment : segments) {
            if (segment.nType == SEGMENT_FACE && segment.hMetafile && m_ole)
                InsertFace(segment.hMetafile);
            else
                Append(segment.strText, height, colour);
        }
        m_bWritten = true;
        ::SendMessageA(m_chat, WM_VSCROLL, SB_BOTTOM, 0);
    }
    // The face as a static picture object at the end, drawn once into a
    // bitmap of the face's size, the least a picture in a rich edit takes.
    void InsertFace(HENHMETAFILE metafile)
    {
        const SIZE size = m_faces.FaceSize();
        HBITMAP bitmap = DrawPictureBitmap(metafile, size, RGB(255, 255, 255));
        InsertStaticBitmap(m_ole, bitmap, PixelsToHimetric(size, false));
        ::SendMessageA(m_chat, EM_SETSEL, -1, -1);
    }

    const CFaceStore& m_faces;
    HWND m_host = nullptr, m_list = nullptr, m_chat = nullptr;
    IRichEditOle* m_ole = nullptr;
    std::map<int32_t, stPlainUser> m_users;
    std::vector<int32_t> m_order;
    char m_text[64] = {};
    bool m_bWritten = false;
};

// ---- rounds -------------------------------------------------------------------

template <class Side>
bool RunTraffic(Side& side, const std::vector<stEvent>& events, stRoundTimes& times)
{
    if (!side.Ready())
        return false;
    for (const stEvent& event : events) {
        const auto start = Clock::now();
        if (event.kind == PAINT)
            side.Finish();
        else
            side.Apply(event.bytes);
        const double took = Milliseconds(Clock::now() - start);
        times.kinds[event.kind] += took;
        times.total += took;
    }
    return true;
}

// A batch of chat lines from the users of the enter-room reply.
template <class Side>
double ChatBatch(Side& side, int first)
{
    const auto start = Clock::now();
    for (int n = first; n < first + kBatch; ++n)
        side.Apply(ChatPackage(kFirstUser + n % kUsers, kLines[n % 5]));
    side.Finish();
    return Milliseconds(Clock::now() - start);
}

double PrivateMegabytes()
{
    return PrivateMemoryBytes() / (1024.0 * 1024.0);
}

template <class Side>
void FeedLines(Side& side, int from, int to)
{
    for (int n = from; n < to; ++n)
        side.Apply(ChatPackage(kFirstUser + n % kUsers, kLines[n % 5]));
    side.Finish();
}

// Where a batch lies: at an empty view, below the view's bound, past it.
// The kept views' batches of the rounds end where the last batch ends.
enum enPlace { EARLY, LATE, PAST, PLACES };
const int kPlaceEnd[PLACES] = {kBatch, kKeptLines + kBatch, kPastBoundLines + kBatch};
constexpr int kMaxLineRounds = 20;

int FirstLine(enPlace place, int rounds)
{
    return place == EARLY ? 0 : kPlaceEnd[place] - rounds * kBatch;
}

// One side's views at the three places: a new one each round at the empty
// view, and two kept across the rounds, fed once to where their first
// batch starts (each round's batch follows the last).
template <class Side>
class CLineViews
{
public:
    template <class... Args>
    explicit CLineViews(int rounds, Args&&... args)
        : m_nRounds(rounds), m_make([=] { return std::make_unique<Side>(args...); })
    {
    }
    // The private bytes at the empty view and at the view past its bound
    // come from the view fed past it.
    bool Feed(double& emptyMb, double& fullMb)
    {
        m_late = m_make();
        m_past = m_make();
        if (!m_late->Ready() || !m_past->Ready())
            return false;
        FeedLines(*m_late, 0, FirstLine(LATE, m_nRounds));
        emptyMb = PrivateMegabytes();
        FeedLines(*m_past, 0, FirstLine(PAST, m_nRounds));
        fullMb = PrivateMegabytes();
        return true;
    }
    void StartRound() { m_early = m_make(); }
    // The views' windows lie one over the other: each batch's is raised.
    double Batch(enPlace place, int round)
    {
        Side& side = place == EARLY ? *m_early : (place == LATE ? *m_late : *m_past);
        if (!side.Ready())
            return -1;
        side.Raise();
        return ChatBatch(side, place == EARLY ? 0 : FirstLine(place, m_nRounds) + round * kBatch);
    }
    void EndRound() { m_early.reset(); }

private:
    int m_nRounds;
    std::function<std::unique_ptr<Side>()> m_make;
    std::unique_ptr<Side> m_early, m_late, m_past;
};

void PrintSpread(const char* what, const std::vector<double>& samples)
{
    const bench::stSpread s = bench::SpreadOf(samples);
    std::printf("  %-44s %9.1f / %9.1f / %9.1f\n", what, s.min, s.median, s.max);
}

double Median(const std::vector<double>& samples) { return bench::SpreadOf(samples).median; }

bool RunTrafficRounds(int rounds, const std::vector<uint8_t>& reply, const std::vector<stEvent>& events,
                      const stPlaces& places, const CFaceStore& faces)
{
    std::vector<double> lobby, anchor, ratios, lobbyKinds[KINDS], anchorKinds[KINDS];
    for (int round = 0; round < rounds; ++round) {
        stRoundTimes l, a;
        int lobbyRows = 0, anchorRows = 0;
        bool ok = true;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (round % 2 == 0)) {
                CLobbySide side(reply);
                ok = ok && RunTraffic(side, events, l);
                lobbyRows = side.Ready() ? side.Rows() : 0;
            } else {
                CAnchorSide side(reply, places, faces);
                ok = ok && RunTraffic(side, events, a);
                anchorRows = side.Rows();
            }
        }
        if (!ok || lobbyRows != anchorRows) {
            std::printf("round %d failed: %d rows listed by the lobby, %d by the anchor\n", round + 1, lobbyRows,
                        anchorRows);
            return false;
        }
        lobby.push_back(l.total);
        anchor.push_back(a.total);
        ratios.push_back(l.total / a.total);
        for (int kind = 0; kind < KINDS; ++kind) {
            lobbyKinds[kind].push_back(l.kinds[kind]);
            anchorKinds[kind].push_back(a.kinds[kind]);
        }
    }
    std::printf("the traffic, %d rounds (ms, min / median / max):\n", rounds);
    PrintSpread("lobby (packages to map, lists, chat view):", lobby);
    PrintSpread("anchor (records, bare list, bare rich edit):", anchor);
    const bench::stSpread r = bench::SpreadOf(ratios);
    std::printf("  ratio of medians lobby / anchor: %.2f (goal: at most 1.5); per round min / median / max: "
                "%.2f / %.2f / %.2f\n", Median(lobby) / Median(anchor), r.min, r.median, r.max);
    std::printf("  per kind, medians of the rounds' sums (ms): lobby / anchor\n");
    for (int kind = 0; kind < KINDS; ++kind)
        std::printf("    %-14s %9.1f / %9.1f\n", kKindNames[kind], Median(lobbyKinds[kind]), Median(anchorKinds[kind]));

    return true;
}

// The batches of a round take turns in an order that moves by one each
// round, so that a change of the machine's load falls on every place and
// both sides alike.
bool RunLineRounds(int rounds, const std::vector<uint8_t>& reply, const stPlaces& places, const CFaceStore& faces)
{
    CLineViews<CLobbySide> lobby(rounds, reply);
    CLineViews<CAnchorSide> anchor(rounds, reply, places, std::cref(faces));
    double emptyMb = 0, fullMb = 0, anchorEmptyMb = 0, anchorFullMb = 0;
    if (!lobby.Feed(emptyMb, fullMb) || !anchor.Feed(anchorEmptyMb, anchorFullMb)) {
        std::printf("the chat views did not open\n");
        return false;
    }
    std::vector<double> times[2][PLACES], ratios[2][PLACES];
    for (int round = 0; round < rounds; ++round) {
        lobby.StartRound();
        anchor.StartRound();
        double took[2][PLACES] = {};
        for (int turn = 0; turn < 2 * PLACES; ++turn) {
            const int batch = (turn + round) % (2 * PLACES);
            const int side = batch % 2;
            const auto place = static_cast<enPlace>(batch / 2);
            took[side][place] = side == 0 ? lobby.Batch(place, round) : anchor.Batch(place, round);
            if (took[side][place] < 0)
                return false;
        }
        lobby.EndRound();
        anchor.EndRound();
        for (int side = 0; side < 2; ++side)
            for (int place = 0; place < PLACES; ++place) {
                times[side][place].push_back(took[side][place]);
                ratios[side][place].push_back(took[side][place] / took[side][EARLY]);
            }
    }
    std::printf("batches of %d chat lines at an empty view, below the view's bound of %d lines and past it, "
                "%d rounds (ms, min / median / max):\n",
                kBatch, static_cast<int>(CChatTextWriter::kMaxLines), rounds);
    const char* const sides[2] = {"lobby", "anchor"};
    for (int side = 0; side < 2; ++side)
        for (int place = 0; place < PLACES; ++place) {
            char name[64];
            std::snprintf(name, sizeof name, "%s, lines %d to %d:", sides[side], FirstLine(static_cast<enPlace>(place), rounds) + 1,
                          place == EARLY ? kBatch : kPlaceEnd[place]);
            PrintSpread(name, times[side][place]);
        }
    const char* const ratioNames[PLACES] = {"", "late / early", "past the bound / early"};
    for (int place = LATE; place < PLACES; ++place) {
        std::printf("  %s, medians: lobby %.2f (goal: at most 1.10), anchor %.2f\n", ratioNames[place],
                    Median(times[0][place]) / Median(times[0][EARLY]),
                    Median(times[1][place]) / Median(times[1][EARLY]));
        for (int side = 0; side < 2; ++side) {
            const bench::stSpread r = bench::SpreadOf(ratios[side][place]);
            std::printf("    %s per round min / median / max: %.2f / %.2f / %.2f\n", sides[side], r.min, r.median,
                        r.max);
        }
    }
    std::printf("  the lobby's private bytes: %.1f MiB at the empty view, %.1f MiB at its bound: the view holds "
                "%.1f MiB (goal: at most 32 MiB)\n", emptyMb, fullMb, fullMb - emptyMb);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(0, std::atoi(argv[1])) : kDefaultRounds;
    const int lineRounds = argc > 2 ? std::clamp(std::atoi(argv[2]), 0, kMaxLineRounds) : kDefaultLineRounds;
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&init);
    ::OleInitialize(nullptr);
    LoadRichEditLibrary();
    g_CurrentUser.nUserId = kOwnId;
    WNDCLASSA hostClass = {};
    hostClass.lpfnWndProc = CAnchorSide::HostProc;
    hostClass.hInstance = ::GetModuleHandleA(nullptr);
    hostClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    hostClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    hostClass.lpszClassName = kHostClass;
    ::RegisterClassA(&hostClass);
    // The faces of the scene skin, as the lobby shows them.
    CSkinConfig scene{TRUE};
    const bool faces = scene.m_faces.LoadFaces(GetAppFolder()) != FALSE;
    g_pSkinConfig = &scene;

    const std::vector<uint8_t> reply = EnterReply();
    const std::vector<stEvent> events = CTraffic().Seconds(kSeconds);
    stPlaces places;
    {
        CLobbySide probe(reply);
        if (!probe.Ready()) {
            std::printf("the room did not open\n");
            return 1;
        }
        places = probe.Places();
    }
    std::printf("%d s of a busy room's traffic (%d users; a second: 15 entering, 15 leaving, 5 chat lines, 4 seat "
                "changes; faces %s) into the room, against plain records, a bare virtual list and a bare rich edit\n",
                kSeconds, kUsers, faces ? "as pictures" : "as their codes: no face files beside the program");
    PrintLoadAverage("before");

    if (rounds > 0 && !RunTrafficRounds(rounds, reply, events, places, scene.m_faces))
        return 1;
    if (lineRounds > 0 && !RunLineRounds(lineRounds, reply, places, scene.m_faces))
        return 1;
    PrintLoadAverage("after");
    g_pSkinConfig = nullptr;
    ::OleUninitialize();
    return 0;
}
