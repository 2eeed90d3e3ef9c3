// The user's proxy setting read for a request's scheme as Windows reads it.
#include <gtest/gtest.h>

#include "ProxyList.h"

namespace {

TEST(ProxyList, TheEntryOfTheRequestsSchemeOrElseTheOneNamingNone)
{
    struct Case {
        const wchar_t* list;
        const wchar_t* http;
        const wchar_t* https;
    } cases[] = {
        {L"", L"", L""},
        {L"proxy:8080", L"proxy:8080", L"proxy:8080"},
        {L"proxy", L"proxy", L"proxy"},
        {L"http=h:1;https=s:2", L"h:1", L"s:2"},
        {L"https=s:2;http=h:1", L"h:1", L"s:2"},
        {L"HTTP=h:1;HttpS=s:2", L"h:1", L"s:2"},
        {L"http=h:1", L"h:1", L""},                          // no entry serves https
        {L"http=h:1;other:3", L"h:1", L"other:3"},           // the unnamed entry serves the rest
        {L"other:3;https=s:2", L"other:3", L"s:2"},
        {L"a:1;b:2", L"a:1", L"a:1"},                        // the first of each kind
        {L"http=h:1;http=x:9", L"h:1", L""},
        // Apart by blanks, around them too.
        {L"  http=h:1   https=s:2 ;; ", L"h:1", L"s:2"},
        {L"http=h:1\thttps=s:2\r\n", L"h:1", L"s:2"},
        // The proxy's own scheme before it; a path after it.
        {L"http=http://h:1;https=https://s:2", L"h:1", L"s:2"},
        {L"http://proxy:8080/", L"proxy:8080", L"proxy:8080"},
        {L"HTTP://proxy:8080", L"proxy:8080", L"proxy:8080"},
        // SOCKS, which WinHTTP does not speak: direct.
        {L"socks=s:1080", L"", L""},
        {L"socks=s:1080;ftp=f:21", L"", L""},
        {L"socks=s:1080;http=h:1", L"h:1", L""},
        {L"socks://s:1080", L"", L""},
        {L"socks5://s:1080;https=s:2", L"", L"s:2"},
        {L"http=socks://s:1080;other:3", L"", L"other:3"},
        {L"ftp://f:21", L"", L""},
        // An entry that names no host: direct.
        {L"http=;https=s:2", L"", L"s:2"},
        {L"http=:8080", L"", L""},
        {L"http=http://", L"", L""},
        {L"=h:1", L"", L""},
        {L";", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProxyForScheme(c.list, L"http"), c.http) << c.list;
        EXPECT_EQ(ProxyForScheme(c.list, L"https"), c.https) << c.list;
    }
}

TEST(ProxyList, TheBypassListIsItsEntriesApartBySemicolons)
{
    struct Case {
        const wchar_t* bypass;
        const wchar_t* taken;
    } cases[] = {
        {L"", L""},
        {L"<local>", L"<local>"},
        {L"<local>;*.example.com;10.*", L"<local>;*.example.com;10.*"},
        {L" <local> ;  127.0.0.1", L"<local>;127.0.0.1"},
        {L"a b\tc\r\nd", L"a;b;c;d"},
        {L";;a;;", L"a"},
        {L" ; ", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProxyBypassList(c.bypass), c.taken) << c.bypass;
}

} // namespace
