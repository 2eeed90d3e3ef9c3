// Where a downloaded cabinet's signature lies and what its digest covers,
// on any bytes. Rules: a signed layout's ranges lie within the file, in
// order, end where the signature begins and leave out only bytes 4-7 and
// 34-55; the signature's DER lies within the file.
#include <cstdint>

#include "CabinetSignatureLayout.h"
#include "FuzzBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    stCabinetSignatureLayout layout;
    if (ReadCabinetSignatureLayout(data, size, layout) != CabinetSignatureForm::kSigned)
        return 0;
    FUZZ_CHECK(layout.signatureLength > 0);
    FUZZ_CHECK(static_cast<uint64_t>(layout.signatureOffset) + layout.signatureLength <= size);
    uint64_t covered = 0, end = 0;
    for (const stByteRange& range : layout.digested) {
        FUZZ_CHECK(range.offset >= end);
        end = static_cast<uint64_t>(range.offset) + range.length;
        FUZZ_CHECK(end <= layout.signatureOffset);
        covered += range.length;
    }
    FUZZ_CHECK(end == layout.signatureOffset);
    FUZZ_CHECK(covered == layout.signatureOffset - 4 - 22);
    return 0;
}
