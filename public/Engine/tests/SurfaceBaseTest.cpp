// The pixel type, the blend table, the surface base and the fatal error log.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "Engine/DebugOut.h"
#include "Engine/RleSurface.h"
#include "FatalCheck.h"
#include "SurfaceFixture.h"

using namespace fixture;

// Checks the parts the surface types share: channel packing in PIXEL, the blend table, the members
// common to DIB and run-length surfaces, and the fatal error path. The surface tests depend on
// order, since a surface has no pixel block until Initialize or SetData gives it one. The fatal
// tests run DebugOut in a child process, because it ends the program; the parent then judges the
// exit code, the text on stderr and the ErrOut.txt left on disk.
TEST(Pixel, PacksAndReadsChannels)
{
    struct Case
    {
        unsigned char r, g, b;
        unsigned short value;
    };
    // Each channel keeps its top five bits, so 7 becomes 0 and 8 becomes 1. Red 255, green 0, blue
    // 8 packs as 31 << 10 | 0 << 5 | 1 = 0x7C01.
    for (const Case& c : {Case{255, 255, 255, 0x7FFF}, Case{8, 8, 8, 0x0421}, Case{7, 7, 7, 0}, Case{255, 0, 8, 0x7C01}})
    {
        EXPECT_EQ(PIXEL(c.r, c.g, c.b).GetColor(), c.value);
        PIXEL p(static_cast<unsigned short>(0));
        p.SetColor(c.r, c.g, c.b);
        EXPECT_EQ(static_cast<unsigned short>(p), c.value);
    }
    const PIXEL key(COLOR_KEY);
    EXPECT_EQ(key.GetRed(), 63);  // the mark reads as 32 more red
    EXPECT_EQ(key.GetGreen(), 0);
    EXPECT_EQ(key.GetBlue(), 31);
}

TEST(Pixel, AlphaTableIsBuiltByTheFirstSurface)
{
    DIBSURFACE surface(1, 1);
    // The entries checked are the product of both indices plus 8: 32 * 32 + 8 = 1032 and 31 * 16 +
    // 8 = 504.
    EXPECT_EQ(g_AlphaTable[0][0], 8);
    EXPECT_EQ(g_AlphaTable[32][32], 1032);
    EXPECT_EQ(g_AlphaTable[31][16], 504);
}

TEST(Surface, BaseMembers)
{
    DIBSURFACE image(3, 2);
    RLESURFACE sprite(3, 2);
    EXPECT_EQ(image.GetStyle(), SURFACE_STYLE_DIB);
    EXPECT_EQ(sprite.GetStyle(), SURFACE_STYLE_RLE);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetFlag(), 0);
    EXPECT_EQ(image.GetAttachedSurface(), nullptr);
    EXPECT_EQ(image.GetBitmap(), nullptr);
    image.SetAttachedSurface(&sprite, static_cast<SURFACE_FLAG>(7));
    EXPECT_EQ(image.GetAttachedSurface(), &sprite);
    EXPECT_EQ(image.GetFlag(), 7);

    // Blits of a surface without a block, or onto one, draw nothing.
    image.Blit(&sprite, 0, 0);
    DIBSURFACE empty(3, 2);
    // Must come after the blit above, which needs image without a block. From here image has one
    // and empty is the side that lacks it.
    image.Initialize();
    image.Blit(&empty, 0, 0);
    EXPECT_EQ(empty.GetPixel(0, 0).GetColor(), COLOR_KEY);
    RECT clip{1, 2, 3, 4};
    sprite.GetClipper(clip);  // no row-table header: left as it was
    EXPECT_EQ(clip.left, 1);
}

TEST(Surface, SetDataTakesTheNewBlock)
{
    DIBSURFACE image(2, 2);
    image.Initialize();
    // SetData overwrites the pointer, so the old block is remembered first and handed to other at
    // the end. Without that exchange both surfaces would hold the same block and free it twice.
    void* block = image.GetBitmap();
    DIBSURFACE other(2, 2);
    other.Initialize();
    image.SetData(other.GetBitmap());
    EXPECT_EQ(image.GetBitmap(), other.GetBitmap());
    other.SetData(block);  // each surface frees the block it holds
}

TEST(Surface, ClipReachingPastTheDestinationIsCutToIt)
{
    const Image src = Filled(4, 4, 0x0101);
    auto source = MakeDib(src);
    auto dest = MakeDib(Image(2, 2));
    dest->SetClipper(RECT{-10, -10, 100, 100});
    // Source pixel (2, 2) lands on (1, 1), the last pixel of the destination. The clip is limited
    // during the blit, not when it is set.
    source->Blit(dest.get(), -1, -1);
    EXPECT_EQ(dest->GetPixel(1, 1).GetColor(), 0x0101);
    RECT clip{};
    dest->GetClipper(clip);
    EXPECT_EQ(clip.right, 100);  // kept as given
}

TEST(FatalErrorDeathTest, WritesTheLineShowsTheMessageAndExits)
{
    // Removes a log left by an earlier run, so the text read below can only come from this test.
    std::remove("ErrOut.txt");
    EXPECT_EXIT(
        {
            engine::SetMessageBoxHandler([](void* owner, const char* text, const char* caption, unsigned style) {
                // The box the user sees: no owner, the message, "Error", OK only.
                const bool right = !owner && std::string(text) == "the function doesn't support.3" &&
                                   std::string(caption) == "Error" && style == engine::kBoxOk;
                // The handler runs in the child, so its verdict travels through stderr. "wrong
                // box" does not match the expected "box shown", so a wrong argument fails the
                // test.
                std::fputs(right ? "box shown\n" : "wrong box\n", stderr);
                return engine::kAnswerOk;
            });
            DebugOut("the function doesn't support.3", "Engine\\Surface.cpp", 235);
        },
        ::testing::ExitedWithCode(0), "box shown");
    EXPECT_EQ(ReadErrOut(), "Error at Engine\\Surface.cpp line 235 : the function doesn't support.3 \n");

    // The file holds the last error only; an empty message still writes it.
    EXPECT_EXIT(
        {
            engine::SetMessageBoxHandler(AnswerOk);
            DebugOut("", "b.cpp", 2);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadErrOut(), "Error at b.cpp line 2 :  \n");
}

TEST(FatalErrorDeathTest, BoxAndExitFollowWhenTheLogCannotBeWritten)
{
    std::remove("ErrOut.txt");
    // The remove before this clears a plain file of that name, which would keep the folder from
    // being created.
    std::filesystem::create_directory("ErrOut.txt");  // a folder in its place: the file cannot be made
    EXPECT_EXIT(
        {
            engine::SetMessageBoxHandler([](void*, const char* text, const char*, unsigned) {
                std::fprintf(stderr, "box: %s\n", text);
                return engine::kAnswerOk;
            });
            DebugOut("no log", "c.cpp", 3);
        },
        ::testing::ExitedWithCode(0), "box: no log");
    // Left in place, the folder would block the log for later tests that read it.
    std::filesystem::remove("ErrOut.txt");
}

TEST(FatalErrorDeathTest, SurfacesThatCannotBeMadeAreFatal)
{
    // A negative width or height is enough to make creation fail, and both alpha surface types
    // report it with the same message.
    EXPECT_FATAL(DIBSURFACE(-1, 4).Initialize(), "Can't create bitmap");
    EXPECT_FATAL(ALPHASURFACE(4, -1).Initialize(), "Can't create Alhpa Channel bitmap");
    EXPECT_FATAL(DOUBLEALPHASURFACE(-4, 1).Initialize(), "Can't create Alhpa Channel bitmap");
}
