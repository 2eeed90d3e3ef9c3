#include "Setting.h"

#include "SettingRules.h"

CSetting::CSetting()
{
    ResetMachineSetting();
}

void CSetting::ResetMachineSetting()
{
    m_nAutoStart = 1;
    m_nUseProxy = 0;
    m_nProxyType = 0;
    m_nUseSafety = 0;
    m_strProxyUserName.clear();
    m_strProxyPassword.clear();
    m_strProxyDomain.clear();
}

void CSetting::ResetPersonalSetting()
{
    UserDefineBossKey = kDefaultBossKey;
    UserDefineShowTopKey = kDefaultShowTopKey;
    MicActiveType = 0;
    DbclkEnter = 0;
    NoShowFull = 0;
    ShowServer = 0;
}

void CSetting::ResetUserData()
{
    m_games.Clear();
    canwatch = 1;
    caninvite = 1;
    fontclr = 0;
    fontsize = kDefaultFontSize;
}

void CSetting::SyncTableCondition()
{
    m_tableCondition.nCanWatch = ReadFlag(canwatch);
    m_tableCondition.nCanInvite = ReadFlag(caninvite);
}

bool CSetting::AddRecentGame(const std::string& game, bool save)
{
    if (!m_games.AddRecent(game))
        return false;
    if (save)
        SavePersonalSetting(std::string());
    return true;
}

bool CSetting::AddFavouriteGame(const std::string& game, bool save)
{
    if (!m_games.AddFavourite(game))
        return false;
    if (save)
        SavePersonalSetting(std::string());
    return true;
}

bool CSetting::RemoveGame(const std::string& game, bool save)
{
    if (!m_games.Remove(game))
        return false;
    if (save)
        SavePersonalSetting(std::string());
    return true;
}

bool CSetting::GetGameLists(std::vector<std::string>& games) const
{
    games = m_games.All();
    return true;
}

bool CSetting::SetLastRoom(const std::string& game, int32_t roomId)
{
    return m_games.SetLastRoom(game, roomId);
}

int32_t CSetting::GetLastRoom(const std::string& game) const
{
    return m_games.GetLastRoom(game);
}
