#include "hallfiles/HallFileRefresh.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <tinyxml.h>

#include "hallfiles/HallFileLists.h"
#include "net/http/HttpXmlDocument.h"
#include "net/http/StepBound.h"
#include "net/http/UrlDownload.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "net/xml/BoundedXmlDocument.h"
#include "store/ComponentRules.h"
#include "store/GameRegistry.h"

namespace {

bool LoadLocalXml(CBoundedXmlDocument& document, const std::string& path)
{
    FILE* file = ::_wfopen(WideFromLobby(path).c_str(), L"rb");
    if (!file)
        return false;
    const bool loaded = document.LoadFile(file, TIXML_ENCODING_LEGACY);
    ::fclose(file);
    return loaded;
}

// A file of the web server, fetched as its files are: with GET.
bool ReadExtFileList(const std::string& url, std::vector<std::string>& names)
{
    auto document = std::make_unique<CHttpXmlDocument>();
    return document->LoadHttpXml(url, CHttpXmlDocument::kHttpPort) && ReadExtFileDocument(*document, names);
}

}  // namespace

stHallFileTimings g_HallFileTimings;

bool DownloadXmlToCache(CBoundedXmlDocument& document, const std::string& url)
{
    // The document is filled by the one parse that judges the file.
    const auto parsed = [&document](const std::string& bytes) { return ParseXmlBytes(bytes, document); };
    std::string bytes;
    return FetchPortalFile(url, parsed, bytes) == PortalFetch::kFetched;
}

void RefreshHallFiles(const std::string& webBase, const std::string& gameKey, CGameRegistry& game)
{
    // The key names the server folder and the game's own folder: a room
    // without one (or with anything else) has no hall files to refresh.
    if (!IsPlainComponentName(gameKey))
        return;
    const std::string remote = webBase + "hallconfig/" + gameKey + "/";
    // Once the step's time is up every request left fails at once: the
    // room opens with the files it has.
    CStepBound step(g_HallFileTimings.refreshMs);
    CBoundedXmlDocument serverList;
    if (!DownloadXmlToCache(serverList, remote + "upgrade.xml") || serverList.RootElement()->ValueStr() != "versions")
        return;
    stUpgradeInfo server;
    ReadUpgradeInfo(serverList, server);
    game.SetLatestVersion(server.highest);

    const std::string local = game.GetDefaultFolder() + "\\vidudezo\\";
    std::vector<std::string> names = StandardHallFiles();
    CBoundedXmlDocument localList;
    stUpgradeInfo own;
    if (LoadLocalXml(localList, local + "upgrade.xml"))
        ReadUpgradeInfo(localList, own);
    const bool changed = own.stamp != server.stamp;
    if (server.extFiles)
        ReadExtFileList(remote + "extfile.xml", names);
    const auto exists = [&](const std::string& name) { return FileExists(local + name); };
    for (const std::string& name : HallFilesToFetch(names, changed, exists))
        DownloadUrlToFile(remote + name, local + name, HallFileReading(name));
}
