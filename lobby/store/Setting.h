// The settings the lobby keeps between runs, in one object owned by the main
// window: the machine's connection settings (MachineSetting.xml in the
// program folder, shared by every user) and the logged-in user's personal
// settings (<user id>\PersonalSetting.xml). Most fields are read and changed
// directly by the hall's and the rooms' dialogs, which save right after a
// change. User-interface thread only; the loads and saves need COM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/GameLists.h"
#include "store/TableCondition.h"

class CXmlNode;

class CSetting
{
public:
    CSetting();
    virtual ~CSetting() = default;

    void ResetMachineSetting();
    void ResetPersonalSetting();

    // TRUE when the file was read; FALSE when the defaults apply instead.
    bool LoadMachineSetting();
    // TRUE when the file was written; a failed save leaves the old file.
    bool SaveMachineSetting();
    // The folder is the user id as decimal text; the save takes the current
    // user's id for an empty one.
    bool LoadPersonalSetting(const std::string& userFolder);
    bool SavePersonalSetting(const std::string& userFolder);

    std::string GetProxyDomain() const { return m_strProxyDomain; }
    void SetProxyDomain(const std::string& domain) { m_strProxyDomain = domain; }
    int32_t GetProxyPort() const { return m_nProxyPort; }
    void SetProxyPort(int32_t port) { m_nProxyPort = port; }
    std::string GetProxyPassword() const { return m_strProxyPassword; }
    void SetProxyPassword(const std::string& password) { m_strProxyPassword = password; }
    std::string GetProxyServer() const { return m_strProxyServer; }
    void SetProxyServer(const std::string& server) { m_strProxyServer = server; }
    int32_t GetProxyType() const { return m_nProxyType; }
    void SetProxyType(int32_t type) { m_nProxyType = type; }
    std::string GetProxyUserName() const { return m_strProxyUserName; }
    void SetProxyUserName(const std::string& userName) { m_strProxyUserName = userName; }
    int32_t GetUseProxy() const { return m_nUseProxy; }
    void SetUseProxy(int32_t useProxy) { m_nUseProxy = useProxy; }

    // Copies canwatch and caninvite into the embedded table condition as 0 or 1.
    void SyncTableCondition();
    const stTableCondition* GetTableCondition() const { return &m_tableCondition; }

    // The game lists; with save the personal settings of the current user
    // are written after a change.
    bool AddRecentGame(const std::string& game, bool save);
    bool AddFavouriteGame(const std::string& game, bool save);
    bool RemoveGame(const std::string& game, bool save);
    // The recent games oldest first, then the favourites; always TRUE.
    bool GetGameLists(std::vector<std::string>& games) const;
    bool SetLastRoom(const std::string& game, int32_t roomId);
    int32_t GetLastRoom(const std::string& game) const;

    // Personal fields, named as their elements in PersonalSetting.xml.
    int32_t DbclkEnter = 0;   // double-clicking a game enters it
    int32_t NoShowFull = 0;   // the game tree hides full servers
    int32_t ShowServer = 0;   // 0 all servers, 1 network 1 only, 2 network 2 only
    int32_t MicActiveType = 0;  // 1 push-to-talk, else voice activation
    int32_t canwatch = 1;
    int32_t caninvite = 1;
    int32_t UserDefineBossKey = 0;     // hot-key value, 0 when not set
    int32_t UserDefineShowTopKey = 0;  // hot-key value, 0 when not set
    uint32_t fontclr = 0;     // 0x00BBGGRR
    int32_t fontsize = 180;

private:
    // Back to the constructor's values: what one user's file must not pass
    // on to the next user's.
    void ResetUserData();
    void ReadMachineValues(const CXmlNode& root);
    void ReadPersonalValues(const CXmlNode& root);
    bool WriteMachineFile(const std::string& path) const;
    bool WritePersonalFile(const std::string& path) const;

    stTableCondition m_tableCondition;

    std::string m_strProxyDomain;
    int32_t m_nProxyPort = 0;
    std::string m_strProxyPassword;
    std::string m_strProxyServer;
    int32_t m_nProxyType = 0;
    std::string m_strProxyUserName;
    int32_t m_nAutoStart = 1;
    int32_t m_nUseProxy = 0;
    int32_t m_nUseSafety = 0;

    CGameLists m_games;
    std::string m_strLoadedUser;  // folder of the last personal load
};
