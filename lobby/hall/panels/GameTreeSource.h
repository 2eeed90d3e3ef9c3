// What a game-list load of the panel takes from the lobby: the online-count
// list and the tree file of the web base (kept in the program folder), the
// tree file read with the system's XML DOM and the game icons of the tree's
// image list. User-interface thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "hall/login/GameListDownload.h"
#include "hall/pages/PortalHosts.h"
#include "hall/tree/GameIcons.h"
#include "hall/tree/GameListLoad.h"
#include "hall/tree/GameTreeImages.h"
#include "hall/tree/MsxmlTreeFile.h"
#include "store/Setting.h"

// What a load of the lobby's tree takes from the machine and the user: the
// region (its id, its name for the root, its main page from the region
// file of the program folder), the game introductions' base and the user's
// provider and full-room choices (none: the defaults).
stTreeSettings LobbyTreeSettings(const std::string& folder, int32_t regionId, const stPortalHosts& hosts,
                                 const CSetting* setting);

class CGameTreeSource : public IGameListSource
{
public:
    CGameTreeSource(CGameTree& tree, CGameTreeImages& images, stOnlineCounts& counts)
        : m_tree(tree), m_images(images), m_counts(counts)
    {
    }

    // Where the files come from and go; set before each load.
    void SetPlaces(HWND panel, const std::string& folder, const std::string& webBase, const std::string& treeFile)
    {
        m_panel = panel;
        m_folder = folder;
        m_webBase = webBase;
        m_treeFile = treeFile;
    }

    bool DownloadGameList(bool localOnly) override;
    bool TreeFileDue() override;
    bool DownloadTreeFile(int32_t& errorSum, int32_t& secondCode) override;
    void RegisterWebStartIfMissing() override;
    bool CreateTreeDocument() override;
    bool LoadTreeDocument() override;
    const ITreeFileElement* TreeRoot() override { return m_file.Root(); }
    // The user's settings; none reads as the defaults.
    void SetSetting(const CSetting* setting) { m_pSetting = setting; }

    stTreeSettings TreeSettings() override;
    std::vector<std::string> MyGamesList() override;
    void HideWaitingHint() override;
    void AssignGameIcons() override;
    // Every game key of the records gets its registry record read before
    // an icon of it arrives.
    void PrepareIconRecords() override;
    void SetRecordPreparer(std::function<void(const std::string&)> prepare) { m_prepareRecord = std::move(prepare); }
    void SyncScrollBars() override {}

private:
    CGameTree& m_tree;
    CGameTreeImages& m_images;
    stOnlineCounts& m_counts;
    CXmlTreeFile m_file;
    const CSetting* m_pSetting = nullptr;
    std::function<void(const std::string&)> m_prepareRecord;
    HWND m_panel = nullptr;
    std::string m_folder, m_webBase, m_treeFile;
};
