// The portal's hosts that the lobby's built-in pages and notices use: our
// defaults, which one file beside the program can override (a test portal
// writes it). The link defaults of the region file are built on them. No
// windows.h: built natively too.
#pragma once

#include <string>

struct stPortalHosts
{
    std::string shop = "shop.lumogame.com";
    std::string portal = "www.lumogame.com";
    std::string payment = "pay.lumogame.com";
    std::string avatarShow = "show.lumogame.com";
    std::string account = "my.lumogame.com";       // profile and anti-addiction pages
    std::string crashReport = "bugs.lumogame.com"; // handed to the crash reporter
    std::string proxyTest = "proxytest.lumogame.com";  // the proxy test's SOCKS target (port 3501)
    std::string proxyTunnel = "www.lumogame.com";      // its HTTP tunnel's target (port 443)
    std::string watch = "watch.lumogame.com";          // the login watch's reports
    std::string registration = "reg.lumogame.com";    // the registration pages (host, or an https:// base)
    std::string gameIntro = "www.lumogame.com";       // the game introductions the tree's relative pages name
};

// What the portal's pages expect of window.external.rynrwf.
constexpr const char* kDefaultWebExternalAnswer = "Glkzul";

// The built-in page of a link key of the region file; empty for a key
// outside the lobby's table.
std::string DefaultRegionLink(const std::string& key, const stPortalHosts& hosts);

// The user agreement the registration links to, on the portal host.
std::string AgreementPageAddress(const stPortalHosts& hosts);

// The base of the game introductions, "http://<host>/gameintro": a tree
// page that starts with "/" lies below it.
std::string GameIntroBase(const stPortalHosts& hosts);

// The anti-addiction profile page on the account host.
std::string ProfilePageAddress(const stPortalHosts& hosts);

// The profile page on an account page base (the remote configuration's
// host, without a trailing "/").
std::string ProfilePageOn(const std::string& accountPageBase);
