#include "ui/core/LinkLaunch.h"

#include <cctype>
#include <cstdio>

bool IsWebLink(const std::string& text)
{
    std::string lower;
    for (char c : text.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.compare(0, 7, "http://") == 0 || lower.compare(0, 8, "https://") == 0;
}

std::string BuildBrowserCommandLine(const std::string& registeredCommand, const std::string& link)
{
    std::string command = registeredCommand;
    const size_t quoted = command.find("\"%1\"");
    if (quoted != std::string::npos) {
        command.erase(quoted);
    } else {
        const size_t plain = command.find("%1");
        if (plain != std::string::npos)
            command.erase(plain);
    }
    while (!command.empty() && command.back() == ' ')
        command.pop_back();
    std::string argument = "\"";
    for (unsigned char c : link) {
        if (c <= 0x20 || c == '"' || c == 0x7F) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            argument += escaped;
        } else {
            argument += static_cast<char>(c);
        }
    }
    // Backslashes right before the closing quote would escape it: a program
    // reads 2n of them there as n.
    const size_t lastKept = argument.find_last_not_of('\\');
    argument.append(argument.size() - 1 - lastKept, '\\');
    argument += "\"";
    return command + " " + argument;
}
