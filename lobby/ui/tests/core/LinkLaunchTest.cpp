// Which chat links open, and the browser command line they open with.
#include <gtest/gtest.h>

#include "ui/core/LinkLaunch.h"

namespace {

TEST(LinkLaunch, OnlyWebLinksOpen)
{
    const struct
    {
        const char* text;
        bool web;
    } cases[] = {
        {"http://127.0.0.1/", true},  {"HTTP://127.0.0.1/", true}, {"https://x.cn/a?b=1", true},
        {"file:///c:/windows/notepad.exe", false}, {"mailto:a@b", false}, {"www.example.com", false},
        {"javascript:alert(1)", false}, {"http:/x", false}, {"", false},
        // The partner games' download addresses from the portal's tree.
        {"http://down.example.com/tjpk.exe", true}, {"HTTPS://down.example.com/", true},
        {"http://", false}, {"http:///etc", false}, {"\\\\server\\share\\setup.exe", false},
        {"C:\\Windows\\notepad.exe", false}, {" http://x", false},
        // What the one address reader reads, only: web clients and the shell
        // read these as other hosts, or end the address early.
        {"http://127.0.0.1@evil.example/", false}, {"http://evil.example\\@127.0.0.1/", false},
        {"http://127.0.0.1#@evil.example/", false}, {"http://127.1/", false}, {"http://x/a b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebLink(c.text), c.web) << c.text;
}

TEST(LinkLaunch, BrowserGetsTheLinkAsOneQuotedArgument)
{
    const struct
    {
        const char* command;
        const char* link;
        const char* line;
    } cases[] = {
        {"\"C:\\b\\browser.exe\" \"%1\"", "http://a/", "\"C:\\b\\browser.exe\" \"http://a/\""},
        {"C:\\b\\browser.exe -url %1", "http://a/", "C:\\b\\browser.exe -url \"http://a/\""},
        {"C:\\b\\browser.exe", "http://a/", "C:\\b\\browser.exe \"http://a/\""},
        {"browser \"%1\"", "http://a/\" & calc \"", "browser \"http://a/%22%20&%20calc%20%22\""},
        // Backslashes before the closing quote are doubled, or they would
        // turn it into a literal quote of the argument.
        {"browser", "http://a/b\\", "browser \"http://a/b\\\\\""},
        {"browser", "http://a/\\b\\\\", "browser \"http://a/\\b\\\\\\\\\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildBrowserCommandLine(c.command, c.link), c.line) << c.link;
}

}  // namespace
