// The user's recent and favourite games and the last room entered in each
// game. Game keys are trimmed of white space at both ends and compared byte
// for byte; a key is never empty, never twice in a list and never in both
// lists. No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

class CGameLists
{
public:
    enum { MAX_RECENT = 5 };

    // Moves the game to the newest end of the recent list, dropping the
    // oldest beyond five. False for an empty key or a favourite.
    bool AddRecent(const std::string& game);
    // Appends the game to the favourites and takes it out of the recent
    // list. False for an empty key or one already a favourite.
    bool AddFavourite(const std::string& game);
    // Takes the game out of both lists; false when it was in neither.
    bool Remove(const std::string& game);
    // The recent games oldest first, then the favourites in their order.
    std::vector<std::string> All() const;

    // False for an empty key; else the game's entry is set or replaced.
    bool SetLastRoom(const std::string& game, int32_t roomId);
    // 0 for a game without entry.
    int32_t GetLastRoom(const std::string& game) const;

    const std::deque<std::string>& Recent() const { return m_recent; }
    const std::vector<std::string>& Favourites() const { return m_favourites; }
    const std::map<std::string, int32_t>& LastRooms() const { return m_lastRooms; }

    void ClearRecent() { m_recent.clear(); }
    void Clear();

private:
    std::deque<std::string> m_recent;  // oldest first
    std::vector<std::string> m_favourites;
    std::map<std::string, int32_t> m_lastRooms;
};

// The text without white space (blank, tab, line ends) at either end.
std::string TrimGameKey(const std::string& text);
