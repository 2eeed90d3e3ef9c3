// How the install log shows a path, on any text. Rules: what is not kept
// as a local path shows no query, fragment or control character, and no
// user part when no reader takes it for an address.
#include <cstdint>
#include <string>

#include "FuzzBytes.h"
#include "ShownPath.h"
#include "net/http/HttpAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string shown = ShownPath(text);
    if (shown == text)
        return 0;
    FUZZ_CHECK(shown.find_first_of("?#") == std::string::npos);
    for (unsigned char c : shown)
        FUZZ_CHECK(c > 0x20 && c != 0x7F);
    stHttpAddress address;
    if (!ParseHttpAddress(text, address))
        FUZZ_CHECK(shown.find('@') == std::string::npos);
    return 0;
}
