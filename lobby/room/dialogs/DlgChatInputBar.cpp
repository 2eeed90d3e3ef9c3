/*
 * Runs the chat input bar: it dresses and places the controls, paints the background, and turns
 * input into calls on the room. Text changes arrive as EN_CHANGE and are held to the byte limit
 * before Enter or the send button trims the line and hands it over. The room pointer may be null,
 * in which case the choosers do nothing and typed text stays in the line. The room must be set
 * before the dialog is created for the buttons to get their skin.
 */
#include "room/dialogs/DlgChatInputBar.h"

#include <shellapi.h>

#include <utility>

#include "DeviceContext.h"
#include "net/util/FileUtil.h"
#include "net/util/PictureUtil.h"
#include "net/util/UserMessage.h"
#include "room/dialogs/DialogsResource.h"
#include "room/dialogs/core/ChatLineRules.h"
#include "ui/core/LinkLaunch.h"
#include "ui/core/TextCut.h"
#include "ui/skin/SkinConfig.h"
#include "ui/skin/UiResource.h"

namespace {

void OpenWithShell(const std::string& url)
{
    ::ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Shared by all bars, as the setter is static.
CDlgChatInputBar::PageOpener g_pageOpener = &OpenWithShell;

SIZE SizeOf(HWND window)
{
    RECT rect;
    ::GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

SIZE SizeOf(const CBitmap& bitmap)
{
    BITMAP info = {};
    // A missing picture counts as 0 by 0, so painting skips it and gives it no width in the layout
    // of the strip.
    if (!bitmap.GetSafeHandle() || !bitmap.GetBitmap(&info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

void CDlgChatInputBar::SetPageOpener(PageOpener opener)
{
    g_pageOpener = opener ? opener : &OpenWithShell;
}

CDlgChatInputBar::CDlgChatInputBar(HWND parent) : CDialog(IDD_CHAT_INPUT_BAR, parent) {}

BOOL CDlgChatInputBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edit.SubclassDlgItem(IDC_CHAT_INPUT, m_hWnd);
    // The room is read at each key press, so one set or cleared after this point is respected.
    m_edit.onArrowKey = [this](int direction) {
        if (m_pRoom)
            m_pRoom->RecallSentLine(direction);
    };
    m_btnSend.SubclassDlgItem(IDC_CHAT_SEND, m_hWnd);
    m_btnFaces.SubclassDlgItem(IDC_CHAT_FACES, m_hWnd);
    m_btnFont.SubclassDlgItem(IDC_CHAT_FONT, m_hWnd);
    m_btnPhrases.SubclassDlgItem(IDC_CHAT_PHRASES, m_hWnd);
    m_btnService.SubclassDlgItem(IDC_CHAT_SERVICE, m_hWnd);
    m_btnSearch.SubclassDlgItem(IDC_CHAT_SEARCH, m_hWnd);
    // The buttons must be attached to their windows by now, because skinning moves them and gives
    // them pictures.
    SkinButtons();
    LoadBarBitmaps();
    // A rich edit sends no EN_CHANGE until asked to. Without this mask the length limit would not
    // be applied while typing.
    m_edit.SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
    return TRUE;
}

void CDlgChatInputBar::SkinButtons()
{
    CSkinConfig* skin = m_pRoom ? m_pRoom->GetChatSkin() : nullptr;
    if (!skin)
        return;
    // The ControlUnit of the room's skin behind each button.
    const std::pair<CSkinButton*, int> buttons[] = {
        {&m_btnSend, 5}, {&m_btnFaces, 6}, {&m_btnFont, 7}, {&m_btnPhrases, 8}, {&m_btnService, 39}, {&m_btnSearch, 40},
    };
    for (const auto& [button, unitId] : buttons) {
        // A unit absent from the skin leaves its button with the place and pictures it had.
        const auto unit = skin->m_mapControlUnit.find(unitId);
        if (unit == skin->m_mapControlUnit.end())
            continue;
        // The button keeps the pictures it has; the skin's copies fill in.
        HBITMAP normal, hover, pressed;
        button->GetBitmaps(&normal, &hover, &pressed);
        // Each picture is decided separately: a button with a normal picture but no hover picture
        // keeps the first and takes a copy for the second. Copies leave the skin's own bitmaps
        // with the skin.
        button->SetBitmaps(normal ? normal : CopyBitmap(unit->second.Slot(1)),
                           hover ? hover : CopyBitmap(unit->second.Slot(2)),
                           pressed ? pressed : CopyBitmap(unit->second.Slot(3)));
        button->SetTransparentColor(RGB(255, 0, 255));
        const RECT& place = unit->second.rc;
        button->MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top);
        if (unit->second.strHelp.empty())
            continue;
        // The tooltip window is created at the first button with a help text and reused for the
        // others.
        if (!m_toolTips.m_hWnd)
            m_toolTips.Create(m_hWnd);
        m_toolTips.AddWindowTool(*button, unit->second.strHelp);
    }
}

void CDlgChatInputBar::LoadBarBitmaps()
{
    const std::string skin = GetAppFolder() + "skin\\";
    LoadBitmapFile(skin + "chatbottomleft.bmp", m_bmpLeft);
    LoadBitmapFile(skin + "chatbottommid.bmp", m_bmpMiddle);
    LoadBitmapFile(skin + "chatbottomright.bmp", m_bmpRight);
}

void CDlgChatInputBar::OnSize(UINT type, int width, int height)
{
    CDialog::OnSize(type, width, height);
    m_rcClient = RECT{0, 0, width, height};
    // WM_SIZE can arrive before OnInitDialog has attached the edit; there is nothing to lay out
    // then.
    if (m_edit.m_hWnd)
        Layout(width, height);
}

void CDlgChatInputBar::Layout(int width, int height)
{
    // From the right edge: search, service, phrases, font, faces and send,
    // 5 pixels apart, on one line; the input line fills what is left.
    const int top = (height - 15) / 2;
    // The added 5 cancels the gap taken before the first button. At width 600 this is 596; a
    // search button 50 wide then starts at 541 and ends at 591, 9 pixels from the edge.
    int right = width - 9 + 5;
    for (CSkinButton* button : {&m_btnSearch, &m_btnService, &m_btnPhrases, &m_btnFont, &m_btnFaces, &m_btnSend}) {
        const SIZE size = SizeOf(*button);
        // After the loop this holds the left edge of the send button, which bounds the input line.
        right -= 5 + size.cx;
        button->SetWindowPos(nullptr, right, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const SIZE send = SizeOf(m_btnSend);
    // The edit starts at 7 and ends 5 pixels before the send button: with that button at 300 it is
    // 288 wide and ends at 295.
    m_edit.MoveWindow(7, 3, right - 5 - 7, send.cy + 1);
    Invalidate();
}

void CDlgChatInputBar::OnPaint()
{
    // The left and right ends at their own sizes, the middle stretched
    // between them; the dialog colour where a picture is missing.
    CPaintDC dc(m_hWnd);
    ::FillRect(dc, &m_rcClient, ::GetSysColorBrush(COLOR_BTNFACE));
    const int width = m_rcClient.right;
    const SIZE left = SizeOf(m_bmpLeft), middle = SizeOf(m_bmpMiddle), right = SizeOf(m_bmpRight);
    CMemoryDC source(dc);
    // The source is read at its full size; the drawn width alone may differ, which is what
    // stretches the middle.
    const auto draw = [&](const CBitmap& bitmap, SIZE size, int x, int drawnWidth) {
        if (!size.cx)
            return;
        CSelectObject selected(source, bitmap.GetSafeHandle());
        ::StretchBlt(dc, x, 0, drawnWidth, size.cy, source, 0, 0, size.cx, size.cy, SRCCOPY);
    };
    draw(m_bmpLeft, left, 0, left.cx);
    // With a bar 600 wide and ends of 20 and 30, the middle covers 550 pixels from x 20.
    draw(m_bmpMiddle, middle, left.cx, width - left.cx - right.cx);
    draw(m_bmpRight, right, width - right.cx, right.cx);
}

BOOL CDlgChatInputBar::OnCommand(UINT code, UINT id, HWND control)
{
    // Tested before the click check below, which would pass this notification on to the base
    // class.
    if (id == IDC_CHAT_INPUT && code == EN_CHANGE) {
        OnInputChanged();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CDialog::OnCommand(code, id, control);
    switch (id) {
    case IDC_CHAT_SEND:
        Send();
        return TRUE;
    case IDC_CHAT_FONT:
        // The focus returns to the input line after the chooser, so typing can go on at once.
        if (m_pRoom)
            m_pRoom->OpenFontChooser(ScreenRectOf(id));
        ::SetFocus(m_edit);
        return TRUE;
    case IDC_CHAT_FACES:
        if (m_pRoom)
            m_pRoom->OpenFacePicker(ScreenRectOf(id));
        ::SetFocus(m_edit);
        return TRUE;
    case IDC_CHAT_PHRASES:
        if (m_pRoom)
            m_pRoom->OpenPhraseMenu();
        return TRUE;
    case IDC_CHAT_SERVICE:
        OpenPage(m_strServiceUrl);
        return TRUE;
    case IDC_CHAT_SEARCH:
        OpenPage(m_strSearchUrl);
        return TRUE;
    default:
        return CDialog::OnCommand(code, id, control);
    }
}

RECT CDlgChatInputBar::ScreenRectOf(UINT id) const
{
    RECT rect = {};
    ::GetWindowRect(GetDlgItem(static_cast<int>(id)), &rect);
    return rect;
}

void CDlgChatInputBar::OnInputChanged()
{
    // GetText counts bytes, the unit of the limit; a character count would let double-byte text
    // run over it.
    const std::string text = m_edit.GetText();
    // Clearing the line after a send needs neither formatting nor a check.
    if (text.empty())
        return;
    if (text.size() <= kChatLineLimit) {
        CHARFORMAT2A format = {};
        format.cbSize = sizeof format;
        format.dwMask = CFM_BOLD | CFM_COLOR | CFM_SIZE | CFM_FACE;
        // Heights are in twips, 20 to a point, so 180 is 9 points.
        format.yHeight = 180;
        format.crTextColor = RGB(0, 0, 0);
        lstrcpynA(format.szFaceName, "宋体", LF_FACESIZE);
        m_edit.SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
        return;
    }
    // A cut never splits a character. Setting the text changes it again,
    // within the limit this time, so the message shows once.
    m_edit.SetWindowText(CutLobbyText(text, kChatLineLimit));
    // Replacing the text loses the caret position, so it is put back at the end, where typing
    // continues.
    const long end = m_edit.GetTextLength();
    m_edit.SetSel(end, end);
    const auto warn = [this] {
        SkinMessageBoxId("键入的消息字数限制是" + std::to_string(kChatLineLimit) + "字符！", IDS_PRODUCT_TITLE,
                         m_hWnd, MB_OK, 0);
    };
    // The warning comes last because the room may delete the bar once the modal step is over; no
    // member may be used after it.
    if (m_pRoom)
        m_pRoom->KeepOpenDuring(warn);
    else
        warn();
}

void CDlgChatInputBar::Send()
{
    const std::string line = TakeChatLine(m_edit.GetText());
    // A blank line is not sent and is left in the edit, as is text typed while there is no room.
    if (!line.empty() && m_pRoom) {
        m_pRoom->SendChatLine(line);
        m_edit.SetWindowText("");
    }
    ::SetFocus(m_edit);
}

void CDlgChatInputBar::ShowRecalledLine(const std::string& line)
{
    // A recalled line goes through the same change handling as a typed one, including the length
    // limit.
    m_edit.SetWindowText(line);
    const long end = m_edit.GetTextLength();
    m_edit.SetSel(end, end);
}

void CDlgChatInputBar::OpenPage(const std::string& url)
{
    // The toolkit's rule for links: the shell opens web addresses only.
    if (IsWebLink(url))
        g_pageOpener(url);
}

BOOL CDlgChatInputBar::PreTranslateMessage(MSG* msg)
{
    // Escape is swallowed here, before the dialog handling could treat it as a cancel.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;
    // The high bit of GetKeyState means the key is held. Enter with Ctrl or Shift falls through to
    // the base class; plain Enter sends whichever of the bar's controls has the focus.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && ::GetFocus() &&
        !(::GetKeyState(VK_CONTROL) & 0x8000) && !(::GetKeyState(VK_SHIFT) & 0x8000)) {
        Send();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
