#include "StartBlockText.h"

#include <cstdio>

#include "ui/core/TextCut.h"

namespace {

constexpr size_t kMaxStartText = 255;

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

} // namespace

bool IsStartFieldText(std::string_view text)
{
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == ';' || c == '"' || c == ' ')
            return false;
    }
    return true;
}

bool AreStartFieldsLegal(const stStartFields& fields)
{
    return IsStartFieldText(fields.userName) && IsStartFieldText(fields.userPsw) &&
           IsStartFieldText(fields.gameName) && IsStartFieldText(fields.downloadUrl);
}

std::string FormatStartText(const stStartFields& fields)
{
    char text[kMaxStartText + 1];
    std::snprintf(text, sizeof text, " %d;0;%s;%s;%d;%s;%s", static_cast<int>(fields.startType),
                  fields.userName.c_str(), fields.userPsw.c_str(), static_cast<int>(fields.srvId),
                  fields.gameName.c_str(), fields.downloadUrl.c_str());
    // The cut must not leave half a double-byte character at the end: the
    // system would drop it or make it a replacement character.
    std::string result = WithoutLoneLeadByte(text);
    volatile char* p = text;
    for (size_t i = 0; i < sizeof text; ++i)
        p[i] = 0;
    return result;
}

std::string LobbyWorkingFolder(const std::string& programPath)
{
    // A trail byte of a double-byte character may be 0x5C, so walk the
    // characters rather than search the bytes.
    size_t lastSlash = std::string::npos;
    for (size_t i = 0; i < programPath.size(); ++i) {
        const unsigned char c = programPath[i];
        if (IsLeadByte(c) && i + 1 < programPath.size())
            ++i;
        else if (c == '\\')
            lastSlash = i;
    }
    return lastSlash == std::string::npos ? programPath : programPath.substr(0, lastSlash);
}

void WipeText(std::string& text)
{
    volatile char* p = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        p[i] = 0;
    text.clear();
}
