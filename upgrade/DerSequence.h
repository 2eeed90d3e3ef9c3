// The head of a DER SEQUENCE (its tag and length) read from outside
// bytes, within their size: where its value begins and where it ends. A
// signature's parts are cut out by it, and the Authenticode content's
// value, which its signer's message digest covers, is told from its head
// by it. No Win32 here, so it is also built natively.
#pragma once

#include <cstddef>

struct stDerSequence
{
    std::size_t headerLength = 0;  // the tag and the length bytes
    std::size_t length = 0;        // the whole element: head and value
};

// False when the bytes do not begin with a SEQUENCE of definite length
// (at most four length bytes) that ends within the size.
bool ReadDerSequence(const unsigned char* bytes, std::size_t size, stDerSequence& sequence);
