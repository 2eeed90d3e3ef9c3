/*
 * Holds a match's data, turns it into package form and back, and checks it before it is sent.
 * Write and Read must go through the same fields in the same order, as the package carries no
 * field names. Player lines are parsed apart from the match, and AddPlayer then decides whether
 * the name is new. Validate changes nothing and reports the first rule that is broken.
 */
#include "room/match/MatchInfo.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "net/wire/Package.h"

namespace {

// Counts the whole line, not only the name: a name of 255 bytes leaves no room for table and seat.
const size_t kMostPlayerLineBytes = 255;

// A preset-pairing match leaves every player at least a minute to appear
// and the late ones at least a minute before the end.
const int32_t kMinimumGap = 60;

} // namespace

// Empty pieces are skipped, so ",,Ann,3" gives Ann at table 3 with no seat. On false the output is
// untouched.
bool ParsePlayerLine(const std::string& line, stPlayerLine& player)
{
    const std::string text = line.substr(0, kMostPlayerLineBytes);
    std::vector<std::string> tokens;
    size_t start = 0;
    // A trailing separator leaves start equal to the size, which substr still accepts: "Ann," ends
    // with an empty piece that is dropped.
    while (start <= text.size() && tokens.size() < 3) {
        const size_t end = text.find_first_of(",\t\n", start);
        const std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!token.empty())
            tokens.push_back(token);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (tokens.empty())
        return false;
    // Resets the place to -1, so values from an earlier line do not carry over.
    player = stPlayerLine();
    player.strName = tokens[0];
    // Text that is not a number becomes 0 here, which is not the same as the unset -1.
    if (tokens.size() > 1)
        player.seat.nTable = std::atoi(tokens[1].c_str());
    if (tokens.size() > 2)
        player.seat.nSeat = std::atoi(tokens[2].c_str());
    return true;
}

std::string FormatWinRule(const stWinRule& rule)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%d局得%d分", rule.nGames, rule.nPoints);
    return text;
}

// All three times are the same instant, and there is no rule yet, so Validate refuses a fresh
// match until one is added.
CMatchInfo::CMatchInfo()
{
    m_nStartTime = m_nEndTime = m_nLateTime = static_cast<int32_t>(std::time(nullptr));
}

bool CMatchInfo::AddPlayer(const std::string& name, int32_t table, int32_t seat)
{
    return m_players.emplace(name, stMatchSeat{table, seat}).second;
}

// An unknown name also gives true. Only null clears the list; an empty string is looked up as a
// name.
bool CMatchInfo::RemovePlayer(const char* name)
{
    if (name)
        m_players.erase(name);
    else
        m_players.clear();
    return true;
}

// Each list follows its own count, and players go out sorted by name.
bool CMatchInfo::Write(CPackage& package, bool withResults) const
{
    package.WriteByte(m_bAutoSeating).WriteInt(m_nStartTime).WriteInt(m_nEndTime).WriteInt(m_nLateTime);
    package.WriteByte(m_bMinGamesRanking).WriteByte(m_bFixedGamesRanking);
    package.WriteInt(static_cast<int32_t>(m_rules.size()));
    for (const stWinRule& rule : m_rules)
        package.WriteInt(rule.nPoints).WriteInt(rule.nGames);
    package.WriteString(m_strEntryHint).WriteString(m_strEndHint).WriteString(m_strWinHint).WriteString(m_strLossHint);
    package.WriteInt(static_cast<int32_t>(m_players.size()));
    for (const auto& [name, place] : m_players)
        package.WriteString(name).WriteInt(place.nTable).WriteInt(place.nSeat);
    if (withResults)
        WriteResults(package);
    return true;
}

// Both branches write a count and then pairs of strings, so ReadResults can read either. Two names
// go out as 2, name, "", name, "".
void CMatchInfo::WriteResults(CPackage& package) const
{
    if (m_bAutoSeating) {
        package.WriteInt(static_cast<int32_t>(m_results.size()));
        for (const auto& [key, value] : m_results)
            package.WriteString(key).WriteString(value);
    } else {
        package.WriteInt(static_cast<int32_t>(m_names.size()));
        for (const std::string& name : m_names)
            package.WriteString(name).WriteString("");
    }
}

bool CMatchInfo::Read(CPackage& package, bool withResults)
{
    // Each field lands in the record as soon as it is read, so a short
    // package leaves what came before it.
    try {
        package.ReadByte(m_bAutoSeating).ReadInt(m_nStartTime).ReadInt(m_nEndTime).ReadInt(m_nLateTime);
        package.ReadByte(m_bMinGamesRanking).ReadByte(m_bFixedGamesRanking);
        int32_t count = 0;
        package.ReadCount(count, 4 + 4);
        // Cleared only after the count has been read: a package that ends earlier keeps the old
        // rules, one that ends inside the list leaves those read so far.
        m_rules.clear();
        for (int32_t i = 0; i < count; ++i) {
            stWinRule rule;
            package.ReadInt(rule.nPoints).ReadInt(rule.nGames);
            m_rules.push_back(rule);
        }
        package.ReadString(m_strEntryHint).ReadString(m_strEndHint).ReadString(m_strWinHint).ReadString(m_strLossHint);
        package.ReadCount(count, 2 + 4 + 4);
        RemovePlayer(nullptr);
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            stMatchSeat place;
            package.ReadString(name).ReadInt(place.nTable).ReadInt(place.nSeat);
            // A name that comes twice keeps its first place, since AddPlayer refuses the second.
            AddPlayer(name, place.nTable, place.nSeat);
        }
        if (withResults)
            ReadResults(package);
    } catch (const char*) {
        return false;
    }
    return true;
}

// Earlier results are not cleared, so reading again merges the new keys into them.
void CMatchInfo::ReadResults(CPackage& package)
{
    int32_t count = 0;
    package.ReadCount(count, 2 + 2);
    for (int32_t i = 0; i < count; ++i) {
        std::string key, value;
        package.ReadString(key).ReadString(value);
        m_results.emplace(key, value);  // a repeated key keeps its first value
    }
}

// Automatic seating needs just one or more rules; its times are not checked. Preset pairing needs
// exactly one rule, two players and both gaps: start 1000, late 1060, end 1120 passes, while late
// 1059 is one second short.
bool CMatchInfo::Validate(std::string& message) const
{
    const bool preset = !m_bAutoSeating;
    // A late time equal to the end passes here and is refused by the gap check below, with a more
    // exact message.
    if (preset && !(m_nStartTime < m_nLateTime && m_nLateTime <= m_nEndTime)) {
        message = "比赛时间设置有误";
        return false;
    }
    if (m_rules.empty()) {
        message = "比赛规则不能为空";
        return false;
    }
    if (!preset)
        return true;
    if (m_rules.size() > 1) {
        message = "对于预设对局比赛，不能设置多个规则";
        return false;
    }
    if (m_players.size() < 2) {
        message = "对于预设对局比赛，至少应该有2个用户";
        return false;
    }
    // 64-bit differences: times near the ends of int32 must not wrap.
    if (int64_t(m_nLateTime) - m_nStartTime < kMinimumGap) {
        message = "迟到判负时间至少应在比赛开始1分钟后";
        return false;
    }
    if (int64_t(m_nEndTime) - m_nLateTime < kMinimumGap) {
        message = "比赛结束时间至少应在比赛迟到判负1分钟后";
        return false;
    }
    return true;
}
