// One match (比赛) of a room: its time window, the winning rules, the
// admitted players with their preset seats, the texts shown to the players
// and the results the room server sends with it. The match-server dialog
// edits it, Validate says whether it may be sent, and Write and Read give
// its package form inside the type-500 packages of the match settings.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CPackage;

// Points a player earns for a number of games.
struct stWinRule
{
    int32_t nPoints = 0;
    int32_t nGames = 0;
};

// A player's preset place; -1 where none is set.
struct stMatchSeat
{
    int32_t nTable = -1;
    int32_t nSeat = -1;
};

// The rule as the match dialog lists it: "3局得2分".
std::string FormatWinRule(const stWinRule& rule);

// A player as a typed or imported line gives it: "name,table,seat" with
// commas or tabs between, cut at 255 bytes; table and seat may be left out.
struct stPlayerLine
{
    std::string strName;
    stMatchSeat seat;
};
// False for a line without a name.
bool ParsePlayerLine(const std::string& line, stPlayerLine& player);

class CMatchInfo
{
public:
    // A match starting, ending and judging late players now, with automatic
    // seating and nothing else set.
    CMatchInfo();

    // False, and nothing changes, when a player of that name is listed.
    bool AddPlayer(const std::string& name, int32_t table, int32_t seat);
    // Removes the player of that name; null removes every player.
    bool RemovePlayer(const char* name);

    // Appends the match at the package's write position; with results, also
    // the results part.
    bool Write(CPackage& package, bool withResults) const;
    // Reads a match at the package's read position. False when the package
    // ends early; what was read up to there stays in the record.
    bool Read(CPackage& package, bool withResults);
    void WriteResults(CPackage& package) const;
    // Adds the pairs of the results part whose key is not yet known.
    void ReadResults(CPackage& package);

    // True when the match may be sent; else false with the reason.
    bool Validate(std::string& message) const;

    int32_t m_nStartTime;
    int32_t m_nEndTime;
    int32_t m_nLateTime;  // who has not appeared by then loses
    std::map<std::string, stMatchSeat> m_players;  // empty: every player is admitted
    std::map<std::string, std::string> m_results;
    uint8_t m_bMinGamesRanking = 0;    // a minimum of games, ranked by average score
    uint8_t m_bFixedGamesRanking = 0;  // a fixed number of games, ranked by the server's rules
    std::vector<stWinRule> m_rules;
    std::string m_strEntryHint;
    std::string m_strEndHint;
    std::string m_strWinHint;
    std::string m_strLossHint;
    // Sent as the results of a preset-pairing match; the lobby never fills it.
    std::set<std::string> m_names;
    // Non-zero: the server seats the players; 0: a preset-pairing match, in
    // which the player list fixes who plays where.
    uint8_t m_bAutoSeating = 1;
};
