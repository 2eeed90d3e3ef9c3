// The match server dialog "设置比赛服务器": opened by the lobby's main window
// when the current room's server answers the administrator bar's match
// request. It edits the match read from that answer (times, winning rules,
// players, ranking options, seating and the players' texts) and on OK, after
// a confirmation and the match's own checks, sends it back to the current
// room (type 500: 103, 102, match). It can save the results the server sent
// to text files. Modeless, owned by the room window; the object deletes
// itself when its window goes.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "Dialog.h"
#include "ListCtrl.h"
#include "room/match/MatchInfo.h"

class CPackage;
class IAdminRoomHub;

// The local time of a time value into the date and time fields (the weekday
// is left alone); FALSE when it cannot be converted.
BOOL TimeToSystemTime(int32_t value, SYSTEMTIME* time);
// The inverse, as local time.
int32_t SystemTimeToTime(const SYSTEMTIME* time);

class CDlgMatchServer : public CDialog
{
public:
    CDlgMatchServer(HWND parent, IAdminRoomHub* hub);

    // The match of a match-settings answer, with its results; FALSE when the
    // package ends early.
    BOOL ReadMatch(CPackage& package);
    const CMatchInfo& Match() const { return m_match; }

    // A player line "name,table,seat" (commas, tabs or line feeds between);
    // TRUE when the player was added.
    BOOL AddPlayerLine(const std::string& line);
    // The results into the file and its "_2.txt" companion; FALSE when the
    // file cannot be written.
    BOOL WriteResults(const std::string& path) const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnOK() override;
    void OnCancel() override { DestroyWindow(); }
    void OnFinalMessage() override { Dispose(this); }

    // What the user is asked; tests answer these themselves.
    virtual BOOL AskPlayerName(std::string& name);
    virtual BOOL AskImportFile(std::string& path);
    virtual BOOL AskResultFile(std::string& path);
    virtual void ShowResultFile(const std::string& path);
    virtual int AskConfirmation();

private:
    void FillRules();
    void AppendPlayerRow(const std::string& name, const stMatchSeat& seat);
    void AddRule();
    void RemoveRule();
    void AddPlayer();
    void RemovePlayer();
    void ImportPlayers();
    void SaveResults();
    void SetPickers(UINT date, UINT time, int32_t value);
    int32_t ReadPickers(UINT date, UINT time) const;
    std::string ItemText(UINT id) const;

    IAdminRoomHub* m_pHub;
    CMatchInfo m_match;
    CListCtrl m_ruleList;
    CListCtrl m_playerList;
};
