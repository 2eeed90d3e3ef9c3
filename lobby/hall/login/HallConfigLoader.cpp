#include "hall/login/HallConfigLoader.h"

#include <objbase.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include <tinyxml.h>

#include "net/http/PortalOrigins.h"
#include "net/http/UrlDownload.h"
#include "net/util/FileUtil.h"
#include "net/wire/CurrentUser.h"
#include "net/xml/BoundedXmlDocument.h"
#include "net/xml/XmlDom.h"
#include "net/xml/XmlUtil.h"
#include "store/ConfigBase.h"
#include "ui/chat/PhraseFile.h"

namespace {

// What the two files must read as before a download replaces the copy: the
// sections their readers look for, under a root the portal may name as it
// likes.
bool ReadsAsConfigXml(const std::string& bytes)
{
    return XmlRootHolding("loginsrvlist")(bytes);
}

bool ReadsAsRegionXml(const std::string& bytes)
{
    return XmlRootHolding("msgurlconfig")(bytes);
}

BOOL WriteDefaultIsp(const std::string& path, int isp)
{
    try {
        CXmlDocument document = CXmlDocument::Create();
        if (!document.Load(path))
            return FALSE;
        CXmlNode root = document.RootElement("SceneConfig");
        if (!root)
            return FALSE;
        if (CXmlNode old = root.ChildElement("defaultisp"))
            root.RemoveChild(old);
        if (!CreateIntElement(document, "defaultisp", isp, root))
            return FALSE;
        ClearReadOnlyAttribute(path);
        return document.Save(path);
    } catch (const CXmlError&) {
        return FALSE;
    }
}

} // namespace

struct CHallConfigLoader::stShared
{
    std::string folder;
    std::mutex lock;
    std::vector<stWebBase> webBases;  // fixed before the threads start
    int nextIndex = 0;
    bool configLoaded = false;
    stHallConfigValues values;
    std::atomic<bool> stop{false};

    std::string SceneConfigPath() const { return folder + "SceneConfig.xml"; }
    std::string ConfigPath() const { return folder + "config.xml"; }
    std::string RegionPath() const { return folder + "region.xml"; }

    // Callers hold the lock.
    // The web base whose file arrived is the one in force: a file has
    // arrived, its provider is preferred (also in SceneConfig.xml) and every
    // later fetch goes to it.
    void Adopt(const stWebBase& base)
    {
        configLoaded = true;
        values.preferredIsp = base.isp;
        WriteDefaultIsp(SceneConfigPath(), base.isp);
        values.webBase = base.config;
    }
    void ReadConfigFile()
    {
        CBoundedXmlDocument document;
        if (document.LoadFile(ConfigPath().c_str(), TIXML_ENCODING_LEGACY))
            ReadConfigXml(document, values.preferredIsp, values.remote);
        // The portal's files may come from its download base as from its
        // web bases.
        AddPortalOriginOf(values.remote.downloadBase);
    }
    void ReadRegionFile()
    {
        CBoundedXmlDocument document;
        if (document.LoadFile(RegionPath().c_str(), TIXML_ENCODING_LEGACY))
            ReadRegionXml(document, g_HallRecord.nRegion, values.remote);
    }
};

CHallConfigLoader::CHallConfigLoader(const std::string& folder)
    : m_strFolder(folder), m_shared(std::make_shared<stShared>())
{
    m_shared->folder = folder;
}

CHallConfigLoader::~CHallConfigLoader()
{
    StopConfigThreads();
}

int CHallConfigLoader::GetDefaultIsp() const
{
    CBoundedXmlDocument document;
    stSceneConfig scene;
    if (!document.LoadFile(SceneConfigPath().c_str(), TIXML_ENCODING_LEGACY) || !::ReadSceneConfig(document, scene))
        return 0;
    return scene.defaultIsp;
}

BOOL CHallConfigLoader::SetDefaultIsp(int isp)
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    return WriteDefaultIsp(SceneConfigPath(), isp);
}

void CHallConfigLoader::SetPreferredIsp(int isp)
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->values.preferredIsp = isp;
}

BOOL CHallConfigLoader::ReadSceneConfig()
{
    CBoundedXmlDocument document;
    stSceneConfig scene;
    if (!document.LoadFile(SceneConfigPath().c_str(), TIXML_ENCODING_LEGACY) || !::ReadSceneConfig(document, scene))
        return FALSE;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        for (const auto& page : scene.pages)
            m_shared->values.pages[page.first] = page.second;
    }
    // The threads run once per lobby run; their list of web bases never
    // changes once they have started.
    if (scene.hasWebBases && !m_bThreadsStarted) {
        m_bThreadsStarted = true;
        m_shared->webBases = scene.webBases;
        for (const stWebBase& base : scene.webBases)
            AddPortalOriginOf(base.config);
        StartConfigThreads();
    }
    return TRUE;
}

void CHallConfigLoader::StartConfigThreads()
{
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->nextIndex = 0;
        m_shared->configLoaded = false;
    }
    for (size_t i = 0; i < m_shared->webBases.size(); ++i) {
        auto* reference = new std::shared_ptr<stShared>(m_shared);
        HANDLE thread = ::CreateThread(nullptr, 0, ConfigThreadProc, reference, 0, nullptr);
        if (thread)
            m_threads.push_back(thread);
        else
            delete reference;
    }
}

DWORD WINAPI CHallConfigLoader::ConfigThreadProc(void* parameter)
{
    std::unique_ptr<std::shared_ptr<stShared>> shared(static_cast<std::shared_ptr<stShared>*>(parameter));
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    LoadServerConfig(**shared);
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return 0;
}

void CHallConfigLoader::LoadServerConfig(stShared& shared)
{
    int index;
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        index = shared.nextIndex++;
    }
    if (index >= static_cast<int>(shared.webBases.size()))
        return;
    const stWebBase base = shared.webBases[index];
    char name[32];
    std::snprintf(name, sizeof name, "config%02d.xml", index);
    const std::string temp = shared.folder + name;

    // The web base whose config.xml arrives first gives the login servers;
    // a later one leaves its copy in the temporary file. Only a file that
    // reads as its kind is written, and only while the loader still wants it.
    std::string bytes;
    if (!shared.stop && FetchPortalFile(base.config + "lumogameconfig/config.xml", ReadsAsConfigXml, bytes) ==
                            PortalFetch::kFetched) {
        std::lock_guard<std::mutex> guard(shared.lock);
        if (shared.stop)
            return;
        if (!shared.configLoaded) {
            shared.Adopt(base);
            ReplaceFileWhole(shared.ConfigPath(), bytes);
            shared.ReadConfigFile();
        } else {
            ReplaceFileWhole(temp, bytes);
        }
    }
    // Every region.xml that arrives replaces the one before: the last wins.
    if (!shared.stop && FetchPortalFile(base.config + "lumogameconfig/region.xml", ReadsAsRegionXml, bytes) ==
                            PortalFetch::kFetched) {
        std::lock_guard<std::mutex> guard(shared.lock);
        if (shared.stop)
            return;
        shared.Adopt(base);
        ReplaceFileWhole(temp, bytes);
        ReplaceFileWhole(shared.RegionPath(), bytes);
        shared.ReadRegionFile();
    }
}

bool CHallConfigLoader::IsConfigLoaded() const
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    return m_shared->configLoaded;
}

void CHallConfigLoader::ReadLocalConfigFiles()
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->ReadConfigFile();
    m_shared->ReadRegionFile();
    g_strConfigBase = m_shared->values.webBase;
}

bool CHallConfigLoader::IsFetching() const
{
    for (HANDLE thread : m_threads) {
        if (::WaitForSingleObject(thread, 0) == WAIT_TIMEOUT)
            return true;
    }
    return false;
}

stHallConfigValues CHallConfigLoader::GetValues() const
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    return m_shared->values;
}

std::vector<std::string> CHallConfigLoader::GetWebBases() const
{
    std::vector<std::string> bases;
    for (const stWebBase& base : m_shared->webBases)
        bases.push_back(base.config);
    return bases;
}

bool CHallConfigLoader::StopConfigThreads(DWORD wait)
{
    m_shared->stop = true;
    bool ended = true;
    const DWORD start = ::GetTickCount();
    for (HANDLE thread : m_threads) {
        const DWORD spent = ::GetTickCount() - start;
        if (::WaitForSingleObject(thread, spent < wait ? wait - spent : 0) != WAIT_OBJECT_0)
            ended = false;
        ::CloseHandle(thread);
    }
    m_threads.clear();
    return ended;
}
