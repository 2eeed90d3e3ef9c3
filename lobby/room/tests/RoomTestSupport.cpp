/*
 * Lets tests run real room windows against a scripted room server, with a small hub in place of
 * the lobby. RoomScript turns packages and steps into lines of text and writes them to one file
 * per user id. FakeHub::Create must succeed before Open, which connects a socket, builds the room
 * window and enters it in m_rooms; from then on callbacks reach the room by its id. What rooms ask
 * of the hub is logged in events, and message boxes join that log when pEvents points at it.
 * Afterwards the Received functions parse the server's record file, so a test can compare what was
 * sent.
 */
#include "RoomTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "WindowPicture.h"
#include "net/http/HttpFetch.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/ZSocket.h"
#include "room/core/RoomPackageType.h"
#include "ui/controls/SkinMenu.h"

std::vector<std::string> RoomMessages::Texts() const
{
    std::vector<std::string> texts;
    for (const stShownBox& box : boxes)
        texts.push_back(box.strText);
    return texts;
}

INT_PTR RoomMessages::ShowMessage(const std::string& text, const char* caption, HWND, int type, int)
{
    // A null caption becomes an empty one, since a std::string cannot be built from a null
    // pointer.
    return Show({text, caption ? caption : "", type});
}

INT_PTR RoomMessages::ShowMessageId(const std::string& text, UINT captionId, HWND, int type, int)
{
    return Show({text, "#" + std::to_string(captionId), type});
}

// Both box calls end here. The box is recorded before answer runs, so an answer function already
// finds it last in boxes.
INT_PTR RoomMessages::Show(const stShownBox& box)
{
    boxes.push_back(box);
    if (pEvents)
        pEvents->push_back("box " + box.strText);
    if (answer)
        return answer(box);
    // The low four bits of a box type hold its button set, the higher bits icons and flags.
    // MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24 & 0xF is 4, MB_YESNO, so the reply is IDNO.
    return (box.nType & 0xF) == MB_YESNO ? IDNO : IDOK;
}

// Tips go to pEvents alone, never to boxes, so without pEvents they leave no trace.
void RoomMessages::ShowStatusTip(const std::string& text, int seconds, HWND, UINT, WPARAM)
{
    if (pEvents)
        pEvents->push_back("tip " + text + " " + std::to_string(seconds));
}

void RoomMessages::CloseStatusTip()
{
    if (pEvents)
        pEvents->push_back("tip closed");
}

FakeHub::FakeHub() : m_smallFaces(MakeTestFaces(16)), m_faces(MakeTestFaces(32)) {}

// Rooms go first, while the manager, the hub window and the image lists they use still exist.
FakeHub::~FakeHub()
{
    // CloseRoom erases the entry it is given, which ends this loop; begin() is taken afresh each
    // time because the erase invalidates the old iterator.
    while (!m_rooms.empty())
        CloseRoom(m_rooms.begin()->first, TRUE);
    manager.CloseAll();
    DestroyWindow();
    ImageList_Destroy(m_smallFaces);
    ImageList_Destroy(m_faces);
}

// The window comes first because the manager is created on its handle, and the owner is set before
// listening starts so that callbacks have a receiver.
BOOL FakeHub::Create()
{
    const RECT rect = {40, 40, 40 + 760, 40 + 520};
    if (!CreateEx(0, nullptr, "Lumo游戏大厅", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, rect, nullptr, 0))
        return FALSE;
    if (!manager.Create(m_hWnd))
        return FALSE;
    manager.SetOwner(this);
    return manager.StartListen();
}

// The room is given the address of info, not a copy made here, so the caller keeps the record
// alive. A failed open leaves m_rooms and tabs unchanged.
CDlgRoom* FakeHub::Open(stRoomInfo& info)
{
    CZSocket* socket = manager.ConnectRoom(info.szHost, info.nPort, info.nId);
    if (!socket)
        return nullptr;
    auto* room = new CDlgRoom(m_hWnd);
    room->SetHub(this);
    room->SetRoomInfo(&info);
    room->LoadRoomTables(pGame);
    room->SetSkinConfig(pSceneSkin);
    room->SetSkinConfig2(pDialogSkin);
    room->SetRoomName(info.szName);
    room->SetRoomPath(std::string("游戏大厅 > ") + info.szName);
    room->SetRoomId(info.nId);
    room->SetKeepAlivePeriod(nKeepAliveMs);
    if (!room->Create(m_hWnd) || !room->IsBodyCreated()) {
        // The room has not been handed the socket yet, so it is closed here through the manager.
        manager.CloseRoomSocket(socket);
        room->LeaveRoom();
        delete room;
        return nullptr;
    }
    const RECT client = GetClientRect();
    room->MoveWindow(0, 0, client.right, client.bottom);
    room->ShowWindow(SW_SHOW);
    // The hook sees a created, visible room that has neither its server socket nor its entry in
    // m_rooms yet.
    if (afterCreate)
        afterCreate(*room);
    room->SetServerSocket(socket);
    m_rooms[info.nId] = room;
    tabs.push_back(info.nId);
    return room;
}

// Packages for an id that is not in m_rooms are dropped with a result of 0.
int FakeHub::OnRoomPackage(CPackage& package, uint32_t length, int roomId, BOOL fromServer)
{
    CDlgRoom* room = FindRoom(roomId);
    return room ? room->OnPackage(package, static_cast<int>(length), fromServer, roomId) : 0;
}

// No owner is looked up: every open room is told of the socket.
void FakeHub::DropRoomSocket(CZSocket* socket)
{
    for (auto& [id, room] : m_rooms)
        room->CloseSocket(socket);
}

void FakeHub::AttachGameSocket(CZSocket* socket)
{
    if (CDlgRoom* room = socket ? FindRoom(socket->GetRoomId()) : nullptr)
        room->SetGameSocket(socket);
}

// The request is logged even for an unknown id, which counts as closed already and gives TRUE. The
// force value is only logged.
int FakeHub::CloseRoom(int roomId, int force)
{
    events.push_back("CloseRoom " + std::to_string(roomId) + " " + std::to_string(force));
    const auto found = m_rooms.find(roomId);
    if (found == m_rooms.end())
        return TRUE;
    CDlgRoom* room = found->second;
    // Erased before the room is torn down, so a callback during the steps below no longer finds it
    // by id.
    m_rooms.erase(found);
    // Both sockets are read before LeaveRoom, while the room still holds them, and the window is
    // released last because the room is used until then.
    CZSocket* server = room->GetServerSocket();
    CZSocket* game = room->GetGameSocket();
    room->LeaveRoom();
    tabs.erase(std::remove(tabs.begin(), tabs.end(), roomId), tabs.end());
    manager.CloseRoomSocket(game);
    manager.CloseRoomSocket(server);
    ReleaseRoomWindow(room);
    return TRUE;
}

void FakeHub::OnRoomConnectionClosed(int roomId, CZSocket*)
{
    CDlgRoom* room = FindRoom(roomId);
    // A room that still has a server socket has not lost its connection, so the end of some other
    // socket of the room is ignored.
    if (!room || room->GetServerSocket())
        return;
    room->ShowInLobby();
    room->OnConnectionLost();
}

CDlgRoom* FakeHub::FindRoom(int roomId)
{
    const auto found = m_rooms.find(roomId);
    return found == m_rooms.end() ? nullptr : found->second;
}

// Selects nothing; it reports whether the id has a tab.
BOOL FakeHub::SelectRoomTab(int roomId)
{
    events.push_back("SelectRoomTab " + std::to_string(roomId));
    return std::find(tabs.begin(), tabs.end(), roomId) != tabs.end();
}

BOOL FakeHub::OpenRoom(stRoomInfo* room, CGameRegistry*)
{
    events.push_back("OpenRoom " + std::to_string(room ? room->nId : 0));
    if (!room)
        return FALSE;
    // The copy outlives the caller's record, and holding it by pointer keeps its address fixed
    // when the vector grows. It stays even if Open fails.
    reopened.push_back(std::make_unique<stRoomInfo>(*room));
    return Open(*reopened.back()) != nullptr;
}

void FakeHub::ShowNotice(const std::string& text, int importance)
{
    events.push_back("ShowNotice " + text + " " + std::to_string(importance));
}

int FakeHub::OnMatchServerPackage(CPackage& package)
{
    int32_t noticeClass = 0;
    package.ReadInt(noticeClass);
    events.push_back("OnMatchServerPackage " + std::to_string(noticeClass));
    return 1;
}

LRESULT FakeHub::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ROOM_CLOSE_REQUEST) {
        RunRoomCloseRequest(*this, lParam);
        return 0;
    }
    // The rooms' menus are owner-drawn and owned by the hub, as by the lobby.
    if ((msg == WM_MEASUREITEM || msg == WM_DRAWITEM) && CSkinMenu::HandleMenuMessage(msg, lParam))
        return TRUE;
    return CWindow::OnMessage(msg, wParam, lParam);
}

// Cuts bytes off the end, then makes the rest consistent again, so a shortened package still
// carries a matching length and checksum. At least nine bytes must remain, as byte 8 is written.
RoomScript& RoomScript::Send(const CPackage& package, uint32_t cutBytes)
{
    std::vector<uint8_t> bytes(package.GetBuffer(), package.GetBuffer() + package.GetLength() - cutBytes);
    const auto length = static_cast<uint32_t>(bytes.size());
    // The first four bytes hold the total length: a 40-byte package cut by 4 says 36.
    std::memcpy(bytes.data(), &length, sizeof length);
    // The checksum covers what is sent.
    bytes[8] = 0;
    uint8_t checksum = 0;
    for (uint8_t byte : bytes)
        checksum ^= byte;
    // Byte 8 was zero during the sum, so the old checksum has no part in it. If the others XOR to
    // 0x5a, byte 8 becomes 0x5a and the whole package XORs to 0.
    bytes[8] = checksum;
    std::string line = "send ";
    char hex[3];
    for (uint8_t byte : bytes) {
        snprintf(hex, sizeof hex, "%02x", byte);
        line += hex;
    }
    m_lines.push_back(line);
    return *this;
}

// Each package goes through Send for its length and checksum, then its line is taken back and its
// hex joined to one line: "send 0a" and "send 0b" give "send 0a0b".
RoomScript& RoomScript::SendTogether(const std::vector<const CPackage*>& packages)
{
    std::string line = "send ";
    for (const CPackage* package : packages) {
        Send(*package);
        // Skips the five characters of "send ".
        line += m_lines.back().substr(5);
        m_lines.pop_back();
    }
    m_lines.push_back(line);
    return *this;
}

// Like the step calls below, this only appends a line; call order is script order.
RoomScript& RoomScript::Wait(int type)
{
    m_lines.push_back("wait " + std::to_string(type));
    return *this;
}

RoomScript& RoomScript::Sleep(int milliseconds)
{
    m_lines.push_back("sleep " + std::to_string(milliseconds));
    return *this;
}

RoomScript& RoomScript::Close()
{
    m_lines.push_back("close");
    return *this;
}

RoomScript& RoomScript::Quiet()
{
    m_lines.push_back("quiet");
    return *this;
}

RoomScript& RoomScript::Stay()
{
    m_lines.push_back("stay");
    return *this;
}

RoomScript& RoomScript::Bound(int seconds)
{
    m_lines.push_back("bound " + std::to_string(seconds));
    return *this;
}

RoomScript& RoomScript::Traffic(int seconds, int first, int count)
{
    m_lines.push_back("traffic " + std::to_string(seconds) + " " + std::to_string(first) + " " +
                      std::to_string(count));
    return *this;
}

// Returns void because ASSERT_TRUE needs it: a failure leaves this function only, and the caller
// runs on.
void RoomScript::WriteFor(int userId) const
{
    const char* state = std::getenv("LUMO_PEER_STATE");
    ASSERT_TRUE(state) << "run under tests/portal/with_net_peers.py";
    // Wine maps Z: to the Unix root, so a state folder /tmp/p and user 7 give
    // Z:\tmp\p\room-script-7.txt once the slashes are turned.
    std::string path = std::string("Z:") + state + "/room-script-" + std::to_string(userId) + ".txt";
    for (char& c : path)
        if (c == '/')
            c = '\\';
    std::ofstream file(path);
    for (const std::string& line : m_lines)
        file << line << "\n";
}

void WriteWireUser(CPackage& package, const stWireUser& user)
{
    package.WriteInt(user.id);
    package.WriteInt(static_cast<int32_t>(user.coins)).WriteInt(user.figure).WriteShort(user.figure);
    package.WriteString(user.nickname).WriteString("user" + std::to_string(user.id));
    package.WriteInt(0).WriteInt(user.level).WriteInt(-1);
    package.WriteInt(0).WriteInt(0);
    package.WriteInt(user.score).WriteInt(user.wins).WriteInt(2).WriteInt(1).WriteInt(0);
    package.WriteInt(20).WriteInt(user.state).WriteInt(0);
    package.WriteShort(-1).WriteShort(-1);
    package.WriteString("").WriteString("");
}

// The count is written as given, not taken from users, so a list can announce more or fewer
// records than follow.
std::unique_ptr<CPackage> UserListPackage(int type, int32_t count, const std::vector<stWireUser>& users)
{
    auto package = std::make_unique<CPackage>(type, 1024);
    package->WriteInt(count);
    for (const stWireUser& user : users)
        WriteWireUser(*package, user);
    return package;
}

std::unique_ptr<CPackage> ChatPackage(int type, int32_t sender, const std::string& text, int height, uint8_t red,
                                      uint8_t green, uint8_t blue, int32_t chatId)
{
    auto package = std::make_unique<CPackage>(type, 1024);
    package->WriteInt(sender).WriteByte(0).WriteInt(0).WriteString(text).WriteInt(height);
    package->WriteByte(red).WriteByte(green).WriteByte(blue);
    // The chat id ends group chat packages only; for other types the argument is ignored.
    if (type == RPK_GROUP_CHAT)
        package->WriteInt(chatId);
    return package;
}

std::unique_ptr<CPackage> TextPackage(int type, const std::string& text)
{
    auto package = std::make_unique<CPackage>(type, 1024);
    package->WriteString(text);
    return package;
}

namespace {

// The number after the key in a record line, or -1.
int RecordNumber(const std::string& line, const std::string& key)
{
    const size_t at = line.find("\"" + key + "\": ");
    // The 4 covers two quotes, the colon and the space. In a line starting with "type": 12 the key
    // has 4 letters, so the number is read from offset 8.
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 4);
}

}  // namespace

// A record without a type gives -1 rather than being skipped, so positions match the record lines.
std::vector<int> ReceivedTypes(int userId)
{
    std::vector<int> types;
    for (const std::string& line : PeerRecord("room-" + std::to_string(userId) + ".txt"))
        types.push_back(RecordNumber(line, "type"));
    return types;
}

std::vector<int> ReceivedLengths(int userId, int type)
{
    std::vector<int> lengths;
    for (const std::string& line : PeerRecord("room-" + std::to_string(userId) + ".txt"))
        if (RecordNumber(line, "type") == type)
            lengths.push_back(RecordNumber(line, "length"));
    return lengths;
}

std::vector<std::vector<uint8_t>> ReceivedPackages(int userId, int type)
{
    std::vector<std::vector<uint8_t>> packages;
    for (const std::string& line : PeerRecord("room-" + std::to_string(userId) + ".txt")) {
        if (RecordNumber(line, "type") != type)
            continue;
        // The 8 is the length of the searched text, so start is the first hex digit.
        const size_t start = line.find("\"hex\": \"") + 8;
        std::vector<uint8_t> bytes;
        // Takes two digits per byte up to the closing quote: 0aff gives 10 and 255.
        for (size_t i = start; i + 1 < line.size() && line[i] != '"'; i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
        packages.push_back(bytes);
    }
    return packages;
}

void LogInAsTestUser(int userId)
{
    // Resetting the whole record first keeps nothing of an earlier test's user.
    g_CurrentUser = stCurrentUser();
    g_CurrentUser.nUserId = userId;
    g_CurrentUser.strAccount = "user" + std::to_string(userId);
    g_CurrentUser.info.strNickName = "我";
    g_CurrentUser.info.dwGameCoin = 1000;
}

// Sets only these fields; the rest of the record stays as the caller left it.
void SetPortalRoom(stRoomInfo& room, int roomId, const std::string& name, int kind)
{
    room.nId = roomId;
    SetRoomText(room.szHost, "127.0.0.1");
    room.nPort = PeerPort("LUMO_ROOM_PORT");
    SetRoomText(room.szName, name);
    room.nKind = kind;
}

// An empty result can also mean that the port is not set or the fetch failed, so it does not prove
// that no request came. The path matches anywhere in a line, so /a also finds /ab.
std::vector<std::string> WebBaseRequests(const std::string& path)
{
    const char* port = std::getenv("LUMO_WEB_PORT");
    std::vector<char> buffer(1 << 16);
    std::vector<std::string> found;
    if (!port || HttpRequestToBuffer(std::string("http://127.0.0.1:") + port + "/_requests", buffer.data(),
                                     buffer.size()) != 1)
        return found;
    std::istringstream records(buffer.data());
    for (std::string line; std::getline(records, line);)
        if (line.find(path) != std::string::npos)
            found.push_back(line.substr(0, line.find('\r')));
    return found;
}

namespace {

// Looks every 30 ms, at most this often: about six seconds.
constexpr int kShownLooks = 200;

// Each call schedules one look and, if the window is missing, the next, so messages keep being
// handled in between. The title is copied into the timer's function, but shown is a bare pointer
// and must live until the last look.
void ClickWhenShownWithin(const std::string& title, int buttonId, bool* shown, int looks)
{
    RunLater(30, [title, buttonId, shown, looks] {
        HWND window = ::FindWindowA(nullptr, title.c_str());
        if (!window) {
            // The look made with looks at 1 is the last; after it, shown is left untouched.
            if (looks > 1)
                ClickWhenShownWithin(title, buttonId, shown, looks - 1);
            return;
        }
        *shown = true;
        ::SendMessageA(::GetDlgItem(window, buttonId), BM_CLICK, 0, 0);
    });
}

}  // namespace

// Returns at once, so call it before opening a modal dialog. Start shown at false, as it is never
// cleared here.
void ClickWhenShown(const std::string& title, int buttonId, bool* shown)
{
    ClickWhenShownWithin(title, buttonId, shown, kShownLooks);
}
