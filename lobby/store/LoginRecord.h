// The saved-login record and the plain text that the store keeps of it in
// enciphered form. No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>
#include <string>

// What the login dialog and the saved-login store exchange.
struct stLoginRecord
{
    std::string strUserName;
    int32_t nUin = -1;     // the user's number, -1 when none is known
    std::string strPassword;
    int32_t nFlag1 = 0;    // the automatic-login box
    int32_t nFlag2 = 0;
    int32_t nFlag3 = 0;
};

// The 71 bytes of a new logInfo.xml.
extern const char kLoginLogTemplate[];
constexpr std::size_t kLoginLogTemplateSize = 71;

// The password (as given) and the three flags, each followed by two line
// feeds; a flag is "1" when set, "0" otherwise.
std::string BuildOtherInfoText(const std::string& password, const stLoginRecord& record);

// The reverse: the text before the first pair of line feeds is the
// password, the next three parts the flags ("0" clear, anything else set).
// False when a pair of line feeds is missing; what was read before stays.
bool SplitOtherInfoText(const std::string& text, std::string& password, stLoginRecord& record);
