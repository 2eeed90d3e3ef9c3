// The head of a DER SEQUENCE on any bytes. Rules: a head read lies within
// the bytes, its value after its head, and the element is read from its
// own bytes alone (what follows it changes nothing).
#include <cstdint>
#include <vector>

#include "DerSequence.h"
#include "FuzzBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    stDerSequence sequence;
    if (!ReadDerSequence(data, size, sequence))
        return 0;
    FUZZ_CHECK(sequence.headerLength >= 2 && sequence.headerLength <= 6);
    FUZZ_CHECK(sequence.headerLength <= sequence.length && sequence.length <= size);
    // The element alone, in a buffer of its own size, reads the same.
    const std::vector<uint8_t> element(data, data + sequence.length);
    stDerSequence alone;
    FUZZ_CHECK(ReadDerSequence(element.data(), element.size(), alone));
    FUZZ_CHECK(alone.headerLength == sequence.headerLength && alone.length == sequence.length);
    return 0;
}
