#include "net/wire/ZNetworkManager.h"

#include <algorithm>
#include <new>

#include "net/http/NameLookup.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/LobbyPackages.h"
#include "net/wire/QueuedPackage.h"
#include "net/wire/Package.h"
#include "net/util/UserMessage.h"
#include "net/xml/XmlDom.h"

uint16_t g_wListenPort = 0;

namespace {

constexpr UINT kCaptionMainTitle = 102;
const char kConnectionLost[] = "您与服务器端的连接已断开，请重新进入房间.";

// A loopback address or one of this machine's own addresses.
bool IsLocalAddress(uint32_t address)
{
    if ((ntohl(address) >> 24) == 127)
        return true;
    std::vector<uint32_t> own;
    return LookUpOwnAddresses(own) && std::find(own.begin(), own.end(), address) != own.end();
}

}  // namespace

CZNetworkManager::~CZNetworkManager()
{
    CloseAll();
}

BOOL CZNetworkManager::Create(HWND parent)
{
    const RECT rect = {0, 0, 20, 20};
    return CreateEx(0, nullptr, "CZNetworkManager", WS_CHILD, rect, parent, IDC_NETWORK_MANAGER);
}

BOOL CZNetworkManager::StartListen()
{
    if (m_pListenSocket)
        return TRUE;
    m_pListenSocket = new CZSocket;
    m_pListenSocket->Listen(m_hWnd, g_wListenPort);
    return g_wListenPort != 0;
}

CZSocket* CZNetworkManager::ConnectRoom(const char* host, int port, int roomId)
{
    auto* socket = new CZSocket;
    if (!socket->ConnectHost(host, port, m_hWnd)) {
        socket->Shutdown();
        delete socket;
        return nullptr;
    }
    socket->SetRoomId(roomId);
    socket->SetRelay(this);
    m_connections.push_back({roomId, socket});
    return socket;
}

CZNetworkManager::Entry* CZNetworkManager::FindEntry(CZSocket* socket)
{
    for (Entry& entry : m_connections)
        if (entry.socket == socket)
            return &entry;
    return nullptr;
}

CZNetworkManager::Entry* CZNetworkManager::FindEntry(SOCKET handle)
{
    for (Entry& entry : m_connections)
        if (entry.socket->GetHandle() == handle)
            return &entry;
    return nullptr;
}

void CZNetworkManager::CloseRoomSocket(CZSocket* socket)
{
    if (!socket)
        return;
    if (m_pOwner)
        m_pOwner->DropRoomSocket(socket);
    m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                       [socket](const Entry& entry) { return entry.socket == socket; }),
                        m_connections.end());
    delete socket;
}

BOOL CZNetworkManager::SendEnterRoomRequest(CZSocket* socket)
{
    ShowStatusTip("正在获取房间信息,请稍候...", m_nEnterRoomWaitSeconds, m_pOwner ? m_pOwner->GetOwnerWindow() : nullptr,
                  WM_ENTER_ROOM_TIMEOUT, socket->GetRoomId());
    stEnterRoom request;
    request.nUserId = g_CurrentUser.nUserId;
    request.strAccount = g_CurrentUser.strAccount;
    request.nLoginKey = g_CurrentUser.nLoginKey;
    request.nHallVersion = g_HallRecord.nVersion;
    request.strLocalAddress = socket->GetLocalAddressText();
    request.nSite = g_HallRecord.nSite;
    auto package = BuildEnterRoomRequest(request);
    package->SetChecksum();
    return socket->SendData(package->GetBuffer(), int(package->GetLength()));
}

void CZNetworkManager::CloseAll()
{
    delete m_pListenSocket;
    m_pListenSocket = nullptr;
    // A moment for each connection's last bytes and the peer's close.
    for (const Entry& entry : m_connections) {
        entry.socket->Shutdown();
        ::Sleep(500);
        delete entry.socket;
    }
    m_pOwner = nullptr;
    m_connections.clear();
}

LRESULT CZNetworkManager::OnDisposedMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return FreeQueuedPackage(msg, wParam, lParam) ? 0 : CWindow::OnDisposedMessage(msg, wParam, lParam);
}

LRESULT CZNetworkManager::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NET_SOCKET:
        OnSocketEvent(wParam, lParam);
        return 0;
    case WM_NET_PACKAGE:
        return OnPackage(reinterpret_cast<stPackageNotify*>(wParam), reinterpret_cast<uint8_t*>(lParam));
    default:
        return CWindow::OnMessage(msg, wParam, lParam);
    }
}

void CZNetworkManager::OnSocketEvent(WPARAM handle, LPARAM event)
{
    const int error = WSAGETSELECTERROR(event);
    if (m_pListenSocket && handle == m_pListenSocket->GetHandle()) {
        OnAccept(m_pListenSocket, error);
        return;
    }
    const Entry* found = FindEntry(static_cast<SOCKET>(handle));
    if (!found)
        return;
    const Entry entry = *found;  // the handlers change the list
    switch (WSAGETSELECTEVENT(event)) {
    case FD_READ:
        entry.socket->OnReceive();
        break;
    case FD_ACCEPT:
        OnAccept(entry.socket, error);
        break;
    case FD_CONNECT:
        entry.socket->OnConnect(error);
        OnConnect(entry.socket, error);
        break;
    case FD_CLOSE:
        OnClose(entry.roomId, entry.socket);
        break;
    }
}

void CZNetworkManager::OnAccept(CZSocket* socket, int error)
{
    if (error || socket != m_pListenSocket)
        return;
    auto* client = new CZSocket;
    if (!m_pListenSocket->Accept(*client) || !IsLocalAddress(client->GetPeerAddress())) {
        delete client;
        return;
    }
    client->SetFromServer(FALSE);
    client->SetRelay(this);
    m_connections.push_back({0, client});
    client->AsyncSelect(m_hWnd);
}

void CZNetworkManager::OnConnect(CZSocket* socket, int error)
{
    if (!FindEntry(socket))
        return;
    if (!error && SendEnterRoomRequest(socket))
        return;
    if (!m_pOwner)
        return;
    const int roomId = socket->GetRoomId();
    IRoomWindow* room = m_pOwner->FindRoomWindow(roomId);
    if (!room || !::IsWindow(room->GetRoomWindowHandle()))
        return;
    char text[512];
    snprintf(text, sizeof text, "连接%s服务器失败", room->GetRoomName().c_str());
    m_pOwner->CloseRoom(roomId, 1);  // destroys the socket too
    SkinMessageBoxId(text, kCaptionMainTitle, m_hWnd, MB_OK, 0);
}

void CZNetworkManager::OnClose(int roomId, CZSocket* socket)
{
    CloseRoomSocket(socket);
    if (m_pOwner)
        m_pOwner->OnRoomConnectionClosed(roomId, socket);
}

LRESULT CZNetworkManager::OnPackage(stPackageNotify* notify, uint8_t* buffer)
{
    // The socket may have been destroyed since the package was posted: it
    // is used only while it is still one of ours.
    CZSocket* socket = FindEntry(notify->pSocket) ? notify->pSocket : nullptr;
    // Taken from the queue: what arrives behind it on this socket may be
    // relayed at once, as it would be handled in a modal loop of this one.
    if (socket)
        socket->OnPackageHandled();
    // A game client's packages right behind its registration were framed
    // before the registration was handled; they belong to its room too.
    const int roomId = notify->nRoomId != 0 ? notify->nRoomId : socket ? socket->GetRoomId() : 0;
    LRESULT result = 0;
    bool lost = false;
    {
        CPackage package(buffer);
        try {
            if (roomId != 0) {
                if (m_pOwner)
                    m_pOwner->OnRoomPackage(package, notify->dwLength, roomId, notify->bFromServer);
            } else if (socket) {
                DispatchLocalPackage(package, socket);
            }
        } catch (const CXmlError&) {
            lost = true;
            result = 1;
        } catch (const char*) {
            result = 1;  // an over-read the handler left: the package is dropped
        } catch (const std::bad_alloc&) {
            result = 1;  // more than memory holds: dropped the same way
        }
    }
    // The packages of one receive are handled: what they relayed leaves now,
    // one send per connection.
    if (notify->bLastOfReceive)
        FlushQueuedSends();
    delete notify;
    delete[] buffer;

    if (lost) {
        // Only the room whose package failed is closed, not the lobby.
        if (roomId != 0 && m_pOwner)
            m_pOwner->CloseRoom(roomId, 1);
        else
            CloseRoomSocket(socket);
        SkinMessageBoxId(kConnectionLost, kCaptionMainTitle, nullptr, MB_OK, 0);
    }
    return result;
}

bool CZNetworkManager::RelayNow(CZSocket& from, uint8_t* buffer, uint32_t length)
{
    // Only a registered connection's packages belong to a room.
    const int roomId = from.GetRoomId();
    IRoomWindow* room = roomId != 0 && m_pOwner ? m_pOwner->FindRoomWindow(roomId) : nullptr;
    if (!room || length < CPackage::HEADER_SIZE)
        return false;
    CPackage package(buffer);
    CZSocket* target = room->RelayTarget(package.GetType(), from.IsFromServer());
    if (!target || !FindEntry(target))
        return false;
    package.SetChecksum();
    target->QueueData(package.GetBuffer(), static_cast<int>(length));
    return true;
}

void CZNetworkManager::FlushQueuedSends()
{
    for (const Entry& entry : m_connections)
        entry.socket->FlushQueued();
}

void CZNetworkManager::DispatchLocalPackage(CPackage& package, CZSocket* socket)
{
    if (package.GetType() == PKG_GAME_CLIENT_LOGIN)
        OnGameClientLogin(package, socket);
}

void CZNetworkManager::OnGameClientLogin(CPackage& package, CZSocket* socket)
{
    int32_t roomId = 0;
    package.ReadInt(roomId);
    if (!FindEntry(socket))
        return;
    // A game client names its room itself: it is taken only by a room that
    // started a game client and has none attached yet.
    IRoomWindow* room = m_pOwner && roomId != 0 ? m_pOwner->FindRoomWindow(roomId) : nullptr;
    if (!room || !room->IsWaitingForGameClient()) {
        CloseRoomSocket(socket);
        return;
    }
    socket->SetRoomId(roomId);
    m_pOwner->AttachGameSocket(socket);
    if ((room = m_pOwner->FindRoomWindow(roomId)) != nullptr) {
        room->OnGameConnected();
        room->SendTableUsersToGame();
    }
}
