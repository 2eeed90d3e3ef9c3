#include "net/http/HttpXmlAnswer.h"

#include <cctype>
#include <limits>
#include <string_view>

#include "net/util/AsciiText.h"

namespace {

constexpr char kXmlStart[] = "<?xml";
constexpr char kLengthHeader[] = "content-length:";

// The decimal value of the Content-Length header among the head's lines;
// 0 when there is none or it has no digits. Header names are not case
// sensitive, and the header must start a line.
std::size_t ContentLengthOf(const std::string& head)
{
    for (std::size_t line = head.find('\n'); line != std::string::npos; line = head.find('\n', line + 1)) {
        std::size_t at = line + 1;
        if (!StartsWithNoCase(std::string_view(head).substr(at), kLengthHeader))
            continue;
        at += sizeof kLengthHeader - 1;
        while (at < head.size() && (head[at] == ' ' || head[at] == '\t'))
            ++at;
        constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
        std::size_t value = 0;
        for (; at < head.size() && std::isdigit(static_cast<unsigned char>(head[at])); ++at) {
            unsigned digit = static_cast<unsigned>(head[at] - '0');
            value = value > (kMost - digit) / 10 ? kMost : value * 10 + digit;
        }
        return value;
    }
    return 0;
}

} // namespace

bool ReadHttpXmlAnswer(const std::string& answer, HttpXmlAnswer& result)
{
    result = HttpXmlAnswer();
    std::size_t xml = answer.find(kXmlStart);
    if (xml == std::string::npos)
        return false;
    std::size_t length = ContentLengthOf(answer.substr(0, xml));
    if (length == 0)
        return false;
    std::size_t received = answer.size() - xml;
    result.xmlOffset = xml;
    result.contentLength = length;
    result.lengthMatches = (received > length ? received - length : length - received) <= 3;
    return true;
}
