// The chat input bar under a room's chat panels: the input line, and the
// buttons for faces, font, quick phrases, sending and two web pages. It
// keeps typed text within a chat line's 80 bytes, hands finished lines to
// its room (Enter or the send button; Shift+Enter and Ctrl+Enter do not
// send) and passes the Up and Down keys on for recalling sent lines.
#pragma once

#include <string>

#include "Dialog.h"
#include "GdiObject.h"
#include "room/dialogs/ChatInputEdit.h"
#include "room/dialogs/ChatInputOwner.h"
#include "ui/controls/SkinButton.h"
#include "ui/controls/ToolTipCtrlEx.h"

class CDlgChatInputBar : public CDialog
{
public:
    explicit CDlgChatInputBar(HWND parent);

    void SetRoom(IChatInputOwner* room) { m_pRoom = room; }
    // The service and search pages: installation settings. Only http://
    // and https:// addresses are opened; an empty one opens nothing.
    std::string m_strServiceUrl;
    std::string m_strSearchUrl;

    CChatInputEdit& Edit() { return m_edit; }
    // Puts a recalled line into the input line, the caret at its end.
    void ShowRecalledLine(const std::string& line);

    BOOL PreTranslateMessage(MSG* msg) override;

    // What opens a web page (the shell's default action); tests put their
    // own in its place. Null restores the default.
    using PageOpener = void (*)(const std::string& url);
    static void SetPageOpener(PageOpener opener);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnSize(UINT type, int width, int height) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
    void OnOK() override {}
    void OnCancel() override {}

private:
    void SkinButtons();
    void LoadBarBitmaps();
    void Layout(int width, int height);
    void OnInputChanged();
    void Send();
    void OpenPage(const std::string& url);
    RECT ScreenRectOf(UINT id) const;

    IChatInputOwner* m_pRoom = nullptr;
    CChatInputEdit m_edit;
    CSkinButton m_btnFaces;
    CSkinButton m_btnFont;
    CSkinButton m_btnPhrases;
    CSkinButton m_btnSend;
    CSkinButton m_btnService;
    CSkinButton m_btnSearch;
    RECT m_rcClient = {0, 0, 0, 0};
    CBitmap m_bmpLeft;
    CBitmap m_bmpMiddle;
    CBitmap m_bmpRight;
    // The skin's help texts over its buttons.
    CToolTipCtrlEx m_toolTips;
};
