// The download step of the upgrade manager: the size query, then one
// cabinet per newer version, checked and unpacked as soon as it arrived.
// Every request goes through CAgentRequest (the size query through
// CSizeQuery): no Internet cache, and every address asked, redirects
// included, one that packages may come from.
#include "UpgradeManager.h"

#include "AgentRequest.h"
#include "CabExtractor.h"
#include "CabinetTrust.h"
#include "DownloadStatusCallback.h"
#include "gate/FolderGate.h"
#include "HeldFileWait.h"
#include "InstallFailure.h"
#include "net/http/InternetHandle.h"
#include "net/util/LobbyText.h"
#include "PackageSource.h"
#include "SizeQuery.h"
#include "UpgradeMessages.h"

namespace {

constexpr DWORD kFallbackTotal = 819200;  // bytes assumed when the server cannot be asked
constexpr int kSizeAttempts = 3;

// Sum of the cabinets' Content-Length headers; the fallback total as soon
// as one address cannot be opened at all. False when an address, or a
// redirect's target, leaves the accepted origins: the step fails before
// anything is downloaded.
bool QueryTotalSize(CSizeQuery& query, const std::string& packageBase, const std::vector<int>& versions,
                    const AddressFilter& accept, DWORD& total)
{
    total = 0;
    for (int version : versions) {
        const std::string url = PackageUrl(packageBase, version);
        int length = 0;
        for (int attempt = 0; attempt < kSizeAttempts && length == 0; ++attempt) {
            const RequestResult result = query.ContentLength(url, accept, length);
            if (result == RequestResult::kRefused)
                return NoteRefusal("不接受的地址(或其转向)", WideFromLobby(url));
            if (result == RequestResult::kUnreachable) {
                total = kFallbackTotal;
                return true;
            }
        }
        if (length > 0)
            total += static_cast<DWORD>(length);
    }
    return true;
}

} // namespace

bool DownloadCabinet(HINTERNET session, const std::string& url, const std::wstring& path,
                     const AddressFilter& accept)
{
    const std::wstring wideUrl = WideFromLobby(url);
    CAgentRequest request(session, accept);
    switch (request.Open(url)) {
    case RequestResult::kAnswered:
        break;
    case RequestResult::kRefused:
        return NoteRefusal("不接受的地址(或其转向)", wideUrl);
    default:
        return NoteInstallFailure("请求升级包", wideUrl, request.SendError());
    }
    const DWORD status = request.StatusCode();
    if (status != HTTP_STATUS_OK)
        return NoteHttpStatus("请求升级包", wideUrl, status);
    CDownloadStatusCallback callback;
    return request.SaveBody(path, &callback) || NoteInstallFailure("下载升级包到", path);
}

BOOL CUpgradeManager::DownloadPackages()
{
    const std::string tempFolder = GetTempFolder();
    const CFolderGate downloads = CFolderGate::Over(WideFromLobby(tempFolder));
    CFolderGate::CreatePlaceFolders(WideFromLobby(tempFolder));

    // Downloaded code comes only from the list's own host or one the
    // portal's configuration names, wherever the server redirects, unless
    // the component's publisher signs it.
    const AddressFilter accept = [this](const stHttpAddress& address) { return IsAcceptedCabinetAddress(address); };
    const std::string publisher = ReadPublisher();

    // The size query asks the server directly; the cabinets come through
    // the system's proxy settings, as any download the user starts.
    ClearInstallFailures();
    DWORD total = kFallbackTotal;
    {
        CSizeQuery direct;
        if (direct && !QueryTotalSize(direct, m_strPackageBase, m_arrNewerVersions, accept, total))
            return Failed("查询升级包大小", m_nNewestVersion);
    }
    if (m_hNotifyWnd && IsWindow(m_hNotifyWnd))
        PostMessageW(m_hNotifyWnd, WM_UPG_TOTAL_SIZE, total / 1024, 0);
    CInternetHandle session(InternetOpenW(L"upgrade agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session.Get()) {
        NoteInstallFailure("打开网络会话", WideFromLobby(m_strPackageBase));
        return Failed("下载升级包", m_nNewestVersion);
    }

    for (int version : m_arrNewerVersions) {
        const std::string number = std::to_string(version);
        const std::wstring cabinet = WideFromLobby(tempFolder + number + ".cab");
        const std::wstring package = WideFromLobby(tempFolder + number + ".pak");
        downloads.Delete(cabinet);
        if (!DownloadCabinet(session.Get(), PackageUrl(m_strPackageBase, version), cabinet, accept))
            return Failed("下载升级包", version);
        if (!IsCabinetTrusted(cabinet, publisher)) {
            downloads.Delete(cabinet);
            return Failed("验证升级包的签名", version);
        }
        // A package left from an earlier run must not pass for this one.
        if (!RetryWhileHeld([&] { return downloads.Delete(package); })) {
            NoteInstallFailure("删除旧的升级包", package);
            return Failed("解开升级包", version);
        }
        CCabExtractor extractor;
        CCabExtractor::SetDestination(tempFolder);
        if (!extractor.Extract(tempFolder + number + ".cab")) {
            downloads.Delete(package);  // no half-written package stays
            return Failed("解开升级包", version);
        }
    }
    return TRUE;
}
