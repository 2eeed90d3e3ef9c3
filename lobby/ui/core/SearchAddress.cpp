/*
 * Builds a search address from typed text. Blanks are taken out first, and if nothing is left the
 * result is empty; otherwise the remaining bytes are percent-encoded and put into the pattern. A
 * pattern without the placeholder comes back unchanged.
 */
#include "ui/core/SearchAddress.h"

std::string PercentEncode(const std::string& bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : bytes) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += static_cast<char>(c);
        } else {
            // The byte is unsigned, so both halves index 0 to 15: 0xB2 gives %B2.
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

std::string RemoveBlanks(const std::string& text)
{
    std::string kept;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A lead byte that ends the text has no trail to pair with and is kept as a single byte.
        if (c >= 0x81 && i + 1 < text.size()) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            if (!(c == 0xA1 && trail == 0xA1))
                kept.append(text, i, 2);
            ++i;
        } else if (c != ' ') {
            kept += static_cast<char>(c);
        }
    }
    return kept;
}

std::string BuildSearchAddress(const std::string& pattern, const std::string& typed)
{
    const std::string text = RemoveBlanks(typed);
    if (text.empty())
        return {};
    std::string address = pattern;
    const size_t placeholder = address.find("%s");
    if (placeholder != std::string::npos)
        address.replace(placeholder, 2, PercentEncode(text));
    return address;
}
