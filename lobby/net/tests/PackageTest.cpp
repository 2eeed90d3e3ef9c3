// The package format: header bytes, field encodings, growth, checksum and
// the over-read errors that make a handler drop a package.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "net/wire/Package.h"

namespace {

std::vector<uint8_t> BytesOf(const CPackage& package)
{
    return std::vector<uint8_t>(package.GetBuffer(), package.GetBuffer() + package.GetLength());
}

// A copy of a built package's bytes, read the way the receiving window does.
struct Received
{
    // The package is built on the vector's memory, and members are initialised in declaration
    // order, so bytes must stay declared before package.
    explicit Received(const CPackage& sent) : bytes(BytesOf(sent)), package(bytes.data()) {}
    std::vector<uint8_t> bytes;
    CPackage package;
};

// Gives back the text of a thrown string literal. Another exception type is not caught here and
// fails the test, so the kind thrown is checked along with the wording.
std::string ThrownText(const std::function<void()>& read)
{
    try
    {
        read();
    }
    catch (const char* text)
    {
        return text;
    }
    return "(nothing thrown)";
}

}  // namespace

TEST(Package, NewPackageIsTheNineByteHeader)
{
    CPackage package(1001, 1024);
    EXPECT_EQ((std::vector<uint8_t>{0x09, 0, 0, 0, 0xE9, 0x03, 0, 0, 0}), BytesOf(package));
    EXPECT_EQ(9u, package.GetPosition());
    EXPECT_EQ(1001, package.GetType());
    EXPECT_EQ(1024, package.GetCapacity());
}

TEST(Package, FieldsAreLittleEndianWithoutTags)
{
    CPackage package(1, 1024);
    package.WriteByte(0xAB).WriteShort(-2).WriteInt(0x12345678).WriteString("ab");
    // The length is 9 + 1 + 2 + 4 + (2 + 2) = 20. -2 is stored as FE FF, and a two-byte count
    // stands before the string's text.
    EXPECT_EQ((std::vector<uint8_t>{0x14, 0, 0, 0, 1, 0, 0, 0, 0,  // header, length 20
                                    0xAB, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 2, 0, 'a', 'b'}),
              BytesOf(package));
}

TEST(Package, ReversedByteOrderStoresNumbersBigEndian)
{
    CPackage package(0x0102, 64, true);
    package.WriteShort(0x0304).WriteInt(0x05060708);
    // The header's numbers are turned round as well: the length 9 + 2 + 4 = 15 ends up in the
    // fourth byte. The getters below still return plain values.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 15, 0, 0, 1, 2, 0, 3, 4, 5, 6, 7, 8}), BytesOf(package));
    EXPECT_EQ(15u, package.GetLength());
    EXPECT_EQ(0x0102, package.GetType());
}

TEST(Package, WriteStringCountsAndCutsAt512Bytes)
{
    struct Case { size_t length; size_t written; };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{512, 512}, Case{513, 512}, Case{600, 512}})
    {
        std::string text(c.length, 'x');
        CPackage package(1, 1024);
        package.WriteString(text);
        std::vector<uint8_t> bytes = BytesOf(package);
        ASSERT_EQ(9 + 2 + c.written, bytes.size()) << c.length;
        // The count is that of the bytes kept: 600 characters store 00 02, which is 512, so a
        // reader finds the next field right after the cut text.
        EXPECT_EQ(c.written, size_t(bytes[9] | bytes[10] << 8)) << c.length;
    }
}

TEST(Package, WriteStringOfNullWritesAnEmptyField)
{
    CPackage package(1, 1024);
    package.WriteString(static_cast<const char*>(nullptr));
    EXPECT_EQ(11u, package.GetLength());
}

TEST(Package, LongStringGrowsTheCapacityInOneStep)
{
    CPackage package(1, 1024);
    while (package.GetLength() < 700)
        package.WriteByte(7);
    ASSERT_EQ(700u, package.GetLength());

    package.WriteString(std::string(600, 's'));
    // The new capacity is the old one, half of it, 512 and the string's full 600 bytes, though 512
    // of them are stored: 1024 + 512 + 512 + 600 = 2648. Growing separately for the count and the
    // text would give another number.
    EXPECT_EQ(2648, package.GetCapacity());
    EXPECT_EQ(700u + 2 + 512, package.GetLength());
    EXPECT_EQ(package.GetLength(), package.GetPosition());

    std::vector<uint8_t> bytes = BytesOf(package);
    EXPECT_EQ(7, bytes[699]);
    EXPECT_EQ(std::string(512, 's'), std::string(bytes.begin() + 702, bytes.end()));
}

TEST(Package, NumberWritesGrowByHalfPlus512PlusTheirSize)
{
    struct Case { int size; int32_t grown; };
    for (Case c : {Case{1, 9 + 4 + 513}, Case{2, 9 + 4 + 514}, Case{4, 9 + 4 + 516}})
    {
        // A capacity of 9 holds the bare header, so the first write must grow it: 9 + 4 (half,
        // rounded down) + 512 + 1 = 526 for a byte.
        CPackage package(1, 9);
        if (c.size == 1) package.WriteByte(1);
        if (c.size == 2) package.WriteShort(1);
        if (c.size == 4) package.WriteInt(1);
        EXPECT_EQ(c.grown, package.GetCapacity()) << c.size;
        EXPECT_EQ(uint32_t(9 + c.size), package.GetLength());
    }
}

TEST(Package, ChecksumMakesTheXorOfAllBytesZero)
{
    CPackage package(1001, 1024);
    package.WriteString("Lumo游戏大厅").WriteInt(-5).WriteByte(0x5A);
    package.SetChecksum();
    // Byte 8 holds the XOR of the other bytes, so taking it into the sum as well cancels
    // everything to 0.
    uint8_t sum = 0;
    for (uint8_t byte : BytesOf(package))
        sum ^= byte;
    EXPECT_EQ(0, sum);
}

TEST(Package, SecondChecksumAndReceivedPackagesKeepTheByte)
{
    CPackage package(1001, 1024);
    package.WriteInt(77);
    package.SetChecksum();
    uint8_t checksum = package.GetBuffer()[8];
    package.WriteByte(1);
    package.SetChecksum();
    // A fresh XOR would differ by 0x02, since the length goes from 13 to 14 and a byte 1 is added:
    // 0x0D ^ 0x0E ^ 0x01. Fields written after the first SetChecksum are therefore not covered.
    EXPECT_EQ(checksum, package.GetBuffer()[8]);

    std::vector<uint8_t> bytes = BytesOf(package);
    bytes[8] = 0x42;
    CPackage received(bytes.data());
    // A package built on received bytes keeps the checksum it came with: 0x42 stays, although the
    // XOR of the other bytes is 0xA8.
    received.SetChecksum();
    EXPECT_EQ(0x42, bytes[8]);
}

TEST(Package, ReadsWhatWasWritten)
{
    // The three numbers fill the 16 bytes exactly (9 + 1 + 2 + 4), so the strings also test that
    // growing keeps what was written.
    CPackage sent(1001, 16);
    sent.WriteByte(200).WriteShort(-300).WriteInt(-70000).WriteString("房间").WriteString("");
    Received in(sent);
    EXPECT_EQ(1001, in.package.GetType());

    uint8_t b;
    int16_t s;
    int32_t i;
    std::string room, empty = "x";
    in.package.ReadByte(b).ReadShort(s).ReadInt(i).ReadString(room).ReadString(empty);
    EXPECT_EQ(200, b);
    EXPECT_EQ(-300, s);
    EXPECT_EQ(-70000, i);
    EXPECT_EQ("房间", room);
    EXPECT_EQ("", empty);
    EXPECT_EQ(in.package.GetLength(), in.package.GetPosition());
}

TEST(Package, StringWithZeroByteEndsThereButTheCursorPassesIt)
{
    CPackage sent(1, 64);
    // The string is laid out by hand: a count of 4, then a, b, a zero byte and c. The text stops
    // at the zero, yet the cursor moves by the full 4, so z is the next field.
    sent.WriteShort(4).WriteByte('a').WriteByte('b').WriteByte(0).WriteByte('c').WriteByte('z');
    Received in(sent);
    std::string text;
    uint8_t next;
    in.package.ReadString(text).ReadByte(next);
    EXPECT_EQ("ab", text);
    EXPECT_EQ('z', next);
}

TEST(Package, NumberOverReadThrowsAndLeavesTheCursor)
{
    CPackage sent(1, 64);
    sent.WriteByte(1).WriteByte(2).WriteByte(3);
    Received in(sent);
    int32_t value = 0;
    // Four bytes are asked for and three are there. The check comes before the cursor moves, so
    // the same three can still be read as a short and a byte.
    EXPECT_EQ("Over Read package of type class", ThrownText([&] { in.package.ReadInt(value); }));
    EXPECT_EQ(9u, in.package.GetPosition());

    int16_t shortValue;
    uint8_t byteValue;
    in.package.ReadShort(shortValue).ReadByte(byteValue);
    EXPECT_EQ(0x0201, shortValue);
    EXPECT_EQ("Over Read package of type class", ThrownText([&] { in.package.ReadByte(byteValue); }));
    EXPECT_EQ(12u, in.package.GetPosition());
}

TEST(Package, BadStringCountsThrow)
{
    // The cursor tells which check failed: at 9 the two-byte count itself did not fit, at 11 the
    // count was read and its text refused. FF FF is a count of -1.
    struct Case { const char* name; std::vector<uint8_t> fields; uint32_t cursorAfter; };
    const Case cases[] = {
        {"one byte left", {5}, 9},
        {"count past the end", {3, 0, 'a', 'b'}, 11},
        {"negative count", {0xFF, 0xFF, 'a'}, 11},
    };
    for (const Case& c : cases)
    {
        CPackage sent(1, 64);
        for (uint8_t byte : c.fields)
            sent.WriteByte(byte);
        Received in(sent);
        std::string text = "kept";
        EXPECT_EQ("Over Read package of string", ThrownText([&] { in.package.ReadString(text); })) << c.name;
        EXPECT_EQ(c.cursorAfter, in.package.GetPosition()) << c.name;
        EXPECT_EQ("kept", text) << c.name;
    }
}

TEST(Package, ReceivedPackageWrittenToCopiesItsBuffer)
{
    CPackage sent(5, 64);
    sent.WriteInt(1);
    std::vector<uint8_t> bytes = BytesOf(sent);
    const std::vector<uint8_t> original = bytes;
    {
        // The inner block destroys the package before the comparison, so a change made by its
        // destructor would show too.
        CPackage received(bytes.data());
        received.WriteInt(2);
        EXPECT_EQ(17u, received.GetLength());
    }
    EXPECT_EQ(original, bytes);
}

TEST(Package, ReverseBytesReversesTheRange)
{
    uint8_t bytes[] = {1, 2, 3, 4, 5};
    ReverseBytes(bytes + 1, bytes + 4);
    EXPECT_EQ((std::vector<uint8_t>{1, 4, 3, 2, 5}), std::vector<uint8_t>(bytes, bytes + 5));
}

TEST(Package, ReceivedLengthBelowTheHeaderIsTakenAsABareHeader)
{
    // Buffers exactly as long as their length word says (at least the word
    // itself), so that any access past them is caught.
    for (uint32_t length : {0u, 1u, 4u, 5u, 8u})
    {
        std::vector<uint8_t> bytes(std::max<uint32_t>(length, 4), 0xE9);
        bytes[0] = uint8_t(length);
        bytes[1] = bytes[2] = bytes[3] = 0;
        const std::vector<uint8_t> original = bytes;
        {
            CPackage received(bytes.data());
            EXPECT_EQ(9u, received.GetLength()) << length;
            int32_t value = 0;
            // Taken as 9 long, the package has an empty body, so the read must throw instead of
            // running past the end of the vector.
            EXPECT_EQ("Over Read package of type class", ThrownText([&] { received.ReadInt(value); })) << length;

            received.WriteString("abc").WriteInt(7);
            ASSERT_EQ(18u, received.GetLength()) << length;
            const std::vector<uint8_t> written = BytesOf(received);
            // The new length is 9 + (2 + 3) + 4 = 18. Bytes 4 to 8 are left out of the comparison
            // because these buffers do not bring a whole header.
            EXPECT_EQ((std::vector<uint8_t>{18, 0, 0, 0}), std::vector<uint8_t>(written.begin(), written.begin() + 4))
                << length;
            EXPECT_EQ((std::vector<uint8_t>{3, 0, 'a', 'b', 'c', 7, 0, 0, 0}),
                      std::vector<uint8_t>(written.begin() + 9, written.end()))
                << length;
        }
        EXPECT_EQ(original, bytes) << length;
    }
}

TEST(Package, CountsAreBoundedByTheBodyAndAMaximum)
{
    // A count passes when its last entry has at least begun: three entries of 7 bytes need more
    // than 2 * 7 = 14, so 15 pass and 14 throw. Zero or less needs no body and comes back
    // unchanged, so a caller has to cope with -1.
    struct Case
    {
        const char* name;
        int32_t count;
        uint32_t bodyAfterCount;
        int32_t maximum;
        bool passes;
    } cases[] = {
        {"room type 7 with a 13-byte package", 0x7FFFFFFF, 0, INT32_MAX, false},
        {"entries all there", 3, 21, INT32_MAX, true},
        {"cut inside the last entry", 3, 15, INT32_MAX, true},
        {"last entry missing", 3, 14, INT32_MAX, false},
        {"above the maximum", 5, 35, 4, false},
        {"at the maximum", 4, 28, 4, true},
        {"none", 0, 0, INT32_MAX, true},
        {"below zero", -1, 0, INT32_MAX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPackage sent(7, 64);
        sent.WriteInt(c.count);
        for (uint32_t i = 0; i < c.bodyAfterCount; ++i)
            sent.WriteByte(0);
        Received in(sent);
        int32_t count = 12345;
        const std::string thrown = ThrownText([&] { in.package.ReadCount(count, 7, c.maximum); });
        EXPECT_EQ(c.passes ? "(nothing thrown)" : "Over Read package of count", thrown);
        EXPECT_EQ(c.passes ? c.count : 12345, count);
        // The cursor stands behind the count, at 9 + 4, even after a throw; the target variable,
        // in contrast, keeps its old value then.
        EXPECT_EQ(13u, in.package.GetPosition());
    }

    // Entries that may be missing: only the maximum counts.
    for (const int32_t count : {6, 4096, 4097}) {
        CPackage list(7, 64);
        list.WriteInt(count);
        Received in(list);
        int32_t read = 0;
        const std::string thrown = ThrownText([&] { in.package.ReadCount(read, 0, 4096); });
        EXPECT_EQ(count <= 4096 ? "(nothing thrown)" : "Over Read package of count", thrown) << count;
    }

    // The hall's 16-bit counts.
    CPackage sent(1, 64);
    // The count claims 32767 entries of 8 bytes, while the two integers leave room for one.
    sent.WriteShort(0x7FFF).WriteInt(1).WriteInt(2);
    Received in(sent);
    int16_t shortCount = 0;
    EXPECT_EQ("Over Read package of count", ThrownText([&] { in.package.ReadCount(shortCount, 8); }));
}
