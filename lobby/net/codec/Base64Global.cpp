#include "net/codec/Base64Global.h"

#include <cstring>
#include <vector>

#include "net/codec/Base64.h"

namespace {

HGLOBAL NewBlock(size_t size, const void* content, size_t count)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block)
        return nullptr;
    if (count > 0)
    {
        void* memory = GlobalLock(block);
        std::memcpy(memory, content, count);
        GlobalUnlock(block);
    }
    return block;
}

}  // namespace

size_t Base64Encode(const void* data, size_t count, HGLOBAL& block)
{
    std::string text = Base64EncodeBytes(data, count);
    size_t size = count / 3 * 4 + 5 + (count % 3 ? 4 : 0);
    block = NewBlock(size, text.data(), text.size());
    return block ? text.size() : 0;
}

size_t Base64Decode(const char* text, size_t count, HGLOBAL& block)
{
    block = nullptr;
    std::vector<uint8_t> bytes;
    if (!text || !Base64DecodeBytes(text, count, bytes) || bytes.empty())
        return 0;
    block = NewBlock(bytes.size() + 1, bytes.data(), bytes.size());
    return block ? bytes.size() : 0;
}
