/*
 * Compares addresses byte by byte with regard to double-byte characters, and completes list
 * entries before ReadOrigin parses them.
 */
#include "hall/web/WebAddress.h"

namespace {

bool IsGbLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameAddressIgnoringCase(const std::string& first, const std::string& second)
{
    if (first.size() != second.size())
        return false;
    for (std::size_t at = 0; at < first.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(first[at]);
        // A second byte can look like an ASCII letter, so D6 41 and D6 61 must not be folded
        // together. A lead byte that ends the text is compared alone, and LowerAscii leaves it
        // unchanged.
        if (IsGbLeadByte(c) && at + 1 < first.size()) {
            if (first[at] != second[at] || first[at + 1] != second[at + 1])
                return false;
            ++at;
        } else if (LowerAscii(first[at]) != LowerAscii(second[at])) {
            return false;
        }
    }
    return true;
}

std::optional<stHttpOrigin> EntryOrigin(const std::string& entry)
{
    if (entry.empty())
        return std::nullopt;
    return ReadOrigin(entry.find("://") != std::string::npos ? entry : "http://" + entry);
}
