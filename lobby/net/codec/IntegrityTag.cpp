#include "net/codec/IntegrityTag.h"

#include <algorithm>
#include <cstdio>

#include "net/codec/Crc32.h"
#include "net/codec/Md5.h"

// The tag scheme's word comes from the build (LUMO_INTEGRITY_TAG_WORD); the
// tag writer and the check below both take it from here.
#ifndef LUMO_INTEGRITY_TAG_WORD
#error "LUMO_INTEGRITY_TAG_WORD must name the integrity tag's word"
#endif

namespace {

const char TAG_WORD[] = LUMO_INTEGRITY_TAG_WORD;
static_assert(sizeof TAG_WORD - 1 <= 8, "the tag word holds at most 8 characters");

const char TAG_OPENING[] = "<!--#";
const char TAG_CLOSING[] = "#-->\n";
static_assert(sizeof TAG_OPENING - 1 + 32 + sizeof TAG_CLOSING - 1 == INTEGRITY_TAG_SIZE,
              "a written tag fills the tail exactly");

bool Contains(const char* first, const char* last, const std::string& needle)
{
    return std::search(first, last, needle.begin(), needle.end()) != last;
}

}  // namespace

std::string IntegrityProofText(uint32_t bodyCrc)
{
    char proof[17];
    std::snprintf(proof, sizeof proof, "%8x%8s", static_cast<unsigned>(bodyCrc), TAG_WORD);
    return proof;
}

std::string MakeIntegrityTag(const void* body, size_t count)
{
    std::string proof = IntegrityProofText(Crc32(body, count));
    return TAG_OPENING + Md5Hex(proof.data(), proof.size()) + TAG_CLOSING;
}

// The tag proves that a file arrived whole; anyone who knows the scheme can
// tag a file of their own, so it detects corruption, not tampering.
int CheckIntegrityTag(const void* data, size_t count)
{
    if (!data || count < INTEGRITY_TAG_SIZE)
        return 1;
    const char* bytes = static_cast<const char*>(data);
    size_t bodyCount = count - INTEGRITY_TAG_SIZE;
    const char* tail = bytes + bodyCount;
    const char* end = bytes + count;
    if (!Contains(tail, end, TAG_OPENING))
        return 1;
    std::string proof = IntegrityProofText(Crc32(bytes, bodyCount));
    return Contains(tail, end, Md5Hex(proof.data(), proof.size())) ? 0 : 1;
}
