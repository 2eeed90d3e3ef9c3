// The game tree panel's part of the hall login: the wait for the remote
// configuration, the choice of a login server, the ring of the others, the
// refusal, and what follows an accepted login.
#include <cstdlib>
#include <ctime>

#include "AfterQueuedInput.h"

#include "hall/login/DlgFirstLogin.h"
#include "hall/login/HallConfigLoader.h"
#include "hall/login/RefusedWebBases.h"
#include "hall/panels/DlgGameTree.h"
#include "hall/panels/WebStartControl.h"
#include "net/http/StepBound.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/ZHallNetworkManager.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
constexpr UINT kCaptionAppTitle = 133;

void RecordLoginWatch(int code)
{
    if (IHallLoginSteps* steps = GetHallLoginSteps())
        steps->RecordLoginWatch(code, 0, 0);
}

} // namespace

BOOL CDlgGameTree::ConnectHallServer()
{
    if (!m_pConfig)
        return FALSE;
    const std::string folder = GetAppFolder();
    const bool localCopies = FileExists(folder + "config.xml") && FileExists(folder + "region.xml");
    // The user-interface thread waits for a config.xml, less long when an
    // earlier run left copies to fall back on; its windows paint meanwhile.
    // Once every thread has given up, none is coming: the wait ends.
    if (!m_pConfig->IsConfigLoaded()) {
        const int limit = localCopies ? g_GameTreeTimings.pollsWithLocalCopies : g_GameTreeTimings.pollsWithoutCopies;
        for (int polls = 0;;) {
            CStepBound::Pause(g_GameTreeTimings.configPollMs);
            if (polls++ > limit || m_pConfig->IsConfigLoaded() || !m_pConfig->IsFetching())
                break;
        }
    }
    // Whatever arrived, or the copies of an earlier run.
    m_pConfig->ReadLocalConfigFiles();
    const std::vector<stLoginServer> servers = m_pConfig->GetValues().remote.loginServers;
    if (servers.empty()) {
        // The wait above held what the user did meanwhile: that comes first.
        if (!PostAfterQueuedInput(m_hWnd, WM_NO_LOGIN_SERVERS, 0, 0))
            OnNoLoginServers();
        return FALSE;
    }
    return ConnectLoginServers(servers);
}

void CDlgGameTree::OnNoLoginServers()
{
    // Web bases the address reader refused were never asked: the message
    // names them.
    SkinMessageBoxId(NoLoginServerText(RefusedWebBases(m_pConfig->GetWebBases())), kCaptionAppTitle, nullptr, MB_OK,
                     0);
    RecordLoginWatch(0);
}

BOOL CDlgGameTree::ConnectLoginServers(const std::vector<stLoginServer>& servers)
{
    m_servers = servers;
    DeleteConnection();
    auto connection = MakeWindow<CZHallNetworkManager>();
    connection->SetOwner(this);
    if (!connection->Create(m_hWnd)) {
        SkinMessageBoxId("创建网络连接失败", kCaptionMainTitle, nullptr, MB_OK, 0);
        RecordLoginWatch(1);
        return FALSE;
    }
    m_pConnection = std::move(connection);
    SelectLoginServer();
    return TRUE;
}

BOOL CDlgGameTree::SelectLoginServer()
{
    if (!m_pConnection || m_servers.empty())
        return FALSE;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int index = std::rand() % static_cast<int>(m_servers.size());
    // The last server of the preferred provider wins over the draw.
    const int preferred = m_pConfig->GetValues().preferredIsp;
    for (size_t i = 0; i < m_servers.size(); ++i) {
        if (m_servers[i].isp == preferred)
            index = static_cast<int>(i);
    }
    m_nFirstTried = index;
    ConnectToServer(index);
    return TRUE;
}

BOOL CDlgGameTree::ConnectNextLoginServer()
{
    if (!m_pConnection || m_servers.empty())
        return FALSE;
    const int next = (m_nCurrent + 1) % static_cast<int>(m_servers.size());
    if (next == m_nFirstTried)
        return FALSE;  // every server has been tried once
    ConnectToServer(next);
    return TRUE;
}

void CDlgGameTree::ConnectToServer(int index)
{
    m_nCurrent = index;
    const stLoginServer& server = m_servers[static_cast<size_t>(index)];
    m_pConnection->ConnectAddress(server.ip.c_str(), server.port);
}

BOOL CDlgGameTree::ConnectHallServerByName()
{
    if (!m_pConnection)
        return FALSE;
    // The current server again, its address resolved as a host name.
    if (m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_servers.size())) {
        const stLoginServer& server = m_servers[static_cast<size_t>(m_nCurrent)];
        if (m_pConnection->ConnectHost(server.ip.c_str(), server.port))
            return TRUE;
    }
    DeleteConnection();
    // After what the user did while the name was looked up.
    if (!PostAfterQueuedInput(m_hWnd, WM_LOGIN_NETWORK_FAILED, 0, 0))
        OnLoginNetworkFailed();
    return FALSE;
}

void CDlgGameTree::OnLoginNetworkFailed()
{
    SkinMessageBoxId("登陆网络失败", kCaptionMainTitle, nullptr, MB_OK, 0);
}

void CDlgGameTree::OnHallLoginFailed(const std::string& text)
{
    DeleteConnection();
    if (m_pOwner)
        m_pOwner->HideHintPopup();
    SkinMessageBoxId(text, kCaptionAppTitle, nullptr, MB_OK, 0);
    RecordLoginWatch(5);
    if (m_pOwner)
        m_pOwner->ShowLoginDialog();
}

void CDlgGameTree::AbandonLogin()
{
    m_bLoadingGameList = FALSE;
    // A reply still on its way belongs to the login given up.
    DeleteConnection();
}

void CDlgGameTree::OnGameListFailed(int sum, int second)
{
    m_bLoadingGameList = FALSE;
    m_bLoaded = TRUE;
    stGameListErrors errors;
    errors.sum = sum;
    errors.second = second;
    ShowGameListFailure(errors);
}

void CDlgGameTree::OnGameListLoaded()
{
    m_bLoadingGameList = FALSE;
    m_bLoaded = TRUE;
    CloseStatusTip();
    const std::string gameKey = m_pOwner ? m_pOwner->GameKeyToOpenAfterLoad() : std::string();
    if (!gameKey.empty())
        OpenGameByKey(gameKey);
}

BOOL CDlgGameTree::RunFirstLoginDialog(std::string& nickName, int& gender, int& avatar)
{
    CDlgFirstLogin dialog(m_figures.m_large, CApplication::GetMainWindow() ? CApplication::GetMainWindow()->m_hWnd
                                                                            : m_hWnd);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    nickName = dialog.m_strNickName;
    gender = dialog.m_nGender;
    avatar = dialog.m_nAvatar;
    return TRUE;
}
