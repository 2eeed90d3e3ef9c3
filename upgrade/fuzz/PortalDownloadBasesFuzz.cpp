// The download bases read from any hall configuration, as text and as a
// file. Rule: no base is empty.
#include <string>

#include "FuzzBytes.h"
#include "PortalDownloadBases.h"
#include "ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& base : DownloadBasesFromText(text))
        FUZZ_CHECK(!base.empty());
    for (const std::string& base : ReadDownloadBases(scratch.Write(text)))
        FUZZ_CHECK(!base.empty());
    return 0;
}
