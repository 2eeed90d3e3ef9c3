/*
 * Places a row of buttons by the skin's control units, paints one line of text and hands button
 * commands to the room. SetRoom supplies the skin, and LayoutButtons does nothing until both skin
 * and window exist; it runs again on each resize and text change. The layout also decides whether
 * the text fits, which OnPaint then obeys. Tips take three steps: AddTip registers a button,
 * PreTranslateMessage relays the mouse, and OnNotify answers with the button's window text.
 */
#include "room/window/DlgChatGroupBar.h"

#include "DeviceContext.h"
#include "net/util/PictureUtil.h"
#include "room/window/DlgRoom.h"
#include "room/window/RoomWindowResource.h"
#include "ui/skin/SkinConfig.h"

namespace {

constexpr COLORREF kBackground = RGB(232, 241, 255);
constexpr COLORREF kKeyColour = RGB(255, 0, 255);
constexpr int kLinkCursor = 159;
const RECT kTextRect = {5, 5, 400, 20};

// The control unit of the skin that places and paints each button, in the
// order the bar lays them out.
struct stBarButton
{
    int nUnit;
    UINT nId;
};
constexpr stBarButton kSkinnedButtons[] = {
    {10, IDC_BAR_CLOSE}, {28, IDC_BAR_GAME}, {29, IDC_BAR_FIND_SEAT}, {30, IDC_BAR_SETTINGS},
    {38, IDC_BAR_COIN_EXCHANGE},
};
// The position here is the index into m_buttons, for ButtonOf and OnInitDialog alike, so the list
// must not outgrow that array. The voice group button has no entry in kSkinnedButtons: its command
// reaches the room, but the layout never places it.
constexpr UINT kButtonIds[] = {IDC_BAR_CLOSE, IDC_BAR_GAME, IDC_BAR_FIND_SEAT, IDC_BAR_SETTINGS,
                               IDC_BAR_COIN_EXCHANGE, IDC_BAR_VOICE_GROUP};

// A negative left or right counts from the bar's right edge.
RECT ResolveBarRect(RECT rect, int width)
{
    // Each edge is resolved on its own, so a rectangle can stretch with the bar: in a width of
    // 800, left 10 and right -10 become 10 and 790.
    if (rect.left < 0)
        rect.left += width;
    if (rect.right < 0)
        rect.right += width;
    return rect;
}

}  // namespace

CSkinButton* CDlgChatGroupBar::ButtonOf(UINT id)
{
    for (size_t i = 0; i < std::size(kButtonIds); ++i)
        if (kButtonIds[i] == id)
            return &m_buttons[i];
    return nullptr;
}

CDlgChatGroupBar::CDlgChatGroupBar(HWND parent) : CDialog(IDD_CHAT_GROUP_BAR, parent) {}

CDlgChatGroupBar::~CDlgChatGroupBar()
{
    Release();
}

void CDlgChatGroupBar::SetRoom(CDlgRoom* room)
{
    m_pRoom = room;
    if (room)
        m_pSkin = room->GetSceneSkin();
}

void CDlgChatGroupBar::SetText(const std::string& text)
{
    m_strText = text;
    // Before the window exists the text is only stored; OnInitDialog lays out with it later.
    if (m_hWnd) {
        LayoutButtons();
        Invalidate();
    }
}

void CDlgChatGroupBar::Release()
{
    // The pointers are cleared first, so messages sent while the window is being destroyed find
    // neither room nor skin.
    m_pRoom = nullptr;
    m_pSkin = nullptr;
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgChatGroupBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The buttons must be attached before the layout, which skips those without a window.
    for (size_t i = 0; i < std::size(kButtonIds); ++i)
        m_buttons[i].SubclassDlgItem(kButtonIds[i], m_hWnd);
    m_background.CreateSolidBrush(kBackground);
    m_textFont.CreatePointFont(90, "宋体");
    LayoutButtons();
    ::ShowWindow(GetDlgItem(IDC_BAR_SETTINGS), SW_HIDE);
    return TRUE;
}

void CDlgChatGroupBar::OnSize(UINT type, int width, int height)
{
    CDialog::OnSize(type, width, height);
    LayoutButtons();
}

void CDlgChatGroupBar::LayoutButtons()
{
    if (!m_pSkin || !m_hWnd)
        return;
    const int width = GetClientRect().right;
    for (const stBarButton& each : kSkinnedButtons) {
        const auto unit = m_pSkin->m_mapControlUnit.find(each.nUnit);
        CSkinButton* button = ButtonOf(each.nId);
        if (unit == m_pSkin->m_mapControlUnit.end() || !button || !button->m_hWnd)
            continue;
        button->SetButtonCursor(kLinkCursor);
        // The button keeps the pictures it has; the skin's copies fill in.
        HBITMAP normal, hover, pressed;
        button->GetBitmaps(&normal, &hover, &pressed);
        // Once a button has all three pictures, later layouts make no more copies, so resizing
        // does not pile up bitmaps.
        if (!normal || !hover || !pressed) {
            button->SetBitmaps(normal ? normal : CopyBitmap(unit->second.Slot(1)),
                               hover ? hover : CopyBitmap(unit->second.Slot(2)),
                               pressed ? pressed : CopyBitmap(unit->second.Slot(3)));
            button->SetTransparentColor(kKeyColour);
        }
        button->SetShowText(FALSE);
        // The window text is the tip's source; the button does not draw it.
        button->SetWindowText(unit->second.strHelp);
        AddTip(*button);
        const RECT place = ResolveBarRect(unit->second.rc, width);
        const int buttonWidth = place.right - place.left;
        button->MoveWindow(place.left, place.top, buttonWidth, place.bottom - place.top);
        // OnInitDialog hides the settings button; showing it here would bring it back at the next
        // resize.
        if (each.nId != IDC_BAR_SETTINGS)
            button->ShowWindow(SW_SHOW);
        // An estimate: five buttons as wide as this one, and 8 pixels for each byte of text. With
        // a width of 800 and buttons of 60, 62 bytes leave 800 - 300 - 496 = 4 and fit, while 63
        // leave -4 and do not. The last button placed settles the result.
        m_bTextFits = width - 5 * buttonWidth - 8 * static_cast<int>(m_strText.size()) > 0;
    }
}

BOOL CDlgChatGroupBar::OnCommand(UINT code, UINT id, HWND control)
{
    // The bar's own ids count as handled even when no room is set; other ids go to the base class.
    for (UINT button : kButtonIds) {
        if (id == button) {
            if (m_pRoom)
                m_pRoom->OnGroupBarCommand(id);
            return TRUE;
        }
    }
    return CDialog::OnCommand(code, id, control);
}

void CDlgChatGroupBar::AddTip(HWND button)
{
    if (!m_toolTips.m_hWnd && !m_toolTips.Create(m_hWnd))
        return;
    // The bar relays the mouse to the tips itself: a tool that subclassed
    // the button would take it from its window object.
    TTTOOLINFOA info = {};
    // This size ends before lpReserved, so older common-control libraries accept the structure
    // too.
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = m_hWnd;
    // With TTF_IDISHWND the id is the button's window handle, which OnNotify gets back as idFrom.
    info.uId = reinterpret_cast<UINT_PTR>(button);
    // The tip asks for its text when it needs it, so a changed window text needs no new
    // registration.
    info.lpszText = LPSTR_TEXTCALLBACKA;
    // Every layout comes through here; asking for the tool first keeps a button from being added
    // twice.
    if (!m_toolTips.SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)))
        m_toolTips.SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL CDlgChatGroupBar::PreTranslateMessage(MSG* msg)
{
    // Only mouse messages of the bar's direct children are relayed, and they still go on to the
    // base class and the button.
    if (m_toolTips.m_hWnd && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST &&
        ::GetParent(msg->hwnd) == m_hWnd)
        m_toolTips.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CDlgChatGroupBar::OnNotify(NMHDR* header)
{
    // A tool named by its window: the button's text, at most 70 characters.
    if (header->code != TTN_NEEDTEXTA)
        return CDialog::OnNotify(header);
    auto* request = reinterpret_cast<NMTTDISPINFOA*>(header);
    if (!(request->uFlags & TTF_IDISHWND))
        return 0;
    // Room for 70 characters and the terminator, which is less than szText holds. An empty window
    // text leaves the request unanswered.
    char text[71] = {};
    ::GetWindowTextA(reinterpret_cast<HWND>(header->idFrom), text, sizeof text);
    if (text[0])
        lstrcpynA(request->szText, text, sizeof request->szText);
    return 0;
}

HBRUSH CDlgChatGroupBar::OnCtlColor(HDC dc, HWND control, UINT type)
{
    // The system uses the returned brush without taking ownership, so it is a member that lives as
    // long as the bar.
    if (type == CTLCOLOR_DLG)
        return m_background;
    return CDialog::OnCtlColor(dc, control, type);
}

void CDlgChatGroupBar::OnPaint()
{
    // Created before the early return, because BeginPaint validates the window; without it
    // WM_PAINT would keep coming.
    CPaintDC dc(m_hWnd);
    if (!m_bTextFits)
        return;
    CSelectObject font(dc, m_textFont);
    ::SetBkMode(dc, TRANSPARENT);
    // DrawText takes a writable rectangle, hence the copy. DT_NOPREFIX keeps an ampersand in the
    // text from becoming an underline.
    RECT text = kTextRect;
    ::DrawTextA(dc, m_strText.c_str(), -1, &text, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
}
