/*
 * Turns the parsed configuration documents into plain records. SceneConfig.xml gives pages and web
 * bases, config.xml gives servers and service addresses, and region.xml supplies start messages
 * only when config.xml had none. The last two fill the same stRemoteConfig, so config.xml has to
 * be read before region.xml for that precedence to hold. Small helpers below the readers define
 * how missing attributes, nested text and entry lists are treated.
 */
#include "hall/login/HallConfigFiles.h"

#include <cstring>

#include <tinyxml.h>

#include "net/util/DecimalText.h"
#include "net/xml/BoundedXmlDocument.h"

namespace {

// These are both the element names looked up under the root and the keys stored in the pages map,
// so a changed spelling affects both.
const char* const kScenePages[] = {"PROP", "RICH", "FORUM", "SCULPT", "HOMEPAGE", "ModifyUserInfoPage", "startmsgurl"};

// The text of the node and of everything below it, as a DOM reads it.
void AppendText(const TiXmlNode* node, std::string& text)
{
    // Text and child elements are joined in document order, and comments are skipped: a<b>c</b>d
    // gives acd.
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlText* piece = child->ToText())
            text += piece->Value();
        else if (child->ToElement())
            AppendText(child, text);
    }
}

std::string TextAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

int IntAttribute(const TiXmlElement* element, const char* name)
{
    return ReadDecimal(TextAttribute(element, name));
}

// The first child element of the name and every element after it, whatever
// their names, as the lists of config.xml and region.xml are walked.
template <typename Visit>
void ForEachEntryFrom(const TiXmlElement* parent, const char* firstName, Visit visit)
{
    // Only the first entry is looked up by name; the step to the next one takes any element. The
    // visitor returns false to end the walk.
    for (const TiXmlElement* entry = parent->FirstChildElement(firstName); entry; entry = entry->NextSiblingElement())
        if (!visit(entry))
            return;
}

// Table entries 0 and 1 from the first two loginmsg entries of the element;
// false when it has none.
bool ReadStartMessages(const TiXmlElement* messages, stRemoteConfig& config)
{
    if (!messages->FirstChildElement("loginmsg"))
        return false;
    // The walk stops once slot reaches 2, which keeps the index inside the two-entry table. With a
    // single loginmsg, entry 1 keeps its earlier value.
    int slot = 0;
    ForEachEntryFrom(messages, "loginmsg", [&](const TiXmlElement* entry) {
        stStartMessage& message = config.startMessages[slot++];
        message.url = TextAttribute(entry, "url");
        message.cx = IntAttribute(entry, "cx");
        message.cy = IntAttribute(entry, "cy");
        return slot < 2;
    });
    return true;
}

} // namespace

bool ParseXmlText(const std::string& text, CBoundedXmlDocument& document)
{
    // The portal's files are GB2312: their bytes pass as they are. (TinyXML's
    // UTF-8 stepping also reads past the end of a cut multibyte character.)
    document.Clear();
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    // The root is tested as well, since a text can parse without error and still hold no element,
    // such as a lone comment.
    return !document.Error() && document.RootElement();
}

std::string WithoutTrailingSlashes(std::string text)
{
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

bool ReadSceneConfig(const TiXmlDocument& document, stSceneConfig& scene)
{
    const TiXmlElement* root = document.FirstChildElement("SceneConfig");
    if (!root)
        return false;
    for (const char* name : kScenePages) {
        // An element that is present but empty still stores an empty text, unlike a missing one,
        // which adds no key.
        if (const TiXmlElement* page = root->FirstChildElement(name)) {
            std::string text;
            AppendText(page, text);
            scene.pages[name] = text;
        }
    }
    if (const TiXmlElement* webUrls = root->FirstChildElement("weburls")) {
        // Set even when weburls has no children; the list is then empty but counts as given.
        scene.hasWebBases = true;
        scene.webBases.clear();
        for (const TiXmlElement* base = webUrls->FirstChildElement(); base; base = base->NextSiblingElement())
            scene.webBases.push_back({IntAttribute(base, "isp"), TextAttribute(base, "config")});
    }
    // Unlike the pages, a missing defaultisp does not keep the earlier value but resets it to 0.
    scene.defaultIsp = 0;
    if (const TiXmlElement* isp = root->FirstChildElement("defaultisp")) {
        std::string text;
        AppendText(isp, text);
        scene.defaultIsp = ReadDecimal(text);
    }
    return true;
}

void ReadConfigXml(const TiXmlDocument& document, int preferredIsp, stRemoteConfig& config)
{
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* servers = root ? root->FirstChildElement("loginsrvlist") : nullptr;
    if (!servers)
        return;
    // Cleared only once the section is found, so a document without loginsrvlist keeps the servers
    // already known.
    config.loginServers.clear();
    for (const TiXmlElement* server = servers->FirstChildElement(); server; server = server->NextSiblingElement())
        config.loginServers.push_back(
            {IntAttribute(server, "isp"), TextAttribute(server, "ip"), IntAttribute(server, "port")});

    const TiXmlElement* upgrade = root->FirstChildElement("upgradesrvcfg");
    if (!upgrade)
        return;
    // Every visited entry overwrites the base, and the walk ends at the preferred provider. With
    // providers 1, 2, 3 and 2 preferred, the second entry stays; with 9 preferred, the third does.
    // Stripping before adding the slash leaves exactly one at the end.
    ForEachEntryFrom(upgrade, "upgradesrv", [&](const TiXmlElement* entry) {
        config.downloadBase = WithoutTrailingSlashes(TextAttribute(entry, "ip")) + "/";
        return IntAttribute(entry, "isp") != preferredIsp;
    });

    const TiXmlElement* account = root->FirstChildElement("accountsrv");
    if (!account)
        return;
    config.accountServiceBase = WithoutTrailingSlashes(TextAttribute(account, "hg"));
    config.accountPageBase = WithoutTrailingSlashes(TextAttribute(account, "account"));

    // Reset here so that a reread config.xml without start messages lets region.xml supply them
    // again. A return at an earlier missing section leaves the flag as it was.
    config.startMessagesFromConfig = false;
    if (const TiXmlElement* messages = root->FirstChildElement("msgurlconfig"))
        config.startMessagesFromConfig = ReadStartMessages(messages, config);
}

void ReadRegionXml(const TiXmlDocument& document, int regionId, stRemoteConfig& config)
{
    if (config.startMessagesFromConfig)
        return;
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return;
    ForEachEntryFrom(root, "msgurlconfig", [&](const TiXmlElement* region) {
        if (IntAttribute(region, "id") != regionId)
            return true;
        // The flag stays false, so a region.xml read later can replace these messages. The walk
        // ends at the first matching id, even if that region has no loginmsg.
        ReadStartMessages(region, config);
        return false;
    });
}
