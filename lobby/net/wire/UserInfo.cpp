/*
 * Fills the block by chained reads and returns the package, so a caller can read on behind it.
 */
#include "net/wire/UserInfo.h"

#include "net/wire/Package.h"

CPackage& ReadUserInfo(CPackage& package, stUserInfo& info)
{
    int32_t gameCoin = 0, picture = 0;
    package.ReadInt(gameCoin).ReadInt(picture).ReadShort(info.nFigure);
    // The cast keeps the bits: -1 becomes 4294967295.
    info.dwGameCoin = static_cast<uint32_t>(gameCoin);
    info.dwPicture = static_cast<uint32_t>(picture);
    return package.ReadString(info.strNickName)
        .ReadString(info.strAccount)
        .ReadInt(info.nAccountValue)
        .ReadInt(info.nMemberLevel)
        .ReadInt(info.nMemberExpiry);
}
