// Pictures of every decoded fixture, written as BMP files into the build
// folder's pictures/engine-images, for a person to look at: transparent
// parts over a grey checkerboard, GIF frames composed one on the other
// side by side as the GIF widget builds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/AlphaSurface.h"
#include "Engine/DibSurface.h"
#include "Engine/ViewManage.h"
#include "Image/GifDecoder.h"
#include "ImageFixtures.h"

using fixture::ImageFixture;

namespace {

using SurfacePtr = std::unique_ptr<SURFACE>;

const std::string kFolder = std::string(LUMO_PICTURES) + "/engine-images/";

class PicturesTest : public ::testing::Test
{
protected:
    PicturesTest() { std::filesystem::create_directories(kFolder); }

    // A checkerboard of 4-pixel squares with the image drawn over it.
    SurfacePtr OverBoard(SURFACE& image)
    {
        SurfacePtr board(view.CreateSurface(image.GetWidth(), image.GetHeight(), SURFACE_STYLE_DIB));
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                board->SetPixel(x, y, ((x / 4 + y / 4) & 1) ? 0x6318 : 0x4210);
        image.Blit(board.get(), 0, 0);
        return board;
    }
    void Save(SURFACE& surface, const std::string& name)
    {
        ASSERT_EQ(view.SaveBMP(&surface, (kFolder + name + ".bmp").c_str()), 1);
    }

    CVIEWMANAGE view{800, 600, nullptr};
};

TEST_F(PicturesTest, BmpFiles)
{
    for (const char* name : {"rose", "w37", "runs"})
    {
        SurfacePtr image(view.LoadBMP(ImageFixture(std::string(name) + ".bmp").c_str(), SURFACE_STYLE_DIB));
        ASSERT_TRUE(image) << name;
        Save(*OverBoard(*image), std::string("bmp-") + name);
    }
    // The colour with its "a_" transparency.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(LUMO_IMAGE_FIXTURES);
    SurfacePtr alpha(view.LoadBMP("rose.bmp", SURFACE_STYLE_ALPHA));
    std::filesystem::current_path(previous);
    ASSERT_TRUE(alpha);
    Save(*OverBoard(*alpha), "bmp-rose-with-a_");
}

TEST_F(PicturesTest, PsdDocuments)
{
    for (const char* name : {"rose", "rose_alpha", "rgb_rle", "rgba_rle"})
    {
        const std::vector<uint8_t> bytes = fixture::ReadImageBytes(ImageFixture(std::string(name) + ".psd"));
        SurfacePtr image(view.LoadPSD(bytes.data(), bytes.size(), SURFACE_STYLE_ALPHA));
        ASSERT_TRUE(image) << name;
        Save(*OverBoard(*image), std::string("psd-") + name);
    }
}

// The colour of index i through the frame's table; the key for the
// transparent index, as the GIF widget skips it.
uint16_t GifColour(const QGifDecoder& decoder, const stGifFrame& frame, int i)
{
    const unsigned char* table = frame.bLocalTable ? frame.pLocalTable : decoder.m_Screen.pGlobalTable;
    const unsigned char* rgb = table + 3 * i;
    if (rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255)
        return COLOR_KEY;
    return static_cast<uint16_t>((rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | rgb[2] >> 3);
}

// Display row of stored row r (interlaced images are stored in four passes).
int DisplayRow(const stGifFrame& frame, int r)
{
    if (!frame.bInterlaced)
        return r;
    const int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto& [start, step] : passes)
    {
        const int rows = start < frame.wHeight ? (frame.wHeight - start + step - 1) / step : 0;
        if (r < rows)
            return start + r * step;
        r -= rows;
    }
    return 0;
}

TEST_F(PicturesTest, GifFramesComposed)
{
    for (const char* name : {"rose_anim", "rose_interlaced", "anim", "trans", "control"})
    {
        QGifDecoder decoder;
        ASSERT_TRUE(decoder.Open(ImageFixture(std::string(name) + ".gif").c_str(), true)) << name;
        const int w = decoder.m_wScreenWidth;
        const int h = decoder.m_wScreenHeight;
        SurfacePtr strip(view.CreateSurface(w * decoder.m_nFrameCount, h, SURFACE_STYLE_DIB));
        SurfacePtr canvas(view.CreateSurface(w, h, SURFACE_STYLE_DIB));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                canvas->SetPixel(x, y, COLOR_KEY);
        for (int f = 0; f < decoder.m_nFrameCount; ++f)
        {
            const stGifFrame& frame = *decoder.NextFrame();
            for (int r = 0; r < frame.wHeight; ++r)
                for (int x = 0; x < frame.wWidth; ++x)
                {
                    const int i = frame.pIndices[r * frame.wWidth + x];
                    if (frame.bHasControl && frame.bTransparent && i == frame.nTransparentIndex)
                        continue;
                    canvas->SetPixel(frame.wLeft + x, frame.wTop + DisplayRow(frame, r), GifColour(decoder, frame, i));
                }
            canvas->Blit(strip.get(), 0, 0, w * f, 0, w, h);
        }
        Save(*OverBoard(*strip), std::string("gif-") + name);
    }
}

}  // namespace
