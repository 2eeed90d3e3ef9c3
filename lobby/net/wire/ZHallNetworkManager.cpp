/*
 * Drives the lobby's login from the messages of a hidden window. A connect event sends the login
 * request, and each queued package is dispatched by its type and then freed. A good login reply
 * fills g_CurrentUser and starts the game list, a first-login answer keeps the chosen profile for
 * the next request, and a redirect replaces the socket. The owner panel does the work outside the
 * connection and may be null, so it is checked before use.
 */
#include "net/wire/ZHallNetworkManager.h"

#include <new>

#include "AfterQueuedInput.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/LobbyPackages.h"
#include "net/wire/Package.h"
#include "net/wire/QueuedPackage.h"
#include "net/util/UserMessage.h"
#include "net/xml/XmlDom.h"

namespace {

constexpr UINT kCaptionProduct = 133;
constexpr UINT kCaptionMainTitle = 102;
const char kUnknownError[] = "服务器未知错误";
const char kUnknownErrorRelogin[] = "服务器未知错误，请重新登陆";

}  // namespace

CZHallNetworkManager::~CZHallNetworkManager()
{
    delete m_pSocket;
}

BOOL CZHallNetworkManager::Create(HWND parent)
{
    const RECT rect = {0, 0, 20, 20};
    return CreateEx(0, nullptr, "CZHallNetworkManager", WS_CHILD, rect, parent, IDC_HALL_NETWORK_MANAGER);
}

void CZHallNetworkManager::CloseConnection()
{
    if (m_pSocket) {
        m_pSocket->Shutdown();
        delete m_pSocket;
        m_pSocket = nullptr;
    }
}

BOOL CZHallNetworkManager::ConnectHost(const char* host, int port)
{
    CloseConnection();
    m_pSocket = new CZSocket;
    // Numbers this attempt, so that a late failure notice can be matched to it: the notice of
    // connect 3 is ignored once connect 4 has begun.
    ++m_nConnects;
    if (m_pSocket->ConnectHost(host, port, m_hWnd))
        return TRUE;
    // Read at once, before another call can change the thread's last error. An error of 0 is
    // replaced by WSAECONNREFUSED because OnConnect takes 0 for success.
    const int error = ::WSAGetLastError();
    // Told as a failed connect once what the user did during the name's
    // lookup has been handled.
    PostAfterQueuedInput(m_hWnd, WM_NET_CONNECT_NOT_STARTED, m_nConnects, error ? error : WSAECONNREFUSED);
    return FALSE;
}

BOOL CZHallNetworkManager::ConnectAddress(const char* address, int port)
{
    return ConnectHost(address, port);
}

BOOL CZHallNetworkManager::SendLoginRequest()
{
    if (!m_pSocket)
        return FALSE;
    stFirstLogin firstLogin;
    const bool withFirstLogin = m_bFirstLogin;
    if (withFirstLogin) {
        firstLogin.strNickName = m_strFirstNickName;
        firstLogin.nAvatar = m_nFirstAvatar;
        firstLogin.nGender = m_nFirstGender;
        firstLogin.nRegion = g_HallRecord.nRegion;
    }
    auto package =
        BuildLoginRequest(g_CurrentUser.strAccount, g_CurrentUser.strPassword, withFirstLogin ? &firstLogin : nullptr);
    if (!package)
        return FALSE;
    // Cleared once the request is built, so the profile goes out with one request only; when
    // building fails, the flag stays set for the next attempt.
    m_bFirstLogin = false;
    package->SetChecksum();
    return m_pSocket->SendData(package->GetBuffer(), int(package->GetLength()));
}

BOOL CZHallNetworkManager::RequestGameList()
{
    if (!m_pOwner)
        return FALSE;
    m_pOwner->LoadGameListThreadStart();
    return TRUE;
}

LRESULT CZHallNetworkManager::OnDisposedMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return FreeQueuedPackage(msg, wParam, lParam) ? 0 : CWindow::OnDisposedMessage(msg, wParam, lParam);
}

LRESULT CZHallNetworkManager::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NET_SOCKET:
        OnSocketEvent(wParam, lParam);
        return 0;
    case WM_NET_PACKAGE:
        OnPackage(reinterpret_cast<stPackageNotify*>(wParam), reinterpret_cast<uint8_t*>(lParam));
        return 0;
    case WM_NET_CONNECT_NOT_STARTED:
        // After CloseConnection there is no socket, so a notice still in the queue is dropped even
        // if its number is the latest.
        if (m_pSocket && wParam == m_nConnects)
            OnConnect(static_cast<int>(lParam));
        return 0;
    case WM_NET_REDIRECT_NOT_STARTED:
        if (m_pOwner)
            m_pOwner->OnHallLoginFailed("连接服务器失败");
        return 0;
    default:
        return CWindow::OnMessage(msg, wParam, lParam);
    }
}

void CZHallNetworkManager::OnSocketEvent(WPARAM handle, LPARAM event)
{
    // Skips events still queued for a socket that was closed or replaced meanwhile, recognised by
    // its handle.
    if (!m_pSocket || handle != m_pSocket->GetHandle())
        return;
    switch (WSAGETSELECTEVENT(event)) {
    case FD_READ:
        m_pSocket->OnReceive();
        break;
    case FD_CONNECT:
        m_pSocket->OnConnect(WSAGETSELECTERROR(event));
        OnConnect(WSAGETSELECTERROR(event));
        break;
    case FD_CLOSE:
        // Takes in data that arrived before the close; this must come first, since CloseConnection
        // destroys the socket.
        m_pSocket->OnReceive();
        CloseConnection();
        break;
    }
}

void CZHallNetworkManager::OnConnect(int error)
{
    if (error) {
        SkinMessageBoxId("连接登录服务器失败", kCaptionProduct, nullptr, MB_OK, 0);
        if (IHallLoginSteps* steps = GetHallLoginSteps())
            steps->RecordLoginWatch(3, 0, 0);
        if (m_pOwner)
            m_pOwner->ConnectNextLoginServer();
        return;
    }
    // A request that could not be built or sent makes the owner connect by name instead.
    if (!SendLoginRequest() && m_pOwner)
        m_pOwner->ConnectHallServerByName();
}

void CZHallNetworkManager::OnPackage(stPackageNotify* notify, uint8_t* buffer)
{
    CPackage package(buffer);
    try {
        DispatchPackage(package);
    } catch (const CXmlError&) {
        // Posted rather than sent, so the panel does not close inside this handler but when a
        // message loop gets to it, possibly that of the box below.
        if (m_pOwner)
            ::PostMessageA(m_pOwner->GetPanelWindow(), WM_CLOSE, 0, 0);
        SkinMessageBoxId("您与服务器端的连接已断开，请重新进入房间.", kCaptionMainTitle, nullptr, MB_OK, 0);
    } catch (const char*) {
        // an over-read that the handler left: the package is dropped
    } catch (const std::bad_alloc&) {
        // more than memory holds: dropped the same way
    }
    // The message handed over both allocations; they are released here after success and after
    // each exception caught above.
    delete notify;
    delete[] buffer;
}

void CZHallNetworkManager::DispatchPackage(CPackage& package)
{
    switch (package.GetType()) {
    case PKG_LOGIN:
        OnLoginReply(package);
        break;
    case PKG_LOGIN_REDIRECT:
        OnRedirect(package);
        break;
    case PKG_ONLINE_COUNTS:
        OnOnlineCounts(package);
        break;
    }
}

BOOL CZHallNetworkManager::OnLoginReply(CPackage& package)
{
    uint8_t result = 0;
    package.ReadByte(result);
    CloseStatusTip();

    if (result == 128) {
        // First login: the user chooses nickname, gender and avatar, and the
        // next login request carries them.
        if (m_pOwner && m_pOwner->RunFirstLoginDialog(m_strFirstNickName, m_nFirstGender, m_nFirstAvatar)) {
            // Set before SelectLoginServer, so that a login request resulting from it already
            // carries the profile.
            m_bFirstLogin = true;
            m_pOwner->SelectLoginServer();
        }
        return FALSE;
    }
    if (result != 0) {
        std::string text;
        try {
            package.ReadString(text);
        } catch (const char*) {
            // A refusal without a readable text still gives the user a message.
            text = kUnknownError;
        }
        if (m_pOwner)
            m_pOwner->OnHallLoginFailed(text);
        return FALSE;
    }

    IHallLoginSteps* steps = GetHallLoginSteps();
    try {
        int32_t serverVersion = 0;
        package.ReadInt(serverVersion);
        if (serverVersion > g_HallRecord.nVersion && steps)
            steps->PromptHallUpgrade(0);

        // These locals reach g_CurrentUser only after the last read, so an over-read leaves its
        // ticket, info and prepaid value as they were. The tree code, user id and login key are
        // read straight into it and may already have changed by then.
        std::string ticket;
        stUserInfo info;
        int32_t prepaid = 0;
        package.ReadString(g_CurrentUser.strTreeCode).ReadInt(g_CurrentUser.nUserId).ReadInt(g_CurrentUser.nLoginKey);
        ReadUserInfo(package.ReadString(ticket), info).ReadInt(prepaid);
        g_CurrentUser.strTicket = ticket;
        g_CurrentUser.info = info;
        // Overrides the picture number just read with the figure, widened with its sign: 5 stays
        // 5, -1 becomes 4294967295.
        g_CurrentUser.info.dwPicture = static_cast<uint32_t>(static_cast<int32_t>(info.nFigure));
        g_CurrentUser.nPrepaid = prepaid;
    } catch (const char*) {
        if (m_pOwner)
            m_pOwner->OnHallLoginFailed(kUnknownErrorRelogin);
        return FALSE;
    }

    // Older servers end the reply before these; the missing ones keep their values.
    try {
        package.ReadInt(g_CurrentUser.nServerTime)
            .ReadInt(g_CurrentUser.nLoanFlag)
            .ReadInt(g_CurrentUser.nLoanAmount)
            .ReadInt(g_CurrentUser.nLoanDueTime)
            .ReadInt(g_CurrentUser.nAntiAddiction);
    } catch (const char*) {
    }

    SaveLoginOnMainWindow();
    FinishLoginOnMainWindow(0);
    if (steps)
        steps->RefreshUserInfoPanel();
    ShowStatusTip("正在读取房间列表,请稍候...", 5000, nullptr, 0, 0);
    RequestGameList();
    if (steps)
        steps->OnHallLoginDone(1);
    return TRUE;
}

void CZHallNetworkManager::OnRedirect(CPackage& package)
{
    std::string address;
    int32_t port = 0;
    package.ReadString(address).ReadInt(port);
    // Closed only after both reads: a redirect that is too short throws before this, and the
    // present connection stays up.
    CloseConnection();
    if (ConnectAddress(address.c_str(), port))
        return;
    // The redirect's own failure is told instead of the connect's, after
    // what the user did while the address was looked up.
    ++m_nConnects;
    // The count raised above no longer matches the number ConnectHost posted: with 4 posted and
    // the count now 5, OnMessage drops that notice and only this one is told. If it cannot be
    // posted, the owner is told directly.
    if (!PostAfterQueuedInput(m_hWnd, WM_NET_REDIRECT_NOT_STARTED, 0, 0) && m_pOwner)
        m_pOwner->OnHallLoginFailed("连接服务器失败");
}

void CZHallNetworkManager::OnOnlineCounts(CPackage& package)
{
    if (!m_pOwner)
        return;
    // Each entry is two 4-byte integers, hence the 8 given to ReadCount: 3 entries take 24 bytes.
    // A count of zero or less skips the loop.
    int16_t count = 0;
    package.ReadCount(count, 4 + 4);
    for (int i = 0; i < count; ++i) {
        int32_t item = 0, users = 0;
        package.ReadInt(item).ReadInt(users);
        m_pOwner->SetOnlineCount(item, users);
    }
    // Refreshed once after the loop rather than for each item.
    m_pOwner->RefreshNodeTexts(0);
}
