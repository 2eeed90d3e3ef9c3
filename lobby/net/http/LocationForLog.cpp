#include "net/http/LocationForLog.h"

#include <algorithm>

#include "net/http/HttpAddress.h"
#include "net/http/UserPartEnd.h"
#include "net/util/AsciiText.h"

namespace {

// What ends the part a log may show: a query, a fragment, or a path's
// parameters ("/list.xml;jsessionid=..."), which may hold a token too.
constexpr char kShownPartEnds[] = "?#;";

// The part of a text that is neither user part nor query, fragment or
// parameters, as every reader takes them: what lies after the last end of
// a user part and before the first end of the shown part. A user part may
// hold a "?", "#" or ";" (one reader reads "http://u:p#w@h/" as host h,
// another as user "u", password "p#w" on host h), so where one stands
// before the last end of a user part nothing lies between.
struct stShownPart
{
    std::size_t from = 0;  // after the last end of a user part, or 0
    std::string text;
};

stShownPart ShownPart(const std::string& text, std::size_t start)
{
    stShownPart part;
    part.from = AfterLastUserPart(text);
    const std::size_t end = std::min(text.find_first_of(kShownPartEnds), text.size());
    const std::size_t from = std::max(start, part.from);
    if (from < end)
        part.text = text.substr(from, end - from);
    return part;
}

bool IsSchemeCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '.' || c == '_';
}

// The length of a scheme and its "://" that begin the text, or 0.
std::size_t SchemeLength(const std::string& text)
{
    const std::size_t scheme = text.find("://");
    if (scheme == std::string::npos || scheme == 0)
        return 0;
    for (std::size_t at = 0; at < scheme; ++at) {
        if (!IsSchemeCharacter(text[at]))
            return 0;
    }
    return scheme + 3;
}

std::string CutText(const std::string& text)
{
    const std::size_t scheme = SchemeLength(text);
    const stShownPart part = ShownPart(text, scheme);
    if (part.text.empty() && part.from > 0)
        return std::string();
    return text.substr(0, scheme) + part.text;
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
        // The reader leaves no user part before the path, but the path may
        // hold what another reader took for one: a redirect's
        // "http://h\\u:p@x/" comes back from WinInet as "http://h/u:p@x/".
        // So the path is looked at with its query and fragment.
        const std::size_t fragment = text.find('#');
        const std::string rest = address.target + (fragment == std::string::npos ? "" : text.substr(fragment));
        const stShownPart part = ShownPart(rest, 0);
        return AddressOrigin(address) + (part.from > 0 ? "/.../" + part.text : part.text);
    }
    const std::string cut = CutText(text);
    if (cut.empty() && !text.empty())
        return "(" + KindOf(text) + "," + std::to_string(text.size()) + "字节)";
    return Escaped(cut);
}
