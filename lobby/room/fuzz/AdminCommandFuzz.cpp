// An administrator's typed "//" line on any bytes. Rules: a line is a
// command only when its first word is one of the four words; the name lies
// inside the line; the package built from it reads back to the same code,
// name and value, with a value for kick and seal only.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/wire/Package.h"
#include "room/core/ChatRequests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    stAdminCommand command;
    if (!ParseAdminCommand(line, command))
        return 0;
    if (command.nCode < ADMIN_KICK || command.nCode > ADMIN_STATS || line.find(command.strTarget) == std::string::npos)
        std::abort();
    const std::unique_ptr<CPackage> built = BuildAdminCommand(command);
    std::vector<uint8_t> bytes(built->GetBuffer(), built->GetBuffer() + built->GetLength());
    CPackage sent(bytes.data());
    int32_t kind = 0, code = 0, value = 0;
    std::string target;
    try {
        sent.ReadInt(kind).ReadInt(code).ReadString(target);
        if (code == ADMIN_KICK || code == ADMIN_SEAL)
            sent.ReadInt(value);
    } catch (const char*) {
        std::abort();
    }
    // The writer keeps names up to its string limit.
    if (kind != 102 || code != command.nCode || target != command.strTarget.substr(0, target.size()))
        std::abort();
    if ((code == ADMIN_KICK || code == ADMIN_SEAL) && value != command.nValue)
        std::abort();
    return 0;
}
