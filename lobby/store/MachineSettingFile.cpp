// MachineSetting.xml: the connection settings of the installation. The file
// holds the one current proxy set three times, under the prefix of each
// proxy kind; ProxyType names the set the reader takes. Proxy passwords are
// stored protected for this machine.
#include "store/Setting.h"

#include "store/DataProtection.h"
#include "net/util/DecimalText.h"
#include "net/util/FileUtil.h"
#include "store/SettingsXml.h"
#include "net/xml/XmlUtil.h"

namespace {

const char kMachineSettingFile[] = "MachineSetting.xml";

// One proxy kind's values as read from the file. What the file does not name stays zero or empty.
struct ProxySet
{
    std::string server;
    int32_t port = 0;
    int32_t useSafety = 0;
    std::string userName;
    std::string password;
};

// The values 0, 1 and 2 are also what ProxyType holds in the file and what indexes the sets, so
// their order must not change. PROXY_KINDS is the number of sets.
enum ProxyKind { PROXY_SOCKS4, PROXY_SOCKS5, PROXY_HTTP, PROXY_KINDS };

// One element of a proxy set: which set, and where its text goes.
struct ProxyElement
{
    const char* name;
    ProxyKind kind;
    void (*store)(ProxySet& set, const std::string& text);
};

void StoreServer(ProxySet& set, const std::string& text) { set.server = text; }
void StorePort(ProxySet& set, const std::string& text) { set.port = ReadDecimal(text); }
void StoreSafety(ProxySet& set, const std::string& text) { set.useSafety = ReadDecimal(text); }
void StoreUserName(ProxySet& set, const std::string& text) { set.userName = text; }
// The file holds the protected form, so the text is converted back while it is read.
void StorePassword(ProxySet& set, const std::string& text) { set.password = ReadStoredPassword(text); }

// Maps each element name to its set and field. SOCKS4 has just a server and a port, which is why
// ReadMachineValues copies no more for it.
const ProxyElement kProxyElements[] = {
    {"Proxy4ServerIp", PROXY_SOCKS4, StoreServer},
    {"Proxy4ServerPort", PROXY_SOCKS4, StorePort},
    {"Proxy5ServerIp", PROXY_SOCKS5, StoreServer},
    {"Proxy5ServerPort", PROXY_SOCKS5, StorePort},
    {"Proxy5UseSafety", PROXY_SOCKS5, StoreSafety},
    {"Proxy5UserName", PROXY_SOCKS5, StoreUserName},
    {"Proxy5UserPwd", PROXY_SOCKS5, StorePassword},
    {"HttpProxyServerIp", PROXY_HTTP, StoreServer},
    {"HttpProxyServerPort", PROXY_HTTP, StorePort},
    {"HttpProxyUseSafety", PROXY_HTTP, StoreSafety},
    {"HttpProxyUserName", PROXY_HTTP, StoreUserName},
    {"HttpProxyUserPwd", PROXY_HTTP, StorePassword},
};

std::string MachineSettingPath()
{
    return GetAppFolder() + kMachineSettingFile;
}

} // namespace

bool CSetting::LoadMachineSetting()
{
    try {
        CXmlDocument document;
        if (CXmlNode root = LoadSettingsRoot(document, MachineSettingPath())) {
            ReadMachineValues(root);
            return true;
        }
    } catch (const CXmlError&) {
    }
    // Reached when there is no root and after an XML error, so values read before the error do not
    // survive half loaded.
    ResetMachineSetting();
    return false;
}

void CSetting::ReadMachineValues(const CXmlNode& root)
{
    // All three sets are collected first, because ProxyType may come after the proxy elements.
    // With ProxyType 1, a Proxy5ServerPort of 1080 lands in sets[1] and becomes m_nProxyPort,
    // while the Proxy4 port is ignored.
    ProxySet sets[PROXY_KINDS];
    for (const CXmlNode& child : root.Children()) {
        if (!child.IsElement())
            continue;
        std::string name = child.Name();
        if (name == "AutoStart")
            m_nAutoStart = ReadDecimal(child.Text());
        else if (name == "UseProxy")
            m_nUseProxy = ReadDecimal(child.Text());
        else if (name == "ProxyType")
            m_nProxyType = ReadDecimal(child.Text());
        else if (name == "HttpProxyDomain")
            m_strProxyDomain = child.Text();
        else
            for (const ProxyElement& element : kProxyElements)
                if (name == element.name)
                    element.store(sets[element.kind], child.Text());
    }
    // Keeps the index inside the array. For a type such as 3 the server, port and login members
    // stay as they were.
    if (m_nProxyType < PROXY_SOCKS4 || m_nProxyType > PROXY_HTTP)
        return;
    const ProxySet& chosen = sets[m_nProxyType];
    m_strProxyServer = chosen.server;
    m_nProxyPort = chosen.port;
    if (m_nProxyType == PROXY_SOCKS4)
        return;
    m_nUseSafety = chosen.useSafety;
    m_strProxyUserName = chosen.userName;
    m_strProxyPassword = chosen.password;
}

bool CSetting::SaveMachineSetting()
{
    try {
        return WriteMachineFile(MachineSettingPath());
    } catch (const CXmlError&) {
        return false;
    }
}

bool CSetting::WriteMachineFile(const std::string& path) const
{
    // The password never stands in the file in clear: a password the system
    // will not protect is not saved at all.
    std::string password;
    // An empty password needs no protection and is written as empty text. A failure returns before
    // the document is built, so the existing file is not touched.
    if (!m_strProxyPassword.empty() &&
        !ProtectToBase64(m_strProxyPassword, ProtectionScope::Machine, password))
        return false;

    CXmlDocument document = NewSettingsDocument();
    CXmlNode root = document.AppendChild(document.CreateElement("CONFIG"));
    // Throwing ends the whole save at the first element that cannot be made, before document.Save
    // is reached; SaveMachineSetting turns it into false.
    auto text = [&](const char* name, const std::string& value) {
        if (!CreateTextElement(document, name, value, root))
            throw CXmlError(E_FAIL, name);
    };
    auto number = [&](const char* name, int32_t value) { text(name, std::to_string(value)); };

    number("AutoStart", m_nAutoStart);
    number("UseProxy", m_nUseProxy);
    number("ProxyType", m_nProxyType);
    // From here the same members are written under each prefix, so the reader finds the same
    // server and port whichever valid ProxyType is stored.
    text("Proxy4ServerIp", m_strProxyServer);
    number("Proxy4ServerPort", m_nProxyPort);
    text("Proxy5ServerIp", m_strProxyServer);
    number("Proxy5ServerPort", m_nProxyPort);
    number("Proxy5UseSafety", m_nUseSafety);
    text("Proxy5UserName", m_strProxyUserName);
    // Both password elements take the protected text, never m_strProxyPassword itself.
    text("Proxy5UserPwd", password);
    text("HttpProxyServerIp", m_strProxyServer);
    number("HttpProxyServerPort", m_nProxyPort);
    number("HttpProxyUseSafety", m_nUseSafety);
    text("HttpProxyUserName", m_strProxyUserName);
    text("HttpProxyUserPwd", password);
    text("HttpProxyDomain", m_strProxyDomain);
    return document.Save(path);
}
