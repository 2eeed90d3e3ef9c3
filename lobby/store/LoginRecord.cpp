/*
 * Holds the template of a new login file and converts a password and three flags to one text and
 * back. Both directions rely on the same two-character separator.
 */
#include "store/LoginRecord.h"

const char kLoginLogTemplate[] =
    "<?xml version=\"1.0\"?>\n"
    "<LogInfo>\n"
    "\t<ClientVer>1.0</ClientVer>\n"
    "</LogInfo>\n";
// One is subtracted for the closing null: 22 + 10 + 28 + 11 = 71 bytes.
static_assert(sizeof(kLoginLogTemplate) - 1 == kLoginLogTemplateSize, "the template is 71 bytes");

namespace {

const char kSeparator[] = "\n\n";

} // namespace

std::string BuildOtherInfoText(const std::string& password, const stLoginRecord& record)
{
    std::string text = password + kSeparator;
    for (int32_t flag : {record.nFlag1, record.nFlag2, record.nFlag3})
        text += (flag ? "1" : "0") + std::string(kSeparator);
    return text;
}

bool SplitOtherInfoText(const std::string& text, std::string& password, stLoginRecord& record)
{
    size_t end = text.find(kSeparator);
    if (end == std::string::npos)
        return false;
    password = text.substr(0, end);
    for (int32_t* flag : {&record.nFlag1, &record.nFlag2, &record.nFlag3}) {
        // Skips the two line feeds. In "abc\n\n1\n\n0\n\n1\n\n" the password ends at 3 and the
        // flags start at 5, 8 and 11.
        size_t start = end + 2;
        end = text.find(kSeparator, start);
        if (end == std::string::npos)
            return false;
        *flag = text.compare(start, end - start, "0") == 0 ? 0 : 1;
    }
    return true;
}
