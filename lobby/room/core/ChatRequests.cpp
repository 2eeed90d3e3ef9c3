/*
 * Turns typed chat lines and user menu actions into request packages, which are returned to the
 * caller and not sent here. An administrator's line takes two steps: ParseAdminCommand fills an
 * stAdminCommand, and BuildAdminCommand writes it out. The other builders take their values
 * directly. The order of the writes is the package's layout.
 */
#include "room/core/ChatRequests.h"

#include <cstdlib>

#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"

namespace {

constexpr uint32_t kRequestCapacity = 1024;
constexpr int32_t kAdminCommandKind = 102;

// The position in this list gives the code: index 0 is ADMIN_KICK and index 3 is ADMIN_KICK + 3,
// or 104. The order must follow enAdminCommand.
const char* const kAdminWords[] = {"//kick", "//seal", "//unseal", "//stats"};

// ASCII letters compared without case; every other byte exactly.
bool SameWord(const std::string& typed, const char* word)
{
    size_t index = 0;
    for (; index < typed.size() && word[index]; ++index) {
        char letter = typed[index];
        // Only the typed letter is lowered, so the words in kAdminWords must stay in lower case.
        if (letter >= 'A' && letter <= 'Z')
            letter = static_cast<char>(letter - 'A' + 'a');
        if (letter != word[index])
            return false;
    }
    // Both must end together: "//kic" and "//kicks" are not "//kick".
    return index == typed.size() && !word[index];
}

std::unique_ptr<CPackage> NewRequest(int32_t type)
{
    return std::make_unique<CPackage>(type, kRequestCapacity);
}

}  // namespace

std::unique_ptr<CPackage> BuildChatLine(const std::string& text, int32_t height, uint8_t red, uint8_t green,
                                        uint8_t blue, uint32_t chatId)
{
    auto package = NewRequest(chatId == 0 ? RPK_ROOM_CHAT : RPK_GROUP_CHAT);
    package->WriteByte(0).WriteInt(0).WriteString(text).WriteInt(height);
    package->WriteByte(red).WriteByte(green).WriteByte(blue);
    // The id is written only for a chat room, and it comes last, so both types share the same
    // layout up to here.
    if (chatId != 0)
        package->WriteInt(static_cast<int32_t>(chatId));
    return package;
}

bool ParseAdminCommand(const std::string& line, stAdminCommand& command)
{
    const size_t first = line.find(' ');
    if (first == std::string::npos || first == 0)
        return false;
    const std::string word = line.substr(0, first);
    int32_t code = 0;
    for (int index = 0; index < 4; ++index) {
        if (SameWord(word, kAdminWords[index]))
            code = ADMIN_KICK + index;
    }
    if (code == 0)
        return false;
    // The caller's command is untouched until the word is known. The reset also restores the
    // default value of 5.
    command = stAdminCommand();
    command.nCode = code;
    const size_t last = line.rfind(' ');
    // In "//seal Tom Lee 10" the blanks used are at 6 and 14, so the target is "Tom Lee" and the
    // value 10. "//kick Bob" has one blank, takes the other branch and keeps 5.
    if (last > first) {
        command.strTarget = line.substr(first + 1, last - first - 1);
        command.nValue = std::atoi(line.c_str() + last + 1);
    } else {
        command.strTarget = line.substr(first + 1);
    }
    return true;
}

std::unique_ptr<CPackage> BuildAdminCommand(const stAdminCommand& command)
{
    auto package = NewRequest(RPK_HALL_VERSION);
    package->WriteInt(kAdminCommandKind).WriteInt(command.nCode).WriteString(command.strTarget);
    // For the other commands the package ends after the name, even if a value was parsed.
    if (command.nCode == ADMIN_KICK || command.nCode == ADMIN_SEAL)
        package->WriteInt(command.nValue);
    return package;
}

std::unique_ptr<CPackage> BuildAskToLeave(uint32_t userId)
{
    auto package = NewRequest(RPK_ASK_TO_LEAVE);
    package->WriteInt(static_cast<int32_t>(userId));
    return package;
}

std::unique_ptr<CPackage> BuildNegativeScoreClear(uint32_t userId)
{
    auto package = NewRequest(RPK_PROP_USE_ON_USERS);
    package->WriteString(kNegativeScoreCard).WriteInt(1).WriteInt(1).WriteInt(static_cast<int32_t>(userId));
    return package;
}
