// The view manager in a window under GDI: the render surface over the DIB
// section, what UpdateScreen puts into the host window, the modes it
// refuses, the font size and the HZK files, and a picture of a frame as a
// game draws it (a pack image, a translucent panel, text, a fader).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/DibSurface.h"
#include "Engine/DisplayServices.h"
#include "Engine/Fader.h"
#include "Engine/SingletonSlots.h"
#include "Engine/ViewManage.h"
#include "Engine/ViewManagerSlot.h"
#include "GameDatabase.h"
#include "HostWindow.h"
#include "Image/PackedImage.h"
#include "Pack/DataBase.h"
#include "Pack/Res.h"
#include "WindowPicture.h"

namespace {

// A colour that differs at every probe point: red across, green down.
PIXEL Gradient(int x, int y)
{
    // Right for 800 x 600 only: x = 799 and y = 599 give 31, the most that 5 bits hold. The corner
    // (799, 599) becomes 31, 31 and 1398 & 31 = 22, or 0x7FF6. From x = 825 on, red would need a
    // sixth bit.
    return static_cast<PIXEL>((x * 31 / 799) << 10 | (y * 31 / 599) << 5 | ((x + y) & 31));
}

// Asks the given function for the colour of each pixel by its position.
void Fill(SURFACE& surface, PIXEL (*colour)(int, int))
{
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x)
            surface.SetPixel(x, y, colour(x, y));
}

void FillWith(SURFACE& surface, PIXEL colour)
{
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x)
            surface.SetPixel(x, y, colour);
}

// The screen's 8-bit channels cut back to the render surface's 5 bits.
PIXEL Rgb555Of(COLORREF colour)
{
    // Dropping the low three bits gives back the 5-bit value however the screen filled them: 31
    // shown as 255 is 31 again.
    return static_cast<PIXEL>((GetRValue(colour) >> 3) << 10 | (GetGValue(colour) >> 3) << 5 | GetBValue(colour) >> 3);
}

class ViewDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so the tests can use m_view without
        // checking it.
        ASSERT_NE(0, AfxCreateViewManager(800, 600, m_host.Handle()));
        m_view = AfxGetViewManager();
    }
    // Some tests have deleted the manager themselves by then, so a second call has to do no harm.
    void TearDown() override { AfxDeleteViewManager(); }

    // Looked up on each call, because ResetViewManage builds the surface again and a reference
    // kept from before it could be stale.
    SURFACE& Render() { return *m_view->GetRenderSurface(); }

    // The window is a member and so is destroyed after TearDown has deleted the manager that draws
    // into it.
    fixture::HostWindow m_host;
    CVIEWMANAGE* m_view = nullptr;
};

TEST_F(ViewDisplayTest, TheRenderSurfaceIsTheViewOverContiguousRows)
{
    SURFACE& render = Render();
    // Checked with a fatal assertion because the cast of the bitmap below relies on this style.
    ASSERT_EQ(SURFACE_STYLE_DIB, render.GetStyle());
    EXPECT_EQ(800, render.GetWidth());
    EXPECT_EQ(600, render.GetHeight());
    const auto* block = static_cast<SURFACE_BITMAP*>(render.GetBitmap());
    // 800 pixels of 2 bytes each.
    EXPECT_EQ(1600, block->nPitch);
    EXPECT_EQ(0, block->rcClip.left);
    EXPECT_EQ(0, block->rcClip.top);
    EXPECT_EQ(800, block->rcClip.right);
    EXPECT_EQ(600, block->rcClip.bottom);
    for (int y : {1, 300, 599})
        EXPECT_EQ(block->pRows[0] + 800 * y, block->pRows[y]) << y;
    EXPECT_EQ(0, m_view->IsFullScreen());
}

TEST_F(ViewDisplayTest, UpdateScreenPutsTheRenderSurfaceIntoTheWindow)
{
    Fill(Render(), Gradient);
    EXPECT_NE(0, m_view->UpdateScreen());
    // The picture has to be taken after UpdateScreen, as drawing on the render surface alone does
    // not reach the window.
    const WindowPicture picture(m_host.Handle());
    // Steps of 53 and 61 do not line up with blue, which repeats every 32 pixels. The grid ends at
    // (793, 583), so the last corner is probed separately.
    for (int y = 0; y < 600; y += 53)
        for (int x = 0; x < 800; x += 61)
            EXPECT_EQ(Gradient(x, y), Rgb555Of(picture.Pixel(x, y))) << x << "," << y;
    EXPECT_EQ(Gradient(799, 599), Rgb555Of(picture.Pixel(799, 599)));
}

TEST_F(ViewDisplayTest, UpdateScreenOfARectangleCopiesItsEdgesToo)
{
    constexpr uint16_t kBefore = 0x001F;
    constexpr uint16_t kAfter = 0x7C00;
    // The window gets the first colour all over. The surface then changes everywhere, so any pixel
    // copied from outside the rectangle would show.
    FillWith(Render(), kBefore);
    m_view->UpdateScreen();
    FillWith(Render(), kAfter);
    // The right and bottom edges belong to the area here: 10 to 19 in both directions is 10 x 10 =
    // 100 pixels.
    EXPECT_NE(0, m_view->UpdateScreen(RECT{10, 10, 19, 19}));
    const WindowPicture picture(m_host.Handle());
    int inside = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            const bool block = x >= 10 && x <= 19 && y >= 10 && y <= 19;
            const PIXEL shown = Rgb555Of(picture.Pixel(x, y));
            // Each condition adds 0 or 1, so both counts come from a single pass.
            inside += block && shown == kAfter;
            outside += !block && shown != kBefore;
        }
    EXPECT_EQ(100, inside);
    EXPECT_EQ(0, outside);
}

TEST_F(ViewDisplayTest, AModeThatDoesNotExistChangesNothing)
{
    RECT before;
    GetWindowRect(m_host.Handle(), &before);
    // The value 2 is forced into the type to reach the branch for an unknown mode; the window's
    // rectangle is compared to show that it did not move.
    EXPECT_EQ(0, m_view->SwitchDisplayMode(static_cast<DISPLAY_MODE>(2)));
    EXPECT_EQ(0, m_view->IsFullScreen());
    RECT after;
    GetWindowRect(m_host.Handle(), &after);
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(ViewDisplayTest, FullScreenIsRefusedForAViewOfAnotherSize)
{
    m_view->ResetViewManage(640, 480, m_host.Handle());
    EXPECT_EQ(0, m_view->SwitchDisplayMode(DISPLAY_MODE_FULLSCREEN));
    EXPECT_EQ(0, m_view->IsFullScreen());
    // The refusal must leave the view usable in its window.
    EXPECT_NE(0, m_view->UpdateScreen());
}

TEST_F(ViewDisplayTest, BackToAWindowCentresAFramelessWindow)
{
    m_view->ResetViewManage(640, 480, m_host.Handle());
    // Gives the window a normal frame first, so that its removal can be seen.
    SetWindowLongPtrA(m_host.Handle(), GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(1, m_view->SwitchDisplayMode(DISPLAY_MODE_WINDOW));
    EXPECT_EQ(0, m_view->IsFullScreen());
    const LONG_PTR style = GetWindowLongPtrA(m_host.Handle(), GWL_STYLE);
    // Of the three bits just WS_POPUP may be left: no caption and no sizing border.
    EXPECT_EQ(WS_POPUP, style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(style & WS_VISIBLE);
    RECT shown;
    GetWindowRect(m_host.Handle(), &shown);
    // On a screen 1024 wide the left edge would be (1024 - 640) / 2 = 192.
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 640) / 2, shown.left);
    EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - 480) / 2, shown.top);
    EXPECT_EQ(640, shown.right - shown.left);
    EXPECT_EQ(480, shown.bottom - shown.top);
}

TEST_F(ViewDisplayTest, ResetBuildsTheRenderSurfaceAgainForTheNewSize)
{
    // A tiny clip on the old surface shows whether the new one starts with its own full clip.
    m_view->GetRenderSurface()->SetClipper(RECT{5, 5, 6, 6});
    m_view->ResetViewManage(320, 200, m_host.Handle());
    // Fetched after the reset, since the surface from before it is gone.
    SURFACE& render = Render();
    EXPECT_EQ(320, render.GetWidth());
    EXPECT_EQ(200, render.GetHeight());
    EXPECT_EQ(320, m_view->GetWidth());
    RECT clip;
    render.GetClipper(clip);
    EXPECT_EQ(0, clip.left);
    EXPECT_EQ(320, clip.right);
    EXPECT_EQ(200, clip.bottom);
    FillWith(render, 0x03E0);
    EXPECT_NE(0, m_view->UpdateScreen());
    // The last pixel of the new size, which a picture of too few rows or columns would miss.
    EXPECT_EQ(0x03E0, Rgb555Of(WindowPicture(m_host.Handle()).Pixel(319, 199)));
}

TEST_F(ViewDisplayTest, AnOddWidthKeepsItsRowsStraight)
{
    // The DIB section pads each row to four bytes: 642 for 321 pixels.
    m_view->ResetViewManage(321, 200, m_host.Handle());
    SURFACE& render = Render();
    FillWith(render, 0x001F);
    // The pixels of a row take 642 bytes and the padded row 644. A row step worked out from the
    // width alone would be one pixel short, and this column would slant across the picture.
    for (int y = 0; y < 200; ++y)
        render.SetPixel(320, y, 0x7C00);  // the last column
    EXPECT_NE(0, m_view->UpdateScreen());
    const WindowPicture picture(m_host.Handle());
    // Such an error grows with the row number, so rows at the top, in the middle and at the end
    // are looked at.
    for (int y : {0, 1, 100, 199})
    {
        EXPECT_EQ(0x7C00, Rgb555Of(picture.Pixel(320, y))) << y;
        EXPECT_EQ(0x001F, Rgb555Of(picture.Pixel(0, y))) << y;
    }
}

TEST_F(ViewDisplayTest, TextDrawingAndFadersReachTheViewManager)
{
    // The test installs no services of its own; these answer for the view manager that SetUp
    // created.
    const engine::DisplayServices& display = engine::GetDisplayServices();
    EXPECT_EQ(m_host.Handle(), display.mainWindow());
    m_view->SetFontSize(FONTSIZE_24);
    EXPECT_EQ(24, display.fontSize());
    m_view->SetFontSize(FONTSIZE_12);
    SURFACE* made = display.createSurface(10, 4, SURFACE_STYLE_ALPHA);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(SURFACE_STYLE_ALPHA, made->GetStyle());
    // The surface was made through the service but is given back to the manager.
    m_view->DeleteSurface(made);
    char missing[] = "NOSUCHIMG0";
    // An image that is not found gives null.
    EXPECT_EQ(nullptr, display.loadSurface(missing, SURFACE_STYLE_DIB));

    // The services can still be called without a manager: the window is then null and the font
    // size 12.
    AfxDeleteViewManager();
    EXPECT_EQ(nullptr, display.mainWindow());
    EXPECT_EQ(12, display.fontSize());
}

TEST_F(ViewDisplayTest, FontSizeIsTwelveSixteenOrTwentyFour)
{
    m_view->SetFontSize(FONTSIZE_16);
    EXPECT_EQ(16, m_view->GetFontSize());
    m_view->SetFontSize(static_cast<FONTSIZE>(13));
    // A size that is not supported gives 0 and does not keep the 16 set before.
    EXPECT_EQ(0, m_view->GetFontSize());
    m_view->SetFontSize(FONTSIZE_12);
    EXPECT_EQ(12, m_view->GetFontSize());
}

// The HZK files of the generator, copied into a folder of the test's own.
class HzkFolder
{
public:
    HzkFolder()
    {
        // Clears what an interrupted run left behind; copy_file below fails if its target exists.
        std::filesystem::remove_all("hzk-work");
        std::filesystem::create_directories("hzk-work/data");
        for (const char* name : {"hzk12", "hzk16", "hzk24"})
            std::filesystem::copy_file(std::string(LUMO_HZK_FIXTURES) + "/data/" + name,
                                       std::string("hzk-work/data/") + name);
    }
    ~HzkFolder() { std::filesystem::remove_all("hzk-work"); }
    // Ends with a separator, as the folder is given in front of the path "data" and the file name.
    static constexpr const char* kFolder = "hzk-work\\";
};

TEST_F(ViewDisplayTest, AFontFileIsReadOnce)
{
    HzkFolder fonts;
    EXPECT_EQ(1, m_view->LoadFont(FONTSIZE_16, HzkFolder::kFolder));
    // With the file moved away, the next load can succeed only from memory.
    std::filesystem::rename("hzk-work/data/hzk16", "hzk-work/data/hzk16.away");
    EXPECT_EQ(1, m_view->LoadFont(FONTSIZE_16, HzkFolder::kFolder));  // already in memory

    m_view->FreeFont(FONTSIZE_16);
    // Once freed, the font needs its file again and the load fails.
    EXPECT_EQ(0, m_view->LoadFont(FONTSIZE_16, HzkFolder::kFolder));
    EXPECT_EQ(0, m_view->LoadFont(FONTSIZE_16, HzkFolder::kFolder));  // still not loaded
    std::filesystem::rename("hzk-work/data/hzk16.away", "hzk-work/data/hzk16");
    // The earlier failures leave nothing behind that would stop a later load.
    EXPECT_EQ(1, m_view->LoadFont(FONTSIZE_16, HzkFolder::kFolder));

    EXPECT_EQ(1, m_view->LoadFont(FONTSIZE_12, HzkFolder::kFolder));
    EXPECT_EQ(1, m_view->LoadFont(FONTSIZE_24, HzkFolder::kFolder));
    EXPECT_EQ(1, m_view->LoadFont(static_cast<FONTSIZE>(13), "no such folder\\"));  // nothing to load
    // A null folder is accepted because a loaded font never needs it.
    EXPECT_EQ(1, m_view->LoadFont(FONTSIZE_12, nullptr));  // in memory already
    m_view->FreeFont(FONTSIZE_12);
    m_view->FreeFont(FONTSIZE_24);
    m_view->FreeFont(FONTSIZE_16);
    m_view->FreeFont(FONTSIZE_16);  // freeing twice does nothing
    // A supported size that is not in memory does depend on the folder, unlike the two cases
    // above.
    EXPECT_EQ(0, m_view->LoadFont(FONTSIZE_24, "no such folder\\"));
}

// A packed image: a colour wheel of stripes with a transparent diagonal.
std::vector<unsigned char> PackedPicture(int width, int height)
{
    using engine::image::PackedWord;
    // The data starts with the width and height; each row then follows as runs that end with a
    // next-row word.
    std::vector<uint16_t> words{static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    for (int y = 0; y < height; ++y)
    {
        // The diagonal's column, rounded down to a multiple of 8. Row 80 of a 240 x 160 picture
        // gives 120: 120 pixels copied, 8 skipped and 112 filled.
        const int gap = (y * width / height) / 8 * 8;
        // No run of length zero is written; the first rows have no copied part.
        if (gap > 0)
        {
            // A copy run is followed by one colour word for each of its pixels.
            words.push_back(PackedWord(engine::image::kPackedCopy, gap));
            for (int x = 0; x < gap; ++x)
                words.push_back(static_cast<uint16_t>((x * 31 / width) << 10 | (y * 31 / height) << 5 | 16));
        }
        words.push_back(PackedWord(engine::image::kPackedSkip, 8));
        const int rest = width - gap - 8;
        // A fill run has a single colour word after it. The comma keeps both words under the
        // condition; the last rows, with a gap of 232, have no rest.
        if (rest > 0)
            words.push_back(PackedWord(engine::image::kPackedFill, rest)), words.push_back(0x03FF);
        words.push_back(PackedWord(engine::image::kPackedNextRow, 0));
    }
    words.push_back(PackedWord(engine::image::kPackedEnd, 0));
    std::vector<unsigned char> bytes(words.size() * 2);
    // Words go out in the machine's own order, which on Windows is low byte first.
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

TEST_F(ViewDisplayTest, PictureOfAFrame)
{
    // The game's database with one pack image in it.
    engine::SetDatabaseDriver(engine::DbDriver::Sqlite);
    // Removes what an earlier run left, so the database is created afresh.
    std::filesystem::remove_all("view-game");
    std::filesystem::create_directories("view-game/data");
    const std::vector<unsigned char> image = PackedPicture(240, 160);
    // The temporary stream closes with the statement, so the image is on disk before it is loaded.
    std::ofstream("view-game/game.pak", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // The pack file is nothing but this image, so the row carries its whole size.
    ASSERT_TRUE(fixture::CreateGameDatabase("view-game/game.mdb", "INSERT INTO RESTABLE VALUES ('PICTURE01', "
                                                                  "'\\game.pak', 0, " +
                                                                      std::to_string(image.size()) + ");"));
    {
        // As a client starts: the resources first, then the view manager.
        CRes resources("view-game\\game.mdb", "view-game\\");
        AfxDeleteViewManager();
        engine::ResourceSlot() = &resources;
        // Created anew so that this manager starts with the resources already in their slot.
        ASSERT_NE(0, AfxCreateViewManager(800, 600, m_host.Handle()));
        m_view = AfxGetViewManager();
        SURFACE& render = Render();

        // This background is what the transparent gap and the cross-fade are compared with at the
        // end.
        FillWith(render, 0x1CE7);  // dark grey
        SURFACE* picture = m_view->CreateSurface("PICTURE01", SURFACE_STYLE_DIB);
        ASSERT_NE(nullptr, picture);
        picture->Blit(&render, 40, 40);

        // A translucent panel over the picture's right edge.
        SURFACE* panel = m_view->CreateSurface(300, 200, SURFACE_STYLE_DIB);
        FillWith(*panel, 0x7FFF);
        DRAW_FX half{};
        half.nEffect = FX_TRANS;
        half.nAlpha = 16;
        // Drawn after the picture so that they mix. The panel starts at (200, 120), while the
        // picture reaches to column 279 and row 199.
        panel->Blit(&render, 200, 120, half);

        // "中文abc" in the three sizes.
        int y = 360;
        for (FONTSIZE size : {FONTSIZE_12, FONTSIZE_16, FONTSIZE_24})
        {
            m_view->SetFontSize(size);
            char text[] = "中文abc";
            render.DrawTextA(40, y, 0x7FE0, text);
            // The lines start at 360, 384 and 412; the step exceeds the cell heights of 18 and 24,
            // so they do not overlap.
            y += size + 12;
        }
        m_view->SetFontSize(FONTSIZE_12);

        // A cross-fade halfway: 15 of its 31 steps.
        SURFACE* arriving = m_view->CreateSurface(240, 160, SURFACE_STYLE_DIB);
        FillWith(*arriving, 0x7C00);
        CFader fader;
        fader.Initialize(arriving, &render, 520, 360, 240, 160, 1, 0);
        // The cross-fade advances with each Draw, and 1 is expected as long as it is still
        // running.
        for (int step = 0; step < 15; ++step)
            EXPECT_EQ(1, fader.Draw());

        EXPECT_NE(0, m_view->UpdateScreen());
        const WindowPicture shown(m_host.Handle());
        EXPECT_TRUE(shown.Save("engine-host-window.bmp"));
        EXPECT_EQ(1, m_view->SaveBMP(&render, const_cast<char*>("pictures\\engine-render-surface.bmp")));

        // The grey through the picture's transparent gap, its fill beside.
        EXPECT_EQ(0x1CE7, Rgb555Of(shown.Pixel(43, 40)));
        // Row 0 of the picture has no copied part: columns 0 to 7 are transparent and the fill
        // follows. Screen columns 43 and 60 are its columns 3 and 20, and both lie clear of the
        // panel.
        EXPECT_EQ(0x03FF, Rgb555Of(shown.Pixel(60, 40)));
        // The fader's region is halfway between grey and red.
        const PIXEL midway = Rgb555Of(shown.Pixel(640, 440));
        // Red is 7 in the grey and 31 in the arriving surface, so halfway it must lie strictly
        // between them.
        EXPECT_GT(midway >> 10, 0x07);
        EXPECT_LT(midway >> 10, 0x1F);

        // The surfaces go back to the manager that made them, before it is deleted itself.
        m_view->DeleteSurface(arriving);
        m_view->DeleteSurface(panel);
        m_view->DeleteSurface(picture);
        AfxDeleteViewManager();
        // The slot holds the address of a local object, so it is cleared before the block ends
        // that object's life.
        engine::ResourceSlot() = nullptr;
    }
    // The database is let go before its folder is removed, since Windows does not normally delete
    // a file that is still open.
    AfxReleaseDataBase(nullptr);
    std::filesystem::remove_all("view-game");
}

}  // namespace
