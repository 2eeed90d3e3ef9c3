// Text rendered through GDI with the Chinese font (under Wine: SimSun
// mapped onto AR PL UMing CN), and a picture of it in three sizes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Engine/DibSurface.h"
#include "Engine/DisplayServices.h"
#include "Engine/GlyphCache.h"
#include "GdiObject.h"
#include "SurfacePicture.h"

namespace {

// Draws text with real fonts and judges it by counting the pixels that differ from a paper colour.
// The fixture installs a window, a font size and a counting renderer as the engine's services; the
// tests then draw and look at the ink, the glyph caches and the number of renders. The services
// are plain functions, so their answers live in globals, which SetUp resets. The caches and
// services outlast a single test, so SetUp empties and replaces them and TearDown puts the former
// services back.
constexpr uint16_t kPaper = 0x7BDE;  // light grey
HWND g_window = nullptr;
int g_fontSize = 12;
int g_renders = 0;

void* MainWindow()
{
    return g_window;
}

int FontSize()
{
    return g_fontSize;
}

bool CountRenders(const engine::GlyphRequest& request, uint16_t* cell)
{
    // Counted before the work is passed on, so a render that fails counts too, while a glyph taken
    // from the cache does not.
    ++g_renders;
    return engine::SystemRenderGlyph(request, cell);
}

class TextDrawingGdiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_window = CreateWindowA("STATIC", "text", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
        g_fontSize = 12;
        g_renders = 0;
        engine::EmptyGlyphCaches();
        m_display = engine::SetDisplayServices({MainWindow, FontSize, nullptr, nullptr});
        m_renderer = engine::SetGlyphRenderer(CountRenders);
        m_surface.Initialize();
        // Ink compares against this colour, so the whole surface must hold it before any text is
        // drawn.
        for (int y = 0; y < m_surface.GetHeight(); ++y)
            for (int x = 0; x < m_surface.GetWidth(); ++x)
                m_surface.SetPixel(x, y, kPaper);
    }
    void TearDown() override
    {
        engine::SetGlyphRenderer(m_renderer);
        engine::SetDisplayServices(m_display);
        engine::EmptyGlyphCaches();
        DestroyWindow(g_window);
        g_window = nullptr;
    }

    // The text is taken by value because DrawTextA wants a writable buffer, which a literal cannot
    // give.
    void Draw(int x, int y, uint16_t colour, std::string text) { m_surface.DrawTextA(x, y, colour, text.data()); }

    // Ink pixels in [left, right) x [top, bottom).
    int Ink(int left, int top, int right, int bottom)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += m_surface.GetPixel(x, y) != kPaper;
        return count;
    }

    DIBSURFACE m_surface{320, 120};
    engine::DisplayServices m_display{};
    engine::GlyphRenderer m_renderer = nullptr;
};

}  // namespace

TEST_F(TextDrawingGdiTest, EachColourRendersOnce)
{
    g_fontSize = 16;
    Draw(0, 0, 0x7C00, "A");
    Draw(20, 0, 0x001F, "A");
    // One cache entry for each colour at the same size; the third draw repeats the first colour
    // and finds its glyph there.
    EXPECT_EQ(2u, g_FontGlyphs.size());
    EXPECT_EQ(2, g_renders);
    Draw(40, 0, 0x7C00, "A");
    EXPECT_EQ(2, g_renders);
    EXPECT_GT(Ink(0, 0, 16, 24), 10);
    // The same glyph in both places.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(m_surface.GetPixel(x, y), m_surface.GetPixel(40 + x, y)) << x << "," << y;
}

TEST_F(TextDrawingGdiTest, ChineseAndLatinInkStaysInItsCells)
{
    int top = 0;
    for (int size : {12, 16, 24})
    {
        g_fontSize = size;
        const int x = 4;
        Draw(x, top, 0x0000, "中文abc");
        // Cells are half as high again as the font size: 18, 24 and 36 rows.
        const int height = size + size / 2;
        // The cells: two whole ones for the Chinese characters, then the
        // Latin ones half a size apart, the last of them a whole cell wide.
        const int right = x + 3 * size + size;
        // Equal counts mean that no ink lies left or right of the cells. At size 12 they start at
        // 4, 16, 28, 34 and 40, and the last ends at 52.
        EXPECT_EQ(Ink(0, top, m_surface.GetWidth(), top + height), Ink(x, top, right, top + height)) << size;
        EXPECT_GT(Ink(x, top, x + size, top + height), size) << size << ": 中";
        EXPECT_GT(Ink(x + size, top, x + 2 * size, top + height), size) << size << ": 文";
        EXPECT_GT(Ink(x + 2 * size, top, x + 2 * size + size / 2, top + height), 0) << size << ": a";
        // A Chinese character is about a full cell wide.
        int leftmost = size, rightmost = -1;
        // Without any ink the width below comes out as -1 - size + 1, a negative number, and the
        // check fails.
        for (int c = 0; c < size; ++c)
            if (Ink(x + c, top, x + c + 1, top + height))
            {
                leftmost = std::min(leftmost, c);
                rightmost = c;
            }
        EXPECT_GE(rightmost - leftmost + 1, size / 2) << size;
        // The lines start at rows 0, 22 and 50; the last ends at 86 of 120.
        top += height + 4;
    }
    EXPECT_EQ(3u, g_FontGlyphs.size());
    EXPECT_TRUE(fixture::SavePicture(m_surface, "text-three-sizes"));
}

TEST_F(TextDrawingGdiTest, EqualFontsShareAnEntry)
{
    LOGFONTA description{};
    // A negative height asks GDI for the height of the characters themselves, without the internal
    // leading.
    description.lfHeight = -14;
    description.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(description.lfFaceName, "SimSun");
    CFont first, second;
    ASSERT_TRUE(first.CreateFontIndirect(&description));
    ASSERT_TRUE(second.CreateFontIndirect(&description));
    m_surface.DrawTextA(0, 0, 0x7C00, const_cast<char*>("字A"), first);
    m_surface.DrawTextA(0, 30, 0x7C00, const_cast<char*>("字A"), second);
    EXPECT_EQ(1u, g_LogFontGlyphs.size());
    // Two renders for two characters: the second font adds none, being equal by description though
    // a different object.
    EXPECT_EQ(2, g_renders);
    // Cells of 14 x 21, 7 pixels per byte.
    EXPECT_GT(Ink(0, 0, 14, 21), 0);
    EXPECT_GT(Ink(14, 0, 28, 21), 0);
    EXPECT_EQ(0, Ink(28, 0, m_surface.GetWidth(), 21));

    CFont empty;
    m_surface.DrawTextA(0, 60, 0x7C00, const_cast<char*>("A"), empty);
    EXPECT_EQ(0, Ink(0, 60, 40, 90)) << "a font without a description draws nothing";
}

TEST_F(TextDrawingGdiTest, WithoutAWindowNothingIsRendered)
{
    DestroyWindow(g_window);
    // TearDown passes this null to DestroyWindow, which then merely fails.
    g_window = nullptr;
    Draw(0, 0, 0x7C00, "AB");
    EXPECT_EQ(0, Ink(0, 0, m_surface.GetWidth(), m_surface.GetHeight()));
    // The entry for the size and colour is still made; it just holds no glyph.
    EXPECT_TRUE(g_FontGlyphs.at(0)->glyphs.empty());
}
