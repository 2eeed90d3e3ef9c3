// Framing of a received byte stream into packages, driven by scripted
// receive results instead of a socket.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "net/wire/Package.h"
#include "net/wire/PackageFramer.h"

namespace {

// Each field adds four bytes to the nine-byte header, so PackageBytes(1001, 3) is 21 bytes long.
// The checksum is set last because it covers the fields as well.
std::vector<uint8_t> PackageBytes(int32_t type, int fieldCount)
{
    CPackage package(type, 1024);
    for (int i = 0; i < fieldCount; ++i)
        package.WriteInt(i);
    package.SetChecksum();
    return std::vector<uint8_t>(package.GetBuffer(), package.GetBuffer() + package.GetLength());
}

// A stream that hands out its bytes in chunks of at most `chunk` bytes per
// receive call; then 0 (closed) or an error.
class ScriptedStream
{
public:
    ScriptedStream(std::vector<uint8_t> bytes, size_t chunk) : m_bytes(std::move(bytes)), m_chunk(chunk) {}

    // Takes the place of a socket receive: above 0 is data, 0 the end of the stream, -1 an error.
    // A failing call is counted but moves no bytes, so clearing failNext lets the stream go on
    // where it stopped.
    int operator()(uint8_t* buffer, int size)
    {
        ++calls;
        if (failNext)
            return -1;
        // The smallest limit wins: with chunk 12, a request for 9 gives 9, a request for 16 gives
        // 12. At the end nothing remains and the count is 0, the closed result.
        const size_t count = std::min({m_chunk, size_t(size), m_bytes.size() - m_pos});
        std::memcpy(buffer, m_bytes.data() + m_pos, count);
        m_pos += count;
        return int(count);
    }
    bool Drained() const { return m_pos == m_bytes.size(); }

    int calls = 0;
    bool failNext = false;

private:
    std::vector<uint8_t> m_bytes;
    size_t m_chunk;
    size_t m_pos = 0;
};

struct Framed
{
    std::vector<std::vector<uint8_t>> packages;
    int steps = 0;
    CPackageFramer::Result last = CPackageFramer::INCOMPLETE;
};

// Runs one framing step per readiness event until the stream is drained.
Framed FrameAll(CPackageFramer& framer, ScriptedStream& stream, int maxSteps = 10000)
{
    Framed framed;
    auto receive = [&stream](uint8_t* buffer, int size) { return stream(buffer, size); };
    // The step limit ends a framer that keeps answering INCOMPLETE without draining the stream;
    // the test would hang otherwise.
    while (framed.steps < maxSteps) {
        ++framed.steps;
        framed.last = framer.Receive(receive);
        if (framed.last == CPackageFramer::COMPLETE) {
            uint32_t length = 0;
            // The caller owns the array that TakePackage returns, and the array form of unique_ptr
            // frees it with delete[].
            std::unique_ptr<uint8_t[]> package(framer.TakePackage(length));
            framed.packages.emplace_back(package.get(), package.get() + length);
            // This check relies on the framer taking no bytes beyond the current package: had it
            // read ahead, the loop would stop here with a package still inside the framer.
            if (stream.Drained())
                break;
        } else if (framed.last != CPackageFramer::INCOMPLETE || stream.Drained()) {
            break;
        }
    }
    return framed;
}

std::vector<uint8_t> Header(uint32_t length)
{
    // The length goes low byte first and counts the header itself, so 9 means no body. Type 1 and
    // a checksum of 0 follow.
    return {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24), 1, 0, 0, 0, 0};
}

}  // namespace

TEST(PackageFramer, OneByteAtATimeGivesTheWholePackageAfterItsLastByte)
{
    // These 21 bytes take 20 steps: eight leave the header short, the ninth completes it and takes
    // one body byte, eleven more bring the rest.
    const std::vector<uint8_t> sent = PackageBytes(1001, 3);
    ScriptedStream stream(sent, 1);
    CPackageFramer framer;
    const Framed framed = FrameAll(framer, stream);
    ASSERT_EQ(1u, framed.packages.size());
    EXPECT_EQ(sent, framed.packages[0]);
    // The step that completes the header goes on to the body's first byte.
    EXPECT_EQ(int(sent.size()) - 1, framed.steps);
}

TEST(PackageFramer, TwoPackagesInOneSegmentComeOutOnePerStep)
{
    std::vector<uint8_t> first = PackageBytes(7, 2), second = PackageBytes(8, 5), both = first;
    both.insert(both.end(), second.begin(), second.end());
    // The first step may take just 17 of the 46 bytes; the second package's 29 stay in the stream
    // for the next step.
    ScriptedStream stream(both, both.size());
    CPackageFramer framer;
    const Framed framed = FrameAll(framer, stream);
    ASSERT_EQ(2u, framed.packages.size());
    EXPECT_EQ(first, framed.packages[0]);
    EXPECT_EQ(second, framed.packages[1]);
    EXPECT_EQ(2, framed.steps);  // one package per step
}

TEST(PackageFramer, AHeaderOnlyPackageIsCompleteWithItsHeader)
{
    ScriptedStream stream(Header(9), 64);
    CPackageFramer framer;
    const Framed framed = FrameAll(framer, stream);
    ASSERT_EQ(1u, framed.packages.size());
    EXPECT_EQ(1, framed.steps);
}

TEST(PackageFramer, LengthsOutsideTheAcceptedRangeBreakTheStreamForGood)
{
    // A length below 9 could not even cover its header. MAX_PACKAGE_SIZE + 1 is the first one
    // refused at the top, and 0xFFFFFFFF would be -1 if taken as signed.
    for (uint32_t length : {0u, 5u, 8u, uint32_t(CPackageFramer::MAX_PACKAGE_SIZE) + 1, 0xFFFFFFFFu}) {
        std::vector<uint8_t> bytes = Header(length);
        // Bytes after the header give a further receive something to take, so the unchanged call
        // count means that none was made.
        bytes.resize(64, 0xAB);
        ScriptedStream stream(bytes, 64);
        CPackageFramer framer;
        const Framed framed = FrameAll(framer, stream);
        EXPECT_TRUE(framed.packages.empty()) << length;
        EXPECT_EQ(CPackageFramer::BAD_LENGTH, framed.last) << length;
        const int calls = stream.calls;
        EXPECT_EQ(CPackageFramer::BAD_LENGTH, framer.Receive([&](uint8_t* b, int s) { return stream(b, s); }));
        EXPECT_EQ(calls, stream.calls) << "a broken stream is not read any further";
    }
}

TEST(PackageFramer, TheLargestAcceptedPackageIsFramed)
{
    std::vector<uint8_t> bytes = Header(CPackageFramer::MAX_PACKAGE_SIZE);
    bytes.resize(CPackageFramer::MAX_PACKAGE_SIZE, 0x5A);
    ScriptedStream stream(bytes, 65536);
    CPackageFramer framer;
    const Framed framed = FrameAll(framer, stream);
    ASSERT_EQ(1u, framed.packages.size());
    EXPECT_EQ(bytes, framed.packages[0]);
}

TEST(PackageFramer, APackageLargerThanItsFirstBufferComesWholeInPiecesOfAnySize)
{
    // A room's user list of 20,000 users is about 2 MB.
    const uint32_t size = 2 * 1024 * 1024 + 17;
    std::vector<uint8_t> bytes = Header(size);
    bytes.resize(size);
    // i * 7 repeats after 256 bytes; adding i >> 16 shifts the pattern by one in each 64 KB block,
    // so a piece that lands a whole block off is noticed.
    for (uint32_t i = CPackageFramer::HEADER_SIZE; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + (i >> 16));
    const struct {
        size_t chunk;
        int steps;  // 0: not counted
    } cases[] = {
        {size, 1},  // the whole stream at hand: one step, however often the buffer grows
        {CPackageFramer::FIRST_BUFFER_SIZE - CPackageFramer::HEADER_SIZE, 0},  // each piece fills the buffer
        {CPackageFramer::FIRST_BUFFER_SIZE, 0},
        {65536 + 3, 0},
        {1000, 0},
    };
    for (const auto& c : cases) {
        ScriptedStream stream(bytes, c.chunk);
        CPackageFramer framer;
        const Framed framed = FrameAll(framer, stream, 100000);
        ASSERT_EQ(1u, framed.packages.size()) << c.chunk;
        EXPECT_TRUE(framed.packages[0] == bytes) << c.chunk;
        if (c.steps) {
            EXPECT_EQ(c.steps, framed.steps) << c.chunk;
        }
    }
}

TEST(PackageFramer, AReceiveErrorKeepsThePartialPackage)
{
    const std::vector<uint8_t> sent = PackageBytes(3, 4);
    // The 25 bytes come as 9 of header and 12 of body, then the error, then the missing 4. If the
    // error dropped the 21 bytes already held, the last step could not complete the package.
    ScriptedStream stream(sent, 12);
    CPackageFramer framer;
    auto receive = [&stream](uint8_t* buffer, int size) { return stream(buffer, size); };
    EXPECT_EQ(CPackageFramer::INCOMPLETE, framer.Receive(receive));  // the header and 12 of 16 body bytes
    stream.failNext = true;
    EXPECT_EQ(CPackageFramer::RECEIVE_ERROR, framer.Receive(receive));
    EXPECT_EQ(-1, framer.LastReceiveResult());
    stream.failNext = false;
    EXPECT_EQ(CPackageFramer::COMPLETE, framer.Receive(receive));
    uint32_t length = 0;
    std::unique_ptr<uint8_t[]> package(framer.TakePackage(length));
    EXPECT_EQ(sent, std::vector<uint8_t>(package.get(), package.get() + length));
}

TEST(PackageFramer, AnOrderlyCloseInsideAPackageWaits)
{
    const std::vector<uint8_t> sent = PackageBytes(3, 1);
    // Five bytes are the length word and the first type byte, so not even the header is complete
    // and there is nothing to take.
    ScriptedStream stream(std::vector<uint8_t>(sent.begin(), sent.begin() + 5), 64);
    CPackageFramer framer;
    auto receive = [&stream](uint8_t* buffer, int size) { return stream(buffer, size); };
    EXPECT_EQ(CPackageFramer::INCOMPLETE, framer.Receive(receive));
    EXPECT_EQ(CPackageFramer::INCOMPLETE, framer.Receive(receive));  // 0: the peer closed
    uint32_t length = 0;
    EXPECT_EQ(nullptr, framer.TakePackage(length));
}
