/*
 * Runs the lobby's main window from start to end. OnInitDialog checks the installation, loads the
 * two skins, binds the controls, starts the room connections and builds the panes, in an order
 * where later steps use what earlier ones made; a short timer then begins the login. After that
 * OnMessage, OnCommand and OnTimer hand events to the window's other methods. The skins, the room
 * map and the room connections are shared by these methods and borrowed by the rooms, so TearDown
 * releases them in a fixed order and only once.
 */
#include "hall/window/ViduDezoDlg.h"

#include <algorithm>

#include "Dialog.h"
#include "store/ComponentRules.h"
#include "net/wire/CurrentUser.h"
#include "hall/dialogs/DlgAbout.h"
#include "hall/dialogs/DlgHallOption.h"
#include "hall/login/OutshowImages.h"
#include "hall/login/DlgLogin.h"
#include "hall/login/LoginResource.h"
#include "ui/dialogs/DlgWebPrompt.h"
#include "ui/chat/FaceStore.h"
#include "net/util/FileUtil.h"
#include "store/GameRegistry.h"
#include "hall/res/HallResource.h"
#include "hall/start/LobbyInstance.h"
#include "ui/controls/SkinScrollBar.h"
#include "ui/skin/UiResource.h"
#include "net/util/UserMessage.h"
#include "hall/start/ViduDezoApp.h"
#include "net/util/WindowUtil.h"
#include "net/wire/ZNetworkManager.h"
#include "room/session/RoomInfo.h"
#include "room/window/DlgRoom.h"
#include "room/window/RoomChatPace.h"
#include "ui/controls/SkinMenu.h"
#include "ui/tabs/TabCore.h"

// Shared by the lobby's parts: OnInitDialog takes the enter-room wait and the chat pace from it,
// CreateRoomWindow the keep-alive period. Each is read when its timer or room is set up, so a
// later change does not reach those already running.
stHallTimings g_HallTimings;

namespace {

constexpr char kLobbyTitle[] = "Lumo游戏大厅";
// Reaches OnCommand as a command id, which reports the failed login check and opens the login
// dialog again.
constexpr UINT kLoginWaitRanOut = 2025;
constexpr int kSplitterMinLeft = 200, kSplitterMinRight = 300;
constexpr COLORREF kSplitterColour = RGB(150, 180, 220);

// Scene-skin unit numbers and the controls they place, in binding order.
struct UnitBinding
{
    int unit;
    UINT control;
};
constexpr UnitBinding kUnitBindings[] = {
    {1, IDC_MAIN_MINIMIZE}, {2, IDC_MAXIMIZE}, {12, IDC_RESTORE},   {3, IDC_CLOSE},     {0, IDC_HALL_HOME},
    {4, IDC_USER_INFO},     {5, IDC_RECHARGE}, {16, IDC_COMMUNITY}, {7, IDC_RICH_PAGE}, {17, IDC_STORE},
    {9, IDC_PANE_AREA},     {10, IDC_ROOM_TAB}, {11, IDC_PANE_TOGGLE}, {13, IDC_SPLITTER}, {15, IDC_AD_PAGE},
    {20, IDC_ROW_PREVIOUS}, {21, IDC_ROW_NEXT}, {19, IDC_HALL_OPTIONS}, {18, IDC_SERVICE}, {22, IDC_VIP},
    {23, IDC_LSHOW},
};

// The skinned buttons of the window.
constexpr UINT kButtonIds[] = {IDC_USER_INFO, IDC_STORE,      IDC_LSHOW,   IDC_HALL_HOME,     IDC_PANE_TOGGLE,
                               IDC_COMMUNITY, IDC_CLOSE,      IDC_ROW_PREVIOUS, IDC_ROW_NEXT, IDC_SERVICE,
                               IDC_VIP,       IDC_MAIN_MINIMIZE, IDC_MAXIMIZE, IDC_RESTORE,   IDC_HALL_OPTIONS,
                               IDC_RECHARGE};

} // namespace

CViduDezoDlg::CViduDezoDlg() : CSkinDialog(IDD_VIDUDEZO_DIALOG, nullptr)
{
    const int icon = TheLobbyApp().m_nDefaultGameType == 1 ? IDI_RESTORED_START : IDR_MAINFRAME;
    m_hWindowIcon = ::LoadIconA(CApplication::GetInstance(), MAKEINTRESOURCEA(icon));
    m_hIcon = m_hWindowIcon;
}

// TearDown comes first, while the window and its children still exist. After a Shutdown it returns
// at once, and only the window and the two image lists are left to free.
CViduDezoDlg::~CViduDezoDlg()
{
    TearDown();
    DestroyWindow();
    if (m_hTabButtons)
        ImageList_Destroy(m_hTabButtons);
    if (m_hTreeImages)
        ImageList_Destroy(m_hTreeImages);
}

// Returning FALSE early leaves the lobby without panes or login timers; both such paths have
// already called EndDialog.
BOOL CViduDezoDlg::OnInitDialog()
{
    if (!CheckInstallation()) {
        EndDialog(IDCANCEL);
        return FALSE;
    }

    CSkinDialog::OnInitDialog();
    // WS_OVERLAPPEDWINDOW includes the caption and the maximize box, so the second call has to
    // follow and take them off again. What remains is the sizing frame, the system menu and the
    // minimize box.
    ModifyStyle(0, WS_OVERLAPPEDWINDOW);
    ModifyStyle(WS_MAXIMIZE | WS_CAPTION | WS_MAXIMIZEBOX, 0);

    if (HMENU systemMenu = ::GetSystemMenu(m_hWnd, FALSE)) {
        ::AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(systemMenu, MF_STRING, IDM_ABOUTBOX, "关于(&A)...");
    }
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hWindowIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hWindowIcon));

    // The low byte of GetVersion is the major version; below 5 means a system before Windows 2000.
    if (LOBYTE(LOWORD(::GetVersion())) < 5)
        g_bOldWindows = TRUE;
    m_hotKey.Create(m_hWnd);
    m_hotKey.ShowWindow(SW_HIDE);
    m_setting.LoadMachineSetting();
    m_loginLog.Open(GetAppFolder() + "logInfo.xml");

    SetWindowText(kLobbyTitle);
    m_strTitle = kLobbyTitle;
    const RECT client = GetClientRect();

    // The tool tips and the button faces are read from the skins, so both skins have to be loaded
    // first.
    LoadSkins();
    // The tool tips subclass their windows; ours must come after them, so
    // that the buttons stay reachable as skinned buttons.
    AddSkinToolTips();
    BindControls();

    m_pRoomConnections = MakeWindow<CZNetworkManager>();
    if (m_pRoomConnections->Create(m_hWnd)) {
        m_pRoomConnections->SetOwner(this);
        m_pRoomConnections->StartListen();
        m_pRoomConnections->SetEnterRoomWait(g_HallTimings.enterRoomWaitSeconds);
    } else {
        // The lobby goes on without room connections; CreateRoomWindow tests for the null pointer
        // and opens no room.
        m_pRoomConnections.reset();
        SkinMessageBoxId("创建网络连接失败", IDS_PRODUCT_TITLE, m_hWnd, MB_OK, 0);
    }

    m_splitter.Attach(this, IDC_SPLITTER);
    m_splitter.SetMinSizes(kSplitterMinLeft, kSplitterMinRight);
    // A bar in the skin's key colour would show the window through, but the
    // window clips its children and never paints there: a colour of its own.
    m_splitter.SetColor(kSplitterColour);
    m_splitter.AddLeftControl(IDC_PANE_AREA);
    m_splitter.AddRightControl(IDC_ROOM_TAB);
    m_splitter.LayoutControls();

    // Creating the game tree also decides whether there is a configuration, so IsConfigured can
    // only be asked afterwards.
    CreatePanes();
    if (!m_gameTree.IsConfigured()) {
        // Without SceneConfig.xml the lobby cannot run: it ends at once
        // rather than asking how to close.
        Shutdown();
        return FALSE;
    }
    SetUpPages();
    m_userInfoPanel.SetOwner(this);
    m_userInfoPanel.Create(m_hWnd);
    m_userInfoPanel.ShowWindow(SW_SHOW);
    m_pSearchBar = MakeWindow<CDlgSearchBar>(m_hWnd);
    if (m_pSearchBar->Create(m_hWnd))
        m_pSearchBar->ShowWindow(SW_SHOW);

    Layout(client.right, client.bottom);
    Button(IDC_PANE_TOGGLE).Invalidate();
    m_gameTree.ShowWindow(SW_SHOW);
    if (HWND pane = GetDlgItem(IDC_PANE_AREA)) {
        RECT area;
        ::GetWindowRect(pane, &area);
        // Taken from the pane's real rectangle after Layout, not from the dialog template.
        m_nPaneWidth = area.right - area.left;
    }

    if (TheLobbyApp().m_nDefaultGameType == 1)
        Restore();
    else
        Maximize();
    BringToFront();

    // The login waits for a timer so that OnInitDialog can return first. A user name in the start
    // block leads to the automatic login, otherwise the dialog opens.
    SetTimer(HasStartUserName(TheLobbyApp().m_startBlock) ? kTimerAutoLogin : kTimerLoginDialog, 10);
    StartLoginWatch();
    SetTimer(kTimerSpeaking, g_HallTimings.roomChatPaceMs);

    // The window is marked last, so one that failed earlier in OnInitDialog never bears the mark.
    m_nAtom = TheLobbyApp().m_nInstanceAtom;
    MarkLobbyMainWindow(m_hWnd, m_nAtom);
    return TRUE;
}

// Reads the lobby's own component record; a version of 0 or less counts as a damaged installation.
// It has to run before LoadSkins, which reads the region stored here.
BOOL CViduDezoDlg::CheckInstallation()
{
    CGameRegistry record(kLobbyComponent, 1);
    const int32_t version = record.GetVersion();
    if (version <= 0) {
        // A system box, because no skin is loaded yet and the window itself will not open.
        SystemMessageBox(nullptr, "Lumo游戏大厅已被破坏,请重新下载并安装Lumo游戏大厅", kLobbyTitle, MB_OK);
        OpenInBrowser(GetRegionLink("MainUrl"));
        return FALSE;
    }
    g_HallRecord.nVersion = version;
    const int32_t region = record.GetRegion();
    // Zero and negative values become 0, the value that LoadSkins tests for when it maps the
    // community button.
    g_HallRecord.nRegion = region > 0 ? region : 0;
    return TRUE;
}

void CViduDezoDlg::LoadSkins()
{
    m_pHintPopup = MakeWindow<CDlgTimedHint>(m_hWnd);
    m_pHintPopup->Create(m_hWnd);
    m_pHintPopup->ShowWindow(SW_HIDE);
    // The hint window is made before the skins so that this text can stand while they load.
    ShowStatusTip("正在启动游戏大厅......", 0, nullptr, 0, 0);

    m_pSceneSkin = std::make_unique<CSkinConfig>(TRUE);
    m_pDialogSkin = std::make_unique<CSkinConfig>(FALSE);
    for (CSkinConfig* skin : {m_pSceneSkin.get(), m_pDialogSkin.get()}) {
        for (const UnitBinding& binding : kUnitBindings) {
            // In a region other than 0 the community button is mapped in neither skin; with region
            // 5, unit 16 is passed over both times.
            if (binding.control != IDC_COMMUNITY || g_HallRecord.nRegion == 0)
                skin->AddUnitIdMap(binding.unit, binding.control);
        }
    }
    const std::string folder = GetAppFolder();
    m_pSceneSkin->LoadSkinXml(folder + "skin\\SceneSkin.xml");
    m_pSceneSkin->LoadPhrases(folder + "config\\phrase.xml");
    m_pDialogSkin->LoadSkinXml(folder + "skin\\dlgbk.xml");
    // A borrowed global pointer: TearDown clears it before the scene skin is freed.
    g_pSkinConfig = m_pSceneSkin.get();
    // The main window paints itself from the scene skin; the other dialogs
    // take the two crosswise.
    m_pFrameSkin = m_pSceneSkin.get();
    m_pControlSkin = m_pDialogSkin.get();
    CSkinScrollBar::LoadSharedBitmaps(folder + "skin\\scrollbar\\");
}

void CViduDezoDlg::BindControls()
{
    // The buttons have to be subclassed before ApplyUnitSkins, which works on them as skinned
    // buttons.
    for (UINT id : kButtonIds)
        m_buttons[id].SubclassDlgItem(id, m_hWnd);
    ApplyUnitSkins();
    // The web buttons carry their captions over the skin's faces.
    for (UINT id : {IDC_HALL_HOME, IDC_USER_INFO, IDC_STORE, IDC_VIP, IDC_RECHARGE, IDC_LSHOW, IDC_COMMUNITY,
                    IDC_SERVICE}) {
        Button(id).SetShowText(TRUE);
        Button(id).SetFont(GetFont(), FALSE);
    }
}

void CViduDezoDlg::AddSkinToolTips()
{
    m_toolTip.Create(m_hWnd);
    for (CSkinConfig* skin : {m_pSceneSkin.get(), m_pDialogSkin.get()}) {
        for (const auto& [controlId, unit] : skin->m_mapUnit) {
            // A skin may describe units that this window has no control for, or units without a
            // help text; both are passed over.
            HWND control = GetDlgItem(controlId);
            if (control && !unit.strHelp.empty())
                m_toolTip.AddWindowTool(control, unit.strHelp);
        }
    }
}

void CViduDezoDlg::CreatePanes()
{
    m_categoryTabs.SubclassDlgItem(IDC_CATEGORY_TAB, m_hWnd);
    // The owner and the hub are set before Create, so that anything the tree does while it is
    // being created already has them.
    m_gameTree.SetOwner(this);
    m_gameTree.AdminTools().SetHub(this);
    m_gameTree.Create(m_categoryTabs.m_hWnd);
}

WORD CViduDezoDlg::GetBossKey() const
{
    // The setting is an int; only its low 16 bits are handed out.
    return static_cast<WORD>(m_setting.UserDefineBossKey);
}

void CViduDezoDlg::SetBossKey(WORD value)
{
    m_setting.UserDefineBossKey = value;
}

WORD CViduDezoDlg::GetShowTopKey() const
{
    return static_cast<WORD>(m_setting.UserDefineShowTopKey);
}

void CViduDezoDlg::BringToFront()
{
    BringWindowToFront(m_hWnd);
}

void CViduDezoDlg::SaveLoginHistory()
{
    stLoginRecord record;
    record.strUserName = g_CurrentUser.strAccount;
    record.nUin = g_CurrentUser.nUserId;
    record.strPassword = g_CurrentUser.strPassword;
    record.nFlag1 = TheLobbyApp().m_bAutoLogin;
    m_loginLog.AddUser(record);
    m_loginLog.SetLoggedUser(record.strUserName);
    m_loginLog.Save();
    // Wiped only after Save, because AddUser takes the password from this record.
    WipeString(record.strPassword);
}

void CViduDezoDlg::RemoveSavedLogin(const std::string& userName)
{
    m_loginLog.RemoveUser(userName);
    m_loginLog.Save();
}

// Only flag 0 completes a login; with another value neither the settings nor the hot keys change.
void CViduDezoDlg::FinishLogin(int flag)
{
    if (flag != 0)
        return;
    // The hot keys are part of the personal settings, so these are loaded before the keys are
    // registered.
    m_setting.LoadPersonalSetting(std::to_string(g_CurrentUser.nUserId));
    m_hotKey.RegisterHotKeys();
    Button(IDC_HALL_OPTIONS).ShowWindow(m_bPaneHidden ? SW_HIDE : SW_SHOW);
    m_loginWatch.ClearResults();
}

BOOL CViduDezoDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;  // Escape never closes the lobby
    return CSkinDialog::PreTranslateMessage(msg);
}

// Cases that return have dealt with the message; those that break leave it to the base class at
// the end.
LRESULT CViduDezoDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SYSCOMMAND:
        // The system uses the low four bits of this wParam for itself, so they are masked off
        // before the comparison.
        if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
            OnSysCommand(static_cast<UINT>(wParam), lParam);
            return 0;
        }
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(m_hWindowIcon);
    case WM_PRINTCLIENT:
        // What lies behind a see-through child (the scroll link).
        if (!::IsIconic(m_hWnd))
            PrintSkin(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_NCLBUTTONDBLCLK: {
        // Non-client messages carry screen coordinates, hence the conversion. The cast to short
        // keeps the sign on a monitor left of the main one: a low word of 65516 becomes -20.
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ScreenToClient(m_hWnd, &point);
        OnCaptionDoubleClick(point, ::GetSystemMetrics(SM_CYCAPTION));
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        OnCaptionDoubleClick(point, 109);
        return 0;
    }
    case WM_COPYDATA:
        return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_QUERYENDSESSION:
        // The session may end only when the base class agrees and no room has a game open.
        return Default() && NoGameRunning();
    case WM_ENDSESSION:
        RefuseWhileGameRuns();
        return Default();
    case WM_ROOM_CLOSE_REQUEST:
        RunRoomCloseRequest(*this, lParam);
        return 0;
    case WM_TAB_SELECTED:
        // Both tab controls send this message, and lParam tells which. One from another window
        // goes on to the base class.
        if (reinterpret_cast<HWND>(lParam) == m_categoryTabs.m_hWnd) {
            OnCategorySelected(static_cast<int>(wParam));
            return 0;
        }
        if (reinterpret_cast<HWND>(lParam) != m_roomTabs.m_hWnd)
            break;
        return OnRoomTabMessage(msg, wParam, lParam);
    case WM_TAB_RBUTTONUP:
    case WM_TAB_DBLCLK:
        return OnRoomTabMessage(msg, wParam, lParam);
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        if (CSkinMenu::HandleMenuMessage(msg, lParam))
            return TRUE;
        break;
    case WM_DISPLAYCHANGE: {
        // The default handling comes first; then the window is hidden and placed again, so that it
        // takes the size of the new screen.
        const LRESULT result = Default();
        ShowWindow(SW_HIDE);
        if (TheLobbyApp().m_nDefaultGameType == 1)
            Restore();
        else
            Maximize();
        return result;
    }
    case WM_SHOW_LOGIN_NOTICES:
        ShowLoginNotices(static_cast<int>(wParam));
        return 0;
    case WM_ROOM_NOT_CONNECTED:
        ShowRoomNotConnected();
        return 0;
    case WM_SPLITTER_MOVED:  // by wParam pixels
        OnSplitterMoved(static_cast<int>(wParam));
        return 0;
    default:
        break;
    }
    return CSkinDialog::OnMessage(msg, wParam, lParam);
}

BOOL CViduDezoDlg::OnCommand(UINT code, UINT id, HWND control)
{
    switch (id) {
    case IDC_CLOSE:
        AskClose();
        return TRUE;
    case IDC_USER_INFO:
        OpenUserInfo();
        return TRUE;
    case ID_CLOSE_ROOM_TAB:
        // The room is the one ShowRoomTabMenu remembered, which need not be the tab in front. If
        // it has closed since, CloseRoom does nothing.
        CloseRoom(m_nMenuRoomId, FALSE);
        return TRUE;
    case WM_ENTER_ROOM_TIMEOUT:
        // For this command the lParam carries a room id, not a control's window.
        OnEnterRoomTimeout(static_cast<int>(reinterpret_cast<LPARAM>(control)));
        return TRUE;
    case IDC_PANE_TOGGLE:
        TogglePane();
        return TRUE;
    case IDC_ROW_PREVIOUS:
    case IDC_ROW_NEXT: {
        // Only the lower end is held here, at 0. The upper end depends on how many buttons fit,
        // which LayoutWebButtonRow works out.
        m_nRowScroll = std::max(0, m_nRowScroll + (id == IDC_ROW_NEXT ? 1 : -1));
        const RECT client = GetClientRect();
        Layout(client.right, client.bottom);
        return TRUE;
    }
    case IDC_MAIN_MINIMIZE:
        MinimizeWithOwnedWindows(m_hWnd);
        return TRUE;
    case IDC_MAXIMIZE:
        Maximize();
        return TRUE;
    case IDC_RESTORE:
        Restore();
        return TRUE;
    case IDC_HALL_OPTIONS:
        OnHallOptions();
        return TRUE;
    case IDC_STORE:
    case IDC_RICH_PAGE:
    case IDC_LSHOW:
    case IDC_HALL_HOME:
    case IDC_COMMUNITY:
    case IDC_SERVICE:
    case IDC_VIP:
    case IDC_RECHARGE:
        OnWebCommand(id);
        return TRUE;
    case kLoginWaitRanOut:
        SkinMessageBoxId("无法验证登录信息！", 133, m_hWnd, MB_OK, 0);
        RecordLoginWatch(4, 0, 0);
        ShowLoginDialog();
        Invalidate();
        return TRUE;
    default:
        break;
    }
    if (id == IDOK || id == IDCANCEL)
        return TRUE;  // Enter and the dialog manager's cancel never end the lobby
    return CSkinDialog::OnCommand(code, id, control);
}

void CViduDezoDlg::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (::IsIconic(m_hWnd)) {
        const RECT client = GetClientRect();
        ::DrawIcon(dc, (client.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2,
                   (client.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2, m_hWindowIcon);
    } else {
        PaintSkin(dc);
        // The hall page is a window of its own and has to paint again after the skin behind it.
        if (HallPageWindow())
            ::InvalidateRect(HallPageWindow(), nullptr, TRUE);
    }
    ::EndPaint(m_hWnd, &paint);
}

void CViduDezoDlg::OnSize(UINT type, int width, int height)
{
    CSkinDialog::OnSize(type, width, height);
    // Sizes also arrive before LoadSkins has run and after TearDown has dropped the skin; there is
    // nothing to lay out then.
    if (type == SIZE_MINIMIZED || !m_pSceneSkin)
        return;
    // The size is capped at that of a maximized window on the main screen, so the controls are
    // never laid out beyond it.
    Layout(std::min(width, ::GetSystemMetrics(SM_CXMAXIMIZED)), std::min(height, ::GetSystemMetrics(SM_CYMAXIMIZED)));
    // Every pane repaints: moved controls leave their old pictures behind.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Cases that call KillTimer are meant to run once; the others come round again.
void CViduDezoDlg::OnTimer(UINT_PTR id)
{
    // While the window is closing, each timer that still fires is removed without doing its work,
    // so no login or room opens then.
    if (m_bClosing) {
        KillTimer(id);
        Default();
        return;
    }
    switch (id) {
    case kTimerLoginDialog:
        KillTimer(id);
        CloseStatusTip();
        ShowLoginDialog();
        break;
    case kTimerSpeaking:
        AllowNextRoomChatLine();
        break;
    case kTimerStartBlock:
        HandleStartBlock();
        break;
    case kTimerAutoLogin:
        KillTimer(id);
        // When the automatic login cannot begin, the dialog opens with the focus on the password,
        // as the start block already gave a user name. The pointer is tested because the dialog
        // may be gone again when ShowLoginDialog returns.
        if (!BeginHallLogin()) {
            ShowLoginDialog();
            if (m_pLoginDlg)
                ::SetFocus(m_pLoginDlg->GetDlgItem(IDC_LOGIN_PASSWORD));
        }
        break;
    case kTimerRepaint:
        KillTimer(id);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    case kTimerAntiAddiction:
        OnAntiAddictionTick();
        break;
    case kTimerRunRoom:
        KillTimer(id);
        OpenRunRoom();
        break;
    default:
        break;
    }
    Default();
}

void CViduDezoDlg::OnLButtonDown(UINT flags, POINT point)
{
    // The window has no caption, so a press on its own surface is passed on as one on a caption
    // and the system moves the window. WM_NCLBUTTONDOWN wants screen coordinates. A maximized
    // window stays where it is.
    if (!::IsZoomed(m_hWnd)) {
        ::ClientToScreen(m_hWnd, &point);
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
        return;
    }
    CSkinDialog::OnLButtonDown(flags, point);
}

void CViduDezoDlg::OnClose()
{
    AskClose();
}

void CViduDezoDlg::OnDestroy()
{
    ::RemovePropA(m_hWnd, kMainWindowProperty);
    CSkinDialog::OnDestroy();
}

void CViduDezoDlg::OnHotKey(int, UINT, UINT)
{
    BringWindowToFront(m_hWnd);
}

void CViduDezoDlg::OnSysCommand(UINT, LPARAM)
{
    CDlgAbout about(m_hWnd);
    about.DoModal();
}

void CViduDezoDlg::OnCaptionDoubleClick(POINT clientPoint, int band)
{
    // With a frame 3 high and a band of 109, rows 0 to 111 act as the caption and a double click
    // at row 112 does nothing.
    if (clientPoint.y >= ::GetSystemMetrics(SM_CYDLGFRAME) + band)
        return;
    // The visible maximize button serves as the sign that the window is in its normal size.
    if (Button(IDC_MAXIMIZE).IsWindowVisible())
        Maximize();
    else
        Restore();
}

void CViduDezoDlg::OnHallOptions()
{
    CDlgHallOption options(m_setting.DbclkEnter, m_setting.NoShowFull, m_setting.ShowServer, m_hWnd);
    // Cancel leaves the settings file and the tree as they are.
    if (options.DoModal() != IDOK)
        return;
    m_setting.SavePersonalSetting(std::to_string(g_CurrentUser.nUserId));
    // The tree's filters changed: it is built again from the local files.
    m_gameTree.ReloadGameList();
}

void CViduDezoDlg::Shutdown()
{
    TearDown();
    EndDialog(IDCANCEL);
}

// Called from Shutdown and again from the destructor, so the flag is set before any work; a call
// that comes in during the teardown also returns at once.
void CViduDezoDlg::TearDown()
{
    if (m_bTornDown)
        return;
    m_bTornDown = TRUE;
    LeaveWaits(true);
    m_loginWatch.Stop();
    // The configuration threads stop before anything they reach goes.
    m_gameTree.Release();
    // The login dialog's cancel may be what tears down: it only hides here
    // and goes with the window.
    if (m_pLoginDlg && m_pLoginDlg->m_hWnd)
        m_pLoginDlg->ShowWindow(SW_HIDE);
    m_pStartMessage.reset();
    CloseUserInfo();
    // The buttons let go of their faces here, before the skins are reset at the end.
    for (auto& [id, button] : m_buttons) {
        if (button.m_hWnd)
            button.SetBitmaps(nullptr, nullptr, nullptr);
    }
    // Cleared only while it still points to this window's skin, so that another one set since is
    // left alone.
    if (g_pSkinConfig == m_pSceneSkin.get())
        g_pSkinConfig = nullptr;
    m_pFrameSkin = m_pControlSkin = nullptr;
    if (m_pHintPopup) {
        // The window is destroyed before its object is freed.
        m_pHintPopup->DestroyWindow();
        m_pHintPopup.reset();
    }
    // The rooms leave before their connections go.
    for (auto& [id, room] : m_rooms) {
        // The rooms are released directly and not through CloseRoom, which would still move tabs,
        // lay out the window and start a repaint timer.
        room->LeaveRoom();
        ReleaseRoomWindow(room);
    }
    m_rooms.clear();
    if (m_pRoomConnections) {
        m_pRoomConnections->CloseAll();
        m_pRoomConnections.reset();
    }
    for (auto& notice : m_notices)
        notice.reset();
    // The skins go last, since the rooms and the frame held plain pointers to them until now.
    m_pSceneSkin.reset();
    m_pDialogSkin.reset();
}
