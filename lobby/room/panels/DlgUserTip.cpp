/*
 * Keeps one tip window for the lobby and refills it for each user shown. GetLobbyUserTip creates
 * it on first use with a page from the registered maker, so SetFigurePageMaker has to run before
 * that. ShowTip clears the previous display, picks a place, fills in texts, face and figure, and
 * shows the window without activating it. Beside an anchor, a timer then polls the cursor and
 * hides the tip once it is over neither window. The face icon in m_hFace belongs to the tip and is
 * what OnPaint draws.
 */
#include "room/panels/DlgUserTip.h"

#include <cstdio>

#include "DeviceContext.h"
#include "net/util/FileUtil.h"
#include "net/util/MemberTitle.h"
#include "net/wire/CurrentUser.h"
#include "room/core/UserTipText.h"
#include "room/panels/PanelResource.h"

namespace {

// Where the figure page sits in the tip, and its size.
constexpr RECT kFigurePage = {150, 120, 150 + 140, 120 + 220};

CDlgUserTip* g_pUserTip = nullptr;
bool g_bUserTipCreated = false;
FigurePageMaker g_pfnMakeFigurePage = nullptr;

// A null or destroyed window counts as not under the cursor, so an anchor that has gone cannot
// keep the tip open.
bool CursorInside(HWND window, POINT cursor)
{
    if (!window || !::IsWindow(window))
        return false;
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return ::PtInRect(&rect, cursor) != FALSE;
}

}  // namespace

void SetFigurePageMaker(FigurePageMaker maker)
{
    g_pfnMakeFigurePage = maker;
}

CDlgUserTip* GetLobbyUserTip()
{
    if (!g_pUserTip) {
        auto tip = std::make_unique<CDlgUserTip>();
        if (g_pfnMakeFigurePage)
            tip->SetFigurePage(g_pfnMakeFigurePage());
        // On failure the unique_ptr frees the tip and the slot stays null, so the next call tries
        // again.
        if (!tip->Create(nullptr))
            return nullptr;
        g_pUserTip = tip.release();
        g_bUserTipCreated = true;
    }
    return g_pUserTip;
}

void DeleteLobbyUserTip()
{
    if (g_bUserTipCreated)
        delete g_pUserTip;
    g_pUserTip = nullptr;
    g_bUserTipCreated = false;
}

CDlgUserTip::CDlgUserTip() : CSkinDialog(IDD_USER_TIP, nullptr) {}

CDlgUserTip::~CDlgUserTip()
{
    if (m_hFace)
        ::DestroyIcon(m_hFace);
}

BOOL CDlgUserTip::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    RECT client = GetClientRect();
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    MoveWindow(client.left, client.top, client.right - client.left, client.bottom - client.top);
    TakeSkinsFromMainWindow();
    m_closeButton.SubclassDlgItem(IDCANCEL, m_hWnd);
    SkinCloseButton(m_closeButton);
    if (m_pFigurePage && m_pFigurePage->CreatePage(m_hWnd)) {
        ::SetWindowPos(m_pFigurePage->GetPageWindow(), nullptr, kFigurePage.left, kFigurePage.top,
                       kFigurePage.right - kFigurePage.left, kFigurePage.bottom - kFigurePage.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

BOOL CDlgUserTip::ShowTip(const stRoomUser& user, HWND anchor, POINT cursor, IRoomPanelOwner* room)
{
    // Also stops the previous anchor's timer, which would otherwise go on running when the new
    // call has no anchor.
    HideTip();
    m_hAnchor = anchor;
    const RECT tip = GetWindowRect();
    const int tipWidth = tip.right - tip.left;
    const int tipHeight = tip.bottom - tip.top;
    const int screenWidth = ::GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYFULLSCREEN);
    // Centred unless an anchor gives a better place: a 300 wide tip on a 1920 wide area starts at
    // (1920 - 300) / 2 = 810.
    int x = (screenWidth - tipWidth) / 2;
    int y = (screenHeight - tipHeight) / 2;
    if (anchor && ::IsWindow(anchor)) {
        RECT rect = {};
        ::GetWindowRect(anchor, &rect);
        const auto place =
            PlaceUserTip({rect.left, rect.top, rect.right, rect.bottom}, tipWidth, tipHeight, cursor.y, screenWidth,
                         screenHeight);
        x = place.first;
        y = place.second;
        // Started only with a live anchor; a centred tip stays until it is closed or HideTip is
        // called.
        SetTimer(kLeaveTimer, kLeavePollMs);
    }
    SetWindowPos(HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    Fill(user, room);
    ShowWindow(SW_SHOWNA);
    Invalidate();
    return TRUE;
}

void CDlgUserTip::HideTip()
{
    if (m_hFace) {
        ::DestroyIcon(m_hFace);
        m_hFace = nullptr;
    }
    KillTimer(kLeaveTimer);
    ShowWindow(SW_HIDE);
}

void CDlgUserTip::Fill(const stRoomUser& user, IRoomPanelOwner* room)
{
    stTipContext context;
    context.bHideIdentities = room && room->HidesIdentities();
    context.nLoginUserId = static_cast<uint32_t>(g_CurrentUser.nUserId);
    context.strMemberTitle = GetMemberTitle(user.nMemberLevel, -1);
    context.strLevelTitle = room ? room->GetLevelTitle(user.nScore) : std::string();
    for (const auto& [id, text] : UserTipTexts(user, context))
        ::SetDlgItemTextA(m_hWnd, id, text.c_str());

    if (m_hFace)
        ::DestroyIcon(m_hFace);
    m_hFace = nullptr;
    // ImageList_GetIcon makes a new icon that the caller must destroy, hence the release of the
    // old one above. Without a room or an image list the handle stays null and no face is drawn.
    if (HIMAGELIST faces = room ? room->GetFaceImages() : nullptr)
        m_hFace = ImageList_GetIcon(faces, user.nFigure, ILD_NORMAL);
    ShowFigure(user.nFigure);
}

void CDlgUserTip::ShowFigure(int faceIndex)
{
    const std::string folder = GetAppFolder();
    const std::string image = folder + "outshow\\" + FigureImageName(faceIndex);
    // The same page file is rewritten for each user, and it is closed before the browser is sent
    // to it so that the whole text is on disk.
    const std::string page = folder + "lumogameshow.htm";
    // A page that cannot be written leaves the browser on what it has.
    if (FILE* file = std::fopen(page.c_str(), "wb")) {
        const std::string text = FigurePageText(image);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    if (m_pFigurePage) {
        m_pFigurePage->Navigate(page, TRUE, nullptr);
        ::ShowWindow(m_pFigurePage->GetPageWindow(), SW_SHOWNA);
    }
}

void CDlgUserTip::OnPaint()
{
    // Constructed even when there is no face, since painting has to validate the window or
    // WM_PAINT would keep coming.
    CPaintDC dc(m_hWnd);
    PaintSkin(dc);
    if (!m_hFace)
        return;
    // The face control only marks the place: its screen position is mapped to client coordinates,
    // and the icon is drawn there over the skin in its own size.
    RECT marker = {};
    ::GetWindowRect(GetDlgItem(IDC_TIP_FACE), &marker);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&marker), 2);
    ::DrawIconEx(dc, marker.left, marker.top, m_hFace, 0, 0, 0, nullptr, DI_NORMAL);
}

void CDlgUserTip::OnTimer(UINT_PTR id)
{
    if (id != kLeaveTimer)
        return;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    if (CursorInside(m_hWnd, cursor) || CursorInside(m_hAnchor, cursor))
        return;
    HideTip();
}
