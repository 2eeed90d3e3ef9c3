#include "ui/core/TextCut.h"

namespace {

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Whether the last byte is a lead byte with no trail after it, reading the
// text's characters from its start as the system draws them.
bool EndsInLoneLeadByte(const std::string& text)
{
    size_t at = 0;
    while (at + 1 < text.size())
        at += IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    return at + 1 == text.size() && IsLeadByte(static_cast<unsigned char>(text[at]));
}

}  // namespace

std::string CutLobbyText(const std::string& text, size_t maxBytes)
{
    size_t end = 0;
    while (end < text.size() && end < maxBytes) {
        // A lead byte (0x81..0xFE) and its trail byte make one character.
        const auto byte = static_cast<unsigned char>(text[end]);
        const size_t length = (IsLeadByte(byte) && end + 1 < text.size()) ? 2 : 1;
        if (end + length > maxBytes)
            break;
        end += length;
    }
    return text.substr(0, end);
}

std::string WithoutLoneLeadByte(const std::string& text)
{
    return EndsInLoneLeadByte(text) ? text.substr(0, text.size() - 1) : text;
}
