/*
 * Puts the results of the base64 codec into global memory blocks obtained from GlobalCopy.
 */
#include "net/codec/Base64Global.h"

#include <vector>

#include "net/codec/Base64.h"
#include "net/util/GlobalCopy.h"

size_t Base64Encode(const void* data, size_t count, HGLOBAL& block)
{
    std::string text = Base64EncodeBytes(data, count);
    // This equals the text length plus 5: 4 bytes of input give 8 characters and a 13-byte block.
    size_t size = count / 3 * 4 + 5 + (count % 3 ? 4 : 0);
    block = GlobalCopy(text.data(), text.size(), size);
    return block ? text.size() : 0;
}

size_t Base64Decode(const char* text, size_t count, HGLOBAL& block)
{
    block = nullptr;
    std::vector<uint8_t> bytes;
    if (!text || !Base64DecodeBytes(text, count, bytes) || bytes.empty())
        return 0;
    block = GlobalCopy(bytes.data(), bytes.size(), bytes.size() + 1);
    return block ? bytes.size() : 0;
}
