// The proxy handshakes against a proxy whose answers are the input, sent
// in pieces of any size. Rules: an HTTP proxy is trusted only when its
// status line says 2xx, and not one byte after its blank line is read (the
// tunnel's first bytes must reach the lobby); a SOCKS tunnel opens only
// with the success code.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "FuzzBytes.h"
#include "net/wire/ProxyHandshake.h"

namespace {

class ScriptedProxy : public IProxyStream
{
public:
    ScriptedProxy(std::string pieces, std::string answer) : m_pieces(std::move(pieces)), m_answer(std::move(answer)) {}

    int Send(const void*, int size) override { return size; }

    int Receive(void* buffer, int size) override
    {
        const uint8_t piece = m_pieces.empty() ? 0xFF : static_cast<uint8_t>(m_pieces[m_call++ % m_pieces.size()]);
        if (piece == 0)
            return -1;
        const size_t count = std::min({size_t(piece), size_t(size), m_answer.size() - m_read});
        std::memcpy(buffer, m_answer.data() + m_read, count);
        m_read += count;
        return static_cast<int>(count);
    }

    const std::string& Answer() const { return m_answer; }
    size_t Read() const { return m_read; }

private:
    std::string m_pieces;
    std::string m_answer;
    size_t m_call = 0;
    size_t m_read = 0;
};

bool StatusLineAccepts(const std::string& header)
{
    const std::string line = header.substr(0, header.find("\r\n"));
    const size_t space = line.find(' ');
    return line.compare(0, 5, "HTTP/") == 0 && space != std::string::npos && space + 3 < line.size() &&
           line[space + 1] == '2' && isdigit(static_cast<unsigned char>(line[space + 2])) &&
           isdigit(static_cast<unsigned char>(line[space + 3]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);
    stProxyConfig config;
    const uint8_t choice = in.Byte();
    config.nType = PROXY_SOCKS4 + choice % 3;
    config.bUseAuth = choice & 4;
    if (config.bUseAuth)
    {
        config.strUser = in.Take(in.Upto(80));
        config.strPassword = "secret";
    }
    std::string pieces = in.Take(in.Upto(16));
    ScriptedProxy proxy(std::move(pieces), in.Rest());
    const stProxyTarget target{0x7F000001, 4000};

    const int result = RunProxyHandshake(proxy, target, config);
    FUZZ_CHECK(result >= PROXY_ERROR_NONE && result <= PROXY_ERROR_AUTH_MISSING);
    if (config.nType == PROXY_HTTP)
    {
        const std::string header = proxy.Answer().substr(0, proxy.Read());
        const size_t blank = header.find("\r\n\r\n");
        FUZZ_CHECK(blank == std::string::npos || blank + 4 == header.size());
        if (result == PROXY_ERROR_NONE)
            FUZZ_CHECK(blank != std::string::npos && StatusLineAccepts(header));
    }
    else if (result == PROXY_ERROR_NONE)
    {
        // The last reply read was the connect reply: its code is success.
        const size_t replySize = config.nType == PROXY_SOCKS4 ? 8 : 10;
        FUZZ_CHECK(proxy.Read() >= replySize);
        FUZZ_CHECK(proxy.Answer()[proxy.Read() - replySize + 1] == (config.nType == PROXY_SOCKS4 ? 90 : 0));
    }
    return 0;
}
