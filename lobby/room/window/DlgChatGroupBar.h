// The chat-group bar over the tables of a table room: the room's game-tree
// path and a row of skinned buttons (close the room, start or show the
// game, find a seat, coin exchange; settings hidden). The skin's control
// units place and paint the buttons; each only calls its room.
#pragma once

#include <string>

#include "Dialog.h"
#include "GdiObject.h"
#include "ui/controls/SkinButton.h"
#include "ToolTipCtrl.h"

class CDlgRoom;
class CSkinConfig;

class CDlgChatGroupBar : public CDialog
{
public:
    explicit CDlgChatGroupBar(HWND parent);
    ~CDlgChatGroupBar() override;

    // The room and, with it, the room's first skin configuration.
    void SetRoom(CDlgRoom* room);
    void SetText(const std::string& text);
    // Forgets the room and the skin and destroys the window.
    void Release();

    // The path is painted only where the buttons leave room for it.
    BOOL IsTextShown() const { return m_bTextFits; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnSize(UINT type, int width, int height) override;
    void OnPaint() override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT type) override;
    LRESULT OnNotify(NMHDR* header) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void LayoutButtons();
    CSkinButton* ButtonOf(UINT id);
    void AddTip(HWND button);

    CDlgRoom* m_pRoom = nullptr;
    CSkinConfig* m_pSkin = nullptr;
    std::string m_strText;
    BOOL m_bTextFits = FALSE;
    CBrush m_background;
    CFont m_textFont;
    CSkinButton m_buttons[6];
    CToolTipCtrl m_toolTips;
};
