/*
 * Cuts the agent's command line into its fields at the first semicolons, keeping the name only if
 * it passes the character check and turning the flag into a clamped number. No error is reported:
 * bad input ends as an empty name, 0 or an empty address.
 */
#include "AgentCommandLine.h"

#include <climits>
#include <cstdint>

stAgentCommandLine ParseAgentCommandLine(const std::string& line)
{
    stAgentCommandLine fields;
    const std::size_t first = line.find(';');
    if (first == std::string::npos)
        return fields;
    const std::string component = line.substr(0, first);
    if (IsAgentComponentName(component))
        fields.component = component;

    const std::size_t second = line.find(';', first + 1);
    // Without a second ";" the count wraps to a huge number and substr stops at the end of the
    // line, so "game;1" still gives 1.
    fields.startFlag = static_cast<int>(ReadLeadingNumber(line.substr(first + 1, second - first - 1)));
    if (second != std::string::npos) {
        const std::size_t third = line.find(';', second + 1);
        fields.listUrl = line.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    }
    return fields;
}

bool IsAgentComponentName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '.' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

long ReadLeadingNumber(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Clamping at each digit keeps the next multiplication within 64 bits. The limit is one
        // above INT32_MAX so that "-2147483648" comes through exactly; a positive value is cut
        // once more below.
        if (value > std::int64_t(INT32_MAX) + 1)
            value = std::int64_t(INT32_MAX) + 1;
    }
    if (negative)
        return static_cast<long>(-value);
    return static_cast<long>(value > INT32_MAX ? INT32_MAX : value);
}
