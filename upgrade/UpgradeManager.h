// The upgrade agent's engine for one component: its registry record, its
// upgrade list, the download and unpacking of the newer versions' cabinets,
// the application of their packages into the component's folder and the
// start of the component. Runs on the worker thread, except the record's
// autorun and version reads and writes, which the dialog makes.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AgentGet.h"
#include "DownloadFolder.h"
#include "gate/HeldFile.h"
#include "gate/WriteBudget.h"

class CUpgradeManager
{
public:
    // Fields from the process's command line.
    CUpgradeManager();
    // Fields from the given command line (the same three ";" fields).
    explicit CUpgradeManager(const std::string& commandLine);
    virtual ~CUpgradeManager() = default;

    // The component's record under HKLM\SOFTWARE\Corvantis\LumoGame. A
    // manager without a component name reads defaults and writes nothing.
    int ReadVersion() const;
    std::string ReadExePath() const;
    // EXEPATH without its last backslash and what follows it.
    std::string GetExeFolder() const;
    BOOL GetAutoRun() const;
    void SetAutoRun(BOOL autoRun);
    // SHA-256 of the certificate every cabinet must be signed with, as 64
    // hex digits in PUBLISHER; empty when none is configured.
    std::string ReadPublisher() const;

    // Reads VERSION and the upgrade list; the newer versions ascending.
    BOOL LoadUpgradeList();
    BOOL HasNewVersion() const { return m_nInstalledVersion < m_nNewestVersion; }
    // True while the component's game client holds its running mutex.
    BOOL IsGameRunning() const;

    // Downloads and unpacks the cabinet of every newer version, each
    // through the download folder's gate. Each cabinet and package stays
    // held from its download or unpacking to the install's end
    // (CHeldFile). A run's downloads, unpacked packages and staged files
    // are charged to one budget (gate/WriteBudget.h) of
    // g_DownloadBounds.mostRunBytes. A failure deletes every cabinet and
    // package the run made.
    BOOL DownloadPackages();
    // Applies the held packages in ascending order; VERSION follows each
    // one. The cabinets and packages are let go when it returns: they stay
    // when every package was installed, and are deleted otherwise.
    BOOL ApplyPackages();
    // Commits or undoes what an install the process could not finish left
    // in the component's folder (see PackageInstall.h). TRUE when nothing
    // of it is left.
    BOOL FinishInterruptedInstall() const;
    // 2: the start flag is 0; 1: started or nothing to start; 0: failed.
    int StartGame();
    // Appends the failure of the list, the download or the start to the
    // install log (see InstallFailure.h): the step that failed there, or the
    // one given, with what the system said on the way. The install step
    // writes its own.
    void LogFailure(const char* step);

    // Where the list, the packages and every redirect on the way may lead:
    // the list's own scheme, host and port, or a host the portal's own
    // configuration beside the program names (the web bases of
    // SceneConfig.xml, the download bases of config.xml); see
    // IsTrustedPackageSource.
    bool IsAcceptedAddress(const stHttpAddress& address) const;
    // Where cabinets may come from: the accepted addresses; with a
    // recorded publisher any http or https address, since every cabinet
    // must then carry that publisher's signature.
    bool IsAcceptedCabinetAddress(const stHttpAddress& address) const;

    // LUMOGAME_UPGRADE\<component>\ in the user's temporary folder.
    std::string GetTempFolder() const;
    // The package of a version from its unpacking to its install; null
    // when none is held.
    const CHeldFile* HeldPackage(int version) const;

    // Where WM_UPG_TOTAL_SIZE goes; none by default.
    void SetNotifyWindow(HWND window) { m_hNotifyWnd = window; }
    // The agent's own program file, which a package may replace and which
    // is started once after each package; the running program by default.
    void SetAgentProgram(const std::wstring& path) { m_strAgentProgram = path; }

    const std::vector<int>& GetNewerVersions() const { return m_arrNewerVersions; }
    const std::string& GetPackageBase() const { return m_strPackageBase; }
    int GetNewestVersion() const { return m_nNewestVersion; }
    int GetInstalledVersion() const { return m_nInstalledVersion; }
    const std::string& GetComponentName() const { return m_strComponent; }
    int GetStartFlag() const { return m_nStartFlag; }
    const std::string& GetListUrl() const { return m_strListUrl; }

private:
    void ParseCommandLine(const std::string& commandLine);
    // Records the version and has the registry write it to the disk before
    // the install is committed: a commit removes the files the install
    // replaced, and after a power cut the old version must not be recorded
    // over the new files. False when it is not recorded for certain.
    bool WriteVersion(int version);
    std::string ValuePath(const char* valueName) const { return m_strKeyPath + valueName; }
    // Starts the agent's own program and waits for it to end, as the
    // running agent's single-instance test makes it do; started is false
    // when there is no program to start.
    BOOL RunAgentProgramOnce(bool& started) const;
    // Opens the version's held package and stages its install
    // (PackageInstall.h).
    BOOL StagePackage(const std::wstring& destination, int version) const;
    // The user's temporary folder, with a backslash.
    std::wstring UserTempFolder() const;
    // Opens the download folder through its gate when it is not open yet.
    bool OpenDownloadFolder();
    // Remembers the step that failed for LogFailure; FALSE.
    BOOL Failed(const char* step, int version = 0);
    // Lets go of the run's cabinets and packages, deleted unless kept.
    void LetGoOfDownloads(bool keep);

    std::string m_strKeyPath;  // empty without a component name
    std::vector<int> m_arrNewerVersions;
    std::string m_strPackageBase;
    int m_nNewestVersion = 0;
    int m_nInstalledVersion = 0;
    std::string m_strComponent;
    int m_nStartFlag = 0;
    std::string m_strListUrl;
    HWND m_hNotifyWnd = nullptr;
    std::wstring m_strAgentProgram;
    CDownloadFolder m_downloads;
    std::map<int, CHeldFile> m_heldCabinets, m_heldPackages;
    std::shared_ptr<CWriteBudget> m_budget;
    // The step that failed last and the version it worked on (0: none).
    const char* m_pszFailedStep = nullptr;
    int m_nFailedVersion = 0;
};

// Downloads one cabinet into the held file, which the gate made, with
// progress reports to the upgrade dialog, within the download's bounds
// (AgentGet.h): what the answer announced, or else the size query's
// length, or else the ceiling, never more than the gate's budget has left;
// each piece is charged to that budget as it is written.
// False, the failure noted for the log, when the address answers with
// anything but 200, it or a redirect leaves the accepted origins, or the
// body does not arrive whole and in time.
bool DownloadCabinet(const stSchemeSessions& sessions, const std::string& url, const CFolderGate& gate,
                     const CHeldFile& cabinet, const AddressFilter& accept, std::uint64_t queriedLength = 0);
