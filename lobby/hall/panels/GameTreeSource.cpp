/*
 * Carries out the steps of a game-list load against the program folder and the web base, mostly by
 * passing the members set through SetPlaces to free functions of the same or similar name. The
 * counts and the icons go into the shared m_tree, while the tree file is parsed into m_file, whose
 * root the load then reads. SetPlaces has to come before a load, since the paths and addresses are
 * built from its values. The settings and the record preparer are optional.
 */
#include "hall/panels/GameTreeSource.h"

#include "hall/panels/GameIconFetch.h"
#include "hall/panels/WebStartControl.h"
#include "hall/pages/PortalHostFile.h"
#include "hall/pages/RegionFile.h"
#include "net/util/FileUtil.h"
#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"

bool CGameTreeSource::DownloadGameList(bool localOnly)
{
    // On failure the tree keeps the counts it had.
    if (!::DownloadGameList(m_folder, m_webBase, localOnly ? TRUE : FALSE, m_counts))
        return false;
    std::map<int32_t, int32_t> counts;
    for (const auto& [id, entry] : m_counts.byId)
        counts[id] = entry.count;
    m_tree.SetOnlineCountList(counts, m_counts.total);
    return true;
}

bool CGameTreeSource::TreeFileDue()
{
    const std::string path = m_folder + m_treeFile;
    std::string stamp;
    // A file whose stamp can't be read counts as missing.
    const bool exists = FileExists(path) && AccessTreeCode(path, stamp, TRUE);
    return NeedTreeFile(exists, stamp, g_CurrentUser.strTreeCode, m_treeFile == TreeFileName(1));
}

bool CGameTreeSource::DownloadTreeFile(int32_t& errorSum, int32_t& secondCode)
{
    // The caller's error values go in and come back out whether or not the fetch succeeds, so they
    // can carry over from one attempt to the next.
    stGameListErrors errors;
    errors.sum = errorSum;
    errors.second = secondCode;
    const bool fetched = ::DownloadTreeFile(m_folder, m_webBase, m_treeFile, g_CurrentUser.strTreeCode, errors);
    errorSum = errors.sum;
    secondCode = errors.second;
    return fetched;
}

void CGameTreeSource::RegisterWebStartIfMissing()
{
    ::RegisterWebStartIfMissing(m_panel, m_folder);
}

bool CGameTreeSource::CreateTreeDocument()
{
    return m_file.Create();
}

bool CGameTreeSource::LoadTreeDocument()
{
    return m_file.Load(m_folder + m_treeFile);
}

void CGameTreeSource::HideWaitingHint()
{
    CloseStatusTip();
}

void CGameTreeSource::AssignGameIcons()
{
    // Icons are fetched once per run of the lobby, for the first tree built.
    static bool s_fetchOnce = true;
    CIconFetchList fetches;
    ::AssignGameIcons(m_tree, g_HallRecord.nRegion, [this](const std::string& name) {
        // The folder must end in a backslash, as nothing is put between it and "pic".
        return m_images.GetGameIconIndex(m_folder + "pic\\gameicons\\" + name + ".bmp");
    }, s_fetchOnce ? &fetches : nullptr);
    // The flag is cleared only once a web base is known, so a load without one leaves the fetch to
    // a later load. Being static, it is shared by every instance.
    if (s_fetchOnce && !m_webBase.empty()) {
        s_fetchOnce = false;
        if (!fetches.Names().empty())
            StartGameIconFetch(m_panel, m_webBase, m_folder, fetches.Names());
    }
}

void CGameTreeSource::PrepareIconRecords()
{
    if (!m_prepareRecord)
        return;
    // Records with an empty key, or one that is no plain icon name, are passed over.
    for (const auto& entry : m_tree.Records())
        if (entry.second->szGameKey[0] && IsPlainIconName(entry.second->szGameKey))
            m_prepareRecord(entry.second->szGameKey);
}

stTreeSettings LobbyTreeSettings(const std::string& folder, int32_t regionId, const stPortalHosts& hosts,
                                 const CSetting* setting)
{
    stTreeSettings settings;
    settings.nRegionId = regionId;
    settings.strIntroBase = GameIntroBase(hosts);
    settings.strMainUrl = ReadRegionLink(folder, regionId, "MainUrl", hosts);
    settings.strRegionName = ReadRegionName(folder, regionId);
    // Without settings these two fields keep the defaults of stTreeSettings.
    if (setting) {
        settings.nShowServer = setting->ShowServer;
        settings.bNoShowFull = setting->NoShowFull != 0;
    }
    return settings;
}

stTreeSettings CGameTreeSource::TreeSettings()
{
    return LobbyTreeSettings(m_folder, g_HallRecord.nRegion, PortalHosts(), m_pSetting);
}

std::vector<std::string> CGameTreeSource::MyGamesList()
{
    std::vector<std::string> games;
    if (m_pSetting)
        m_pSetting->GetGameLists(games);
    return games;
}
