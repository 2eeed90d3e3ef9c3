// The receive framing over a byte stream that arrives in pieces of any
// size, with failed receives in between. Rule: the packages it completes
// are the stream's bytes in order, each as long as its header says and
// within the accepted sizes; a refused header ends the stream for good.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzBytes.h"
#include "net/wire/PackageFramer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);
    const std::string pieces = in.Take(in.Upto(64));  // sizes of the receives
    const std::string stream = in.Rest();

    CPackageFramer framer;
    size_t sent = 0;   // stream bytes handed to the framer
    size_t taken = 0;  // stream bytes given back as packages
    size_t call = 0;
    auto receive = [&](uint8_t* buffer, int wanted) {
        const uint8_t piece = pieces.empty() ? 0xFF : static_cast<uint8_t>(pieces[call++ % pieces.size()]);
        if (piece == 0)
            return -1;  // a failed receive
        const size_t count = std::min({size_t(piece), size_t(wanted), stream.size() - sent});
        std::memcpy(buffer, stream.data() + sent, count);
        sent += count;
        return static_cast<int>(count);
    };

    // Each receive either moves the stream on or fails; the stream's end
    // leaves the framer waiting.
    for (size_t step = 0; step < 4 * stream.size() + 16; ++step)
    {
        const auto result = framer.Receive(receive);
        if (result == CPackageFramer::BAD_LENGTH)
        {
            FUZZ_CHECK(framer.Receive(receive) == CPackageFramer::BAD_LENGTH);
            return 0;
        }
        if (result != CPackageFramer::COMPLETE)
            continue;
        uint32_t length = 0;
        std::unique_ptr<uint8_t[]> package(framer.TakePackage(length));
        FUZZ_CHECK(package != nullptr);
        FUZZ_CHECK(length >= CPackageFramer::HEADER_SIZE && length <= CPackageFramer::MAX_PACKAGE_SIZE);
        uint32_t header;
        std::memcpy(&header, package.get(), 4);
        FUZZ_CHECK(header == length);
        FUZZ_CHECK(taken + length <= sent);
        FUZZ_CHECK(std::memcmp(package.get(), stream.data() + taken, length) == 0);
        taken += length;
    }
    return 0;
}
