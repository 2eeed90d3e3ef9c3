/*
 * Edits zero-terminated GBK text in place. The byte ranges of first and second halves overlap, so
 * a byte's role depends on what stands before it. Deletion therefore walks from the start of the
 * text through IsHalfChinese, and insertion, when space is short, through BeginsCharacter. Both
 * then shift the tail together with its zero.
 */
#include "public/GbkText.h"

#include <cstring>

namespace {

bool IsLeadByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

bool IsTrailByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x40 && b <= 0xFE;
}

bool StartsDoubleByte(const char* at)
{
    // at[1] is read only after at[0] proved a first half, so not the zero; the read stays inside
    // the text.
    return IsLeadByte(at[0]) && IsTrailByte(at[1]);
}

// False when the text before the caret ends with a lone first half of a
// double-byte character, so that a byte at the caret would be its second.
bool BeginsCharacter(const char* text, int caret)
{
    // For the bytes 81 81, caret 1 leaves a first half pending and gives false, while caret 2
    // closes the pair and gives true.
    bool pendingLead = false;
    for (int at = 0; at < caret;)
    {
        if (StartsDoubleByte(text + at) && at + 1 < caret)
        {
            at += 2;
            pendingLead = false;
        }
        else
        {
            pendingLead = IsLeadByte(text[at]);
            at += 1;
        }
    }
    return !pendingLead;
}

// Removes the byte at index, moving the rest (with its zero) left.
void RemoveByte(char* text, int index)
{
    std::memmove(text + index, text + index + 1, std::strlen(text + index + 1) + 1);
}

}  // namespace

void TrimRight(char* text)
{
    if (!text)
        return;
    // A space (0x20) lies below the second-half range, so cutting it cannot split a character.
    for (size_t length = std::strlen(text); length > 0 && text[length - 1] == ' '; --length)
        text[length - 1] = '\0';
}

int IsHalfChinese(const char* text, int start, int count)
{
    if (!text || count < 1 || start < 0)
        return 0;
    const int target = start + count - 1;
    int at = start;
    while (at < target)
    {
        if (text[at] == '\0')
            return 0;
        at += StartsDoubleByte(text + at) ? 2 : 1;
    }
    return at == target && StartsDoubleByte(text + at) ? 1 : 0;
}

void DeleteCharAt(char* text, int& caret, bool forward)
{
    if (!text)
        return;
    const int length = static_cast<int>(std::strlen(text));
    if (forward)
    {
        if (caret < 0 || caret >= length)
            return;
        const bool twoBytes = IsHalfChinese(text, 0, caret + 1) == 1;
        RemoveByte(text, caret);
        if (twoBytes)
            RemoveByte(text, caret);
        return;
    }
    if (caret < 1 || caret > length)
        return;
    // Looks at the byte two before the caret. At caret 1 the count is 0, the answer is 0 and one
    // byte goes.
    const bool twoBytes = IsHalfChinese(text, 0, caret - 1) == 1;
    RemoveByte(text, --caret);
    if (twoBytes)
        RemoveByte(text, --caret);
}

void InsertCharAt(char byte, char* text, int& caret, int maxLength)
{
    if (!text || caret < 0 || caret >= maxLength)
        return;
    const int length = static_cast<int>(std::strlen(text));
    // With maxLength 8, a text of 6 bytes may still grow to 7 plus its zero.
    if (caret > length || length + 1 > maxLength - 1)
        return;
    // Room for one byte only: a first half would be left without its second.
    if (length + 2 > maxLength - 1 && IsLeadByte(byte) && BeginsCharacter(text, caret))
        return;
    std::memmove(text + caret + 1, text + caret, static_cast<size_t>(length - caret) + 1);
    text[caret++] = byte;
}

void FillChar(char* buffer, char byte, int count)
{
    if (!buffer)
        return;
    if (count < 1)
        count = 0;
    std::memset(buffer, static_cast<unsigned char>(byte), static_cast<size_t>(count));
    // The buffer needs count + 1 bytes.
    buffer[count] = '\0';
}
