// The download step of the upgrade manager: the size query, then one
// cabinet per newer version, checked and unpacked as soon as it arrived.
#include "UpgradeManager.h"

#include <wininet.h>
#include <urlmon.h>

#include <cstdlib>

#include "CabExtractor.h"
#include "CabinetTrust.h"
#include "DownloadStatusCallback.h"
#include "net/util/FileUtil.h"
#include "net/http/InternetHandle.h"
#include "net/util/LobbyText.h"
#include "PackageSource.h"
#include "PackageStorage.h"
#include "SceneWebBases.h"
#include "UpgradeMessages.h"

namespace {

constexpr DWORD kFallbackTotal = 819200;  // bytes assumed when the server cannot be asked
constexpr int kSizeAttempts = 3;

// Sum of the cabinets' Content-Length headers; the fallback total as soon
// as one address cannot be opened at all.
DWORD QueryTotalSize(HINTERNET session, const std::string& packageBase, const std::vector<int>& versions)
{
    DWORD total = 0;
    for (int version : versions) {
        const std::wstring url = WideFromLobby(PackageUrl(packageBase, version));
        int length = 0;
        for (int attempt = 0; attempt < kSizeAttempts && length == 0; ++attempt) {
            CInternetHandle request(InternetOpenUrlW(session, url.c_str(), nullptr, 0, 0, 0));
            if (!request.Get())
                return kFallbackTotal;
            char text[32] = {};
            DWORD size = sizeof(text) - 1;
            if (HttpQueryInfoA(request.Get(), HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
                length = std::atoi(text);
        }
        if (length > 0)
            total += static_cast<DWORD>(length);
    }
    return total;
}

} // namespace

BOOL CUpgradeManager::DownloadPackages()
{
    const std::string tempFolder = GetTempFolder();
    CreateDirectories(tempFolder);

    // Downloaded code comes only from the list's own host or a web base.
    if (!IsTrustedPackageSource(m_strPackageBase, m_strListUrl, ReadSceneWebBases(GetAppFolder() + "SceneConfig.xml")))
        return FALSE;
    const std::string publisher = ReadPublisher();

    CInternetHandle session(InternetOpenW(L"upgrade agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    const DWORD total = session.Get() ? QueryTotalSize(session.Get(), m_strPackageBase, m_arrNewerVersions)
                                      : kFallbackTotal;
    if (m_hNotifyWnd && IsWindow(m_hNotifyWnd))
        PostMessageW(m_hNotifyWnd, WM_UPG_TOTAL_SIZE, total / 1024, 0);

    for (int version : m_arrNewerVersions) {
        const std::string number = std::to_string(version);
        const std::wstring cabinet = WideFromLobby(tempFolder + number + ".cab");
        const std::wstring package = WideFromLobby(tempFolder + number + ".pak");
        DeleteNamedFile(cabinet);
        CDownloadStatusCallback callback;
        if (FAILED(URLDownloadToFileW(nullptr, WideFromLobby(PackageUrl(m_strPackageBase, version)).c_str(),
                                      cabinet.c_str(), 0, &callback)))
            return FALSE;
        if (!IsCabinetTrusted(cabinet, publisher)) {
            DeleteNamedFile(cabinet);
            return FALSE;
        }
        // A package left from an earlier run must not pass for this one.
        if (!DeleteNamedFile(package))
            return FALSE;
        CCabExtractor extractor;
        CCabExtractor::SetDestination(tempFolder);
        if (!extractor.Extract(tempFolder + number + ".cab")) {
            DeleteNamedFile(package);  // no half-written package stays
            return FALSE;
        }
    }
    return TRUE;
}
