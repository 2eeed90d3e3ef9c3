// Feeds any bytes to the chat-room list reader as the body of a type 8
// package.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/wire/Package.h"
#include "room/dialogs/core/ChatRoomRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A received package: the 9-byte header with its total length, then
    // the body.
    std::vector<uint8_t> buffer(9 + size);
    const uint32_t total = static_cast<uint32_t>(buffer.size());
    for (int i = 0; i < 4; ++i)
        buffer[static_cast<size_t>(i)] = static_cast<uint8_t>(total >> (8 * i));
    buffer[4] = 8;
    std::copy(data, data + size, buffer.begin() + 9);
    CPackage package(buffer.data());
    size_t names = 0;
    ReadChatRoomRows(package, [&names](const stChatRoomRow& row) { names += row.strName.size(); });
    return 0;
}
