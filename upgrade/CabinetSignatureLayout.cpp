#include "CabinetSignatureLayout.h"

#include "DerSequence.h"

namespace {

// CFHEADER, as the cabinet format lays it out.
constexpr std::size_t kReserved1 = 4;
constexpr std::size_t kFolderCount = 26;
constexpr std::size_t kFilesOffset = 16;
constexpr std::size_t kFlags = 30;
constexpr std::size_t kReserveSizes = 36;  // cbCFHeader (2), cbCFFolder (1), cbCFData (1)
constexpr std::size_t kHeaderWithoutReserve = 36;
constexpr std::uint16_t kPreviousCabinet = 0x0001;
constexpr std::uint16_t kNextCabinet = 0x0002;
constexpr std::uint16_t kReservePresent = 0x0004;
constexpr std::size_t kFolderEntry = 8;        // CFFOLDER without a reserve of its own
constexpr std::size_t kMostSetName = 256;      // a neighbour's name, its NUL included

// The signed form's reserve: 20 bytes for the header, none for folders
// and data blocks; its first word, then the signature's offset and size.
constexpr std::uint32_t kSignedReserveSizes = 20;
constexpr std::size_t kReserveMark = 40;
constexpr std::uint32_t kSignedReserveMark = 0x00100000;
constexpr std::size_t kSignatureOffset = 44;
constexpr std::size_t kSignatureSize = 48;
constexpr std::size_t kSignedHeaderEnd = 60;
// Left out of the digest: reserved1, then iCabinet up to the reserve's
// last word.
constexpr std::size_t kDigestSkipStart = 34;
constexpr std::size_t kDigestResume = 56;

std::uint16_t Word(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t DoubleWord(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Steps over a NUL-terminated name of a cabinet set; false when it runs
// past the end or its bound.
bool SkipSetName(const unsigned char* bytes, std::size_t end, std::size_t& at)
{
    for (std::size_t length = 0; at < end && length < kMostSetName; ++at, ++length) {
        if (bytes[at] == 0) {
            ++at;
            return true;
        }
    }
    return false;
}

} // namespace

CabinetSignatureForm ReadCabinetSignatureLayout(const unsigned char* bytes, std::size_t size,
                                                stCabinetSignatureLayout& layout)
{
    layout = stCabinetSignatureLayout();
    if (!bytes || size < kHeaderWithoutReserve || bytes[0] != 'M' || bytes[1] != 'S' || bytes[2] != 'C' ||
        bytes[3] != 'F' || DoubleWord(bytes + kReserved1) != 0)
        return CabinetSignatureForm::kRefused;
    const std::uint16_t flags = Word(bytes + kFlags);
    if (!(flags & kReservePresent))
        return CabinetSignatureForm::kUnsigned;
    if (size < kSignedHeaderEnd || DoubleWord(bytes + kReserveSizes) != kSignedReserveSizes ||
        DoubleWord(bytes + kReserveMark) != kSignedReserveMark)
        return CabinetSignatureForm::kRefused;

    std::size_t at = kSignedHeaderEnd;
    if ((flags & kPreviousCabinet) && !(SkipSetName(bytes, size, at) && SkipSetName(bytes, size, at)))
        return CabinetSignatureForm::kRefused;
    if ((flags & kNextCabinet) && !(SkipSetName(bytes, size, at) && SkipSetName(bytes, size, at)))
        return CabinetSignatureForm::kRefused;
    at += kFolderEntry * Word(bytes + kFolderCount);

    const std::uint64_t signatureOffset = DoubleWord(bytes + kSignatureOffset);
    const std::uint64_t signatureSize = DoubleWord(bytes + kSignatureSize);
    // The files' entries follow the folders', so the digest runs on
    // through them, and the signature ends the file after them.
    if (DoubleWord(bytes + kFilesOffset) != at || signatureOffset < at || signatureSize == 0 ||
        signatureOffset + signatureSize != size)
        return CabinetSignatureForm::kRefused;
    stDerSequence der;
    if (!ReadDerSequence(bytes + signatureOffset, static_cast<std::size_t>(signatureSize), der))
        return CabinetSignatureForm::kRefused;

    layout.signatureOffset = static_cast<std::uint32_t>(signatureOffset);
    layout.signatureLength = static_cast<std::uint32_t>(der.length);
    layout.digested = {
        {0, kReserved1},
        {kReserved1 + 4, static_cast<std::uint32_t>(kDigestSkipStart - kReserved1 - 4)},
        {kDigestResume, static_cast<std::uint32_t>(signatureOffset - kDigestResume)},
    };
    return CabinetSignatureForm::kSigned;
}
