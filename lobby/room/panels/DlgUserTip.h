// The small window beside a list or menu that shows one room user: ids,
// names, level, score, coins, game statistics, state, face and figure. One
// tip serves the whole lobby: made on first use, kept until the program
// ends. It hides itself once the cursor has left both the tip and the
// window it belongs to.
#pragma once

#include <memory>
#include <string>

#include "room/panels/RoomPanelOwner.h"
#include "room/users/RoomUser.h"
#include "ui/controls/SkinButton.h"
#include "ui/dialogs/WebPage.h"
#include "ui/skin/SkinDialog.h"

class CDlgUserTip : public CSkinDialog
{
public:
    // Hides the tip once the cursor has left it and its anchor.
    static constexpr UINT_PTR kLeaveTimer = 1;
    static constexpr UINT kLeavePollMs = 1000;

    CDlgUserTip();
    ~CDlgUserTip() override;

    // The page that shows the user's figure; the tip owns it. Before Create.
    void SetFigurePage(std::unique_ptr<IWebPage> page) { m_pFigurePage = std::move(page); }
    // Fills and shows the tip beside the anchor (centred without one); the
    // cursor is in screen coordinates.
    BOOL ShowTip(const stRoomUser& user, HWND anchor, POINT cursor, IRoomPanelOwner* room);
    void HideTip();

    HWND GetAnchor() const { return m_hAnchor; }

protected:
    BOOL OnInitDialog() override;
    // The close button hides the tip: the lobby keeps its one window.
    void OnCancel() override { HideTip(); }
    void OnOK() override {}
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;

private:
    void Fill(const stRoomUser& user, IRoomPanelOwner* room);
    void ShowFigure(int faceIndex);

    CSkinButton m_closeButton;
    HWND m_hAnchor = nullptr;
    HICON m_hFace = nullptr;
    std::unique_ptr<IWebPage> m_pFigurePage;
};

// Makes the figure page of the lobby's tip: the hall's browser dialog.
using FigurePageMaker = std::unique_ptr<IWebPage> (*)();
void SetFigurePageMaker(FigurePageMaker maker);

// The lobby's one tip, created on first use with a page from the maker
// (null when its window cannot be made); DeleteLobbyUserTip at exit.
CDlgUserTip* GetLobbyUserTip();
void DeleteLobbyUserTip();
