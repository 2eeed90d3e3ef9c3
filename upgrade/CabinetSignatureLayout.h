// Where an Authenticode signature lies in a cabinet and which of the
// cabinet's bytes its digest covers, by the cabinet signing format: a
// signed cabinet has a header reserve of 20 bytes whose words at 44 and 48
// give the signature's offset and size; the signature (a PKCS #7 SignedData)
// ends the file; the digest covers the header but for reserved1 (4-7) and
// iCabinet, the reserve sizes and the reserve's first 16 bytes (34-55),
// then everything from byte 56 up to the signature. No Win32 here, so it is
// also built natively.
//
// A cabinet is taken as signed only in the form whose every byte that
// steers its unpacking is covered: the reserve sizes exactly 20, 0 and 0
// (so no folder or data block carries bytes of its own outside the
// digest), the reserve's first word 0x00100000, the files' entries right
// after the folders', the signature inside the file and ending it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class CabinetSignatureForm {
    kSigned,    // the layout below holds
    kUnsigned,  // a cabinet without a header reserve
    kRefused,   // no cabinet, cut short, or a reserve or signature outside the form above
};

struct stByteRange
{
    std::uint32_t offset;
    std::uint32_t length;
};

struct stCabinetSignatureLayout
{
    std::uint32_t signatureOffset = 0;
    // The signature's DER encoding, without the padding the signer added
    // after it.
    std::uint32_t signatureLength = 0;
    // The bytes the digest covers, in order.
    std::vector<stByteRange> digested;
};

CabinetSignatureForm ReadCabinetSignatureLayout(const unsigned char* bytes, std::size_t size,
                                                stCabinetSignatureLayout& layout);
