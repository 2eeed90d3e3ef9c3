/*
 * Holds the settings in memory, sets their defaults and passes game list changes on to m_games. A
 * list change reaches the personal file only when the caller asks for it and the list really
 * changed.
 */
#include "store/Setting.h"

#include "store/SettingRules.h"

// Personal fields keep their member initialisers, so the hot keys are 0 until ResetPersonalSetting
// runs.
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

// Runs at every personal load; fields that must survive a reload for the same user belong in
// ResetUserData instead.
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

namespace {

// A change of the game lists, written to the personal file when asked.
bool SavedIfChanged(CSetting& setting, bool changed, bool save)
{
    // The empty folder stands for the current user. The result reports the list change, not
    // whether the save worked.
    if (changed && save)
        setting.SavePersonalSetting(std::string());
    return changed;
}

}  // namespace

bool CSetting::AddRecentGame(const std::string& game, bool save)
{
    return SavedIfChanged(*this, m_games.AddRecent(game), save);
}

bool CSetting::AddFavouriteGame(const std::string& game, bool save)
{
    return SavedIfChanged(*this, m_games.AddFavourite(game), save);
}

bool CSetting::RemoveGame(const std::string& game, bool save)
{
    return SavedIfChanged(*this, m_games.Remove(game), save);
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
