#include "ui/core/TextCut.h"

std::string CutLobbyText(const std::string& text, size_t maxBytes)
{
    size_t end = 0;
    while (end < text.size() && end < maxBytes) {
        // A lead byte (0x81..0xFE) and its trail byte make one character.
        const auto byte = static_cast<unsigned char>(text[end]);
        const size_t length = (byte >= 0x81 && byte <= 0xFE && end + 1 < text.size()) ? 2 : 1;
        if (end + length > maxBytes)
            break;
        end += length;
    }
    return text.substr(0, end);
}
