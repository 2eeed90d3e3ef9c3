/*
 * Turns bytes into base64 text and back, keeping no state between calls. The encoders share
 * EncodeInto, which writes no terminator and relies on its caller to have sized the output with
 * Base64EncodedLength. Decoding gathers four characters into a 24-bit group and takes up to three
 * bytes from it.
 */
#include "net/codec/Base64.h"

#include <cstring>

namespace {

const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The senders build the text in a 2048-byte buffer with its terminator.
const size_t STRING_WORK_BUFFER = 2048;
// 1533 bytes encode to 2044 characters, which fit with their terminator; one byte more would need
// 2048 characters plus the terminator.
const size_t MAX_STRING_INPUT = (STRING_WORK_BUFFER - 1) / 4 * 3;  // 1533

int DecodeCharacter(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

void EncodeInto(char* out, const uint8_t* in, size_t count)
{
    for (; count >= 3; in += 3, count -= 3)
    {
        uint32_t group = uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        *out++ = ALPHABET[group >> 18];
        *out++ = ALPHABET[(group >> 12) & 63];
        *out++ = ALPHABET[(group >> 6) & 63];
        *out++ = ALPHABET[group & 63];
    }
    // One leftover byte gives two characters and two pads, two bytes give three and one: "M"
    // becomes "TQ==".
    if (count > 0)
    {
        // Bits of the last character that carry no data are zero.
        uint32_t group = uint32_t(in[0]) << 16 | (count > 1 ? uint32_t(in[1]) << 8 : 0);
        *out++ = ALPHABET[group >> 18];
        *out++ = ALPHABET[(group >> 12) & 63];
        *out++ = count > 1 ? ALPHABET[(group >> 6) & 63] : '=';
        *out++ = '=';
    }
}

}  // namespace

size_t Base64EncodedLength(size_t count)
{
    return (count + 2) / 3 * 4;
}

std::string Base64EncodeBytes(const void* data, size_t count)
{
    std::string text(Base64EncodedLength(count), '\0');
    EncodeInto(&text[0], static_cast<const uint8_t*>(data), count);
    return text;
}

bool Base64DecodeBytes(const char* text, size_t count, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (!text)
        return false;
    count -= count % 4;
    if (count == 0)
        return true;
    // The count is at least 4 here, so both reads stay inside the text. "TQ==" has padding 2 and
    // yields one byte.
    size_t padding = text[count - 1] != '=' ? 0 : text[count - 2] != '=' ? 1 : 2;
    bytes.reserve(count / 4 * 3);
    for (size_t i = 0; i < count; i += 4)
    {
        bool last = i + 4 == count;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k)
        {
            // Only the trailing pads of the last group stand for zero bits; a "=" anywhere else
            // reaches DecodeCharacter and fails the whole text.
            bool pad = last && k >= 4 - padding;
            int value = pad ? 0 : DecodeCharacter(text[i + k]);
            if (value < 0)
            {
                bytes.clear();
                return false;
            }
            group = group << 6 | uint32_t(value);
        }
        size_t produced = last ? 3 - padding : 3;
        for (size_t k = 0; k < produced; ++k)
            bytes.push_back(uint8_t(group >> (16 - 8 * k)));
    }
    return true;
}

bool Base64EncodeToBuffer(char* destination, size_t destinationSize, const void* data, size_t count)
{
    size_t length = Base64EncodedLength(count);
    // Equality is refused too, because the terminator takes one more byte: 3 bytes of data need a
    // buffer of 5.
    if (!destination || length >= destinationSize)
        return false;
    EncodeInto(destination, static_cast<const uint8_t*>(data), count);
    destination[length] = '\0';
    return true;
}

bool Base64EncodeToString(const void* data, size_t count, std::string& text)
{
    text.clear();
    if (!data)
        return false;
    if (count == 0)
        count = std::strlen(static_cast<const char*>(data));
    if (count > MAX_STRING_INPUT)
        return false;
    // A bare "+" in a query string would be read as a space.
    for (char c : Base64EncodeBytes(data, count))
    {
        if (c == '+')
            text += "%2B";
        else
            text += c;
    }
    return true;
}
