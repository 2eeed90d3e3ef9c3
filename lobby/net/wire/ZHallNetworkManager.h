// The lobby's one connection to a login server: a hidden child window of
// the game tree panel that connects, sends the login request as soon as
// the connection is up, and handles the login reply, the redirect to
// another login server and the online counts of the game tree.
#pragma once

#include <cstdint>
#include <string>

#include "net/wire/LoginServices.h"
#include "Window.h"
#include "net/wire/ZSocket.h"

class CPackage;

constexpr UINT IDC_HALL_NETWORK_MANAGER = 810;
// Posted by the connection to itself for a connect that could not even
// start: wParam the number of that connect, lParam its error.
constexpr UINT WM_NET_CONNECT_NOT_STARTED = WM_USER + 4;
// Posted by the connection to itself for a redirect whose connect could not
// even start: no values.
constexpr UINT WM_NET_REDIRECT_NOT_STARTED = WM_USER + 5;

class CZHallNetworkManager : public CWindow
{
public:
    CZHallNetworkManager() = default;
    ~CZHallNetworkManager() override;

    // The hidden child window of the panel, control id 810.
    BOOL Create(HWND parent);
    void SetOwner(ILoginServerPanel* owner) { m_pOwner = owner; }

    // Replaces the connection by a new one to a host name or dotted address;
    // the new socket stays the current one even when the connect fails. A
    // connect that cannot even start (a name that does not resolve, no
    // socket) returns false and, once this call has returned, reaches the
    // connect-error path like a refused one, once the input queued meanwhile
    // has been handled, unless another connect or the end of the window came
    // first.
    BOOL ConnectHost(const char* host, int port);
    BOOL ConnectAddress(const char* address, int port);
    // Shuts down and forgets the connection.
    void CloseConnection();
    BOOL SendLoginRequest();
    BOOL RequestGameList();
    CZSocket* GetSocket() const { return m_pSocket; }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Once disposed, packages still in the queue are only freed.
    LRESULT OnDisposedMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnSocketEvent(WPARAM handle, LPARAM event);
    void OnPackage(stPackageNotify* notify, uint8_t* buffer);
    void OnConnect(int error);
    void DispatchPackage(CPackage& package);
    BOOL OnLoginReply(CPackage& package);
    void OnRedirect(CPackage& package);
    void OnOnlineCounts(CPackage& package);

    CZSocket* m_pSocket = nullptr;
    WPARAM m_nConnects = 0;  // connects begun, to know a late failure of an earlier one
    ILoginServerPanel* m_pOwner = nullptr;
    bool m_bFirstLogin = false;
    std::string m_strFirstNickName;
    int m_nFirstAvatar = 0;
    int m_nFirstGender = 0;
};
