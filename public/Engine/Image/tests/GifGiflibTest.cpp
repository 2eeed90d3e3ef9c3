// Every GIF fixture read by giflib and by the engine's decoder, in both of
// its modes: positions, sizes, tables, control fields and indices agree.
// giflib gives interlaced rows in display order, the decoder as stored.
#include <gif_lib.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Image/GifDecoder.h"
#include "ImageFixtures.h"

using fixture::ImageFixture;

namespace {

// Compares two independent GIF readers frame by frame, with giflib's result as the reference. For
// each fixture giflib loads the whole file once, then a fresh decoder opens the same file in each
// mode and hands out frames through NextFrame, the i-th call being matched with SavedImages[i].
// StoredRows puts giflib's rows back into file order so that interlaced indices can be compared
// directly. A second test runs the giftext program and looks for the same control values in its
// printed text.
std::vector<uint8_t> StoredRows(const SavedImage& image)
{
    const int width = image.ImageDesc.Width;
    const int height = image.ImageDesc.Height;
    std::vector<uint8_t> rows(image.RasterBits, image.RasterBits + width * height);
    if (!image.ImageDesc.Interlace)
        return rows;
    // Interlaced files store rows in four passes, so the n-th stored row comes from display row y
    // of the running pass. With height 5 the display rows are taken in the order 0, 4, 2, 1, 3.
    int stored = 0;
    for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
        for (int y = start; y < height; y += step, ++stored)
            std::memcpy(&rows[stored * width], image.RasterBits + y * width, width);
    return rows;
}

// Compares one decoder frame with giflib's frame i; where names the file, mode and frame in
// failure messages. A failed ASSERT here leaves only this function, so the caller goes on to the
// next frame.
void ExpectSameFrame(const GifFileType& gif, int i, const stGifFrame& frame, const std::string& where)
{
    const SavedImage& image = gif.SavedImages[i];
    EXPECT_EQ(frame.wLeft, image.ImageDesc.Left) << where;
    EXPECT_EQ(frame.wTop, image.ImageDesc.Top) << where;
    EXPECT_EQ(frame.wWidth, image.ImageDesc.Width) << where;
    EXPECT_EQ(frame.wHeight, image.ImageDesc.Height) << where;
    EXPECT_EQ(frame.bInterlaced != 0, image.ImageDesc.Interlace) << where;
    const ColorMapObject* local = image.ImageDesc.ColorMap;
    EXPECT_EQ(frame.bLocalTable != 0, local != nullptr) << where;
    if (local)
    {
        // The sizes must match before memcmp reads 3 bytes for each entry from both tables.
        ASSERT_EQ(frame.nLocalTableSize, local->ColorCount) << where;
        EXPECT_EQ(0, std::memcmp(frame.pLocalTable, local->Colors, 3 * local->ColorCount)) << where;
    }
    GraphicsControlBlock control;
    // giflib takes a non-const pointer, hence the cast. The call fails when the frame has no
    // graphics control block, and control is then not read.
    const bool hasControl = DGifSavedExtensionToGCB(const_cast<GifFileType*>(&gif), i, &control) == GIF_OK;
    EXPECT_EQ(frame.bHasControl != 0, hasControl) << where;
    if (hasControl)
    {
        EXPECT_EQ(frame.nDisposal, control.DisposalMode) << where;
        EXPECT_EQ(frame.bUserInput != 0, control.UserInputFlag) << where;
        EXPECT_EQ(frame.nDelay, control.DelayTime) << where;
        // giflib reports -1 for a frame without a transparent colour, so the decoder's flag and
        // index are folded into that one value.
        EXPECT_EQ(frame.bTransparent ? frame.nTransparentIndex : -1, control.TransparentColor) << where;
    }
    ASSERT_NE(frame.pIndices, nullptr) << where;
    EXPECT_EQ(std::vector<uint8_t>(frame.pIndices, frame.pIndices + frame.wWidth * frame.wHeight), StoredRows(image))
        << where;
}

TEST(GifAgainstGiflib, EveryFixtureBothModes)
{
    for (const char* name : {"g87.gif", "anim.gif", "trans.gif", "interlaced.gif", "plain.gif", "noise.gif",
                             "control.gif",
                             "rose_interlaced.gif", "rose_anim.gif", "max_width.gif", "max_height.gif"})
    {
        const std::string path = ImageFixture(name);
        int error = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
        ASSERT_NE(gif, nullptr) << name;
        ASSERT_EQ(DGifSlurp(gif), GIF_OK) << name;
        for (bool decodeAll : {true, false})
        {
            QGifDecoder decoder;
            ASSERT_TRUE(decoder.Open(path.c_str(), decodeAll)) << name;
            // The loop below asks for exactly this many frames, so a different count ends the test
            // first.
            ASSERT_EQ(decoder.m_nFrameCount, gif->ImageCount) << name;
            EXPECT_EQ(decoder.m_wScreenWidth, gif->SWidth);
            EXPECT_EQ(decoder.m_wScreenHeight, gif->SHeight);
            EXPECT_EQ(decoder.m_Screen.nBackground, gif->SBackGroundColor);
            ASSERT_EQ(decoder.m_Screen.pGlobalTable != nullptr, gif->SColorMap != nullptr);
            if (gif->SColorMap)
            {
                EXPECT_EQ(0, std::memcmp(decoder.m_Screen.pGlobalTable, gif->SColorMap->Colors,
                                         3 * gif->SColorMap->ColorCount));
            }
            for (int i = 0; i < gif->ImageCount; ++i)
            {
                const stGifFrame* frame = decoder.NextFrame();
                ASSERT_NE(frame, nullptr);
                ExpectSameFrame(*gif, i, *frame, std::string(name) + (decodeAll ? " all " : " one ") +
                                                     std::to_string(i));
            }
        }
        // Closed only after both modes, since both compare against the same SavedImages.
        DGifCloseFile(gif, &error);
    }
}

// giftext, giflib's own reader, shows the control fields of the
// gifbuild-made file as the decoder reads them.
TEST(GifAgainstGiflib, GiftextShowsTheControlFields)
{
    const std::string command = "giftext " + ImageFixture("control.gif");
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        text.append(chunk, got);
    // A zero status shows that giftext was found and succeeded; otherwise the searches below would
    // only report missing text.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_NE(text.find("DelayTime: 10"), std::string::npos) << text;
    EXPECT_NE(text.find("Transparent Index: 5"), std::string::npos) << text;

    QGifDecoder decoder;
    ASSERT_TRUE(decoder.Open(ImageFixture("control.gif").c_str(), true));
    const stGifFrame* frame = decoder.NextFrame();
    EXPECT_EQ(frame->nDelay, 10);
    EXPECT_EQ(frame->nTransparentIndex, 5);
}

}  // namespace
