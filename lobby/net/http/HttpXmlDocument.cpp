#include "net/http/HttpXmlDocument.h"

#include <winsock2.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "net/http/HttpAddress.h"
#include "net/http/HttpXmlAnswer.h"

namespace {

constexpr int kReceivePiece = 1024;

// Winsock for the time of one fetch: the callers run on their own threads
// and need not have started it.
class CWinsockUse
{
public:
    CWinsockUse()
    {
        WSADATA data;
        m_started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~CWinsockUse()
    {
        if (m_started)
            WSACleanup();
    }
    CWinsockUse(const CWinsockUse&) = delete;
    CWinsockUse& operator=(const CWinsockUse&) = delete;
    bool Started() const { return m_started; }

private:
    bool m_started;
};

// Closes the socket on every way out.
class CSocketHolder
{
public:
    explicit CSocketHolder(SOCKET socket) : m_socket(socket) {}
    ~CSocketHolder()
    {
        if (m_socket != INVALID_SOCKET)
            closesocket(m_socket);
    }
    CSocketHolder(const CSocketHolder&) = delete;
    CSocketHolder& operator=(const CSocketHolder&) = delete;
    SOCKET Get() const { return m_socket; }

private:
    SOCKET m_socket;
};

bool SendAll(SOCKET socket, const std::string& text)
{
    for (std::size_t sent = 0; sent < text.size();) {
        int count = send(socket, text.data() + sent, static_cast<int>(text.size() - sent), 0);
        if (count == SOCKET_ERROR || count == 0)
            return false;
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

CHttpXmlDocument::CHttpXmlDocument() : m_receiveBuffer(), m_lengthMatched(false)
{
}

CHttpXmlDocument::~CHttpXmlDocument() = default;

bool CHttpXmlDocument::LoadHttpXml(const std::string& url, unsigned short port)
{
    Clear();
    ClearError();
    m_lengthMatched = false;
    try {
        // A port written in the address is the server's own; the caller's
        // port serves addresses without one. The request line carries the
        // address as written, which the reading has found free of anything
        // that would end the line.
        stHttpAddress address;
        if (!ParseHttpAddress(url, address, port) || address.secure)
            return false;
        std::size_t received = 0;
        if (!ReceiveAnswer(ConnectHost(address), url, address.port, received))
            return false;
        std::string answer(m_receiveBuffer, received);
        HttpXmlAnswer found;
        if (!ReadHttpXmlAnswer(answer, found))
            return false;
        m_lengthMatched = found.lengthMatches;
        Parse(m_receiveBuffer + found.xmlOffset);
        return m_lengthMatched;
    } catch (const std::exception&) {
        return false;
    }
}

bool CHttpXmlDocument::ReceiveAnswer(const std::string& host, const std::string& url,
                                     unsigned short port, std::size_t& received)
{
    received = 0;
    CWinsockUse winsock;
    if (!winsock.Started())
        return false;
    const hostent* entry = gethostbyname(host.c_str());
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list[0])
        return false;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    std::memcpy(&address.sin_addr, entry->h_addr_list[0], sizeof address.sin_addr);

    CSocketHolder socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (socket.Get() == INVALID_SOCKET ||
        connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR)
        return false;
    if (!SendAll(socket.Get(), "GET " + url + " HTTP/1.0\r\n\r\n"))
        return false;

    // Until the server closes the connection (or breaks it: the length
    // check then finds the answer cut short). An answer that reaches the
    // buffer's end is too long to be taken.
    std::memset(m_receiveBuffer, 0, sizeof m_receiveBuffer);
    constexpr std::size_t kCapacity = kReceiveBufferSize - 1;
    for (;;) {
        if (received == kCapacity)
            return false;
        int piece = static_cast<int>(std::min<std::size_t>(kReceivePiece, kCapacity - received));
        int count = recv(socket.Get(), m_receiveBuffer + received, piece, 0);
        if (count <= 0)
            break;
        received += static_cast<std::size_t>(count);
    }
    return true;
}
