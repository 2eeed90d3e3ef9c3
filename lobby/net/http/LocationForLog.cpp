#include "net/http/LocationForLog.h"

#include <algorithm>
#include <array>

#include "net/http/HttpAddress.h"
#include "net/util/AsciiText.h"

namespace {

// What may end a user part, as one reader or another takes it: "@", its
// percent-encoding, and the full-width "＠" of GB2312 (A3 C0), which some
// readers fold to "@". Searched byte by byte: a match across two
// characters cuts more, never less.
const std::array<std::string, 3> kUserPartEnds = {"@", "%40", "\xA3\xC0"};

// Where the text after the last user-part end begins, or 0.
std::size_t AfterLastUserPart(const std::string& text)
{
    std::size_t after = 0;
    for (const std::string& end : kUserPartEnds) {
        const std::size_t at = text.rfind(end);
        if (at != std::string::npos)
            after = std::max(after, at + end.size());
    }
    return after;
}

std::string CutText(const std::string& text)
{
    const std::string kept = text.substr(0, text.find_first_of("?#"));
    // A scheme that stands before anything else stays.
    const std::size_t scheme = kept.find("://");
    const std::size_t start = scheme != std::string::npos && scheme < kept.find_first_of("/\\@%\xA3") ? scheme + 3 : 0;
    const std::size_t after = AfterLastUserPart(kept);
    const std::string rest = kept.substr(std::max(start, after));
    if (rest.empty() && after > 0)
        return std::string();
    return kept.substr(0, start) + rest;
}

std::string KindOf(const std::string& text)
{
    if (text.size() >= 2 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
        text[1] == ':')
        return "路径";
    if (text.compare(0, 2, "\\\\") == 0)
        return "共享路径";
    if (StartsWithNoCase(text, "HKEY_"))
        return "注册表键";
    return "地址";
}

std::string Escaped(const std::string& shown)
{
    std::string escaped;
    for (unsigned char c : shown) {
        if (c > 0x20 && c != 0x7F) {
            escaped += static_cast<char>(c);
            continue;
        }
        static const char kHex[] = "0123456789ABCDEF";
        escaped += '%';
        escaped += kHex[c >> 4];
        escaped += kHex[c & 15];
    }
    return escaped;
}

} // namespace

std::string LocationForLog(const std::string& text)
{
    stHttpAddress address;
    if (ParseHttpAddress(text, address)) {
        // A path may hold what another reader took for a user part: a
        // redirect's "http://h\\u:p@x/" comes back from WinInet as
        // "http://h/u:p@x/".
        std::string path = address.target.substr(0, address.target.find('?'));
        if (const std::size_t after = AfterLastUserPart(path))
            path = "/.../" + path.substr(after);
        return AddressOrigin(address) + path;
    }
    const std::string cut = CutText(text);
    if (cut.empty() && !text.empty())
        return "(" + KindOf(text) + "," + std::to_string(text.size()) + "字节)";
    return Escaped(cut);
}
