// The integrity tag of the portal's data files: tags written by our tool
// verify, and a changed or cut file does not.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "net/codec/Crc32.h"
#include "net/codec/IntegrityTag.h"
#include "net/codec/Md5.h"

namespace {

// Made at test time by AppendIntegrityTag from data/TableConfig.xml.
const char TAGGED_FIXTURE[] = "TaggedTableConfig.xml";

// Binary mode keeps "\r\n" as it is on Windows, since the checksum covers the exact bytes. A file
// that can't be opened gives an empty string, which the callers' size checks catch.
std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives 0 when the tag verifies and 1 when it does not.
int Check(const std::string& bytes)
{
    return CheckIntegrityTag(bytes.data(), bytes.size());
}

std::string Tagged(const std::string& body)
{
    return body + MakeIntegrityTag(body.data(), body.size());
}

}  // namespace

TEST(IntegrityTag, ProofTextRightAlignsCrcAndWord)
{
    // The first 8 characters are the CRC in lowercase hex, padded on the left with spaces, and the
    // other 8 hold the word.
    std::string proof = IntegrityProofText(0xABCD);
    ASSERT_EQ(16u, proof.size());
    EXPECT_EQ("    abcd", proof.substr(0, 8));
    EXPECT_EQ("deadbeef", IntegrityProofText(0xDEADBEEF).substr(0, 8));
    EXPECT_EQ("       0", IntegrityProofText(0).substr(0, 8));
    EXPECT_EQ(proof.substr(8), IntegrityProofText(0).substr(8)) << "the word does not depend on the body";
}

TEST(IntegrityTag, WrittenTagIsTheTail)
{
    std::string body = "<CONFIG/>\r\n";
    std::string tag = MakeIntegrityTag(body.data(), body.size());
    ASSERT_EQ(size_t(INTEGRITY_TAG_SIZE), tag.size());
    EXPECT_EQ(0u, tag.find("<!--#"));
    // The digest is not taken from the body directly: the body's CRC goes into the proof text, and
    // the MD5 of that text stands in the tag as hex.
    std::string proof = IntegrityProofText(Crc32(body.data(), body.size()));
    EXPECT_NE(std::string::npos, tag.find(Md5Hex(proof.data(), proof.size())));
}

TEST(IntegrityTag, FixtureMadeByTheToolVerifies)
{
    std::string tagged = ReadFile(TAGGED_FIXTURE);
    ASSERT_GT(tagged.size(), size_t(INTEGRITY_TAG_SIZE)) << "fixture " << TAGGED_FIXTURE << " missing";
    EXPECT_EQ(0, Check(tagged));
    // Stricter than the check above: tagging the bare body again must give the same file byte for
    // byte, including tail bytes that the check ignores.
    EXPECT_EQ(Tagged(tagged.substr(0, tagged.size() - INTEGRITY_TAG_SIZE)), tagged)
        << "the tool and the lobby share one tag word";
}

TEST(IntegrityTag, AnyChangedByteFails)
{
    std::string tagged = ReadFile(TAGGED_FIXTURE);
    ASSERT_GT(tagged.size(), size_t(INTEGRITY_TAG_SIZE));
    // The size check above leaves at least one body byte, so body - 1 can't wrap.
    size_t body = tagged.size() - INTEGRITY_TAG_SIZE;
    // Body bytes, the opening "<!--#" and the digest; the tail's other bytes
    // are not part of the proof.
    for (size_t at : {size_t(0), body / 2, body - 1, body, body + 4, body + 5, body + 36})
    {
        std::string changed = tagged;
        // Flips one bit, which for a hex letter changes only its case, so the digest must compare
        // case-sensitively.
        changed[at] ^= 0x20;
        EXPECT_EQ(1, Check(changed)) << "byte " << at;
    }
}

TEST(IntegrityTag, ShortOrUntaggedDataFails)
{
    std::string tagged = Tagged("");
    ASSERT_EQ(size_t(INTEGRITY_TAG_SIZE), tagged.size());
    EXPECT_EQ(0, Check(tagged)) << "an empty body can be tagged";
    // One byte short of a whole tag.
    EXPECT_EQ(1, Check(tagged.substr(1)));
    EXPECT_EQ(1, Check(""));
    EXPECT_EQ(1, CheckIntegrityTag(nullptr, 0));
    EXPECT_EQ(1, Check(std::string(100, 'x')));
}

TEST(IntegrityTag, RightDigestWithoutOpeningFails)
{
    std::string tagged = Tagged("<CONFIG/>");
    size_t opening = tagged.size() - INTEGRITY_TAG_SIZE;
    ASSERT_EQ(0, Check(tagged));
    // Both strings are 5 bytes long, so the body, its CRC and the digest stay as they were and
    // only the '#' is lost.
    tagged.replace(opening, 5, "<!---");
    EXPECT_EQ(1, Check(tagged));
}

TEST(IntegrityTag, DigestMayStandAnywhereInTheTail)
{
    std::string body = "<CONFIG/>";
    std::string tag = MakeIntegrityTag(body.data(), body.size());
    std::string digest = tag.substr(5, 32);
    std::string moved = "<!--# " + digest + "-->";
    // The spaces go in front to fill the tail to its full size. Otherwise the tail, counted back
    // from the end, would take in body bytes and the CRC would change. The text before padding is
    // 6 + 32 + 3 = 41 bytes, so a tag size below that would wrap the subtraction.
    moved.insert(0, size_t(INTEGRITY_TAG_SIZE) - moved.size(), ' ');
    EXPECT_EQ(0, Check(body + moved));
}
