/*
 * Reads a component's registry record, fetches its upgrade list and judges which addresses may be
 * asked. The constructor takes the component from the command line and builds the key path,
 * without which the registry methods here return empty results. LoadUpgradeList compares the list
 * with the installed version and fills in the newer versions and the package base. Its failures
 * are noted as they happen, and Failed keeps the step until LogFailure writes it out.
 */
#include "UpgradeManager.h"

#include <algorithm>

#include "AgentCommandLine.h"
#include "InstallFailure.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "PackageSource.h"
#include "PortalDownloadBases.h"
#include "net/util/PathUtil.h"
#include "store/RegValue.h"
#include "SceneWebBases.h"
#include "net/xml/XmlDom.h"

namespace {

constexpr char kComponentsKey[] = "SOFTWARE\\Corvantis\\LumoGame\\";
constexpr char kGameRunningMutex[] = "LUMO-GAME-990712";
constexpr char kTempFolderName[] = "LUMOGAME_UPGRADE";
constexpr int kListLoadAttempts = 2;
constexpr size_t kMostListBytes = 1 << 20;  // a list names versions, nothing more

// A refusal is kept apart from a failure because only a failure is worth another attempt.
enum class ListFetch { kLoaded, kFailed, kRefused };

// The list's bytes from the server into the document, which reads them in
// the encoding the list declares, through the file layer's bounds.
ListFetch LoadFromAddress(const stSchemeSessions& sessions, CXmlDocument& document, const std::string& address,
                          const AddressFilter& accept)
{
    const std::wstring url = WideFromLobby(address);
    std::string bytes;
    stAgentGet get;
    get.url = address;
    get.accept = accept;
    get.mostBytes = kMostListBytes;
    get.keep = [&bytes](const char* piece, DWORD size) {
        bytes.append(piece, size);
        return true;
    };
    const stAgentGetOutcome outcome = GetWithinBounds(sessions, get);
    if (outcome.asked == RequestResult::kRefused) {
        NoteRefusal("不接受的地址(或其转向)", url);
        return ListFetch::kRefused;
    }
    if (outcome.asked != RequestResult::kAnswered) {
        NoteInstallFailure("请求升级列表", url, outcome.sendError);
        return ListFetch::kFailed;
    }
    // The status is looked at only once the request was answered, and the read error only after a
    // 200, so a 404 is noted as its status and its body is never parsed.
    if (outcome.status != HTTP_STATUS_OK) {
        NoteHttpStatus("请求升级列表", url, outcome.status);
        return ListFetch::kFailed;
    }
    if (outcome.error != ERROR_SUCCESS) {
        NoteInstallFailure("读取升级列表", url, outcome.error);
        return ListFetch::kFailed;
    }
    if (!document.LoadBytes(bytes)) {
        NoteInstallFailure("解析升级列表", url, ERROR_INVALID_DATA);
        // Counts as a plain failure, so a garbled or cut answer is fetched once more if an attempt
        // is left.
        return ListFetch::kFailed;
    }
    return ListFetch::kLoaded;
}

std::wstring RunningProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], MAX_PATH);
    // The call returns 0 on failure and the buffer's size when the path was cut, so both leave an
    // empty path rather than a truncated one.
    path.resize(length < MAX_PATH ? length : 0);
    return path;
}

} // namespace

CUpgradeManager::CUpgradeManager() : CUpgradeManager(GetCommandLineA())
{
}

CUpgradeManager::CUpgradeManager(const std::string& commandLine) : m_strAgentProgram(RunningProgramPath())
{
    ParseCommandLine(commandLine);
    // Without a component the key path stays empty, which the registry methods take as no record
    // and do not open anything.
    if (!m_strComponent.empty())
        m_strKeyPath = kComponentsKey + m_strComponent + "\\";
}

void CUpgradeManager::ParseCommandLine(const std::string& commandLine)
{
    const stAgentCommandLine fields = ParseAgentCommandLine(commandLine);
    m_strComponent = fields.component;
    m_nStartFlag = fields.startFlag;
    m_strListUrl = fields.listUrl;
}

// The installed version, or 0 when there is no record or it cannot be read. The first query asks
// only for the size, so a value longer than the four-byte buffer is turned away before anything is
// copied.
int CUpgradeManager::ReadVersion() const
{
    if (m_strKeyPath.empty())
        return 0;
    CRegValue value(ValuePath("VERSION"));
    DWORD type = 0, size = 0;
    if (!value.Open(false) || !value.QueryRaw(&type, &size, nullptr) || size > 4)
        return 0;
    BYTE bytes[4] = {};
    if (!value.QueryRaw(&type, &size, bytes))
        return 0;
    // Lowest byte first: 02 01 00 00 gives 258. A shorter value leaves the upper bytes at 0. The
    // last byte is widened to DWORD so that shifting 0x80 or more does not overflow a signed int.
    return static_cast<int>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | DWORD(bytes[3]) << 24);
}

std::string CUpgradeManager::ReadExePath() const
{
    if (m_strKeyPath.empty())
        return std::string();
    return CRegValue(ValuePath("EXEPATH")).ReadString();
}

std::string CUpgradeManager::GetExeFolder() const
{
    const std::string path = ReadExePath();
    const std::size_t slash = FindLastBackslash(path);
    // The folder comes without its closing backslash: C:\Game\a.exe gives C:\Game. A path with no
    // backslash is returned whole.
    return slash == std::string::npos ? path : path.substr(0, slash);
}

BOOL CUpgradeManager::GetAutoRun() const
{
    if (m_strKeyPath.empty())
        return FALSE;
    CRegValue value(ValuePath("UPGRADEAUTORUN"));
    DWORD type = 0, size = sizeof(DWORD), autoRun = 0;
    // Only a full four-byte value of exactly 1 turns it on; a missing value, another size or any
    // other number reads as off.
    return value.Open(false) && value.QueryRaw(&type, &size, reinterpret_cast<BYTE*>(&autoRun)) &&
           size == sizeof(DWORD) && autoRun == 1;
}

void CUpgradeManager::SetAutoRun(BOOL autoRun)
{
    if (m_strKeyPath.empty())
        return;
    CRegValue value(ValuePath("UPGRADEAUTORUN"));
    const DWORD number = autoRun ? 1 : 0;
    if (value.Open(true))
        value.SetRaw(REG_DWORD, &number, sizeof(number));
}

bool CUpgradeManager::WriteVersion(int version)
{
    if (m_strKeyPath.empty())
        return false;
    CRegValue value(ValuePath("VERSION"));
    const DWORD number = static_cast<DWORD>(version);
    // The flush is part of the result: true is returned only when the new version was written and
    // flushed.
    return value.Open(true) && value.SetRaw(REG_DWORD, &number, sizeof(number)) && value.Flush();
}

std::string CUpgradeManager::ReadPublisher() const
{
    if (m_strKeyPath.empty())
        return std::string();
    return CRegValue(ValuePath("PUBLISHER")).ReadString();
}

BOOL CUpgradeManager::LoadUpgradeList()
{
    // Emptied before anything can fail, so an early failure leaves no versions from a previous
    // load. The newest version starts as the installed one and rises only when the list names a
    // higher one.
    m_arrNewerVersions.clear();
    m_nInstalledVersion = m_nNewestVersion = ReadVersion();
    if (m_strComponent.empty())
        return FALSE;  // no record to upgrade
    ClearInstallFailures();
    constexpr const char* kStep = "读取升级列表";
    const std::wstring url = WideFromLobby(m_strListUrl);
    try {
        CXmlDocument document = CXmlDocument::Create();
        // The system's proxy settings apply, as for any page the user opens.
        const stSchemeSessions sessions = OpenAgentSessions();
        if (!sessions) {
            NoteInstallFailure("打开网络会话", url);
            return Failed(kStep);
        }
        const AddressFilter accept = [this](const stHttpAddress& address) { return IsAcceptedAddress(address); };
        ListFetch fetched = ListFetch::kFailed;
        // At most two attempts. Success ends the loop, and so does a refusal.
        for (int attempt = 0; attempt < kListLoadAttempts && fetched == ListFetch::kFailed; ++attempt)
            fetched = LoadFromAddress(sessions, document, m_strListUrl, accept);
        if (fetched != ListFetch::kLoaded)
            return Failed(kStep);

        ComPtr<IXMLDOMElement> rootElement;
        const HRESULT rooted = document.Get()->get_documentElement(&rootElement);
        // A document without a root gives S_FALSE, which is a success code, so the note below
        // falls back to ERROR_INVALID_DATA instead of logging it as an error.
        if (rooted != S_OK || !rootElement) {
            NoteInstallFailure("升级列表没有根元素", url, FAILED(rooted) ? static_cast<DWORD>(rooted) : ERROR_INVALID_DATA);
            return Failed(kStep);
        }
        const CXmlNode root{ComPtr<IXMLDOMNode>(rootElement.Get())};
        if (root.Name() != "versions") {
            NoteRefusal("升级列表的根元素不是 versions", url);
            return Failed(kStep);
        }
        m_strPackageBase = root.Attribute("SrcPath");

        const int installed = ReadVersion();
        for (CXmlNode child = root.FirstChild(); child; child = child.NextSibling()) {
            if (!child.IsElement()) {
                NoteRefusal("升级列表含有元素以外的内容", url);
                return Failed(kStep);  // the list holds nothing but elements
            }
            // A version without ID reads as 0: never newer.
            if (child.Name() != "version" || !child.HasAttribute("ID"))
                continue;
            const int version = static_cast<int>(ReadLeadingNumber(child.Attribute("ID")));
            // With 5 installed and a list of 7, 5 and 6, the versions 7 and 6 are kept and the
            // newest becomes 7.
            if (version > installed) {
                m_arrNewerVersions.push_back(version);
                m_nNewestVersion = std::max(m_nNewestVersion, version);
            }
        }
        // The list may name versions in any order; from here on they ascend, 6 before 7. A version
        // named twice stays in twice.
        std::stable_sort(m_arrNewerVersions.begin(), m_arrNewerVersions.end());
        return TRUE;
    } catch (const CXmlError& error) {
        NoteInstallFailure(error.what(), url, static_cast<DWORD>(error.Result()));
        return Failed(kStep);
    }
}

// Returns FALSE so that a caller can note the step and leave in one statement. Only the pointer is
// kept, so step must stay valid until LogFailure has run, as a string literal does.
BOOL CUpgradeManager::Failed(const char* step, int version)
{
    m_pszFailedStep = step;
    m_nFailedVersion = version;
    return FALSE;
}

// A step recorded by Failed wins over the argument, together with its version. Otherwise the
// argument is logged with the newest version, or with 0 when no newer one was found.
void CUpgradeManager::LogFailure(const char* step)
{
    const std::string folder = GetExeFolder();
    // The log's second place, made through the download folder's gate.
    OpenDownloadFolder();
    WriteInstallFailureLog(folder.empty() ? std::wstring() : WideFromLobby(folder), m_downloads,
                           m_pszFailedStep ? m_nFailedVersion : (m_arrNewerVersions.empty() ? 0 : m_nNewestVersion),
                           m_pszFailedStep ? m_pszFailedStep : step);
    // Forgotten once written, so that a later failure is not logged under this step.
    m_pszFailedStep = nullptr;
    m_nFailedVersion = 0;
}

// Both configuration files are read again on each call, so every address, redirect targets
// included, is judged by what they hold at that moment. The list's own address is passed along
// with the bases.
bool CUpgradeManager::IsAcceptedAddress(const stHttpAddress& address) const
{
    const std::string folder = GetAppFolder();
    std::vector<std::string> bases = ReadSceneWebBases(folder + "SceneConfig.xml");
    for (std::string& base : ReadDownloadBases(folder + "config.xml"))
        bases.push_back(std::move(base));
    return IsTrustedPackageSource(address, m_strListUrl, bases);
}

bool CUpgradeManager::IsAcceptedCabinetAddress(const stHttpAddress& address) const
{
    // A recorded publisher is enough by itself here; without one the address must pass the same
    // test as the list's.
    return !ReadPublisher().empty() || IsAcceptedAddress(address);
}

BOOL CUpgradeManager::IsGameRunning() const
{
    const std::string name = kGameRunningMutex + m_strComponent;
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    // The last error must be read before CloseHandle, which may change it. A mutex that could not
    // be created or opened counts as no running game.
    const bool existed = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex)
        CloseHandle(mutex);
    return existed;
}

std::string CUpgradeManager::GetTempFolder() const
{
    // No separator is added after the user's folder, so that one has to end in a backslash; the
    // result ends in one too, ready for a file name.
    return LobbyFromWide(UserTempFolder()) + kTempFolderName + "\\" + m_strComponent + "\\";
}
