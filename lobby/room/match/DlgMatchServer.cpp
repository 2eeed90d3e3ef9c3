/*
 * Lets an administrator edit one match in a modeless dialog and send it back to the room.
 * ReadMatch has to fill m_match before the window is created, because OnInitDialog copies it into
 * the controls just once. Rule and player edits change m_match at once and the lists follow, while
 * times, options and texts stay in the controls until OnOK collects them. OnOK is the one path
 * that sends; Cancel destroys the window and the edits are lost. Results are not edited here, they
 * go out through text files.
 */
#include "room/match/DlgMatchServer.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "net/util/UserMessage.h"
#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"
#include "room/match/AdminDialogsResource.h"
#include "room/match/AdminRoomHub.h"
#include "ui/dialogs/DlgInput.h"

namespace {

// Both go into the package ahead of the match, 103 first and then 102.
constexpr int32_t kMatchSignal = 103, kMatchSettingsSent = 102;
constexpr char kCaption[] = "设置比赛服务器";

// An unset place is -1 and shows as an empty cell, while table 0 shows as "0".
std::string NumberOrEmpty(int32_t value)
{
    return value < 0 ? std::string() : std::to_string(value);
}

}  // namespace

// On failure the output keeps what it held, so the result has to be checked. A tm counts years
// from 1900 and months from 0: 5 March 2024 comes as 124 and 2 and leaves as 2024 and 3.
BOOL TimeToSystemTime(int32_t value, SYSTEMTIME* time)
{
    const std::time_t seconds = value;
    std::tm local = {};
    if (!time || localtime_s(&local, &seconds) != 0)
        return FALSE;
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    time->wMilliseconds = 0;
    return TRUE;
}

int32_t SystemTimeToTime(const SYSTEMTIME* time)
{
    std::tm local = {};
    local.tm_year = time->wYear - 1900;
    local.tm_mon = time->wMonth - 1;
    local.tm_mday = time->wDay;
    local.tm_hour = time->wHour;
    local.tm_min = time->wMinute;
    local.tm_sec = time->wSecond;
    // -1 lets mktime work out whether daylight saving time applies on that date; a fixed 0 would
    // move summer times by an hour where it does.
    local.tm_isdst = -1;
    return static_cast<int32_t>(std::mktime(&local));
}

CDlgMatchServer::CDlgMatchServer(HWND parent, IAdminRoomHub* hub) : CDialog(IDD_MATCH_SERVER, parent), m_pHub(hub)
{
}

BOOL CDlgMatchServer::ReadMatch(CPackage& package)
{
    try {
        return m_match.Read(package, true);
    } catch (const char*) {
        return FALSE;
    }
}

BOOL CDlgMatchServer::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::CheckDlgButton(m_hWnd, IDC_MATCH_AUTO_SEATING, m_match.m_bAutoSeating ? BST_CHECKED : BST_UNCHECKED);
    // The wrappers must be attached to their controls before columns or rows go in through them.
    m_ruleList.SubclassDlgItem(IDC_MATCH_RULES, m_hWnd);
    m_playerList.SubclassDlgItem(IDC_MATCH_PLAYERS, m_hWnd);
    for (CListCtrl* list : {&m_ruleList, &m_playerList})
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_ruleList.InsertColumn(0, "获胜规则", LVCFMT_LEFT, 300);
    m_playerList.InsertColumn(0, "用户名", LVCFMT_LEFT, 200);
    m_playerList.InsertColumn(1, "桌号", LVCFMT_LEFT, 55);
    m_playerList.InsertColumn(2, "座号", LVCFMT_LEFT, 50);
    SetPickers(IDC_MATCH_START_DATE, IDC_MATCH_START_TIME, m_match.m_nStartTime);
    SetPickers(IDC_MATCH_END_DATE, IDC_MATCH_END_TIME, m_match.m_nEndTime);
    SetPickers(IDC_MATCH_LATE_DATE, IDC_MATCH_LATE_TIME, m_match.m_nLateTime);
    m_playerList.DeleteAllItems();
    for (const auto& [name, seat] : m_match.m_players)
        AppendPlayerRow(name, seat);
    ::CheckDlgButton(m_hWnd, IDC_MATCH_MIN_GAMES, m_match.m_bMinGamesRanking ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_MATCH_FIXED_GAMES, m_match.m_bFixedGamesRanking ? BST_CHECKED : BST_UNCHECKED);
    ::SetDlgItemTextA(m_hWnd, IDC_MATCH_WIN_TEXT, m_match.m_strWinHint.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_MATCH_LOSS_TEXT, m_match.m_strLossHint.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_MATCH_END_TEXT, m_match.m_strEndHint.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_MATCH_ENTRY_TEXT, m_match.m_strEntryHint.c_str());
    FillRules();
    return TRUE;
}

// Both controls get the whole instant, though one stands for the day and the other for the clock.
// A value that cannot be converted leaves them as they are.
void CDlgMatchServer::SetPickers(UINT date, UINT time, int32_t value)
{
    // Zeroed first because TimeToSystemTime does not fill in the weekday.
    SYSTEMTIME instant = {};
    if (!TimeToSystemTime(value, &instant))
        return;
    for (UINT id : {date, time})
        ::SendDlgItemMessageA(m_hWnd, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&instant));
}

// Takes the day from one control and the clock from the other, then converts them as one local
// time: 5 March and 14:30:00 give 5 March, 14:30:00.
int32_t CDlgMatchServer::ReadPickers(UINT date, UINT time) const
{
    SYSTEMTIME day = {}, clock = {};
    ::SendDlgItemMessageA(m_hWnd, date, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&day));
    ::SendDlgItemMessageA(m_hWnd, time, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&clock));
    day.wHour = clock.wHour;
    day.wMinute = clock.wMinute;
    day.wSecond = clock.wSecond;
    return SystemTimeToTime(&day);
}

std::string CDlgMatchServer::ItemText(UINT id) const
{
    HWND item = GetDlgItem(static_cast<int>(id));
    // One byte more than the text, for the terminator; an empty control still gives a buffer
    // holding a valid empty string.
    std::vector<char> text(static_cast<size_t>(::GetWindowTextLengthA(item)) + 1, '\0');
    ::GetWindowTextA(item, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// Rebuilds the list in the order of m_rules. RemoveRule uses the row as an index into that vector,
// so the two orders must stay the same.
void CDlgMatchServer::FillRules()
{
    m_ruleList.DeleteAllItems();
    for (const stWinRule& rule : m_match.m_rules)
        m_ruleList.InsertItem(m_ruleList.GetItemCount(), FormatWinRule(rule));
}

// Rows added later go to the end while m_players is sorted by name, so a row number says nothing
// about the place in the map.
void CDlgMatchServer::AppendPlayerRow(const std::string& name, const stMatchSeat& seat)
{
    const int row = m_playerList.InsertItem(m_playerList.GetItemCount(), name);
    m_playerList.SetItemText(row, 1, NumberOrEmpty(seat.nTable));
    m_playerList.SetItemText(row, 2, NumberOrEmpty(seat.nSeat));
}

BOOL CDlgMatchServer::OnCommand(UINT code, UINT id, HWND control)
{
    switch (id) {
    case IDC_MATCH_ADD_RULE: AddRule(); return TRUE;
    case IDC_MATCH_REMOVE_RULE: RemoveRule(); return TRUE;
    case IDC_MATCH_ADD_PLAYER: AddPlayer(); return TRUE;
    case IDC_MATCH_REMOVE_PLAYER: RemovePlayer(); return TRUE;
    case IDC_MATCH_IMPORT: ImportPlayers(); return TRUE;
    case IDC_MATCH_SAVE_RESULTS: SaveResults(); return TRUE;
    // The two ranking options exclude each other; both may be off.
    case IDC_MATCH_MIN_GAMES:
        if (::IsDlgButtonChecked(m_hWnd, IDC_MATCH_MIN_GAMES) == BST_CHECKED)
            ::CheckDlgButton(m_hWnd, IDC_MATCH_FIXED_GAMES, BST_UNCHECKED);
        return TRUE;
    case IDC_MATCH_FIXED_GAMES:
        if (::IsDlgButtonChecked(m_hWnd, IDC_MATCH_FIXED_GAMES) == BST_CHECKED)
            ::CheckDlgButton(m_hWnd, IDC_MATCH_MIN_GAMES, BST_UNCHECKED);
        return TRUE;
    default:
        return CDialog::OnCommand(code, id, control);
    }
}

// An empty or non-numeric field counts as 0, because strtoul returns 0 when it finds no digits.
void CDlgMatchServer::AddRule()
{
    stWinRule rule;
    rule.nPoints = static_cast<int32_t>(std::strtoul(ItemText(IDC_MATCH_RULE_POINTS).c_str(), nullptr, 10));
    rule.nGames = static_cast<int32_t>(std::strtoul(ItemText(IDC_MATCH_RULE_GAMES).c_str(), nullptr, 10));
    m_match.m_rules.push_back(rule);
    FillRules();
}

void CDlgMatchServer::RemoveRule()
{
    const int row = m_ruleList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= static_cast<int>(m_match.m_rules.size()))
        return;
    m_match.m_rules.erase(m_match.m_rules.begin() + row);
    FillRules();
}

// The match decides first and the row follows, so a refused line leaves no row. "Ann,3,2" adds Ann
// at table 3, seat 2; a second line for Ann is refused and her first place stays.
BOOL CDlgMatchServer::AddPlayerLine(const std::string& line)
{
    stPlayerLine player;
    if (!ParsePlayerLine(line, player) || !m_match.AddPlayer(player.strName, player.seat.nTable, player.seat.nSeat))
        return FALSE;
    // Without a window the player goes into the match alone; OnInitDialog lists everyone later.
    if (m_hWnd)
        AppendPlayerRow(player.strName, player.seat);
    return TRUE;
}

// The typed text passes through the line parser too, so "Ann,3,2" in the prompt also sets the
// place.
void CDlgMatchServer::AddPlayer()
{
    std::string name;
    if (AskPlayerName(name))
        AddPlayerLine(name);
}

void CDlgMatchServer::RemovePlayer()
{
    const int row = m_playerList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    // Removal goes by the name in column 0, since the rows do not follow the map's order.
    if (m_match.RemovePlayer(m_playerList.GetItemText(row, 0).c_str()))
        m_playerList.DeleteItem(row);
}

void CDlgMatchServer::ImportPlayers()
{
    std::string path;
    if (!AskImportFile(path))
        return;
    FILE* file = _wfopen(WideFromLobby(path).c_str(), L"r");
    if (!file)
        return;
    // Whole lines, however long: a piece of a long line is no player.
    std::string line;
    // The end of the file also ends a line, so a last line without a line feed is still added. The
    // empty line after a final line feed is refused by the parser. c is an int so that EOF differs
    // from a byte 0xFF.
    for (int c = std::fgetc(file);; c = std::fgetc(file)) {
        if (c != EOF && c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        // The parser does not split at a carriage return, so one left here could become part of
        // the name.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        AddPlayerLine(line);
        line.clear();
        if (c == EOF)
            break;
    }
    std::fclose(file);
}

// Keys go one to a line into the first file, values onto a single line in the second, both in map
// order, so the third value belongs to the third key. A companion that cannot be opened is skipped
// and the result is still TRUE.
BOOL CDlgMatchServer::WriteResults(const std::string& path) const
{
    FILE* keys = _wfopen(WideFromLobby(path).c_str(), L"w");
    if (!keys)
        return FALSE;
    std::string second = path;
    // "a.txt" gets the companion "a_2.txt"; other endings stay, so "a.csv" gets "a.csv_2.txt". The
    // comparison is case-sensitive.
    if (second.size() >= 4 && second.compare(second.size() - 4, 4, ".txt") == 0)
        second.resize(second.size() - 4);
    FILE* values = _wfopen(WideFromLobby(second + "_2.txt").c_str(), L"w");
    for (const auto& [key, value] : m_match.m_results) {
        std::fprintf(keys, "%s\n", key.c_str());
        if (values)
            std::fprintf(values, "%s ", value.c_str());
    }
    if (values)
        std::fclose(values);
    std::fclose(keys);
    return TRUE;
}

void CDlgMatchServer::SaveResults()
{
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    char name[32];
    // 5 March, 14:07:09 gives "match_0305140709.txt", 20 characters, which fits the buffer.
    std::snprintf(name, sizeof name, "match_%02d%02d%02d%02d%02d.txt", now.wMonth, now.wDay, now.wHour, now.wMinute,
                  now.wSecond);
    // This copy is written before the user is asked for a file, so cancelling the file dialog does
    // not prevent it.
    WriteResults(GetAppFolder() + name);
    std::string path;
    if (!AskResultFile(path))
        return;
    if (WriteResults(path))
        ShowResultFile(path);
}

// Validate looks at m_match, so the controls are copied there first. When it refuses, the dialog
// stays open and the next OK reads the controls again.
void CDlgMatchServer::OnOK()
{
    if (AskConfirmation() != IDYES)
        return;
    m_match.m_nStartTime = ReadPickers(IDC_MATCH_START_DATE, IDC_MATCH_START_TIME);
    m_match.m_nEndTime = ReadPickers(IDC_MATCH_END_DATE, IDC_MATCH_END_TIME);
    m_match.m_nLateTime = ReadPickers(IDC_MATCH_LATE_DATE, IDC_MATCH_LATE_TIME);
    m_match.m_bAutoSeating = ::IsDlgButtonChecked(m_hWnd, IDC_MATCH_AUTO_SEATING) == BST_CHECKED;
    m_match.m_bMinGamesRanking = ::IsDlgButtonChecked(m_hWnd, IDC_MATCH_MIN_GAMES) == BST_CHECKED;
    m_match.m_bFixedGamesRanking = ::IsDlgButtonChecked(m_hWnd, IDC_MATCH_FIXED_GAMES) == BST_CHECKED;
    m_match.m_strWinHint = ItemText(IDC_MATCH_WIN_TEXT);
    m_match.m_strLossHint = ItemText(IDC_MATCH_LOSS_TEXT);
    m_match.m_strEndHint = ItemText(IDC_MATCH_END_TEXT);
    m_match.m_strEntryHint = ItemText(IDC_MATCH_ENTRY_TEXT);
    std::string message;
    if (!m_match.Validate(message)) {
        SkinMessageBox(message, "提示", m_hWnd, MB_OK, 0);
        return;
    }
    // The match goes without its results: the false given to Write leaves that part out.
    CPackage package(RPK_HALL_VERSION, 1024);
    package.WriteInt(kMatchSignal).WriteInt(kMatchSettingsSent);
    m_match.Write(package, false);
    if (m_pHub)
        m_pHub->SendToCurrentRoom(package);
    // Must stay the last statement: OnFinalMessage disposes of the object once the window is gone,
    // so no member may be used after it.
    DestroyWindow();
}

BOOL CDlgMatchServer::AskPlayerName(std::string& name)
{
    CDlgInput input("请输入用户名：", "比赛名单", "", m_hWnd);
    if (input.DoModal() != IDOK)
        return FALSE;
    name = input.m_strText;
    return TRUE;
}

BOOL CDlgMatchServer::AskImportFile(std::string& path)
{
    // The file dialog takes the buffer's content as the initial name, so it has to start with a
    // zero byte.
    char file[MAX_PATH] = {};
    OPENFILENAMEA choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = m_hWnd;
    choice.lpstrFile = file;
    choice.nMaxFile = sizeof file;
    choice.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (!::GetOpenFileNameA(&choice))
        return FALSE;
    path = file;
    return TRUE;
}

BOOL CDlgMatchServer::AskResultFile(std::string& path)
{
    char file[MAX_PATH] = "MatchResult";
    OPENFILENAMEA choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = m_hWnd;
    // Pairs of label and pattern, closed by an empty string; the literal's own terminator supplies
    // the final zero.
    choice.lpstrFilter = "*.txt\0*.txt\0";
    choice.lpstrFile = file;
    choice.nMaxFile = sizeof file;
    // Added when the user types no extension, so "MatchResult" becomes "MatchResult.txt" and
    // WriteResults names the companion "MatchResult_2.txt".
    choice.lpstrDefExt = "txt";
    choice.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (!::GetSaveFileNameA(&choice))
        return FALSE;
    path = file;
    return TRUE;
}

void CDlgMatchServer::ShowResultFile(const std::string& path)
{
    ::ShellExecuteA(m_hWnd, "open", path.c_str(), nullptr, nullptr, SW_SHOW);
}

// OnOK goes on only with IDYES; every other answer leaves the dialog open and the match unsent.
int CDlgMatchServer::AskConfirmation()
{
    return SystemMessageBox(m_hWnd, "这个操作将改变比赛服务器的设置，是否继续？", kCaption, MB_YESNO);
}
