/*
 * Writes the fields of two request packages in wire order. The order of the chained writes is the
 * format, so moving one changes what the server reads.
 */
#include "net/wire/LobbyPackages.h"

#include "net/codec/Base64.h"
#include "net/wire/Package.h"

namespace {
constexpr int32_t kRequestCapacity = 1024;
}

std::unique_ptr<CPackage> BuildLoginRequest(const std::string& account, const std::string& password,
                                            const stFirstLogin* firstLogin)
{
    // Account and password travel as one Base64 string: "ann" and "pw" become the 7 bytes
    // "ann||pw", encoded as 12 characters.
    const std::string credentials = account + "||" + password;
    std::string encoded;
    if (!Base64EncodeToString(credentials.data(), credentials.size(), encoded))
        return nullptr;
    auto package = std::make_unique<CPackage>(PKG_LOGIN, kRequestCapacity);
    package->WriteByte(1).WriteString(encoded).WriteByte(firstLogin ? 1 : 0);
    // The byte written last is 1 exactly when these four fields follow, and 0 when the package
    // ends there.
    if (firstLogin)
        package->WriteString(firstLogin->strNickName)
            .WriteInt(firstLogin->nAvatar)
            .WriteInt(firstLogin->nGender)
            .WriteInt(firstLogin->nRegion);
    return package;
}

std::unique_ptr<CPackage> BuildEnterRoomRequest(const stEnterRoom& request)
{
    auto package = std::make_unique<CPackage>(PKG_ENTER_ROOM, kRequestCapacity);
    package->WriteInt(request.nUserId)
        .WriteString(request.strAccount)
        .WriteInt(request.nLoginKey)
        .WriteInt(request.nHallVersion)
        .WriteString(request.strLocalAddress)
        .WriteInt(request.nSite);
    return package;
}
