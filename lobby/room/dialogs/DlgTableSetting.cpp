/*
 * Carries the table limits, password, watch and invite switches and boss key from the room's
 * conditions and the user's settings into the dialog's members, and back on OK. ReadCondition
 * fills the members and UpdateData moves them to or from the controls, both driven by the tables
 * below, which pair control ids with member pointers. OK runs UpdateData and CheckRanges before it
 * stores anything, so a refused value leaves the conditions and settings as they were. Saving and
 * the new hot-key registration come last, because they work on the stored values.
 */
#include "room/dialogs/DlgTableSetting.h"

#include <cerrno>
#include <cstdlib>

#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "room/core/HotKeyNames.h"
#include "room/dialogs/DialogsResource.h"
#include "store/Setting.h"
#include "ui/dialogs/DlgHotKey.h"
#include "ui/skin/UiResource.h"

namespace {

// Ctrl+Shift+Space: the boss key of a user who never chose one.
constexpr int kDefaultBossKey = 0x620;

// A check box and the edit or combo it switches on.
struct stLimitRow
{
    // Check box that switches the limit on.
    UINT nCheck;
    // Control that holds the limit's value; enabled only while the box is ticked.
    UINT nValue;
    int CDlgTableSetting::*pChecked;
    int CDlgTableSetting::*pValue;  // null for the same-IP combo
    // The limit's bit in the condition's flags byte, tested in ReadCondition and set in
    // StoreCondition.
    uint8_t nFlag;
};

// Loading, showing, enabling and storing the check boxes all loop over this table. The values
// themselves are copied by name in ReadCondition and StoreCondition, so a new limit needs lines
// there too.
const stLimitRow kLimitRows[] = {
    {IDC_TS_BREAK_CHECK, IDC_TS_BREAK, &CDlgTableSetting::m_bBreak, &CDlgTableSetting::m_nBreak,
     CTableCondition::LIMIT_BREAK},
    {IDC_TS_SCORE_CHECK, IDC_TS_SCORE, &CDlgTableSetting::m_bScore, &CDlgTableSetting::m_nScore,
     CTableCondition::LIMIT_SCORE},
    {IDC_TS_DIFFSCORE_CHECK, IDC_TS_DIFFSCORE, &CDlgTableSetting::m_bDiffScore, &CDlgTableSetting::m_nDiffScore,
     CTableCondition::LIMIT_DIFFSCORE},
    {IDC_TS_NETSPEED_CHECK, IDC_TS_NETSPEED, &CDlgTableSetting::m_bNetSpeed, &CDlgTableSetting::m_nNetSpeed,
     CTableCondition::LIMIT_NETSPEED},
    {IDC_TS_IP_CHECK, IDC_TS_IP, &CDlgTableSetting::m_bIp, nullptr, CTableCondition::LIMIT_IP},
    {IDC_TS_GAMECOIN_CHECK, IDC_TS_GAMECOIN, &CDlgTableSetting::m_bGameCoin, &CDlgTableSetting::m_nGameCoin,
     CTableCondition::LIMIT_GAMECOIN},
    {IDC_TS_DIFFCOIN_CHECK, IDC_TS_DIFFCOIN, &CDlgTableSetting::m_bDiffCoin, &CDlgTableSetting::m_nDiffCoin,
     CTableCondition::LIMIT_DIFFCOIN},
};

// The plain check boxes and their members.
struct stCheckBox
{
    UINT nId;
    int CDlgTableSetting::*pChecked;
};

const stCheckBox kCheckBoxes[] = {
    {IDC_TS_NO_WATCH, &CDlgTableSetting::m_bNoWatch}, {IDC_TS_NO_INVITE, &CDlgTableSetting::m_bNoInvite},
    {IDC_TS_CTRL, &CDlgTableSetting::m_bCtrl},         {IDC_TS_ALT, &CDlgTableSetting::m_bAlt},
    {IDC_TS_SHIFT, &CDlgTableSetting::m_bShift},
};

// A range that OK checks, in the order it checks them; a failing value
// whose edit is named is emptied and gets the focus.
struct stRangeCheck
{
    int CDlgTableSetting::*pValue;
    // Both bounds are allowed values: a break rate of 99 passes, 100 is refused.
    int nLow;
    int nHigh;
    const char* pszMessage;
    UINT nClearedEdit;  // 0: the edit keeps its text
};

// CheckRanges stops at the first failure, so this order decides which message appears when several
// values are wrong.
const stRangeCheck kRangeChecks[] = {
    {&CDlgTableSetting::m_nBreak, 0, 99, "断线率只能介于0~99之间，请重新设定", 0},
    {&CDlgTableSetting::m_nScore, -100000, 100000, "设定的积分必须介于-100000~100000之间，请重新设定", IDC_TS_SCORE},
    {&CDlgTableSetting::m_nDiffScore, 0, 30000, "设定的差值必须介于0~30000之间，请重新设定", IDC_TS_DIFFSCORE},
    {&CDlgTableSetting::m_nNetSpeed, 0, 30000, "网速只能介于0~30000之间，请重新设定", 0},
};

// An edit's text as an int: blanks around an optional sign and digits.
bool ParseInt(const std::string& text, int& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(start, &end, 10);
    // An empty text leaves end at start. ERANGE reports a number too large for long, and the INT32
    // comparisons matter where long is wider than int.
    if (end == start || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    // Only blanks may follow the digits: "12 " gives 12, while "12a" fails. On failure value keeps
    // what it held.
    for (; *end; ++end) {
        if (*end != ' ' && *end != '\t')
            return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

CDlgTableSetting::CDlgTableSetting(BOOL gameCoinRoom, HWND parent)
    : CRoomSkinDialog(IDD_TABLE_SETTING, parent), m_bGameCoinRoom(gameCoinRoom)
{
}

BOOL CDlgTableSetting::OnInitDialog()
{
    CRoomSkinDialog::OnInitDialog();
    // The combo's selection is used directly as the hot-key index, so the entries have to stay in
    // HotKeyEntry order.
    for (int index = 0; index < kHotKeyListSize; ++index)
        ::SendDlgItemMessageA(m_hWnd, IDC_TS_BOSS_KEY, CB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(HotKeyEntry(index).pszName));
    // The position in the combo is what gets stored: 0 for "3", 1 for "4".
    for (const char* parts : {"3", "4"})
        ::SendDlgItemMessageA(m_hWnd, IDC_TS_IP, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(parts));
    ::SendDlgItemMessageA(m_hWnd, IDC_TS_PASSWORD, EM_LIMITTEXT, 4, 0);

    if (m_pSetting->UserDefineBossKey == 0)
        m_pSetting->UserDefineBossKey = kDefaultBossKey;
    // Splits the stored key into a list index and the three modifier flags; OnOK joins them again
    // with KeyIndexToHotKey.
    m_nBossKeyIndex = HotKeyToKeyIndex(m_pSetting->UserDefineBossKey, &m_bCtrl, &m_bAlt, &m_bShift);

    SkinButtons({{&m_btnOK, IDOK, "确定"}, {&m_btnCancel, IDCANCEL, "取消"}});
    SetTitle("游戏设置");
    // The members must be filled before UpdateData(FALSE) shows them, and the combos before that,
    // since CB_SETCURSEL can only select an entry that exists.
    ReadCondition();
    UpdateData(FALSE);

    const UINT hidden[] = {IDC_TS_SCORE_CHECK, IDC_TS_SCORE, IDC_TS_DIFFSCORE_CHECK, IDC_TS_DIFFSCORE};
    const UINT coinRows[] = {IDC_TS_GAMECOIN_CHECK, IDC_TS_GAMECOIN, IDC_TS_DIFFCOIN_CHECK, IDC_TS_DIFFCOIN};
    // Hiding affects only the view. The hidden rows are still read, checked and stored on OK, so
    // their values pass through unchanged.
    for (UINT id : m_bGameCoinRoom ? hidden : coinRows)
        ::ShowWindow(GetDlgItem(id), SW_HIDE);
    EnableLimitControls();
    CentreOnOwner();
    return TRUE;
}

// The password comes from the record given to SetCondition, while the limits come from
// m_pCondition. The two switches are inverted: the settings say what is allowed, the boxes what is
// forbidden.
void CDlgTableSetting::ReadCondition()
{
    const uint8_t flags = m_pCondition->GetFlags();
    for (const stLimitRow& row : kLimitRows)
        this->*row.pChecked = (flags & row.nFlag) ? 1 : 0;
    m_nBreak = m_pCondition->m_nBreak;
    m_nScore = m_pCondition->m_nScore;
    m_nDiffScore = m_pCondition->m_nDiffScore;
    m_nNetSpeed = m_pCondition->m_nNetSpeed;
    m_nIpIndex = m_pCondition->m_nIpChoice;
    m_nGameCoin = m_pCondition->m_nGameCoin;
    m_nDiffCoin = m_pCondition->m_nDiffCoin;
    m_strPassword = m_condition.strPassword;
    m_bNoWatch = m_pSetting->canwatch ? 0 : 1;
    m_bNoInvite = m_pSetting->caninvite ? 0 : 1;
}

// Saving reads the check boxes first and the numbers after them. When a number fails to parse, the
// boxes and the numbers before it are already in the members, but the combos and the password are
// not.
BOOL CDlgTableSetting::UpdateData(BOOL save)
{
    for (const stLimitRow& row : kLimitRows) {
        if (!save)
            ::CheckDlgButton(m_hWnd, row.nCheck, this->*row.pChecked ? BST_CHECKED : BST_UNCHECKED);
        else
            this->*row.pChecked = ::IsDlgButtonChecked(m_hWnd, row.nCheck) == BST_CHECKED ? 1 : 0;
    }
    for (const stCheckBox& box : kCheckBoxes) {
        if (!save)
            ::CheckDlgButton(m_hWnd, box.nId, this->*box.pChecked ? BST_CHECKED : BST_UNCHECKED);
        else
            this->*box.pChecked = ::IsDlgButtonChecked(m_hWnd, box.nId) == BST_CHECKED ? 1 : 0;
    }
    if (!save) {
        for (const stLimitRow& row : kLimitRows) {
            // The IP row has no number; its combo is set by index below, where -1 leaves nothing
            // selected.
            if (row.pValue)
                ::SetDlgItemTextA(m_hWnd, row.nValue, std::to_string(this->*row.pValue).c_str());
        }
        ::SendDlgItemMessageA(m_hWnd, IDC_TS_IP, CB_SETCURSEL, static_cast<WPARAM>(m_nIpIndex), 0);
        ::SendDlgItemMessageA(m_hWnd, IDC_TS_BOSS_KEY, CB_SETCURSEL, static_cast<WPARAM>(m_nBossKeyIndex), 0);
        ::SetDlgItemTextA(m_hWnd, IDC_TS_PASSWORD, m_strPassword.c_str());
        return TRUE;
    }
    for (const stLimitRow& row : kLimitRows) {
        if (!row.pValue)
            continue;
        if (!ParseInt(ItemText(static_cast<int>(row.nValue)), this->*row.pValue)) {
            // The bad text gets the focus and is fully selected, so typing replaces it.
            HWND edit = GetDlgItem(static_cast<int>(row.nValue));
            ShowRefusal("请输入一个整数。");
            ::SetFocus(edit);
            ::SendMessageA(edit, EM_SETSEL, 0, -1);
            return FALSE;
        }
    }
    m_nIpIndex = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_TS_IP, CB_GETCURSEL, 0, 0));
    m_nBossKeyIndex = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_TS_BOSS_KEY, CB_GETCURSEL, 0, 0));
    m_strPassword = ItemText(IDC_TS_PASSWORD);
    return TRUE;
}

void CDlgTableSetting::EnableLimitControls()
{
    for (const stLimitRow& row : kLimitRows)
        ::EnableWindow(GetDlgItem(row.nValue), this->*row.pChecked ? TRUE : FALSE);
}

BOOL CDlgTableSetting::OnCommand(UINT code, UINT id, HWND control)
{
    if (code == BN_CLICKED) {
        for (const stLimitRow& row : kLimitRows) {
            if (row.nCheck == id) {
                // The result is not needed here: even if an edit holds no integer and its message
                // is shown, the check boxes have been read, and those are all EnableLimitControls
                // uses.
                UpdateData(TRUE);
                EnableLimitControls();
                return TRUE;
            }
        }
        if (id == IDC_TS_CTRL || id == IDC_TS_ALT) {
            KeepCtrlOrAlt(id);
            return TRUE;
        }
    }
    return CRoomSkinDialog::OnCommand(code, id, control);
}

// When a click clears the last of the two boxes, the other one is ticked: clearing Ctrl with Alt
// off turns Alt on.
void CDlgTableSetting::KeepCtrlOrAlt(UINT clicked)
{
    // The boss key always has Ctrl or Alt: a bare key would be taken from
    // every program.
    const bool ctrl = ::IsDlgButtonChecked(m_hWnd, IDC_TS_CTRL) == BST_CHECKED;
    const bool alt = ::IsDlgButtonChecked(m_hWnd, IDC_TS_ALT) == BST_CHECKED;
    if (!ctrl && !alt)
        ::CheckDlgButton(m_hWnd, clicked == IDC_TS_CTRL ? IDC_TS_ALT : IDC_TS_CTRL, BST_CHECKED);
    // Read again after the correction, so the members include a box that was just ticked here.
    m_bCtrl = ::IsDlgButtonChecked(m_hWnd, IDC_TS_CTRL) == BST_CHECKED ? 1 : 0;
    m_bAlt = ::IsDlgButtonChecked(m_hWnd, IDC_TS_ALT) == BST_CHECKED ? 1 : 0;
}

BOOL CDlgTableSetting::CheckRanges()
{
    // Every limit is checked, switched on or not: its value is stored.
    for (const stRangeCheck& check : kRangeChecks) {
        const int value = this->*check.pValue;
        if (value >= check.nLow && value <= check.nHigh)
            continue;
        ShowRefusal(check.pszMessage);
        // With no edit named, the text and the focus stay where they are.
        if (check.nClearedEdit) {
            ::SetDlgItemTextA(m_hWnd, check.nClearedEdit, "");
            ::SetFocus(GetDlgItem(check.nClearedEdit));
        }
        return FALSE;
    }
    // EM_LIMITTEXT limits only what the user types, not a text set by SetDlgItemTextA, so the
    // length is checked here as well.
    if (m_strPassword.size() > 4) {
        ShowRefusal("密码位数不能大于4位，请重新设定");
        return FALSE;
    }
    return TRUE;
}

void CDlgTableSetting::StoreCondition()
{
    // Built from zero, so a limit whose box was cleared loses its bit. Its value is stored all the
    // same and shows again next time.
    uint8_t flags = 0;
    for (const stLimitRow& row : kLimitRows) {
        if (this->*row.pChecked)
            flags |= row.nFlag;
    }
    m_pCondition->SetFlags(flags);
    m_pCondition->m_nBreak = m_nBreak;
    m_pCondition->m_nScore = m_nScore;
    m_pCondition->m_nDiffScore = m_nDiffScore;
    m_pCondition->m_nNetSpeed = m_nNetSpeed;
    m_pCondition->m_nIpChoice = m_nIpIndex;
    m_pCondition->m_nGameCoin = m_nGameCoin;
    m_pCondition->m_nDiffCoin = m_nDiffCoin;
    // Called last, when the flags and all the values are in place.
    m_pCondition->UpdateCondition();
}

void CDlgTableSetting::OnOK()
{
    // UpdateData has to succeed first, because CheckRanges looks at the members and not at the
    // edits.
    if (!UpdateData(TRUE) || !CheckRanges())
        return;
    // Only the low 16 bits of the joined key are kept.
    m_pSetting->UserDefineBossKey = KeyIndexToHotKey(m_nBossKeyIndex, m_bCtrl, m_bAlt, m_bShift) & 0xFFFF;
    m_pSetting->canwatch = m_bNoWatch ? 0 : 1;
    m_pSetting->caninvite = m_bNoInvite ? 0 : 1;
    // Follows the two switches above, so that it sees their new values.
    m_pSetting->SyncTableCondition();
    StoreCondition();

    // The user's id, as text, names the place for both saves.
    const std::string userFolder = std::to_string(g_CurrentUser.nUserId);
    m_pCondition->Save(userFolder);
    m_pSetting->SavePersonalSetting(userFolder);
    // The new boss key is already in the settings at this point; registering earlier would come
    // before the change.
    if (m_pHotKeys)
        m_pHotKeys->RegisterHotKeys();
    CRoomSkinDialog::OnOK();
}
