// The table view of a table room: a child window of the room window that
// draws every table of the room as a cell of a scrolling grid (table
// picture, number plate, lock, chip text, and on each seat its picture or
// the occupant's face, name and ready mark), laid out from the game's
// HallConfig.xml.
//
// The room fills the model from its packages (SetTableCount, SetSeatUser,
// SetTableStatus, the table records' lock and chip value) and repaints.
// Every way to a seat ends in RequestSit: a click on a seat, the find-seat
// search, a followed user, an accepted invitation, a finished download. It
// checks that the game is idle, installed and current, then asks the room
// (ITableViewOwner) to send the sit-down request. A right click opens the
// seat menu, whose chosen command goes to the room as WM_COMMAND.
//
// Seats are numbered on the wire by their layout's nID and kept by their
// position (the layout's index); the search gives positions, which the
// view turns into numbers before it asks for a seat.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "GdiObject.h"
#include "Window.h"
#include "hall/games/download/DownloadTableView.h"
#include "room/table/core/GameTable.h"
#include "room/table/core/HallLayout.h"
#include "room/table/core/SeatSearch.h"
#include "room/table/core/TableGrid.h"
#include "room/table/view/TableViewOwner.h"
#include "ui/controls/SkinScrollBar.h"

class CSkinMenu;

class CTableView : public CWindow
{
public:
    static constexpr UINT kControlId = 9803;
    static constexpr UINT kScrollBarId = 101;
    static constexpr UINT_PTR kHoverTimer = 1;   // ends the highlight when the cursor leaves
    static constexpr UINT_PTR kFocusTimer = 3;   // shrinks the search focus
    static constexpr UINT kHoverPeriod = 100;
    static constexpr UINT kFocusPeriod = 200;
    // Releases closer than this are one click: a double click asks once.
    static constexpr DWORD kClickInterval = 1000;

    CTableView();
    ~CTableView() override;

    // The hidden child window "CZViduDezoWnd"; the room shows it once Init
    // has succeeded and sizes it with itself.
    BOOL Create(HWND parent);
    void SetRoom(ITableViewOwner* room) { m_pRoom = room; }

    // Reads <folder>\vidudezo\HallConfig.xml (its integrity tag first in
    // wealth rooms) and the pictures; non-zero when the view is ready. A
    // failure has told the user.
    int Init(const std::string& gameFolder);
    BOOL LoadHallConfig(const std::string& path);
    BOOL LoadTableBitmaps();

    // The tables.
    void ClearTables();
    void SetTableCount(int count);
    CGameTable* FindTable(int index) { return m_tables.Find(index); }
    int GetTableCount() const { return m_tables.TableCount(); }
    void SetSeatUser(int table, int seat, int32_t user, int32_t face, const std::string& name, int32_t ready,
                     int32_t playing, BOOL update);
    void ClearSeat(int table, int seat);
    void SetTableStatus(int table, int32_t userState);
    BOOL IsSeatTaken(int table, int seat) const { return m_tables.IsSeatTaken(table, seat); }
    // Chip name, hint and multiples for the room's chip dialog.
    const stHallLayout& GetLayout() const { return m_layout; }

    // Taking a seat (the seat is a number).
    void RequestSit(int table, int seat, const std::string& password);
    BOOL IsGameBusy() const;
    BOOL CheckGameReady(int table, int seat);
    BOOL SetDownloadEvent(BOOL running);
    // Keeps the started upgrade agent's process; the one before is let go.
    BOOL SetUpgradeProcess(HANDLE process);
    void SitAfterDownload(int table, int seat);
    // What the lobby's game download tells this view when the room asked
    // for the game's installer.
    IDownloadTableView& DownloadLink() { return m_downloadLink; }

    // The find-seat dialog's search: TRUE when a seat was found (and shown).
    BOOL FindFreeSeat(BOOL oneEmpty, BOOL twoEmpty, BOOL occupied, BOOL emptyTable);
    void ResetSeatSearch() { m_nLastFoundTable = -1; }
    void SitAtFoundSeat();
    int GetLastFoundTable() const { return m_nLastFoundTable; }
    int GetFoundSeat() const { return m_nFoundSeat; }
    void SetLastFound(int table, int seat)
    {
        m_nLastFoundTable = table;
        m_nFoundSeat = seat;
    }
    // Where the player sat before the find-seat dialog's stand-up.
    void SetPreviousSeat(int table, int seat)
    {
        m_nPreviousTable = table;
        m_nPreviousSeat = seat;
    }
    int GetPreviousTable() const { return m_nPreviousTable; }
    int GetPreviousSeat() const { return m_nPreviousSeat; }
    void JoinInviterTable(int table, const std::string& password);
    void JoinUserTable(const stRoomUser& user);

    // Draws the whole client area as the screen shows it.
    void Draw(HDC dc, const RECT& client);

    // For tests: the clock of the click interval.
    void SetTickSource(DWORD (*tickCount)()) { m_pTickCount = tickCount; }
    const stTableGrid& GetGrid() const { return m_grid; }
    int GetHitCode() const { return m_nHitCode; }
    int GetFocusStep() const { return m_nFocusStep; }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnSize(UINT type, int width, int height) override;
    void OnTimer(UINT_PTR id) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;
    LRESULT OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) override;
    void OnRButtonUp(POINT point);
    void OnVScroll(int code, int position);
    void OnMouseWheel(int delta);

    // Shows the seat menu at the screen point; the chosen command or 0.
    virtual UINT TrackSeatMenu(CSkinMenu& menu, POINT screenPoint);

private:
    // The view as the game download sees it.
    class CDownloadLink : public IDownloadTableView
    {
    public:
        explicit CDownloadLink(CTableView& view) : m_view(view) {}
        HWND GetViewWindow() const override { return m_view.m_hWnd; }
        void SetDownloadEvent(BOOL set) override { m_view.SetDownloadEvent(set); }
        void SitAfterDownload(int table, int seat) override { m_view.SitAfterDownload(table, seat); }

    private:
        CTableView& m_view;
    };

    struct stSeatPictures
    {
        CBitmap empty;
        CBitmap seated;
        CBitmap self;
    };

    void OnCreate();
    void Relayout();
    void SyncScrollBar();
    void ScrollTo(int position);
    stSeatHit HitTest(POINT point) const;
    void SetHighlight(int code, const stGridRect& rect, bool pressed, bool occupied);
    void Repaint();
    void DrawTable(HDC dc, HDC source, const CGameTable& table, int x, int y);
    void DrawSeat(HDC dc, HDC source, const CTableSeat& seat, int x, int y);
    void DrawFocus(HDC dc, const RECT& client);
    int32_t LoginUserId() const;
    stSeatedUser LoginSeat();
    void ShowSeatMenu(const stSeatHit& hit, POINT point);
    void SitIfReady(int table, int seat, const std::string& password);
    void ShowMessage(const std::string& text, HWND owner, int seconds);
    bool LoadSeatPicture(const std::string& name, CBitmap& bitmap, int& width, int& height) const;

    ITableViewOwner* m_pRoom = nullptr;
    std::string m_strGameFolder;
    stHallLayout m_layout;
    CTableSet m_tables{m_layout};
    stTableGrid m_grid;

    std::array<CBitmap, 3> m_tablePictures;  // by table state
    std::vector<std::unique_ptr<stSeatPictures>> m_seatPictures;  // by position
    std::vector<stSeatPictureSizes> m_seatSizes;
    CBitmap m_readyMark, m_plate, m_lock, m_pattern;
    int m_nPlateWidth = 0;
    int m_nPlateHeight = 0;
    CFont m_numberFont;
    HCURSOR m_hHandCursor = nullptr;
    CSkinScrollBar m_scrollBar;

    int m_nHitCode = -1;
    stGridRect m_hitRect;
    bool m_bPressed = false;
    bool m_bOccupied = false;
    int m_nPressedCode = -1;
    int m_nLastHover = -1;
    DWORD m_dwLastRelease = 0;
    bool m_bReleasedBefore = false;
    DWORD (*m_pTickCount)() = ::GetTickCount;

    int32_t m_nMenuUser = -1;

    int m_nLastFoundTable = -1;
    int m_nFoundSeat = -1;
    int m_nPreviousTable = -1;
    int m_nPreviousSeat = -1;
    int m_nFocusX = 0;
    int m_nFocusY = 0;
    int m_nFocusStep = 0;

    HANDLE m_hDownloadEvent = nullptr;
    HANDLE m_hUpgradeProcess = nullptr;
    CDownloadLink m_downloadLink{*this};

    COLORREF m_clrName = RGB(255, 255, 255);
    COLORREF m_clrFrameLight;
    COLORREF m_clrFrameDark;
};
