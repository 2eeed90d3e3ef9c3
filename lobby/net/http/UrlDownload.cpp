// The portal's files through the gate's own request. The system's download
// functions follow redirects themselves and, under Wine, say nothing of a
// hop before they have asked it, so no judge of theirs could keep a
// redirect from reaching another origin; here every hop goes through
// the gate's FollowRedirects and its origin rule first.
#include "net/http/UrlDownload.h"

#include <windows.h>
#include <wininet.h>

#include "net/http/BoundedRequest.h"
#include "net/util/FileUtil.h"
#include "net/util/PathUtil.h"

namespace {

// Fresh from the server, nothing kept in the system's cache.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;

} // namespace

PortalFetch FetchPortalFile(const std::string& url, const FileReading& readsAs, std::string& bytes)
{
    bytes.clear();
    stBoundedRequest request;
    request.url = url;
    request.flags = kRequestFlags;
    request.maxBytes = kMostPortalFileBytes;
    stBoundedAnswer answer;
    if (AskWithinBounds(request, answer) != BoundedOutcome::kAnswered || answer.status != HTTP_STATUS_OK ||
        answer.bytes.empty())
        return PortalFetch::kNotFetched;
    if (!readsAs || !readsAs(answer.bytes))
        return PortalFetch::kNotTheFile;
    bytes = std::move(answer.bytes);
    return PortalFetch::kFetched;
}

bool DownloadUrlToFile(const std::string& url, const std::string& targetPath, const FileReading& readsAs)
{
    std::string bytes;
    if (FetchPortalFile(url, readsAs, bytes) != PortalFetch::kFetched)
        return false;
    const std::string folder = FolderOf(targetPath);
    if (!folder.empty() && !IsFolder(folder))
        CreateDirectories(folder);
    return ReplaceFileWhole(targetPath, bytes);
}
