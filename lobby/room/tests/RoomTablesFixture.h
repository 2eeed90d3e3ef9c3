// The fixture of the table rooms' tests: a table room of a game whose
// registry record the test sets, the room server's table packages, the
// seat requests the server received, and the dialogs the room opens.
#pragma once

#include "RoomWindowFixture.h"
#include "ShownWindows.h"

#include "WindowPicture.h"
#include "net/util/LobbyText.h"
#include "room/core/RoomPackageType.h"
#include "room/session/RoomSession.h"
#include "room/table/view/TableView.h"
#include "room/window/DlgChipSet.h"
#include "room/window/RoomWindowResource.h"
#include "store/GameRegistry.h"
#include "store/Setting.h"
#include "ui/dialogs/SmallDialogResource.h"

// Shared by the table rooms' test files; each gets its own copy.
namespace {

// The probe's clock: every reading is 40 ms after the one before.
DWORD g_probeTicks = 0;
// The step comes before the return, so after SetUp's reset the first two readings are 40 and 80. A
// test can therefore expect an exact round trip, whatever the real time.
DWORD ProbeTicks() { return g_probeTicks += 40; }

struct stTable
{
    int16_t table;
    uint8_t locked;
    int32_t stake;
};

// The count is written as given, not taken from the entries, so a test can send a count without
// entries, a count of 0 with one entry, or a count that is too big.
inline std::unique_ptr<CPackage> TableList(int32_t count, const std::vector<stTable>& tables)
{
    auto list = std::make_unique<CPackage>(RPK_TABLE_LIST, 1024);
    list->WriteInt(count);
    for (const stTable& t : tables)
        list->WriteShort(t.table).WriteByte(t.locked).WriteInt(t.stake);
    return list;
}

inline std::unique_ptr<CPackage> Seated(int32_t user, int16_t table, int16_t seat, uint8_t locked, int32_t stake)
{
    auto seated = std::make_unique<CPackage>(RPK_USER_SEATED, 1024);
    seated->WriteInt(user).WriteShort(table).WriteShort(seat).WriteByte(locked).WriteInt(stake).WriteByte(0);
    return seated;
}

inline std::unique_ptr<CPackage> StoodUp(int32_t user, int16_t table, int16_t seat)
{
    auto stood = std::make_unique<CPackage>(RPK_USER_STOOD_UP, 1024);
    stood->WriteInt(user).WriteShort(table).WriteShort(seat).WriteByte(0).WriteInt(0);
    return stood;
}

inline std::unique_ptr<CPackage> UserState(int32_t user, int32_t state)
{
    auto package = std::make_unique<CPackage>(RPK_USER_STATE, 1024);
    package->WriteInt(user).WriteInt(state);
    return package;
}

inline std::unique_ptr<CPackage> NetSpeed(int32_t user, int32_t value)
{
    auto package = std::make_unique<CPackage>(RPK_NET_SPEED, 1024);
    package->WriteInt(user).WriteInt(value);
    return package;
}

inline std::unique_ptr<CPackage> TablePassword(int16_t table, int16_t seat)
{
    auto package = std::make_unique<CPackage>(RPK_TABLE_PASSWORD, 1024);
    package->WriteShort(table).WriteShort(seat);
    return package;
}

// Only the unit and the practice flag vary between tests. The other fields are fixed fillers that
// keep the order the room reads.
inline std::unique_ptr<CPackage> CoinBase(int32_t unit, int32_t practice = 0)
{
    auto options = std::make_unique<CPackage>(RPK_ROOM_OPTIONS, 1024);
    options->WriteByte(0).WriteInt(unit).WriteInt(0).WriteInt(practice).WriteInt(180);
    return options;
}

// The body of a received package (after its 9-byte head) read as the
// sit-down request's fields.
struct stSitRequest
{
    int16_t table = 0, seat = 0;
    std::string password;
    int32_t stake = 0;
    // Compares all four fields, so EXPECT_EQ on whole vectors also catches a wrong seat or stake
    // in an extra request.
    bool operator==(const stSitRequest& o) const
    {
        return table == o.table && seat == o.seat && password == o.password && stake == o.stake;
    }
};
// Lets gtest print a request readably when a comparison of vectors fails.
inline std::ostream& operator<<(std::ostream& out, const stSitRequest& r)
{
    return out << "{" << r.table << ", " << r.seat << ", \"" << r.password << "\", " << r.stake << "}";
}

// Takes a copy because CPackage wants a non-const pointer; the copy lives until the last field is
// read. The reads must follow the order table, seat, password, stake.
inline stSitRequest ReadSitRequest(std::vector<uint8_t> bytes)
{
    CPackage package(bytes.data());
    stSitRequest request;
    package.ReadShort(request.table).ReadShort(request.seat).ReadString(request.password).ReadInt(request.stake);
    return request;
}

// Little-endian values from offset 9 on. A 13-byte package gives one value, a bare head none, and
// a rest shorter than four bytes is ignored. The top byte is made unsigned first, since shifting
// it into the sign bit of an int would overflow.
inline std::vector<int32_t> ReadInts(std::vector<uint8_t> bytes)
{
    std::vector<int32_t> values;
    for (size_t at = 9; at + 4 <= bytes.size(); at += 4)
        values.push_back(static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                              static_cast<uint32_t>(bytes[at + 3]) << 24));
    return values;
}

// Texts longer than 255 bytes are cut. The zeroed buffer gives an empty string when the window has
// no text or does not exist.
inline std::string TextOf(HWND window)
{
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

class RoomTables : public RoomWindow
{
protected:
    void SetUp() override
    {
        RoomWindow::SetUp();
        // Must come before the first SetText: until the override is in place, the writes below
        // would go to the machine's real registry.
        MapMachineKey();
        const std::string games = GetAppFolder() + "games\\";
        SetText("vidudezo", "EXEPATH", games + "lobby\\LumoGame.exe");
        // An empty file is enough to count as an installed program. CreateFile makes no folders,
        // so each game's folder must already be there. Version 1 equals the latest version
        // EnterTables sets, so no upgrade question comes up unless a test raises that one.
        for (const char* game : {"table", "wealth", "dotdot", "drive", "nohall", "changed"}) {
            const std::string exe = games + game + "\\" + game + ".exe";
            ::CloseHandle(::CreateFileA(exe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
            SetText(game, "EXEPATH", exe);
            SetNumber(game, "VERSION", 1);
        }
        g_probeTicks = 0;
    }
    void TearDown() override
    {
        // The base tears down first, while the override still holds. Then the override ends, and
        // only after that is its key closed and the tree deleted.
        RoomWindow::TearDown();
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegCloseKey(m_machine);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_machinePath.c_str());
    }

    // A table room of the game's layout; a wealth room when the base is set.
    CDlgRoom* EnterTables(int userId, RoomScript script, const char* game = "table", int32_t wealthBase = 0)
    {
        // The hub gets a bare pointer, so this member keeps the record alive while the room uses
        // it. A second call frees the record of the first.
        m_game = std::make_unique<CGameRegistry>(game, 0);
        m_game->SetLatestVersion(1);
        hub->pGame = m_game.get();
        info.nBaseMoney = wealthBase;
        SetRoomText(info.szGameKey, game);
        CDlgRoom* room = Enter(userId, script, ROOM_TABLES);
        // A bad layout gives no room, and callers test for that, so null is passed on.
        if (room)
            room->GetSession()->SetTickSource(ProbeTicks);
        return room;
    }
    // Needs a table room that was really opened; neither pointer is checked here.
    CTableView& View(CDlgRoom* room) { return *room->GetTableView(); }
    // Clicks the middle of the seat (positions are numbers in this layout).
    void ClickSeat(CDlgRoom* room, int table, int seat)
    {
        CTableView& view = View(room);
        const stGridRect cell = view.GetGrid().CellRect(table);
        const stSeatLayout& layout = view.GetLayout().seats[seat];
        // The layout's positions count from the corner of the table's cell, and 15 pixels more
        // lands inside the seat. SendMessage returns only when the view has handled the click,
        // including a question it opened.
        const LPARAM at = MAKELPARAM(cell.left + layout.PosX + 15, cell.top + layout.PosY + 15);
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        view.SendMessage(WM_LBUTTONUP, 0, at);
    }
    // Reads everything received for the user so far, so the list grows during a test and
    // comparisons cover the whole of it.
    std::vector<stSitRequest> SitRequests(int userId)
    {
        std::vector<stSitRequest> requests;
        for (const auto& bytes : ReceivedPackages(userId, RPK_SIT_DOWN))
            requests.push_back(ReadSitRequest(bytes));
        return requests;
    }

    std::unique_ptr<CGameRegistry> m_game;

private:
    void MapMachineKey()
    {
        // The process id keeps test processes running side by side apart. A tree left by an
        // earlier run with the same id is deleted first.
        m_machinePath = L"Software\\LumoTests\\RoomTables-" + std::to_wstring(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, m_machinePath.c_str());
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, m_machinePath.c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &m_machine, nullptr));
        // Redirects HKEY_LOCAL_MACHINE for this process only, so the code under test finds the
        // records written here and needs no rights on the real key.
        ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_machine));
    }
    // Opens the key, or creates it with its missing parents. The caller closes it.
    static HKEY GameKey(const std::string& component)
    {
        HKEY key = nullptr;
        const std::wstring path = WideFromLobby("SOFTWARE\\Corvantis\\LumoGame\\" + component);
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        return key;
    }
    static void SetText(const std::string& component, const char* name, const std::string& text)
    {
        HKEY key = GameKey(component);
        // The size includes the terminating zero, as REG_SZ data needs.
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
        RegCloseKey(key);
    }
    static void SetNumber(const std::string& component, const char* name, DWORD value)
    {
        HKEY key = GameKey(component);
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }

    std::wstring m_machinePath;
    // Stays open as long as the override that points to it.
    HKEY m_machine = nullptr;
};

}  // namespace
