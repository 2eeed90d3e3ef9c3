// The Windows faces of the codecs: base64 in global memory blocks, the
// integrity tag of a file on disk, and the filter over the program's resource.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "net/codec/Base64Global.h"
#include "net/codec/FileSignature.h"
#include "net/util/ForbiddenWords.h"

namespace {

// The count must not exceed the block's size. Zeros are copied like other bytes, so a terminator
// can be checked too. The block stays the caller's to free.
std::string BlockText(HGLOBAL block, size_t count)
{
    const char* memory = static_cast<const char*>(GlobalLock(block));
    std::string text(memory, count);
    GlobalUnlock(block);
    return text;
}

}  // namespace

TEST(Base64Global, EncodeSizesTheBlockAndZeroTerminates)
{
    // The expected block is five bytes longer than its text: 4 characters give 9, 8 give 13, and
    // empty input still gets a block of 5.
    struct Case { std::string data; const char* text; size_t blockSize; };
    const Case cases[] = {
        {"", "", 5},
        {"f", "Zg==", 9},
        {"foo", "Zm9v", 9},
        {"foob", "Zm9vYg==", 13},
        {"\xFF", "/w==", 9},
    };
    for (const Case& c : cases)
    {
        HGLOBAL block = nullptr;
        size_t length = Base64Encode(c.data.data(), c.data.size(), block);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(std::string(c.text).size(), length);
        EXPECT_EQ(c.blockSize, GlobalSize(block)) << c.text;
        // The returned length leaves out the terminator, so one byte more is read to see it.
        EXPECT_EQ(std::string(c.text) + '\0', BlockText(block, length + 1));
        void* memory = GlobalLock(block);
        EXPECT_NE(static_cast<void*>(block), memory) << "a movable block's handle is not its address";
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

TEST(Base64Global, DecodeRoundTripsAndRefusesNothingAndStrangers)
{
    const std::string data = "Lumo游戏大厅\x01\xFF";
    HGLOBAL encoded = nullptr;
    size_t length = Base64Encode(data.data(), data.size(), encoded);
    std::string text = BlockText(encoded, length);
    GlobalFree(encoded);

    HGLOBAL decoded = nullptr;
    // The count covers the data alone, though a zero follows it in the block.
    ASSERT_EQ(data.size(), Base64Decode(text.c_str(), text.size(), decoded));
    EXPECT_EQ(data + '\0', BlockText(decoded, data.size() + 1));
    GlobalFree(decoded);

    for (const char* nothing : {"", "Zm9", "Zm!v"})
    {
        // A value that is no real handle, so the null check below proves that the call overwrites
        // it. An incomplete group and a foreign character both end in 0 and null, just as empty
        // text does.
        HGLOBAL block = reinterpret_cast<HGLOBAL>(1);
        EXPECT_EQ(0u, Base64Decode(nothing, std::string(nothing).size(), block)) << nothing;
        EXPECT_EQ(nullptr, block);
    }
}

TEST(FileSignature, TaggedFixtureVerifiesAndDamageFails)
{
    // TaggedTableConfig.xml is made at test time by AppendIntegrityTag.
    EXPECT_EQ(0, CheckFileSignature("TaggedTableConfig.xml"));

    std::string content;
    {
        HANDLE file = CreateFileA("TaggedTableConfig.xml", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        content.resize(GetFileSize(file, nullptr));
        DWORD read = 0;
        ReadFile(file, &content[0], DWORD(content.size()), &read, nullptr);
        CloseHandle(file);
    }
    // Writes the bytes to a scratch file and checks that. The handle shares nothing, so it must be
    // closed before CheckFileSignature can open the path.
    auto checkWritten = [](const std::string& bytes) {
        const char path[] = "CodecWrapperTest.tmp";
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
        CloseHandle(file);
        int result = CheckFileSignature(path);
        DeleteFileA(path);
        return result;
    };
    // The unchanged copy must pass first: it shows that the failures below come from the changes
    // and not from the rewriting.
    EXPECT_EQ(0, checkWritten(content));
    std::string changed = content;
    // One flipped bit is enough to fail.
    changed[10] ^= 1;
    EXPECT_EQ(1, checkWritten(changed));
    // A file that opens but does not verify gives 1, even when empty; the negative results are for
    // paths that are null or cannot be read as a file.
    EXPECT_EQ(1, checkWritten(content.substr(content.size() - 41)));
    EXPECT_EQ(1, checkWritten(""));
}

TEST(FileSignature, OpenWhileAnotherProgramWritesIt)
{
    // Opened with shared read and write, as a downloader may still hold it.
    HANDLE writer = CreateFileA("TaggedTableConfig.xml", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, writer);
    // Windows refuses an open whose share mode does not allow the access another handle already
    // has. This passes only if the check itself shares writing.
    EXPECT_EQ(0, CheckFileSignature("TaggedTableConfig.xml"));
    CloseHandle(writer);
}

TEST(FileSignature, NullOrMissingPath)
{
    EXPECT_EQ(-1, CheckFileSignature(nullptr));
    EXPECT_EQ(-2, CheckFileSignature("no such file.xml"));
    // A folder ends like a missing file.
    EXPECT_EQ(-2, CheckFileSignature("."));
}

TEST(ForbiddenWords, FilterUsesTheProgramsResource)
{
    // Null and empty text count as allowed, so callers need not test for them first.
    struct Case { const char* text; int allowed; };
    const Case cases[] = {
        {"", 1},
        {"a", 1},
        {nullptr, 1},
        {"大家好，一起来打牌", 1},
        {"谁有外挂", 0},
        {"WHAT THE FUCK", 0},
        {"你个傻逼", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.allowed, IsTextAllowed(c.text)) << (c.text ? c.text : "(null)");
}
