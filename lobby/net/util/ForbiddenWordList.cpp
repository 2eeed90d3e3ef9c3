/*
 * Unscrambles a block of words into a set of lower-cased strings, then tests a text by looking up
 * its substrings in that set. Words and texts both pass through LowerAsciiText, so the two sides
 * compare alike. The longest word's length, gathered while loading, bounds the substrings tried.
 */
#include "net/util/ForbiddenWordList.h"

#include <algorithm>

namespace {

// Rotate left by 3, then XOR: the build script's scramble_byte does the same.
const uint8_t SCRAMBLE_MASK = 0x6b;

bool IsLeadByte(uint8_t c)
{
    return c >= 0x81 && c != 0xff;
}

}  // namespace

uint8_t ScrambleWordByte(uint8_t plain)
{
    // The cast drops the bits shifted above the byte: 0x61 rotates to 0x0B and leaves as 0x60.
    return uint8_t((plain << 3 | plain >> 5) ^ SCRAMBLE_MASK);
}

uint8_t UnscrambleWordByte(uint8_t scrambled)
{
    uint8_t rotated = scrambled ^ SCRAMBLE_MASK;
    return uint8_t(rotated >> 3 | rotated << 5);
}

std::string LowerAsciiText(const std::string& text)
{
    std::string lower(text);
    for (size_t i = 0; i < lower.size(); ++i)
    {
        uint8_t c = uint8_t(lower[i]);
        if (IsLeadByte(c))
            ++i;  // the trail byte may look like an ASCII letter
        else if (c >= 'A' && c <= 'Z')
            lower[i] = char(c + ('a' - 'A'));
    }
    return lower;
}

void CForbiddenWordList::LoadScrambled(const uint8_t* data, size_t count)
{
    m_words.clear();
    m_nLongestWord = 0;
    std::string line;
    for (size_t i = 0; i <= count; ++i)
    {
        // One step past the end supplies a line feed, so a last word without a break is stored
        // too, and a count of 0 never touches data.
        char c = i < count ? char(UnscrambleWordByte(data[i])) : '\n';
        if (c != '\n' && c != '\r')
        {
            line += c;
            continue;
        }
        if (!line.empty())
        {
            m_nLongestWord = std::max(m_nLongestWord, line.size());
            m_words.insert(LowerAsciiText(line));
            line.clear();
        }
    }
}

bool CForbiddenWordList::IsAllowed(const std::string& text) const
{
    if (m_words.empty())
        return true;
    std::string lower = LowerAsciiText(text);
    std::string piece;
    for (size_t start = 0; start < lower.size(); ++start)
    {
        // Near the end of the text fewer bytes remain: with a longest word of 5 and 3 bytes left,
        // lengths 2 and 3 are tried.
        size_t longest = std::min(m_nLongestWord, lower.size() - start);
        for (size_t length = 2; length <= longest; ++length)
        {
            piece.assign(lower, start, length);
            if (m_words.count(piece))
                return false;
        }
    }
    return true;
}
