// The saved-login record's plain text, as deciphered from the store. Rule:
// a text that splits, built again from what was read, splits the same.
#include <string>

#include "FuzzBytes.h"
#include "store/LoginRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string password;
    stLoginRecord record;
    if (!SplitOtherInfoText(text, password, record))
        return 0;
    FUZZ_CHECK(password.find("\n\n") == std::string::npos);
    for (int32_t flag : {record.nFlag1, record.nFlag2, record.nFlag3})
        FUZZ_CHECK(flag == 0 || flag == 1);

    // A password ending in a line feed would merge with the separator; the
    // login dialog's one-line box gives none.
    if (!password.empty() && password.back() == '\n')
        return 0;
    std::string passwordAgain;
    stLoginRecord again;
    FUZZ_CHECK(SplitOtherInfoText(BuildOtherInfoText(password, record), passwordAgain, again));
    FUZZ_CHECK(passwordAgain == password);
    FUZZ_CHECK(again.nFlag1 == record.nFlag1 && again.nFlag2 == record.nFlag2 && again.nFlag3 == record.nFlag3);
    return 0;
}
