// The remote hall configuration's files as records: SceneConfig.xml (the web
// bases and portal pages, local), config.xml (login servers, download and
// account bases, start-message pages) and region.xml (start-message pages by
// region), fetched from the web bases. No Win32 here, so it is also built
// natively; the readers take parsed TinyXML documents and never fail on
// what a document holds: a missing section leaves the values as they were.
#pragma once

#include <map>
#include <string>
#include <vector>

class CBoundedXmlDocument;
class TiXmlDocument;

// One web base of SceneConfig.xml: a network provider and the base URL the
// remote files are fetched from (used verbatim, so it ends with "/").
struct stWebBase
{
    int isp = 0;
    std::string config;
};

struct stLoginServer
{
    int isp = 0;
    std::string ip;  // host name or dotted address
    int port = 0;
};

// A page shown after the hall login, in a window of the given size. The
// size is kept as written, not cut to 16 bits, which would turn a page
// larger than any screen into a small or a negative one: the prompt that
// shows it judges the whole number.
struct stStartMessage
{
    std::string url;
    int cx = 0;
    int cy = 0;
};

// What SceneConfig.xml says. Only the page elements present are in `pages`
// (names PROP, RICH, FORUM, SCULPT, HOMEPAGE, ModifyUserInfoPage,
// startmsgurl), so a missing element leaves its value unchanged.
struct stSceneConfig
{
    std::map<std::string, std::string> pages;
    bool hasWebBases = false;  // a weburls element was there
    std::vector<stWebBase> webBases;
    int defaultIsp = 0;
};

// What config.xml and region.xml set.
struct stRemoteConfig
{
    std::vector<stLoginServer> loginServers;
    std::string downloadBase;        // with one trailing "/"
    std::string accountServiceBase;  // without trailing "/"
    std::string accountPageBase;     // without trailing "/"
    stStartMessage startMessages[2];
    bool startMessagesFromConfig = false;  // config.xml had loginmsg entries
};

// Parses the bytes (any single-byte or GB2312 text) into the document; false
// when they are no well-formed XML.
bool ParseXmlText(const std::string& text, CBoundedXmlDocument& document);

// False when the document has no SceneConfig root.
bool ReadSceneConfig(const TiXmlDocument& document, stSceneConfig& scene);

// Reads config.xml into the values, choosing the download base of the
// preferred provider (else the last listed). Stops at the first missing
// section: loginsrvlist, upgradesrvcfg, accountsrv, then the start messages.
void ReadConfigXml(const TiXmlDocument& document, int preferredIsp, stRemoteConfig& config);

// Reads the start messages of the region from region.xml, unless config.xml
// has already supplied them.
void ReadRegionXml(const TiXmlDocument& document, int regionId, stRemoteConfig& config);

// The text without its trailing slashes.
std::string WithoutTrailingSlashes(std::string text);
