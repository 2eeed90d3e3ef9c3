// Windows and dialogs: a window takes its image's size and is hit where
// the image is not transparent; a dialog wraps text without splitting a
// GBK character, sizes itself by the text's length, lays a repeated text
// out once and pulses a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/Controls/Dialog.h"
#include "GUI/Controls/Window.h"
#include "WidgetScene.h"

namespace {

// Supplies a window image with a transparent 4 x 4 corner, a picture, and six dialog images that
// can be told apart by their height.
class WindowTest : public fixture::WidgetScene
{
protected:
    std::vector<fixture::PackImage> Images() override
    {
        std::vector<fixture::PackImage> images{
            {"WinImage00", 40, 20, [](int x, int y) { return x < 4 && y < 4 ? COLOR_KEY : uint16_t{0x0010}; }},
            fixture::Plain("Picture000", 60, 30, 0x7C00)};
        char id[16];
        for (int i = 0; i < 6; ++i)
        {
            std::snprintf(id, sizeof id, "PPlyDlg%03d", i);
            // The heights run from 20 to 70 in steps of 10. 0x0421 is one step in each of the
            // three colour channels, so the images are greys that grow lighter.
            images.push_back(fixture::Plain(id, 120, 20 + 10 * i, static_cast<uint16_t>(0x0421 * (i + 1))));
        }
        return images;
    }
    std::vector<std::string> Lines(const QDialog& dialog)
    {
        std::vector<std::string> lines;
        // Empty rows are included, so an expected list needs one entry for each row of the grid.
        for (int r = 0; r < dialog.m_nRows; ++r)
            lines.push_back(dialog.m_szLines[r]);
        return lines;
    }
};

TEST_F(WindowTest, AWindowHasItsImagesSize)
{
    char id[] = "WinImage00";
    QWindow window(10, 10, 100, 100, id, 1);
    // The 100 x 100 passed in gives way to the 40 x 20 image: 10 + 40 - 1 is 49 and 10 + 20 - 1 is
    // 29. The edges belong to the window.
    EXPECT_EQ(49, window.m_rcArea.right);
    EXPECT_EQ(29, window.m_rcArea.bottom);
    EXPECT_EQ(AREA_DELETE, window.m_dwState);
    window.Resize(0, 0, 5, 5);
    EXPECT_EQ(39, window.m_rcArea.right);
    EXPECT_EQ(19, window.m_rcArea.bottom);
    EXPECT_FALSE(window.IsPointed(1, 1));  // transparent corner
    EXPECT_TRUE(window.IsPointed(39, 19));
    EXPECT_FALSE(window.IsPointed(40, 19));
}

TEST_F(WindowTest, AWindowWithoutAStyleOrImageSaysSo)
{
    char id[] = "WinImage00";
    QWindow window(10, 10, 100, 100, id, 16);
    EXPECT_EQ(nullptr, window.m_pBackImage);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(0u, Boxes()[0].find("Could not create surface! Window.cpp "));
    // With no image to test for transparency, a point inside the rectangle is a hit.
    EXPECT_TRUE(window.IsPointed(50, 50));
}

TEST_F(WindowTest, ATranslucentWindowBlendsWithTheScreen)
{
    char id[] = "WinImage00";
    QWindow window(10, 10, 100, 100, id, 1);
    Clear(0x7C00);
    window.Show(&Render());
    EXPECT_EQ(0x0010, Render().GetPixel(20, 20));
    EXPECT_EQ(0x7C00, Render().GetPixel(10, 10));  // transparent corner
    // At 16 the result must differ from both the image and the background. The exact mix is left
    // open.
    window.m_nAlpha = 16;
    Clear(0x7C00);
    window.Show(&Render());
    const uint16_t blended = Render().GetPixel(20, 20);
    EXPECT_NE(0x0010, blended);
    EXPECT_NE(0x7C00, blended);
    EXPECT_EQ(AREA_SHOW, window.m_dwState);
}

TEST_F(WindowTest, TextIsWrappedWithoutSplittingACharacter)
{
    QDialog dialog(0, 0, 200, 100, nullptr);
    // The grid has 6 rows of 14 bytes. Of 98 bytes the last 14 have no row and are dropped. Eight
    // two-byte characters fill 16 bytes, so seven stay on the first line and one moves down.
    const struct
    {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        // The 14th byte begins "中": it starts the second line.
        {"abcdefghijklm中", {"abcdefghijklm", "中", "", "", "", ""}},
        {"ab\ncd\n\nef", {"ab", "cd", "", "ef", "", ""}},
        {std::string(14 * 7, 'x'), std::vector<std::string>(6, std::string(14, 'x'))},
        {"中文中文中文中文", {"中文中文中文中", "文", "", "", "", ""}},
    };
    for (const auto& c : cases)
    {
        // One dialog serves the cases in turn, so a line left over from the previous text would
        // show up here.
        dialog.SetContent(c.text.c_str(), nullptr);
        EXPECT_EQ(c.lines, Lines(dialog)) << c.text;
    }
}

TEST_F(WindowTest, ADialogOfAPackIdTakesItsCanvasFromThePacks)
{
    char id[] = "PPlyDlg002";
    QDialog dialog(0, 0, 200, 100, id);
    ASSERT_NE(nullptr, dialog.m_pCanvas);
    // Height 40 identifies PPlyDlg002, as 20 + 10 * 2.
    EXPECT_EQ(40, dialog.m_pCanvas->GetHeight());
    EXPECT_NE(nullptr, dialog.m_pFrame);
    EXPECT_EQ(AREA_DELETE, dialog.m_dwState);

    char missing[] = "NoDialog00";
    QDialog without(0, 0, 200, 100, missing);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(0u, Boxes()[0].find("Failed to find image data from Pack!NoDialog00\n Dialog.cpp "));
    without.SetContent("ab", nullptr);  // draws nothing where there is no canvas
    without.Show(&Render());
}

TEST_F(WindowTest, TheGridIsBoundedByTheLineTable)
{
    QDialog dialog;
    // Both values are one too many and are cut to 30 rows and 69 columns.
    dialog.SetFormat(31, 70, 0xFFFFFF, 0);
    EXPECT_EQ(30, dialog.m_nRows);
    EXPECT_EQ(69, dialog.m_nCols);
    EXPECT_STREQ("Dlg", dialog.m_szTag);
    EXPECT_FALSE(dialog.IsPointed(0, 0));
}

TEST_F(WindowTest, AnAutoSizedDialogTakesTheFormatOfItsLength)
{
    QDialog dialog(0, 0, 120, 80, nullptr);
    dialog.m_bAutoSize = true;
    // The frame height tells which image was chosen: 20 is PPlyDlg000, 30 is PPlyDlg001 and 70 is
    // PPlyDlg005. A text of 84 bytes exactly fills 6 x 14, and longer ones stay in that largest
    // format.
    const struct
    {
        size_t length;
        int rows;
        int cols;
        int frameHeight;
    } cases[] = {{1, 2, 8, 20}, {20, 2, 14, 30}, {84, 6, 14, 70}, {85, 6, 14, 70}, {300, 6, 14, 70}};
    for (const auto& c : cases)
    {
        dialog.SetContent(std::string(c.length, 'a').c_str(), nullptr);
        EXPECT_EQ(c.rows, dialog.m_nRows) << c.length;
        EXPECT_EQ(c.cols, dialog.m_nCols) << c.length;
        ASSERT_NE(nullptr, dialog.m_pFrame) << c.length;
        EXPECT_EQ(c.frameHeight, dialog.m_pFrame->GetHeight()) << c.length;
    }
    // Going from 300 bytes back to 20 shows that the format also shrinks: Lines returns two rows,
    // of 14 and 6 bytes.
    dialog.SetContent(std::string(20, 'a').c_str(), nullptr);
    EXPECT_EQ((std::vector<std::string>{std::string(14, 'a'), std::string(6, 'a')}), Lines(dialog));
}

TEST_F(WindowTest, ARepeatedTextIsLaidOutOnce)
{
    QDialog dialog(0, 0, 120, 40, nullptr);
    dialog.SetContent("提示", nullptr);
    ASSERT_NE(nullptr, dialog.m_pTextLayer);
    // The odd pixel is a marker. It survives as long as the layer is not drawn again, so it
    // outlives the repeated text and is wiped by a different one.
    dialog.m_pTextLayer->SetPixel(0, 0, 0x1234);
    dialog.SetContent("提示", nullptr);
    EXPECT_EQ(0x1234, dialog.m_pTextLayer->GetPixel(0, 0));
    dialog.SetContent("别的", nullptr);
    EXPECT_EQ(COLOR_KEY, dialog.m_pTextLayer->GetPixel(0, 0));

    dialog.SetContent("", nullptr);
    EXPECT_EQ(AREA_HIDE, dialog.m_dwState);
    EXPECT_STREQ("", dialog.m_szLastText);
}

TEST_F(WindowTest, TheLinesAreCentredWithAnOutline)
{
    QDialog dialog(0, 0, 120, 40, nullptr);
    dialog.SetContent("ab", nullptr);
    // One line of 12 + 1 rows in 40: y 13; "ab" 12 wide in 120: x 54.
    EXPECT_EQ(0x7FFF, dialog.m_pTextLayer->GetPixel(54, 13));
    // The scene's renderer inks only the top-left pixel of a cell, so the four neighbours can only
    // hold the black outline. The "b" starts at x 60, too far away to touch them.
    for (auto [x, y] : {std::pair{53, 13}, {55, 13}, {54, 12}, {54, 14}})
        EXPECT_EQ(0, dialog.m_pTextLayer->GetPixel(x, y)) << x << "," << y;
}

TEST_F(WindowTest, APicturePulsesBetween8And32)
{
    QDialog dialog(0, 0, 120, 80, nullptr);
    char picture[] = "Picture000";
    dialog.SetContent("", picture);
    EXPECT_STREQ("Picture000", dialog.m_szPicture);
    // The 60 x 30 picture in a 120 x 80 canvas starts at x (120 - 60) / 2 = 30 and y 80 - 30 = 50,
    // so row 49 is still transparent.
    EXPECT_EQ(0x7C00, dialog.m_pCanvas->GetPixel(30, 50));  // centred at the bottom
    EXPECT_EQ(COLOR_KEY, dialog.m_pCanvas->GetPixel(30, 49));
    std::vector<int> levels;
    for (int step = 0; step < 30; ++step)
    {
        dialog.Show(&Render());  // starts the clock
        // 51 ms are enough for one step of the pulse, which changes the level by 2.
        Now() += 51;
        dialog.Show(&Render());
        levels.push_back(dialog.m_nPulse);
    }
    EXPECT_EQ(32, *std::max_element(levels.begin(), levels.end()));
    // The first 16 levels are left out because the pulse climbs from 2 there, below its later
    // minimum.
    EXPECT_EQ(8, *std::min_element(levels.begin() + 16, levels.end()));
    EXPECT_EQ(2, levels[0]);
    EXPECT_EQ(30, levels[16]);
    // The level reaches 32 at index 15, then falls by 2 a step: 30 at 16 and 30 - 2 * 11 = 8 at
    // 27, where it turns again.
    EXPECT_EQ(8, levels[27]);
    EXPECT_EQ(10, levels[28]);
}

}  // namespace
