#include "room/users/RoomUser.h"

#include "ui/core/TextCut.h"

namespace {

// A name within the field is kept as it is (a cut of it would change
// nothing): a list of thousands cuts none of them.
void SetName(std::string& field, const std::string& name)
{
    if (name.size() <= stRoomUser::kMaxNameBytes)
        field = name;
    else
        field = CutLobbyText(name, stRoomUser::kMaxNameBytes);
}

}  // namespace

void stRoomUser::SetNickName(const std::string& name)
{
    SetName(strNickName, name);
}

void stRoomUser::SetAccount(const std::string& name)
{
    SetName(strAccount, name);
}

int64_t TotalGames(const stRoomUser& user)
{
    const int64_t total = int64_t{user.nWin} + user.nLose + user.nDraw + user.nBreak;
    return total < 0 ? 0 : total;
}

int64_t PercentOf(int64_t part, int64_t total)
{
    return total <= 0 ? 0 : part * 100 / total;
}

std::string UserDisplayName(const stRoomUser& user, bool hideIdentities, uint32_t loginUserId)
{
    constexpr uint32_t kLastAdministratorId = 1000;
    const bool hidden = hideIdentities && user.dwUserId > kLastAdministratorId && user.dwUserId != loginUserId;
    return WithoutLoneLeadByte(user.strNickName) + "[" + std::to_string(hidden ? 0 : user.dwUserId) + "]";
}
