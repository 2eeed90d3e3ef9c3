// The forbidden-word list of the chat filter: lower-cased words, looked for
// as byte substrings anywhere in a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

// The list ships scrambled byte by byte so that it does not read as text in
// the program file; the build script applies the same transformation.
uint8_t ScrambleWordByte(uint8_t plain);
uint8_t UnscrambleWordByte(uint8_t scrambled);

// Lower-cases the ASCII letters of a GB2312 text; the two bytes of a
// double-byte character stay as they are.
std::string LowerAsciiText(const std::string& text);

class CForbiddenWordList
{
public:
    // Replaces the list with the words of a scrambled block: lines separated
    // by line feeds or carriage returns, the last one with or without a break.
    void LoadScrambled(const uint8_t* data, size_t count);

    // True when no word of the list occurs in the text, ASCII case ignored.
    // Words are looked up from 2 bytes up, so 1-byte words never match.
    bool IsAllowed(const std::string& text) const;

    size_t GetWordCount() const { return m_words.size(); }
    size_t GetLongestWordLength() const { return m_nLongestWord; }

private:
    std::unordered_set<std::string> m_words;
    size_t m_nLongestWord = 0;
};
