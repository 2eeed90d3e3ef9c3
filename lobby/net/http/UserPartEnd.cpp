#include "net/http/UserPartEnd.h"

#include <array>
#include <optional>
#include <string>

namespace {

// "@" and what folds or decodes into it byte for byte (see the header).
const std::array<std::string_view, 8> kAtForms = {
    "@",
    "\xEF\xBC\xA0",     // U+FF20 in UTF-8
    "\xEF\xB9\xAB",     // U+FE6B in UTF-8
    "\xA3\xC0",         // U+FF20 in GBK and GB2312
    "\xA9\x88",         // U+FE6B in GBK
    "\xC1\x80",         // "@" in overlong UTF-8: two bytes,
    "\xE0\x81\x80",     // three
    "\xF0\x80\x81\x80", // and four
};

bool EndsInAtForm(const std::string& read)
{
    for (std::string_view form : kAtForms) {
        if (read.size() >= form.size() && read.compare(read.size() - form.size(), form.size(), form) == 0)
            return true;
    }
    return false;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of the hex digits, or -1.
long HexNumber(std::string_view digits)
{
    long value = 0;
    for (char c : digits) {
        const int digit = HexValue(c);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

std::string Utf8(long codePoint)
{
    std::string bytes;
    if (codePoint < 0x80) {
        bytes += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        bytes += static_cast<char>(0xC0 | codePoint >> 6);
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | codePoint >> 12);
        bytes += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return bytes;
}

// A percent-encoding that the last byte read completes: how many bytes of
// the end it takes and what it decodes to.
struct stEncoding
{
    std::size_t length;
    std::string decoded;
};

std::optional<stEncoding> EncodingAtEnd(const std::string& read)
{
    const std::size_t size = read.size();
    if (size < 3 || HexValue(read.back()) < 0)
        return std::nullopt;
    if (read[size - 3] == '%') {
        const long value = HexNumber(std::string_view(read).substr(size - 2));
        if (value >= 0)
            return stEncoding{3, std::string(1, static_cast<char>(value))};
    }
    if (size >= 6 && read[size - 6] == '%' && (read[size - 5] == 'u' || read[size - 5] == 'U')) {
        const long value = HexNumber(std::string_view(read).substr(size - 4));
        if (value >= 0)
            return stEncoding{6, Utf8(value)};
    }
    return std::nullopt;
}

} // namespace

std::size_t AfterLastUserPart(std::string_view text)
{
    // The text as read so far, decoded as a reader would that decodes it
    // again and again: an encoding stands for what it decodes to as soon
    // as its last byte is read, which may complete another. Two encodings
    // never overlap ("%" is no hex digit), so the order they are decoded
    // in changes nothing. Each byte is read once and each decoding makes
    // the text shorter: linear in the text's length.
    std::string read;
    std::size_t after = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\t' || text[at] == '\n' || text[at] == '\r')
            continue;
        std::string next(1, text[at]);
        while (!next.empty()) {
            read += next.front();
            next.erase(0, 1);
            if (const std::optional<stEncoding> encoding = EncodingAtEnd(read)) {
                read.resize(read.size() - encoding->length);
                next.insert(0, encoding->decoded);
            } else if (EndsInAtForm(read)) {
                after = at + 1;
            }
        }
    }
    return after;
}
