// The conditions under which other users may join the user's table: the
// record the room server receives, and the per-game store of which limits
// are on and what they are. A limit of -1 is switched off.
#pragma once

#include <cstdint>
#include <string>

class CPackage;

struct stTableCondition
{
    int32_t nBreak = -1;      // highest disconnect rate in percent
    int32_t nScore = -1;      // lowest score
    int32_t nDiffScore = -1;  // largest score difference to the user's
    int32_t nNetSpeed = -1;   // highest net-speed value
    int32_t nIp = -1;         // leading IP address parts (3 or 4) that may not match
    int32_t nCanWatch = 1;    // 1 others may watch, 0 forbidden
    int32_t nCanInvite = 1;   // 1 the user accepts invitations
    int32_t nGameCoin = -1;   // lowest game-coin balance
    int32_t nDiffCoin = -1;   // largest game-coin difference to the user's
    std::string strPassword;  // set on the table when the user sits first; empty for none
};

// The record as the body of the table-conditions request: the five limits,
// the password, the two permissions and the two coin limits.
CPackage& WriteTableCondition(CPackage& package, const stTableCondition& condition);

class CTableCondition
{
public:
    // Bits of the flag byte: which limits are switched on.
    enum
    {
        LIMIT_BREAK = 0x01,
        LIMIT_SCORE = 0x02,
        LIMIT_DIFFSCORE = 0x04,
        LIMIT_NETSPEED = 0x08,
        LIMIT_IP = 0x10,
        LIMIT_GAMECOIN = 0x20,
        LIMIT_DIFFCOIN = 0x40,
    };

    CTableCondition() = default;
    virtual ~CTableCondition() = default;

    void SetGameName(const std::string& gameKey) { m_strGameName = gameKey; }
    const std::string& GetGameName() const { return m_strGameName; }

    // The game's file <program folder><user folder>\<game key>.xml: Load
    // reads it (FALSE when it is missing or unreadable, or the game key is
    // no plain file name) and rebuilds the record either way; Save writes
    // it, replacing the previous file only once the new one is complete.
    bool Load(const std::string& userFolder);
    bool Save(const std::string& userFolder);

    void SetFlags(uint8_t flags) { m_friendSet = flags; }
    uint8_t GetFlags() const { return m_friendSet; }

    // Each limit of the record takes its stored value when its bit is on,
    // else -1; the permissions and the password stay as they are.
    void UpdateCondition();
    stTableCondition* GetCondition() { return &m_condition; }

    // Stored limits, kept while a limit is off so that switching it on
    // again restores it. The room's dialog reads and writes them.
    int32_t m_nIpChoice = 0;  // 0 for 3 parts, 1 for 4
    int32_t m_nNetSpeed = 0;
    int32_t m_nBreak = 0;
    int32_t m_nScore = 0;
    int32_t m_nDiffScore = 0;
    int32_t m_nGameCoin = 0;
    int32_t m_nDiffCoin = 0;

private:
    stTableCondition m_condition;
    uint8_t m_friendSet = 0;
    std::string m_strGameName;
};
