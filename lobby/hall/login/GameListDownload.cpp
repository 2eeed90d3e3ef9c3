/*
 * Loads the online counts and the game tree file from the portal. Fetched bytes must pass a
 * reading check before they replace a copy on disk, so an answer that does not read leaves the old
 * copy usable. For the counts, a retry loop tries the web and then the local list, and reports the
 * outcome to the panel by a posted message. The failure functions turn the resulting error sum
 * into the text the user sees.
 */
#include "hall/login/GameListDownload.h"

#include <cstdio>

#include <tinyxml.h>

#include "AfterQueuedInput.h"
#include "hall/login/TreeFileStamp.h"
#include "net/http/UrlDownload.h"
#include "net/util/FileUtil.h"
#include "net/util/UserMessage.h"
#include "net/wire/LoginServices.h"
#include "net/xml/BoundedXmlDocument.h"
#include "ui/chat/PhraseFile.h"

namespace {

constexpr UINT kCaptionAppTitle = 133;
constexpr int kLoadAttempts = 5;

} // namespace

BOOL DownloadGameList(const std::string& folder, const std::string& webBase, BOOL localOnly, stOnlineCounts& counts)
{
    const std::string local = folder + "gamelist.xml";
    if (localOnly) {
        CBoundedXmlDocument document;
        return document.LoadFile(local.c_str(), TIXML_ENCODING_LEGACY) && ReadOnlineCounts(document, counts);
    }
    // The list replaces the copy only when it reads as one, and what it
    // counts is what was read.
    stOnlineCounts fetched = counts;
    // The check also fills fetched as a side effect, so an accepted list need not be parsed a
    // second time.
    const auto readsAsList = [&fetched](const std::string& bytes) {
        CBoundedXmlDocument document;
        return ParseXmlBytes(bytes, document) && ReadOnlineCounts(document, fetched);
    };
    std::string bytes;
    if (FetchPortalFile(webBase + "lumogameconfig/gamelist.xml", readsAsList, bytes) != PortalFetch::kFetched)
        return FALSE;
    counts = std::move(fetched);
    ClearReadOnlyAttribute(local);
    // The result is not looked at: the counts are already in memory, so the load succeeds even
    // when the copy cannot be written.
    ReplaceFileWhole(local, bytes);
    return TRUE;
}

BOOL DownloadTreeFile(const std::string& folder, const std::string& webBase, const std::string& treeName,
                      const std::string& treeCode, stGameListErrors& errors)
{
    const std::string target = folder + treeName;
    std::string bytes;
    switch (FetchPortalFile(webBase + "lumogameconfig/" + treeName, XmlRootNamed("gamelist"), bytes)) {
    case PortalFetch::kNotFetched:
        return FALSE;
    case PortalFetch::kNotTheFile:
        // No XML, or no tree: the copy stays.
        errors.sum += GAMELIST_TREE_NOT_XML;
        errors.second = 0;
        return FALSE;
    case PortalFetch::kFetched:
        break;
    }
    // Each term is its own power of ten, so a sum kept over several calls still tells the failures
    // apart: 11000000 is one unreadable tree plus one failed save.
    if (!ReplaceFileWhole(target, bytes)) {
        errors.sum += GAMELIST_TREE_NOT_SAVED;
        return FALSE;
    }
    // A copy, because AccessTreeCode takes the code by non-const reference for both directions.
    // The stamp comes after the file, so a failed save does not put the new code on the old tree.
    std::string code = treeCode;
    if (!code.empty())
        AccessTreeCode(target, code, FALSE);
    return TRUE;
}

BOOL AccessTreeCode(const std::string& treePath, std::string& code, BOOL read)
{
    return read ? ReadTreeCode(treePath, code) : WriteTreeCode(treePath, code);
}

int LoadOnlineCountsWithRetry(HWND panel, const std::string& folder, const std::string& webBase,
                              stOnlineCounts& counts, stGameListErrors& errors, DWORD pause)
{
    for (int attempt = 0; attempt < kLoadAttempts; ++attempt) {
        // Drops what an earlier attempt left, so a success after failures ends with sum 0.
        errors = stGameListErrors();
        // The local list is read only when the fetch fails, so a return of 0 can also mean counts
        // from an older copy.
        const BOOL loaded = DownloadGameList(folder, webBase, FALSE, counts) ||
                            DownloadGameList(folder, webBase, TRUE, counts);
        if (!loaded)
            errors.sum = GAMELIST_NO_COUNTS;
        ::Sleep(pause);
        // The message goes out after the pause, so even a success at the first attempt blocks the
        // calling thread for that long.
        if (loaded) {
            ::PostMessageA(panel, WM_GAMELIST_LOADED, 0, 0);
            return 0;
        }
    }
    // Its box after what the user did while the counts were loading.
    PostAfterQueuedInput(panel, WM_GAMELIST_FAILED, static_cast<WPARAM>(errors.sum),
                         static_cast<LPARAM>(errors.second));
    return -1;
}

std::string GameListFailureText(const stGameListErrors& errors)
{
    char text[128];
    std::snprintf(text, sizeof text, "对不起,加载游戏列表失败(错误码:%d:%d),\n请重新登录!", errors.sum, errors.second);
    return text;
}

void ShowGameListFailure(const stGameListErrors& errors)
{
    CloseStatusTip();
    SkinMessageBoxId(GameListFailureText(errors), kCaptionAppTitle, nullptr, MB_OK, 0);
    if (IHallLoginSteps* steps = GetHallLoginSteps())
        steps->RecordLoginWatch(2, 0, 0);
}
