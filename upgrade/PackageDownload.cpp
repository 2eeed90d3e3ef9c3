// The download step of the upgrade manager: the size query, then one
// cabinet per newer version, checked and unpacked as soon as it arrived.
// Every request goes through GetWithinBounds (the size query through
// CSizeQuery): no Internet cache, every address asked, redirects included,
// one that packages may come from, and the server held to the lengths it
// announced and to the stall time. Every file goes through the download
// folder's gate: the cabinet is made new and held from its first byte to
// its unpacking, and its package from there to its install, so what the
// checks judged is what is installed.
#include "UpgradeManager.h"

#include <algorithm>
#include <climits>

#include "CabExtractor.h"
#include "CabinetTrust.h"
#include "DownloadBounds.h"
#include "DownloadStatusCallback.h"
#include "HeldFileWait.h"
#include "InstallFailure.h"
#include "net/util/LobbyText.h"
#include "PackageSource.h"
#include "SizeQuery.h"
#include "UpgradeMessages.h"

namespace {

constexpr std::uint64_t kFallbackTotal = 819200;  // bytes assumed when the server cannot be asked
constexpr int kSizeAttempts = 3;

// Sum of the cabinets' Content-Length headers, and each cabinet's own; the
// fallback total as soon as one address cannot be opened at all. False
// when an address, or a redirect's target, leaves the accepted origins:
// the step fails before anything is downloaded.
bool QueryTotalSize(CSizeQuery& query, const std::string& packageBase, const std::vector<int>& versions,
                    const AddressFilter& accept, std::uint64_t& total, std::vector<std::uint64_t>& lengths)
{
    total = 0;
    lengths.assign(versions.size(), 0);
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const std::string url = PackageUrl(packageBase, versions[i]);
        std::uint64_t& length = lengths[i];
        for (int attempt = 0; attempt < kSizeAttempts && length == 0; ++attempt) {
            const RequestResult result = query.ContentLength(url, accept, length);
            if (result == RequestResult::kRefused)
                return NoteRefusal("不接受的地址(或其转向)", WideFromLobby(url));
            if (result == RequestResult::kUnreachable) {
                total = kFallbackTotal;
                return true;
            }
        }
        total += std::min(length, g_DownloadBounds.mostCabinetBytes);
    }
    return true;
}

// What the log says of a body that did not arrive whole: the bound it was
// held to.
std::string BodyFailure(const stAgentGetOutcome& outcome, std::uint64_t ceiling)
{
    switch (outcome.error) {
    case ERROR_INTERNET_TIMEOUT:
        return "下载升级包(" + std::to_string(g_DownloadBounds.stallMs) + " 毫秒没有收到数据)到";
    case ERROR_FILE_TOO_LARGE:
        if (outcome.allowed > ceiling)
            return "下载升级包(长度 " + std::to_string(outcome.allowed) + " 字节超过上限 " + std::to_string(ceiling) +
                   " 字节)到";
        return "下载升级包(多于 " + std::to_string(outcome.allowed) + " 字节)到";
    case ERROR_HANDLE_EOF:
        return "下载升级包(" + std::to_string(outcome.received) + " 字节, 短于宣布的长度)到";
    default:
        return "下载升级包到";
    }
}

} // namespace

bool DownloadCabinet(const stSchemeSessions& sessions, const std::string& url, const CFolderGate& gate,
                     const CHeldFile& cabinet, const AddressFilter& accept, std::uint64_t queriedLength)
{
    const std::wstring wideUrl = WideFromLobby(url);
    CDownloadStatusCallback callback;
    stAgentGet get;
    get.url = url;
    get.accept = accept;
    get.queriedLength = queriedLength;
    // No cabinet takes more than what is left of the run's budget.
    get.mostBytes = std::min(g_DownloadBounds.mostCabinetBytes, gate.Budget().Left());
    get.progress = &callback;
    // A length the size query was told above the bound is refused before
    // the cabinet is asked for.
    if (queriedLength > get.mostBytes) {
        stAgentGetOutcome refused;
        refused.error = ERROR_FILE_TOO_LARGE;
        refused.allowed = queriedLength;
        return NoteInstallFailure(BodyFailure(refused, get.mostBytes).c_str(), cabinet.Path(), refused.error);
    }
    const HANDLE file = cabinet.Handle();
    get.keep = [&gate, file](const char* bytes, DWORD size) { return gate.Write(file, bytes, size); };
    const stAgentGetOutcome outcome = GetWithinBounds(sessions, get);
    switch (outcome.asked) {
    case RequestResult::kAnswered:
        break;
    case RequestResult::kRefused:
        return NoteRefusal("不接受的地址(或其转向)", wideUrl);
    default:
        return NoteInstallFailure("请求升级包", wideUrl, outcome.sendError);
    }
    if (outcome.status != HTTP_STATUS_OK)
        return NoteHttpStatus("请求升级包", wideUrl, outcome.status);
    return outcome.error == ERROR_SUCCESS ||
           NoteInstallFailure(BodyFailure(outcome, get.mostBytes).c_str(), cabinet.Path(), outcome.error);
}

std::wstring CUpgradeManager::UserTempFolder() const
{
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring folder = length && length <= MAX_PATH ? std::wstring(buffer, length) : std::wstring();
    if (folder.empty() || folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

bool CUpgradeManager::OpenDownloadFolder()
{
    return m_downloads.IsOpen() || m_downloads.Open(UserTempFolder(), WideFromLobby(GetTempFolder()));
}

const CHeldFile* CUpgradeManager::HeldPackage(int version) const
{
    const auto held = m_heldPackages.find(version);
    return held == m_heldPackages.end() ? nullptr : &held->second;
}

void CUpgradeManager::LetGoOfDownloads(bool keep)
{
    for (auto* held : {&m_heldPackages, &m_heldCabinets}) {
        for (auto& [version, file] : *held) {
            if (keep)
                file.Close();
            else
                file.Discard();
        }
        held->clear();
    }
}

BOOL CUpgradeManager::DownloadPackages()
{
    ClearInstallFailures();
    LetGoOfDownloads(true);
    if (!OpenDownloadFolder()) {
        const std::wstring link = m_downloads.LinkOnTheWay();
        if (link.empty())
            NoteInstallFailure("创建下载文件夹", WideFromLobby(GetTempFolder()));
        else
            NoteRefusal("下载文件夹经过链接", link);
        return Failed("下载升级包", m_nNewestVersion);
    }
    m_budget = std::make_shared<CWriteBudget>(g_DownloadBounds.mostRunBytes);
    m_downloads.ChargeTo(m_budget);
    const CFolderGate& downloads = m_downloads.Gate();
    const std::string tempFolder = LobbyFromWide(m_downloads.Path());
    // Nothing the run downloaded or unpacked stays when it fails.
    const auto failed = [this](const char* step, int version) {
        LetGoOfDownloads(false);
        return Failed(step, version);
    };

    // Downloaded code comes only from the list's own host or one the
    // portal's configuration names, wherever the server redirects, unless
    // the component's publisher signs it.
    const AddressFilter accept = [this](const stHttpAddress& address) { return IsAcceptedCabinetAddress(address); };
    const std::string publisher = ReadPublisher();

    // The size query asks the server directly; the cabinets come through
    // the system's proxy settings, as any download the user starts.
    std::uint64_t total = kFallbackTotal;
    std::vector<std::uint64_t> lengths(m_arrNewerVersions.size(), 0);
    {
        CSizeQuery direct;
        if (direct && !QueryTotalSize(direct, m_strPackageBase, m_arrNewerVersions, accept, total, lengths))
            return Failed("查询升级包大小", m_nNewestVersion);
    }
    if (m_hNotifyWnd && IsWindow(m_hNotifyWnd))
        PostMessageW(m_hNotifyWnd, WM_UPG_TOTAL_SIZE, static_cast<WPARAM>(std::min<std::uint64_t>(total / 1024, INT_MAX)),
                     0);
    const stSchemeSessions sessions = OpenAgentSessions();
    if (!sessions) {
        NoteInstallFailure("打开网络会话", WideFromLobby(m_strPackageBase));
        return Failed("下载升级包", m_nNewestVersion);
    }

    for (std::size_t i = 0; i < m_arrNewerVersions.size(); ++i) {
        const int version = m_arrNewerVersions[i];
        const std::string number = std::to_string(version);
        const std::wstring cabinetPath = WideFromLobby(tempFolder + number + ".cab");
        const std::wstring packagePath = WideFromLobby(tempFolder + number + ".pak");
        CHeldFile& cabinet = m_heldCabinets[version] = CHeldFile::Create(downloads, cabinetPath);
        if (!cabinet.IsOpen()) {
            NoteInstallFailure("创建", cabinetPath);
            return failed("下载升级包", version);
        }
        if (!DownloadCabinet(sessions, PackageUrl(m_strPackageBase, version), downloads, cabinet, accept, lengths[i]))
            return failed("下载升级包", version);
        if (!IsCabinetTrusted(cabinet, publisher))
            return failed("验证升级包的签名", version);
        // A package left from an earlier run must not pass for this one.
        if (!RetryWhileHeld([&] { return downloads.Delete(packagePath); })) {
            NoteInstallFailure("删除旧的升级包", packagePath);
            return failed("解开升级包", version);
        }
        CCabExtractor extractor;
        CCabExtractor::SetDestination(tempFolder);
        CHeldFile package;
        if (!extractor.Extract(cabinet, number + ".pak", downloads, package))
            return failed("解开升级包", version);
        m_heldPackages[version] = std::move(package);
    }
    return TRUE;
}
