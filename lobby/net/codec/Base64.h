// Base64 (RFC 4648 alphabet, "=" padding) in the forms the lobby sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Characters of the base64 text of `count` bytes, terminator not counted.
size_t Base64EncodedLength(size_t count);

// The base64 text of the bytes.
std::string Base64EncodeBytes(const void* data, size_t count);

// Decodes base64 text: the character count is rounded down to a multiple of
// four and one or two "=" at the end give the tail, so a text of fewer than
// four characters decodes to nothing. False, with `bytes` empty, when the text
// holds a character outside the alphabet or a "=" before its end.
bool Base64DecodeBytes(const char* text, size_t count, std::vector<uint8_t>& bytes);

// Base64 of the bytes, zero-terminated, into the caller's buffer of
// `destinationSize` bytes. False, with nothing written, when it does not fit.
bool Base64EncodeToBuffer(char* destination, size_t destinationSize, const void* data, size_t count);

// The form of the login request and the web-service queries: base64 with
// every "+" written as "%2B". A count of 0 takes `data` as a zero-terminated
// text. Inputs over 1533 bytes (the sending side's 2048-byte work buffer) are
// refused: false, and `text` is left empty.
bool Base64EncodeToString(const void* data, size_t count, std::string& text);
