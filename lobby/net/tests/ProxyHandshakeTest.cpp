// The proxy exchanges byte for byte against a scripted proxy: what the lobby
// sends and which answers give which result codes.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "net/wire/ProxyHandshake.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each Receive hands out the next scripted reply (cut to the caller's size;
// the rest stays for the next call); none left reads as a closed peer.
class ScriptedProxy : public IProxyStream
{
public:
    explicit ScriptedProxy(std::deque<Bytes> replies) : m_replies(std::move(replies)) {}

    // Takes the whole message at once and files it as one entry, so sent.size() counts the
    // messages and tells how far an exchange got.
    int Send(const void* data, int size) override
    {
        sent.emplace_back(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return size;
    }
    // Example: of a 10-byte reply a call for 4 bytes gets the first 4, and the other 6 wait at the
    // front for the next call. One call does not join two replies. A reply scripted as empty
    // returns 0, like an exhausted script, and is removed.
    int Receive(void* buffer, int size) override
    {
        if (m_replies.empty())
            return 0;
        Bytes& reply = m_replies.front();
        const int count = std::min(size, int(reply.size()));
        // The data() of an empty vector may be null, which memcpy must not be given even for 0
        // bytes.
        if (count > 0)
            std::memcpy(buffer, reply.data(), count);
        reply.erase(reply.begin(), reply.begin() + count);
        if (reply.empty())
            m_replies.pop_front();
        return count;
    }
    // Counts what the handshake left behind, including the rest of a partly read reply.
    size_t Unread() const
    {
        size_t count = 0;
        for (const Bytes& reply : m_replies)
            count += reply.size();
        return count;
    }

    std::vector<Bytes> sent;

private:
    std::deque<Bytes> m_replies;
};

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The address is a number with its first octet highest: 0x0A000001 goes out as 0A 00 00 01. Port
// 5000 is 0x1388 and goes out as 13 88.
const stProxyTarget kTarget = {0x0A000001, 5000};  // 10.0.0.1:5000
const Bytes kSocks5Connected = {5, 0, 0, 1, 127, 0, 0, 1, 0x13, 0x88};

// Proxy host and port keep their defaults, because the scripted stream stands in for a connection
// already made.
stProxyConfig Config(int type, const std::string& user = "", const std::string& password = "")
{
    stProxyConfig config;
    config.nType = type;
    config.strUser = user;
    config.strPassword = password;
    config.bUseAuth = !user.empty() || !password.empty();
    return config;
}

}  // namespace

TEST(ProxyHandshake, Socks4RequestAndReplies)
{
    // Version 4, command 1 for connect, port, address, and a single 0 that ends an empty user id.
    EXPECT_EQ(Bytes({0x04, 0x01, 0x13, 0x88, 0x0A, 0x00, 0x00, 0x01, 0x00}), BuildSocks4Request(kTarget));

    const struct {
        Bytes reply;
        int result;
    } cases[] = {
        {{0, 90, 0, 0, 0, 0, 0, 0}, PROXY_ERROR_NONE},
        {{0, 91, 0, 0, 0, 0, 0, 0}, PROXY_ERROR_REFUSED},
        {{0, 90, 0, 0, 0, 0, 0}, PROXY_ERROR_REFUSED},  // one byte short
        {{}, PROXY_ERROR_REFUSED},                       // closed
    };
    for (const auto& c : cases) {
        ScriptedProxy proxy({c.reply});
        EXPECT_EQ(c.result, RunProxyHandshake(proxy, kTarget, Config(PROXY_SOCKS4))) << c.reply.size();
        // The request goes out once whatever the answer: a refusal, a short reply or a closed peer
        // brings no retry.
        ASSERT_EQ(1u, proxy.sent.size());
    }
}

TEST(ProxyHandshake, Socks5ResultCodes)
{
    // The number of sends shows where an exchange stopped: the greeting is the first, the
    // credentials come next if asked for, and the connect request is last. "Credentials refused"
    // ends at 2, so no connect request followed, while "closed after the greeting" also has 2
    // because there the second is the connect request. A greeting reply of 3 bytes is refused and
    // not cut to 2, and a connect reply of 12 bytes is refused even with status 0.
    const struct {
        const char* name;
        stProxyConfig config;
        std::deque<Bytes> replies;
        int result;
        size_t sends;
    } cases[] = {
        {"no authentication", Config(PROXY_SOCKS5), {{5, 0}, kSocks5Connected}, PROXY_ERROR_NONE, 2},
        {"user and password", Config(PROXY_SOCKS5, "ab", "cd"), {{5, 2}, {1, 0}, kSocks5Connected},
         PROXY_ERROR_NONE, 3},
        {"no acceptable method", Config(PROXY_SOCKS5), {{5, 0xFF}}, PROXY_ERROR_NO_METHOD, 1},
        {"credentials asked, none set", Config(PROXY_SOCKS5), {{5, 2}}, PROXY_ERROR_AUTH_MISSING, 1},
        {"other method", Config(PROXY_SOCKS5), {{5, 1}}, PROXY_ERROR_BAD_METHOD, 1},
        {"greeting reply too long", Config(PROXY_SOCKS5), {{5, 0, 0}}, PROXY_ERROR_REFUSED, 1},
        {"credentials refused", Config(PROXY_SOCKS5, "ab", "cd"), {{5, 2}, {1, 1}}, PROXY_ERROR_AUTH_FAILED, 2},
        {"connect refused", Config(PROXY_SOCKS5), {{5, 0}, {5, 5, 0, 1, 0, 0, 0, 0, 0, 0}}, PROXY_ERROR_REFUSED, 2},
        {"domain-name bound address (12 bytes)", Config(PROXY_SOCKS5),
         {{5, 0}, {5, 0, 0, 3, 3, 'a', '.', 'b', 0, 0, 0x13, 0x88}}, PROXY_ERROR_REFUSED, 2},
        {"closed after the greeting", Config(PROXY_SOCKS5), {{5, 0}}, PROXY_ERROR_REFUSED, 2},
    };
    for (const auto& c : cases) {
        ScriptedProxy proxy(c.replies);
        EXPECT_EQ(c.result, RunProxyHandshake(proxy, kTarget, c.config)) << c.name;
        EXPECT_EQ(c.sends, proxy.sent.size()) << c.name;
    }
}

TEST(ProxyHandshake, Socks5Messages)
{
    EXPECT_EQ(Bytes({5, 1, 0}), BuildSocks5Greeting(false));
    // With credentials the greeting offers method 2 alone. The proxy cannot then choose to go on
    // without them.
    EXPECT_EQ(Bytes({5, 1, 2}), BuildSocks5Greeting(true));
    // Version 1, then each text behind its own length byte.
    EXPECT_EQ(Bytes({1, 2, 'a', 'b', 2, 'c', 'd'}), BuildSocks5Auth("ab", "cd"));
    EXPECT_EQ(Bytes({5, 1, 0, 1, 10, 0, 0, 1, 0x13, 0x88}), BuildSocks5Connect(kTarget));
}

TEST(ProxyHandshake, Socks5CredentialsOverTheProtocolLimitAreRefusedUnsent)
{
    // The length of each text travels in one byte, so 255 is the longest that can be stated.
    const std::string longest(255, 'u'), tooLong(256, 'u');
    // Version and user length make 2, then 255 bytes of user, 1 for the password length and 1 for
    // the password: 259 in all.
    EXPECT_EQ(2u + 255 + 1 + 1, BuildSocks5Auth(longest, "p").size());
    // An empty message stands for credentials that cannot be encoded, and the caller must not send
    // it.
    EXPECT_TRUE(BuildSocks5Auth(tooLong, "p").empty());
    EXPECT_TRUE(BuildSocks5Auth("u", tooLong).empty());

    // The proxy asks for the password method, so the handshake gets as far as building the
    // message. It then fails with the same code as refused credentials.
    ScriptedProxy proxy({{5, 2}});
    EXPECT_EQ(PROXY_ERROR_AUTH_FAILED, RunProxyHandshake(proxy, kTarget, Config(PROXY_SOCKS5, tooLong, "p")));
    EXPECT_EQ(1u, proxy.sent.size()) << "nothing but the greeting went out";
}

TEST(ProxyHandshake, HttpConnectRequest)
{
    EXPECT_EQ("CONNECT 10.0.0.1:5000 HTTP/1.0\r\nhost: 10.0.0.1:5000\r\n\r\n",
              BuildHttpConnectRequest(kTarget, Config(PROXY_HTTP)));
    // The header carries the Base64 of user, colon and password. These 11 bytes become 16
    // characters, the last of them padding.
    EXPECT_EQ("CONNECT 10.0.0.1:5000 HTTP/1.0\r\nhost: 10.0.0.1:5000\r\n"
              "Proxy-Authorization: Basic bHVtbzpzM2NyZXQ=\r\n\r\n",
              BuildHttpConnectRequest(kTarget, Config(PROXY_HTTP, "lumo", "s3cret")));
    // 37 + 1 + 37 = 75 bytes is the longest pair accepted. One more character makes 76 and gives
    // an empty request.
    const std::string user(37, 'u'), password(37, 'p');  // 75 bytes with the colon
    EXPECT_FALSE(BuildHttpConnectRequest(kTarget, Config(PROXY_HTTP, user, password)).empty());
    EXPECT_TRUE(BuildHttpConnectRequest(kTarget, Config(PROXY_HTTP, user, password + "p")).empty());
}

TEST(ProxyHandshake, HttpConnectTakesOnlyA2xxAnswerAndNoByteAfterItsHeader)
{
    const std::string tunnel = "\x0d\x00\x00\x00\x02\x00\x00\x00\x00room";
    const struct {
        const char* name;
        std::string answer;
        int result;
    } cases[] = {
        {"200", "HTTP/1.0 200 Connection established\r\nProxy-agent: x\r\n\r\n", PROXY_ERROR_NONE},
        {"204 of HTTP/1.1", "HTTP/1.1 204 No Content\r\n\r\n", PROXY_ERROR_NONE},
        {"407", "HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\n\r\n",
         PROXY_ERROR_REFUSED},
        {"502", "HTTP/1.0 502 Bad Gateway\r\n\r\n", PROXY_ERROR_REFUSED},
        {"not HTTP", "SSH-2.0-x\r\n\r\n", PROXY_ERROR_REFUSED},
        {"header never ends", std::string(kMaxHttpProxyAnswer + 10, 'x'), PROXY_ERROR_REFUSED},
        {"closed inside the header", "HTTP/1.0 200 OK\r\n", PROXY_ERROR_REFUSED},
        {"no status, 2xx in a later line", "HTTP/1\r\nVia: 200 x\r\n\r\n", PROXY_ERROR_REFUSED},
    };
    for (const auto& c : cases) {
        // Answer and following bytes sit in one reply, so a handshake that read in larger blocks
        // would take some of the room server's data along with the header.
        ScriptedProxy proxy({Text(c.answer + tunnel)});
        EXPECT_EQ(c.result, RunProxyHandshake(proxy, kTarget, Config(PROXY_HTTP))) << c.name;
        // Checked just for a success, since after a refusal there is no tunnel whose data could be
        // lost.
        if (c.result == PROXY_ERROR_NONE) {
            EXPECT_EQ(tunnel.size(), proxy.Unread()) << c.name << ": the tunnel's bytes stay unread";
        }
    }
}

TEST(ProxyHandshake, NoProxyDoesNothing)
{
    // With an empty script any read would look like a closed peer, so the success below also shows
    // that no answer was waited for.
    ScriptedProxy proxy({});
    EXPECT_EQ(PROXY_ERROR_NONE, RunProxyHandshake(proxy, kTarget, Config(PROXY_NONE)));
    EXPECT_TRUE(proxy.sent.empty());
}
