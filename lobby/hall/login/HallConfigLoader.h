// The remote hall configuration as the game tree panel keeps it: the web
// bases of SceneConfig.xml, one worker thread per web base that fetches
// config.xml and region.xml, and the values those files set.
//
// The threads and the panel share one state object under one lock: the
// index counter that hands each web base to exactly one thread, the flag
// that a config.xml has arrived, the preferred provider, the web base and
// every value the readers fill. Each thread holds its own reference to that
// state, so a thread still blocked in a slow download when the panel goes
// away touches nothing freed; once told to stop it writes nothing more.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hall/login/HallConfigFiles.h"

// A copy of the configuration values, taken under the lock.
struct stHallConfigValues
{
    std::string webBase;   // where every remote file is fetched from
    int preferredIsp = 0;  // chooses the login server and the download base
    stRemoteConfig remote;
    // SceneConfig's pages (PROP, RICH, FORUM, SCULPT, HOMEPAGE,
    // ModifyUserInfoPage, startmsgurl) that the file had.
    std::map<std::string, std::string> pages;
};

class CHallConfigLoader
{
public:
    // How long tear-down waits for the threads before it lets them finish on
    // their own.
    static constexpr DWORD kDefaultStopWait = 2000;

    // The files live in the folder (with its trailing backslash).
    explicit CHallConfigLoader(const std::string& folder);
    // Stops the threads (bounded wait).
    ~CHallConfigLoader();
    CHallConfigLoader(const CHallConfigLoader&) = delete;
    CHallConfigLoader& operator=(const CHallConfigLoader&) = delete;

    // defaultisp of SceneConfig.xml; 0 when the file, its root or the
    // element is missing.
    int GetDefaultIsp() const;
    // Writes defaultisp into SceneConfig.xml (needs COM on the thread);
    // FALSE when the file or its root is missing or it cannot be saved.
    BOOL SetDefaultIsp(int isp);
    void SetPreferredIsp(int isp);

    // Reads SceneConfig.xml's pages and web bases and starts one thread per
    // web base; FALSE when the file does not load or has no SceneConfig root.
    BOOL ReadSceneConfig();
    // True once a config.xml has arrived.
    bool IsConfigLoaded() const;
    // True while a thread still fetches: once none does, no config.xml is
    // coming (user-interface thread only).
    bool IsFetching() const;
    // Reads the local config.xml and region.xml under the lock, as the hall
    // login does after its wait, and makes the web base in force the store's
    // configuration web base (user-interface thread only).
    void ReadLocalConfigFiles();
    stHallConfigValues GetValues() const;
    // The config attribute of every web base SceneConfig.xml listed when
    // the threads started (user-interface thread only).
    std::vector<std::string> GetWebBases() const;

    // Tells the threads to stop and waits at most `wait` ms for them; true
    // when every thread had ended. Threads still running finish on their own
    // without writing anything.
    bool StopConfigThreads(DWORD wait = kDefaultStopWait);

    std::string SceneConfigPath() const { return m_strFolder + "SceneConfig.xml"; }

private:
    struct stShared;
    static DWORD WINAPI ConfigThreadProc(void* parameter);
    static void LoadServerConfig(stShared& shared);
    void StartConfigThreads();

    std::string m_strFolder;
    std::shared_ptr<stShared> m_shared;
    std::vector<HANDLE> m_threads;
    bool m_bThreadsStarted = false;
};
