// What the agent takes from a download before any system call judges it:
// the lengths a server announces, the bounds it is held to, and where a
// cabinet's signature lies and what its digest covers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "CabinetSignatureLayout.h"
#include "DownloadBounds.h"

namespace {

// Each row gives a text, whether it is read, and the number expected. Blanks around the digits are
// allowed, but a sign, a blank between digits or any trailing character refuses the whole text, so
// "12abc" does not give 12.
TEST(DownloadBounds, ContentLengthsAreReadWholeAs64BitNumbers)
{
    struct Case {
        const char* text;
        bool read;
        std::uint64_t length;
    } cases[] = {
        {"1000", true, 1000},
        {" 42\t", true, 42},
        {"0", true, 0},
        {"10737418240", true, 10737418240ull},           // 10 GiB, which atoi turned negative
        {"9223372036854775807", true, 9223372036854775807ull},
        {"9223372036854775808", false, 0},               // beyond 2^63 - 1
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"-1", false, 0},
        {"+5", false, 0},
        {"12abc", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at 7, which no row expects to read, so a refused text shows that it left the
        // caller's number alone and did not set it to 0.
        std::uint64_t length = 7;
        EXPECT_EQ(ReadContentLength(c.text, length), c.read) << c.text;
        EXPECT_EQ(length, c.read ? c.length : 7u) << c.text;
    }
}

TEST(DownloadBounds, AllowanceIsTheAnswersLengthTheSizeQuerysOrTheCeiling)
{
    // The first argument says whether the answer gave a length. The next row shows why it is
    // separate: an announced length of 0 allows 0 bytes, while a size query's 0 counts as no size
    // and falls through to the ceiling.
    EXPECT_EQ(DownloadAllowance(true, 1000, 5000, kMostCabinetBytes), 1000u);
    EXPECT_EQ(DownloadAllowance(true, 0, 5000, kMostCabinetBytes), 0u);
    EXPECT_EQ(DownloadAllowance(false, 0, 5000, kMostCabinetBytes), 5000u);
    EXPECT_EQ(DownloadAllowance(false, 0, 0, kMostCabinetBytes), kMostCabinetBytes);
}

TEST(DownloadBounds, TheTestSeamOnlyLowersTheBounds)
{
    struct Case {
        const char* text;
        unsigned long stallMs;
        std::uint64_t mostBytes;
        // Rows that leave out the fourth value expect the run's bound unchanged.
        std::uint64_t mostRunBytes = kMostRunBytes;
    } cases[] = {
        {"", kDownloadStallMs, kMostCabinetBytes},
        {"downloadStallMs=3000", 3000, kMostCabinetBytes},
        {"mostCabinetBytes=1048576,downloadStallMs=500", 500, 1048576},
        {"downloadStallMs=999999999", kDownloadStallMs, kMostCabinetBytes},  // never raised
        {"mostCabinetBytes=99999999999", kDownloadStallMs, kMostCabinetBytes},
        {"downloadStallMs=0,mostCabinetBytes=-1", kDownloadStallMs, kMostCabinetBytes},
        {"downloadStallMs=abc,other=5,=7,stall", kDownloadStallMs, kMostCabinetBytes},
        {"mostRunBytes=65536", kDownloadStallMs, kMostCabinetBytes, 65536},
        {"mostRunBytes=99999999999,mostRunBytes=0", kDownloadStallMs, kMostCabinetBytes},
    };
    for (const Case& c : cases) {
        // Fresh for each row, since a value that is refused must leave the default standing, not
        // what an earlier row set.
        stDownloadBounds bounds;
        ApplyDownloadBounds(c.text, bounds);
        EXPECT_EQ(bounds.stallMs, c.stallMs) << c.text;
        EXPECT_EQ(bounds.mostCabinetBytes, c.mostBytes) << c.text;
        EXPECT_EQ(bounds.mostRunBytes, c.mostRunBytes) << c.text;
    }
}

// A run's budget takes writes while they fit, from several threads at
// once, and never one that would pass it.
TEST(WriteBudget, TakesWritesOnlyWhileTheyFit)
{
    // A write may use the budget up exactly (60 + 40 of 100). A refused one costs nothing: after
    // 101 is turned down, 100 still fits, and with 1 left a 2 is refused but a 1 taken.
    struct Case {
        std::uint64_t most;
        std::vector<std::uint64_t> writes;
        std::vector<bool> taken;
        std::uint64_t left;
    } cases[] = {
        {100, {60, 40, 1}, {true, true, false}, 0},
        {100, {101, 100}, {false, true}, 0},
        {100, {0, 99, 2, 1}, {true, true, false, true}, 0},
        {kMostRunBytes, {~std::uint64_t(0), kMostRunBytes - 1}, {false, true}, 1},
    };
    for (const Case& c : cases) {
        CWriteBudget budget(c.most);
        for (std::size_t i = 0; i < c.writes.size(); ++i)
            EXPECT_EQ(budget.Charge(c.writes[i]), c.taken[i]) << c.most << " " << i;
        EXPECT_EQ(budget.Left(), c.left) << c.most;
    }
    // The threads ask for 4 * 100000 * 7 = 2800000 bytes, so the budget must run out while they
    // compete. 142857 charges of 7 fit, which is 999999 bytes, and the last byte is too little for
    // another.
    CWriteBudget shared(1000000);
    std::vector<std::thread> threads;
    std::atomic<std::uint64_t> taken{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Counts what was granted apart from the budget's own count, so two threads granted
            // the same bytes would show as a total over 999999.
            for (int n = 0; n < 100000; ++n)
                taken += shared.Charge(7) ? 7 : 0;
        });
    // The threads use the locals by reference, so they must end before the totals are read and
    // before the locals go.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(taken.load(), 999999u);
    EXPECT_EQ(shared.Left(), 1u);
}

// A cabinet in the signed form: header, one folder, `filesBytes` of file
// entries and data, then a DER SEQUENCE of `signatureBytes` padded to 8.
struct stSignedCabinet
{
    // Open to the tests, which spoil single fields after construction. signatureOffset is not kept
    // in step when bytes are inserted later.
    std::vector<unsigned char> bytes;
    std::uint32_t signatureOffset;

    explicit stSignedCabinet(std::size_t signatureBytes = 300, std::size_t filesBytes = 100)
    {
        // 36 fixed header bytes, 4 of reserve sizes and 20 of reserve make 60; the folder entry
        // takes 8, so the files start at 68. With the default 100 bytes of files the signature
        // lies at 168. Header fields not set below keep the filler 0xAB.
        bytes.assign(60 + 8 + filesBytes, 0xAB);
        std::memcpy(bytes.data(), "MSCF", 4);
        Put32(4, 0);
        Put16(26, 1);        // one folder
        Put16(30, 0x0004);   // a reserve
        Put32(36, 20);       // 20 header bytes, none per folder or data block
        Put32(40, 0x00100000);
        Put32(16, 68);       // the files after the folder
        signatureOffset = static_cast<std::uint32_t>(bytes.size());
        // Tag 0x30, then 0x82 for two length bytes, high byte first. The length leaves out these 4
        // bytes: 300 gives 296, written 0x01 0x28. signatureBytes must be at least 4, or the
        // subtraction wraps.
        std::vector<unsigned char> der = {0x30, 0x82, static_cast<unsigned char>((signatureBytes - 4) >> 8),
                                          static_cast<unsigned char>(signatureBytes - 4)};
        der.resize(signatureBytes, 0x11);
        // Rounds up to a multiple of 8: both 300 and 301 become 304.
        der.resize((signatureBytes + 7) / 8 * 8, 0);
        bytes.insert(bytes.end(), der.begin(), der.end());
        Put32(44, signatureOffset);
        // The padded size, so that offset plus size is the end of the cabinet. The signature's own
        // length can be had only from its DER header.
        Put32(48, static_cast<std::uint32_t>(der.size()));
        Put32(8, signatureOffset);
    }
    void Put16(std::size_t at, std::uint16_t value)
    {
        // Low byte first, the reverse of the DER length above.
        bytes[at] = static_cast<unsigned char>(value);
        bytes[at + 1] = static_cast<unsigned char>(value >> 8);
    }
    void Put32(std::size_t at, std::uint32_t value)
    {
        Put16(at, static_cast<std::uint16_t>(value));
        Put16(at + 2, static_cast<std::uint16_t>(value >> 16));
    }
    CabinetSignatureForm Read(stCabinetSignatureLayout& layout) const
    {
        return ReadCabinetSignatureLayout(bytes.data(), bytes.size(), layout);
    }
};

TEST(CabinetSignatureLayout, TheDigestCoversAllButTheSignaturesOwnPlace)
{
    // 301 is no multiple of 8, so the 3 bytes of padding tell the signature's length from that of
    // its place.
    const stSignedCabinet cabinet(301);
    stCabinetSignatureLayout layout;
    ASSERT_EQ(cabinet.Read(layout), CabinetSignatureForm::kSigned);
    EXPECT_EQ(layout.signatureOffset, cabinet.signatureOffset);
    EXPECT_EQ(layout.signatureLength, 301u);  // without the padding
    // Stops the test here if the count differs, since the loop below indexes three ranges.
    ASSERT_EQ(layout.digested.size(), 3u);
    // Offset and length of each range. Bytes 4 to 7 and 34 to 55 are left out; the signature's
    // offset at 44 and size at 48 are among them.
    const std::uint32_t expected[][2] = {{0, 4}, {8, 26}, {56, cabinet.signatureOffset - 56}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.digested[i].offset, expected[i][0]) << i;
        EXPECT_EQ(layout.digested[i].length, expected[i][1]) << i;
    }
}

TEST(CabinetSignatureLayout, OnlyTheFormWhoseUnpackingIsCoveredIsSigned)
{
    struct Case {
        const char* name;
        std::size_t at;      // the byte changed (a 32-bit word when wide)
        // A row that is not wide writes only the low byte: 0xFFFF at 26 makes 255 folders, whose
        // 2040 bytes still exceed the 472 of the cabinet. In the wrapping row, 0xFFFFFFF0 + 304
        // would come to 288 in 32 bits, an end inside the cabinet.
        std::uint32_t value;
        bool wide;
        CabinetSignatureForm form;
    } cases[] = {
        {"no reserve", 30, 0, false, CabinetSignatureForm::kUnsigned},
        {"not a cabinet", 0, 'X', false, CabinetSignatureForm::kRefused},
        {"reserved1 set", 4, 1, true, CabinetSignatureForm::kRefused},
        {"header reserve of 24", 36, 24, true, CabinetSignatureForm::kRefused},
        {"a reserve per folder", 36, 20 | 4 << 16, true, CabinetSignatureForm::kRefused},
        {"a reserve per data block", 36, 20 | 8 << 24, true, CabinetSignatureForm::kRefused},
        {"another reserve mark", 40, 0, true, CabinetSignatureForm::kRefused},
        {"files not after the folders", 16, 76, true, CabinetSignatureForm::kRefused},
        {"signature inside the header", 44, 30, true, CabinetSignatureForm::kRefused},
        {"signature short of the end", 48, 8, true, CabinetSignatureForm::kRefused},
        {"signature past the end", 48, 0x7FFFFFF0, true, CabinetSignatureForm::kRefused},
        {"signature offset wrapping", 44, 0xFFFFFFF0, true, CabinetSignatureForm::kRefused},
        {"no signature", 48, 0, true, CabinetSignatureForm::kRefused},
        {"more folders than bytes", 26, 0xFFFF, false, CabinetSignatureForm::kRefused},
        {"a previous cabinet whose name runs out", 30, 0x0005, false, CabinetSignatureForm::kRefused},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so that one change alone decides the form.
        stSignedCabinet cabinet;
        if (c.wide)
            cabinet.Put32(c.at, c.value);
        else
            cabinet.bytes[c.at] = static_cast<unsigned char>(c.value);
        stCabinetSignatureLayout layout;
        EXPECT_EQ(cabinet.Read(layout), c.form) << c.name;
    }
}

TEST(CabinetSignatureLayout, SignatureMustBeOneDerSequenceWithinItsPlace)
{
    struct Case {
        const char* name;
        // Written over the start of a valid signature whose place is 304 bytes. The short form
        // claims only 18 of them and is accepted. The five length bytes spell 256, which would
        // fit, so that row is refused for its number of length bytes.
        std::vector<unsigned char> start;
        bool signedForm;
    } cases[] = {
        {"short form", {0x30, 0x10}, true},
        {"no sequence", {0x31, 0x10}, false},
        {"longer than its place", {0x30, 0x82, 0x40, 0x00}, false},
        {"five length bytes", {0x30, 0x85, 0, 0, 0, 1, 0}, false},
        {"indefinite length", {0x30, 0x80}, false},
    };
    for (const Case& c : cases) {
        stSignedCabinet cabinet;
        std::copy(c.start.begin(), c.start.end(), cabinet.bytes.begin() + cabinet.signatureOffset);
        stCabinetSignatureLayout layout;
        EXPECT_EQ(cabinet.Read(layout) == CabinetSignatureForm::kSigned, c.signedForm) << c.name;
    }
}

TEST(CabinetSignatureLayout, NamesOfACabinetSetAreCoveredAndBounded)
{
    // A next cabinet's two names between the header and the folder.
    stSignedCabinet cabinet;
    const unsigned char names[] = {'n', 'e', 'x', 't', 0, 'd', 0};
    // Byte 60 is the end of the header's reserve. The 7 bytes push the folder to 67, the files to
    // 75 and the signature to 175, so the offsets stored in the header must be moved to match.
    cabinet.bytes.insert(cabinet.bytes.begin() + 60, names, names + sizeof(names));
    // The reserve flag 0x0004 together with 0x0002 for a next cabinet.
    cabinet.Put16(30, 0x0006);
    cabinet.Put32(16, 68 + sizeof(names));
    // The member still holds the 168 from construction, hence the added 7.
    cabinet.Put32(44, cabinet.signatureOffset + sizeof(names));
    stCabinetSignatureLayout layout;
    ASSERT_EQ(cabinet.Read(layout), CabinetSignatureForm::kSigned);
    // The last range runs up to the signature without a gap, so the inserted names are digested
    // too.
    EXPECT_EQ(layout.digested.back().offset + layout.digested.back().length, layout.signatureOffset);

    // A name without its end within 256 bytes.
    stSignedCabinet endless(300, 600);
    endless.Put16(30, 0x0006);
    // 340 bytes without a zero, more than a name may have. The 600 bytes of files keep the fill
    // clear of the signature, which starts at 668.
    std::fill(endless.bytes.begin() + 60, endless.bytes.begin() + 400, 'x');
    EXPECT_EQ(endless.Read(layout), CabinetSignatureForm::kRefused);
}

} // namespace
