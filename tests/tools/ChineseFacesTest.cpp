// Chinese text at the lobby's small sizes in every face the lobby and the
// engine ask for, as the prefix maps them: the glyphs are drawn whole. Wine
// drew some fonts' 12- and 14-pixel glyphs without their top strokes, so
// "是" read as "疋" and "否" as "口".
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct GlyphInk
{
    int rows = 0;    // rows that hold ink
    int height = 0;  // from the first of them to the last
};

// Draws the GB2312 character black on white with CreateFont(-pixels,
// GB2312_CHARSET, face) and DrawText, as the lobby's windows do.
GlyphInk InkOf(const char* face, int pixels, const std::string& character)
{
    constexpr int kCell = 48;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kCell, kCell);
    ::ReleaseDC(nullptr, screen);
    HFONT font = ::CreateFontA(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    RECT cell = {0, 0, kCell, kCell};
    ::FillRect(dc, &cell, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    RECT text = {4, 4, kCell, kCell};
    ::DrawTextA(dc, character.c_str(), -1, &text, DT_SINGLELINE | DT_NOPREFIX);

    GlyphInk ink;
    int top = -1;
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            if (::GetPixel(dc, x, y) != RGB(255, 255, 255)) {
                if (top < 0)
                    top = y;
                ++ink.rows;
                ink.height = y - top + 1;
                break;
            }
        }
    }
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(font);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return ink;
}

TEST(ChineseFaces, SmallGlyphsAreWholeInEveryFaceTheProgramsAskFor)
{
    const char* const faces[] = {"宋体", "新宋体", "黑体", "SimSun", "NSimSun", "SimHei", "MS Shell Dlg"};
    for (const char* face : faces) {
        for (int pixels : {12, 14}) {
            for (const std::string character : {"是", "否"}) {
                const GlyphInk ink = InkOf(face, pixels, character);
                const std::string where = std::string(face) + " " + std::to_string(pixels) + " px " + character;
                // Each fills most of its cell from top to bottom.
                EXPECT_GE(ink.rows, pixels * 3 / 4) << where;
                EXPECT_EQ(ink.height, ink.rows) << where << ": no blank row inside the glyph";
            }
        }
    }
}

}  // namespace
