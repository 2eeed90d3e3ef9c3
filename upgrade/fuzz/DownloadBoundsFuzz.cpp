// The agent's readers of a server's Content-Length and of its bounds'
// test seam, on any text. Rules: a length read is the number the digits
// spell and never beyond 2^63 - 1; the seam never raises a bound.
#include <algorithm>
#include <string>

#include "DownloadBounds.h"
#include "FuzzBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::uint64_t length = 0;
    if (ReadContentLength(text, length)) {
        FUZZ_CHECK(length <= (std::uint64_t(1) << 63) - 1);
        const std::size_t first = text.find_first_not_of(" \t");
        std::string digits = text.substr(first, text.find_last_not_of(" \t") - first + 1);
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        FUZZ_CHECK(digits == std::to_string(length));
    }
    stDownloadBounds bounds;
    ApplyDownloadBounds(text, bounds);
    FUZZ_CHECK(bounds.stallMs >= 1 && bounds.stallMs <= kDownloadStallMs);
    FUZZ_CHECK(bounds.mostCabinetBytes >= 1 && bounds.mostCabinetBytes <= kMostCabinetBytes);
    FUZZ_CHECK(bounds.mostRunBytes >= 1 && bounds.mostRunBytes <= kMostRunBytes);
    return 0;
}
