/*
 * Downloads a list of game icons one after another on a separate thread and posts the name of each
 * finished one to the panel. The request and every posted name are heap objects with one owner at
 * a time: the sender frees them unless the thread or the message has taken them over.
 */
#include "hall/panels/GameIconFetch.h"

#include <memory>

#include "net/http/UrlDownload.h"

namespace {

struct stIconFetch
{
    HWND panel;
    std::string webBase;
    std::string folder;
    std::vector<std::string> names;
};

DWORD WINAPI FetchIcons(void* parameter)
{
    // Takes over the request that StartGameIconFetch released, so it is freed when the thread
    // ends.
    std::unique_ptr<stIconFetch> fetch(static_cast<stIconFetch*>(parameter));
    for (const std::string& name : fetch->names) {
        const std::string file = name + ".bmp";
        if (!DownloadUrlToFile(fetch->webBase + "hallconfig/_gameicons/" + file,
                               fetch->folder + "pic\\gameicons\\" + file, ReadsAsBitmap))
            continue;
        auto arrived = std::make_unique<std::string>(name);
        // A panel that is gone takes nothing: the name stays ours.
        if (::PostMessageA(fetch->panel, WM_GAME_ICON_ARRIVED, 0, reinterpret_cast<LPARAM>(arrived.get())))
            arrived.release();
    }
    return 0;
}

}  // namespace

BOOL StartGameIconFetch(HWND panel, const std::string& webBase, const std::string& programFolder,
                        const std::vector<std::string>& names)
{
    auto fetch = std::make_unique<stIconFetch>(stIconFetch{panel, webBase, programFolder, names});
    HANDLE thread = ::CreateThread(nullptr, 0, FetchIcons, fetch.get(), 0, nullptr);
    // Without a thread the request is still owned here and is freed on return.
    if (!thread)
        return FALSE;
    fetch.release();
    // Nobody waits for it: it ends after its last download.
    ::CloseHandle(thread);
    return TRUE;
}
