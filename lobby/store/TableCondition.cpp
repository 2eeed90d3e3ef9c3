/*
 * Turns the stored limits and their flag byte into the effective join conditions, and appends that
 * record to a request package in a fixed field order, which is the format itself since no field
 * carries a name.
 */
#include "store/TableCondition.h"

#include "net/wire/Package.h"

CPackage& WriteTableCondition(CPackage& package, const stTableCondition& condition)
{
    return package.WriteInt(condition.nBreak)
        .WriteInt(condition.nScore)
        .WriteInt(condition.nDiffScore)
        .WriteInt(condition.nNetSpeed)
        .WriteInt(condition.nIp)
        .WriteString(condition.strPassword)
        .WriteInt(condition.nCanWatch)
        .WriteInt(condition.nCanInvite)
        .WriteInt(condition.nGameCoin)
        .WriteInt(condition.nDiffCoin);
}

void CTableCondition::UpdateCondition()
{
    auto limit = [this](int bit, int32_t value) { return (m_friendSet & bit) ? value : -1; };
    m_condition.nBreak = limit(LIMIT_BREAK, m_nBreak);
    m_condition.nScore = limit(LIMIT_SCORE, m_nScore);
    // The dialog's choice is 0 or 1 but the record counts address parts, so choice 1 becomes 4
    // when the bit is on.
    m_condition.nIp = limit(LIMIT_IP, m_nIpChoice + 3);
    m_condition.nDiffScore = limit(LIMIT_DIFFSCORE, m_nDiffScore);
    m_condition.nNetSpeed = limit(LIMIT_NETSPEED, m_nNetSpeed);
    m_condition.nGameCoin = limit(LIMIT_GAMECOIN, m_nGameCoin);
    m_condition.nDiffCoin = limit(LIMIT_DIFFCOIN, m_nDiffCoin);
}
