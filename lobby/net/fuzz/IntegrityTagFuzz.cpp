// The integrity-tag check of the portal's data files on any bytes. Rules:
// the tag made for a body passes, and a body changed after tagging fails.
#include <string>

#include "FuzzBytes.h"
#include "net/codec/IntegrityTag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int verdict = CheckIntegrityTag(data, size);
    FUZZ_CHECK(verdict == 0 || verdict == 1);
    if (size < INTEGRITY_TAG_SIZE)
        FUZZ_CHECK(verdict == 1);

    std::string file(reinterpret_cast<const char*>(data), size);
    file += MakeIntegrityTag(data, size);
    FUZZ_CHECK(CheckIntegrityTag(file.data(), file.size()) == 0);
    if (size > 0)
    {
        file[size / 2] ^= 0x01;
        FUZZ_CHECK(CheckIntegrityTag(file.data(), file.size()) == 1);
    }
    return 0;
}
