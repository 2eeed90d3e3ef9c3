// Text on DIB surfaces over the glyph caches, with a stand-in renderer
// that inks the first column of each cell and records what it was asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/DibSurface.h"
#include "Engine/DisplayServices.h"
#include "Engine/GlyphCache.h"
#include "SurfaceFixture.h"

namespace {

// Checks how text is split into characters, placed in cells and cached, without needing a real
// font. Since InkFirstColumn colours just the left edge of a cell, the inked columns of a row tell
// where the cells begin, and g_renders lists in order the glyphs that the cache did not have. The
// fixture installs that renderer together with a font size the tests can change, empties the
// caches before and after each test and clears the surface to 0, so that any other value counts as
// ink.
struct Render
{
    std::string bytes;
    int width;
    int height;
    uint16_t colour;
};
std::vector<Render> g_renders;
// While this is empty it matches no request that has bytes.
std::string g_refuse;  // a character the renderer cannot start on
int g_fontSize = 12;

bool InkFirstColumn(const engine::GlyphRequest& request, uint16_t* cell)
{
    const std::string bytes(request.bytes, request.bytes + request.byteCount);
    // Refused before it is recorded, so g_renders holds successful renders only.
    if (bytes == g_refuse)
        return false;
    g_renders.push_back({bytes, request.width, request.height, request.colour});
    for (int r = 0; r < request.height; ++r)
        for (int c = 0; c < request.width; ++c)
            cell[r * request.width + c] = c == 0 ? static_cast<uint16_t>(request.colour) : COLOR_KEY;
    return true;
}

int FontSize()
{
    return g_fontSize;
}

class TextDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::EmptyGlyphCaches();
        g_renders.clear();
        g_refuse.clear();
        g_fontSize = 12;
        m_renderer = engine::SetGlyphRenderer(InkFirstColumn);
        // No window is given, as this renderer needs none.
        m_display = engine::SetDisplayServices({nullptr, FontSize, nullptr, nullptr});
        m_surface.Initialize();
        Clear();
    }
    void TearDown() override
    {
        engine::SetGlyphRenderer(m_renderer);
        engine::SetDisplayServices(m_display);
        engine::EmptyGlyphCaches();
    }

    void Clear()
    {
        for (int y = 0; y < m_surface.GetHeight(); ++y)
            for (int x = 0; x < m_surface.GetWidth(); ++x)
                m_surface.SetPixel(x, y, 0);
    }

    void Draw(int x, int y, uint16_t colour, std::string text)
    {
        // DrawTextA takes a writable buffer, hence the copy in `text`.
        m_surface.DrawTextA(x, y, colour, text.data());
    }

    // The columns of row `y` that hold ink.
    std::vector<int> InkedColumns(int y)
    {
        std::vector<int> columns;
        for (int x = 0; x < m_surface.GetWidth(); ++x)
            if (m_surface.GetPixel(x, y) != 0)
                columns.push_back(x);
        return columns;
    }

    DIBSURFACE m_surface{100, 40};
    engine::GlyphRenderer m_renderer = nullptr;
    engine::DisplayServices m_display{};
};

}  // namespace

TEST_F(TextDrawingTest, ColourIsPartOfTheKey)
{
    g_fontSize = 16;
    Draw(0, 0, 0x7C00, "A");
    Draw(0, 0, 0x001F, "A");
    EXPECT_EQ(2u, g_FontGlyphs.size());
    ASSERT_EQ(2u, g_renders.size());
    EXPECT_EQ(16, g_renders[0].width);
    EXPECT_EQ(24, g_renders[0].height);
    Draw(0, 0, 0x7C00, "A");
    EXPECT_EQ(2u, g_renders.size()) << "red A is cached";
    EXPECT_EQ(2u, g_FontGlyphs.size());
    // Row 23 is the last of the 24 rows of a cell at size 16. It shows red because the cached
    // glyph was drawn last, over the blue one.
    EXPECT_EQ(0x7C00, m_surface.GetPixel(0, 23));
}

TEST_F(TextDrawingTest, CellsAdvanceByHalfAFontSizePerByte)
{
    // The literal is split because a hex escape would otherwise take the A and B as further
    // digits. The first character has two bytes and moves on by 12, A by 6: 10, 22, 28.
    Draw(10, 5, 0x03E0, "\xD6\xD0" "AB");
    EXPECT_EQ((std::vector<int>{10, 22, 28}), InkedColumns(5));
    // Row 22 is the last one of a cell that starts at row 5: 5 + 18 - 1.
    EXPECT_EQ((std::vector<int>{10, 22, 28}), InkedColumns(22));
    EXPECT_TRUE(InkedColumns(23).empty()) << "cells at 12 are 18 rows high";
    ASSERT_EQ(3u, g_renders.size());
    EXPECT_EQ("\xD6\xD0", g_renders[0].bytes);
    EXPECT_EQ(12, g_renders[1].width) << "a one-byte character has a whole cell";

    const struct
    {
        int size;
        std::vector<int> columns;
    } sizes[] = {{16, {0, 16, 24}}, {24, {0, 24, 36}}};
    for (const auto& s : sizes)
    {
        Clear();
        g_fontSize = s.size;
        Draw(0, 0, 0x03E0, "\xD6\xD0" "AB");
        EXPECT_EQ(s.columns, InkedColumns(0)) << s.size;
    }
}

TEST_F(TextDrawingTest, CharacterCodes)
{
    // A lead byte without a trail byte, a trail byte below 0x40, a byte
    // above 0x7F alone.
    Draw(0, 0, 0x7FFF, "A\xD6" "1\x80" "\xB0\xA1\xD6");
    // One size and one colour were used, so there is a single entry.
    const GLYPH_MAP& glyphs = g_FontGlyphs.at(0)->glyphs;
    std::vector<int32_t> codes;
    for (const auto& glyph : glyphs)
        codes.push_back(glyph.first);
    // A pair becomes lead * 256 + trail, here 0xB0A1. A single byte is taken as signed, so 0x80
    // gives -128 and 0xD6 gives -42. The lone 0xD6 occurs twice in the text but is one glyph.
    EXPECT_EQ((std::vector<int32_t>{-128, -42, '1', 'A', 0xB0A1}), codes);
}

TEST_F(TextDrawingTest, OtherFontSizesDrawNothing)
{
    // Text has the sizes 12, 16 and 24 only; for these three not even an empty cache entry is
    // made.
    for (int size : {0, 13, 32})
    {
        g_fontSize = size;
        Draw(0, 0, 0x7C00, "A");
    }
    EXPECT_TRUE(g_renders.empty());
    EXPECT_TRUE(g_FontGlyphs.empty());
    EXPECT_TRUE(InkedColumns(0).empty());
}

TEST_F(TextDrawingTest, ACharacterThatCannotBeRenderedEndsTheText)
{
    g_refuse = "B";
    Draw(0, 0, 0x7C00, "ABA");
    // The second A is in the cache and would start at column 12, yet it is not drawn after the
    // refusal.
    EXPECT_EQ(std::vector<int>{0}, InkedColumns(0));
    EXPECT_EQ(1u, g_FontGlyphs.at(0)->glyphs.size());
}

TEST_F(TextDrawingTest, TextStaysInsideTheClip)
{
    m_surface.SetClipper(RECT{20, 0, 40, 40});
    // At 6 pixels a letter the text runs from -30 to beyond 100 and crosses both edges of the
    // clip. Its 18 rows from -5 on include row 10.
    Draw(-30, -5, 0x7C00, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int x : InkedColumns(10))
        EXPECT_TRUE(x >= 20 && x < 40) << x;
    Draw(95, 35, 0x7C00, "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(0, m_surface.GetPixel(95, 35)) << "outside the clip";
}

TEST_F(TextDrawingTest, TheBaseSurfaceDrawsNoText)
{
    // Only DIB surfaces draw text; the slots of the others stay empty.
    SURFACE& base = m_surface;
    // The qualified name bypasses the virtual call, so the base version runs although the object
    // is a DIB surface.
    base.SURFACE::DrawTextA(0, 0, 0x7C00, const_cast<char*>("A"));
    EXPECT_TRUE(g_renders.empty());
}
