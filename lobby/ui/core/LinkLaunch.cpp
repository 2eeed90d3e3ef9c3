/*
 * Tells web addresses from other texts and builds a browser command line; the builder does not
 * check the address itself.
 */
#include "ui/core/LinkLaunch.h"

#include <cstdio>

#include "net/http/HttpAddress.h"

bool IsWebLink(const std::string& text)
{
    stHttpAddress address;
    return ParseHttpAddress(text, address);
}

std::string BuildBrowserCommandLine(const std::string& registeredCommand, const std::string& link)
{
    std::string command = registeredCommand;
    const size_t quoted = command.find("\"%1\"");
    if (quoted != std::string::npos) {
        // Cuts to the end, so arguments after the placeholder go too: browser -u "%1" -x becomes
        // browser -u.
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
    // Adds as many backslashes as the argument ends with, so two become four. The opening quote
    // ensures that the search finds something.
    argument.append(argument.size() - 1 - lastKept, '\\');
    argument += "\"";
    return command + " " + argument;
}
