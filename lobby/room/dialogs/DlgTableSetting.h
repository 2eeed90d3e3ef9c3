// The table settings of a table room ("游戏设置"): which players the user
// will not share a table with, the table password, whether others may
// watch or invite, and the lobby's boss key. OK checks the values, stores
// them in the room's table conditions and the user's settings, saves both
// and registers the hot keys again; the caller then sends the room its new
// conditions. Cancel stores nothing.
#pragma once

#include <string>

#include "room/dialogs/RoomSkinDialog.h"
#include "store/TableCondition.h"

class CDlgHotKey;
class CSetting;

class CDlgTableSetting : public CRoomSkinDialog
{
public:
    // A game-coin room (its coin base above 0) offers the coin limits in
    // place of the score limits.
    CDlgTableSetting(BOOL gameCoinRoom, HWND parent);

    // The record whose password the dialog shows.
    void SetCondition(stTableCondition condition) { m_condition = condition; }

    // Set by the caller before DoModal: the room's conditions and the
    // lobby's settings (both required), the lobby's hot-key window (none:
    // nothing is registered again).
    CTableCondition* m_pCondition = nullptr;
    CSetting* m_pSetting = nullptr;
    CDlgHotKey* m_pHotKeys = nullptr;

    // The limits' check boxes (0 or 1) and values, as the dialog shows them.
    int m_bBreak = 0;
    int m_bIp = 0;
    int m_bNetSpeed = 0;
    int m_bScore = 0;
    int m_bDiffScore = 0;
    int m_bGameCoin = 0;
    int m_bDiffCoin = 0;
    int m_nScore = 0;
    int m_nNetSpeed = 0;
    int m_nDiffScore = 0;
    int m_nGameCoin = 0;
    int m_nDiffCoin = 0;
    int m_nBreak = 0;
    int m_nIpIndex = -1;  // 0 for 3 parts, 1 for 4
    std::string m_strPassword;
    int m_nBossKeyIndex = -1;
    int m_bCtrl = 0;
    int m_bAlt = 0;
    int m_bShift = 0;
    int m_bNoWatch = 0;
    int m_bNoInvite = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;

private:
    // Moves the members into the controls, or (save) the controls into the
    // members; FALSE, after a message, when an edit holds no integer.
    BOOL UpdateData(BOOL save);
    // The first value out of its range, after its message; TRUE when all fit.
    BOOL CheckRanges();
    void ReadCondition();
    void StoreCondition();
    void EnableLimitControls();
    void KeepCtrlOrAlt(UINT clicked);

    BOOL m_bGameCoinRoom;
    stTableCondition m_condition;
    CSkinButton m_btnOK;
    CSkinButton m_btnCancel;
};
