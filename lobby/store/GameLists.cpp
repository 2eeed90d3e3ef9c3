/*
 * Keeps the recent and favourite lists apart and remembers a last room for each game. Every method
 * that takes a game trims it first, so " chess " and "chess" are the same entry. Adding to one
 * list checks or clears the other, which is what keeps a game from being in both.
 */
#include "store/GameLists.h"

#include <algorithm>

namespace {

template <typename List>
bool Erase(List& list, const std::string& key)
{
    auto found = std::find(list.begin(), list.end(), key);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

template <typename List>
bool Contains(const List& list, const std::string& key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

} // namespace

std::string TrimGameKey(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(blanks);
    // Text of nothing but white space gives an empty key, which the adding, removing and
    // room-setting methods refuse.
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool CGameLists::AddRecent(const std::string& game)
{
    std::string key = TrimGameKey(game);
    if (key.empty() || Contains(m_favourites, key))
        return false;
    // Erasing comes before the size test, so a game already listed pushes nobody out: a b c d e
    // plus b gives a c d e b, while adding f to a b c d e drops a.
    Erase(m_recent, key);
    if (m_recent.size() >= MAX_RECENT)
        m_recent.pop_front();
    m_recent.push_back(key);
    return true;
}

bool CGameLists::AddFavourite(const std::string& game)
{
    std::string key = TrimGameKey(game);
    if (key.empty() || Contains(m_favourites, key))
        return false;
    // A game that becomes a favourite leaves the recent list, and AddRecent refuses it from then
    // on.
    Erase(m_recent, key);
    m_favourites.push_back(key);
    return true;
}

bool CGameLists::Remove(const std::string& game)
{
    std::string key = TrimGameKey(game);
    if (key.empty())
        return false;
    // Both erasures run before the results are combined; joined directly with ||, the second would
    // be skipped after a hit. The game's last room stays remembered.
    bool wasRecent = Erase(m_recent, key);
    bool wasFavourite = Erase(m_favourites, key);
    return wasRecent || wasFavourite;
}

std::vector<std::string> CGameLists::All() const
{
    std::vector<std::string> games(m_recent.begin(), m_recent.end());
    games.insert(games.end(), m_favourites.begin(), m_favourites.end());
    return games;
}

bool CGameLists::SetLastRoom(const std::string& game, int32_t roomId)
{
    std::string key = TrimGameKey(game);
    if (key.empty())
        return false;
    m_lastRooms[key] = roomId;
    return true;
}

int32_t CGameLists::GetLastRoom(const std::string& game) const
{
    auto found = m_lastRooms.find(TrimGameKey(game));
    // A stored room id of 0 looks the same to the caller as no entry.
    return found == m_lastRooms.end() ? 0 : found->second;
}

void CGameLists::Clear()
{
    m_recent.clear();
    m_favourites.clear();
    m_lastRooms.clear();
}
