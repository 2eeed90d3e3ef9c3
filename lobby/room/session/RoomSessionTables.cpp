// The table side of the room protocol: the table list with the net-speed
// probe that follows it, the probe's answer, the seat request, the table
// password question and the table-join conditions.
#include "room/session/RoomSession.h"

#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"
#include "room/table/core/GameTable.h"
#include "room/window/DlgRoom.h"
#include "store/TableCondition.h"

namespace {

const char kAskPassword[] = "请输入密码：";
const char kWrongPassword[] = "密码错误，请重新输入：";
constexpr int32_t kNetSpeedProbe = -1;
constexpr DWORD kSlowestNetSpeed = 300000;  // milliseconds

}  // namespace

void CRoomSession::OnTableList(CPackage& package)
{
    // Each listed table gets its seats built at once, before its entry is
    // read; a list that ends early still gives the room all its tables, so
    // only what the room may build bounds the count.
    int32_t count = 0;
    package.ReadCount(count, 0, m_pRoom ? m_pRoom->MostTables() : kMaxRoomTables);
    // Count 0: one table changed; no probe follows.
    const bool fullList = count > 0;
    if (fullList && m_pRoom)
        m_pRoom->SetTableCount(count);
    for (int32_t i = 0; i < (fullList ? count : 1); ++i) {
        int16_t table = 0;
        uint8_t locked = 0;
        int32_t stake = 0;
        package.ReadShort(table).ReadByte(locked).ReadInt(stake);
        if (m_pRoom)
            m_pRoom->SetTableValues(table, locked, stake);
    }
    if (!fullList)
        return;
    m_dwProbeTime = m_pTickCount();
    CPackage probe(RPK_NET_SPEED, 1024);
    probe.WriteInt(kNetSpeedProbe);
    SendToServer(probe);
}

BOOL CRoomSession::OnNetSpeed(CPackage& package)
{
    if (!m_pRoom || !m_pRoom->GetOwnUser())
        return FALSE;
    int32_t userId = 0, value = 0;
    package.ReadInt(userId).ReadInt(value);
    if (userId == g_CurrentUser.nUserId && value == 0) {
        // The echo of the own probe: half the round trip.
        DWORD measured = (m_pTickCount() - m_dwProbeTime) / 2;
        if (measured == 0)
            measured = 1;
        if (measured > kSlowestNetSpeed)
            measured = kSlowestNetSpeed;
        m_nNetSpeed = static_cast<int32_t>(measured);
        if (!m_pServer)
            return TRUE;
        CPackage answer(RPK_NET_SPEED, 1024);
        answer.WriteInt(m_nNetSpeed);
        SendToServer(answer);
        m_pRoom->SendTableConditions();
        return TRUE;
    }
    if (stRoomUser* user = m_pRoom->FindUserRecord(static_cast<uint32_t>(userId))) {
        user->nNetSpeed = value;
        m_pRoom->RefreshUserRow(static_cast<uint32_t>(userId));
    }
    return TRUE;
}

BOOL CRoomSession::SendSitDown(int table, int seat, const std::string& password, int32_t stake)
{
    CPackage request(RPK_SIT_DOWN, 1024);
    request.WriteShort(static_cast<int16_t>(table)).WriteShort(static_cast<int16_t>(seat));
    request.WriteString(password).WriteInt(stake);
    return SendToServer(request);
}

void CRoomSession::OnTablePassword(CPackage& package)
{
    int16_t table = 0, seat = 0;
    package.ReadShort(table).ReadShort(seat);
    if (!m_pRoom)
        return;
    const char* prompt = m_bPasswordSent ? kWrongPassword : kAskPassword;
    m_bPasswordSent = m_pRoom->AskTablePassword(table, seat, prompt);
}

BOOL CRoomSession::SendTableCondition(const stTableCondition& condition)
{
    if (!m_pServer)
        return FALSE;
    CPackage request(RPK_TABLE_CONDITION, 1024);
    WriteTableCondition(request, condition);
    return SendToServer(request);
}
