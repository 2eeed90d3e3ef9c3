// A game screen of every widget drawn with the system's Chinese glyphs:
// a window with buttons, a menu, an edit box with its caret, a gauge, a
// list, a dialog, sprites, and the cursor with its tip box. The frame is
// saved as pictures/engine-widget-scene.bmp in the build folder for a
// person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GUI/Animation/Energy.h"
#include "GUI/Animation/FaderText.h"
#include "GUI/Animation/Sprite.h"
#include "GUI/Controls/BtMenu.h"
#include "GUI/Controls/Button.h"
#include "GUI/Controls/Dialog.h"
#include "GUI/Controls/Edit.h"
#include "GUI/Controls/List.h"
#include "GUI/Controls/Window.h"
#include "SurfacePicture.h"
#include "WidgetScene.h"

namespace {

// A vertical shade of the colour, lighter at the top.
fixture::PackImage Shaded(const std::string& id, int width, int height, int r, int g, int b)
{
    // The lift falls from 8 in the top row to 1 in the last one of these images. Each channel
    // stops at 31, the most its five bits hold: 26 + 8 would otherwise spill into the next
    // channel. The lambda copies its captures because it is called after Shaded has returned.
    return {id, width, height, [=](int, int y) {
                const int lift = 8 - 8 * y / height;
                auto channel = [&](int c) { return std::min(c + lift, 31); };
                return static_cast<uint16_t>(channel(r) << 10 | channel(g) << 5 | channel(b));
            }};
}

// Supplies images whose sizes fit the rectangles that the test gives its widgets, since both ends
// of a rectangle count: a button from 40 to 129 is 90 wide.
class PictureTest : public fixture::WidgetScene
{
public:
    std::vector<fixture::PackImage> Images() override
    {
        std::vector<fixture::PackImage> images{Shaded("PanelBg000", 360, 250, 4, 6, 10),
                                               Shaded("ListBack00", 170, 130, 3, 5, 8),
                                               Shaded("PPlyDlg001", 140, 44, 2, 2, 6),
                                               Shaded("GaugeBck00", 16, 73, 6, 6, 6)};
        char id[16];
        const int shades[3][3] = {{4, 10, 20}, {8, 16, 26}, {2, 6, 14}};
        for (const char* name : {"OkButton0", "MenuItem0", "ListRow00"})
            for (int i = 0; i < 3; ++i)
            {
                std::snprintf(id, sizeof id, "%s%d", name, i);
                // The first letter of the name picks the size: 'O' is 90 x 26, 'M' 150 x 26 and
                // 'L' 150 x 22.
                const int width = name[0] == 'O' ? 90 : 150;
                images.push_back(Shaded(id, width, name[0] == 'L' ? 22 : 26, shades[i][0], shades[i][1], shades[i][2]));
            }
        for (int i = 0; i < 3; ++i)
        {
            std::snprintf(id, sizeof id, "EditCurs%02d", i);
            images.push_back(fixture::Plain(id, 2, 14, i == 2 ? 0x4210 : 0x7FFF));
        }
        for (int i = 0; i < 4; ++i)
        {
            std::snprintf(id, sizeof id, "GaugeBar%02d", i);
            images.push_back(Shaded(id, 14, 71, 20 + 2 * i, 3, 3));
        }
        for (int i = 0; i < 3; ++i)
        {
            std::snprintf(id, sizeof id, "Star0000%02d", i);
            const int size = 8 + 4 * i;
            images.push_back({id, 24, 24, [size](int x, int y) {
                                  // A diamond around (12, 12): a pixel is yellow when its
                                  // horizontal and vertical distances add up to at most 8, 12 or
                                  // 16, so the star grows from frame to frame.
                                  return std::abs(x - 12) + std::abs(y - 12) <= size ? uint16_t{0x7FE0} : COLOR_KEY;
                              }});
        }
        // The cursor: an arrow, the same in every frame; its shadows grey.
        for (int i = 0; i < 18; ++i)
        {
            std::snprintf(id, sizeof id, "Pointer0%02d", i);
            const uint16_t colour = i >= 16 ? 0 : (i == 15 ? 0x7F00 : 0x7FFF);
            images.push_back({id, 12, 18, [colour](int x, int y) {
                                  // Row y is opaque from x 0 to y * 2 / 3, so the arrow widens
                                  // downwards to x 10 in row 16. Row 17 stays transparent. The
                                  // left, slanted and bottom edges are black, which keeps the
                                  // arrow visible on light ground.
                                  if (x > y * 2 / 3 || y > 16)
                                      return COLOR_KEY;
                                  return x == 0 || x == y * 2 / 3 || y == 16 ? uint16_t{0} : colour;
                              }});
        }
        return images;
    }
    std::vector<fixture::AniRow> Animations() override
    {
        return {{"Star000000", 100, 3, 0, 0, false}, {"Star000001", 100, 3, 0, 0, false},
                {"Star000002", 100, 3, 0, 0, false}};
    }
};

TEST_F(PictureTest, AScreenOfEveryWidget)
{
    // SetUp installed a renderer that inks one pixel per cell. It is replaced before any widget
    // lays out its text.
    UseSystemGlyphs();
    Clear(0x0842);
    char tip[] = "确定并进入游戏";
    char none[] = "";

    char panelId[] = "PanelBg000";
    // The zero right and bottom edges do not matter: the window takes its image's size and reaches
    // to (379, 269).
    QWindow panel(20, 20, 0, 0, panelId, 1);
    QButton ok(RECT{40, 220, 129, 245}, "确定", tip, "OkButton0");
    QButton cancel(RECT{150, 220, 239, 245}, "取消", none, "OkButton0");
    cancel.Enable(false);

    InItem items[3] = {};
    const char* captions[] = {"开始游戏", "游戏设置", "退出大厅"};
    for (int i = 0; i < 3; ++i)
    {
        std::snprintf(items[i].szCaption, sizeof items[i].szCaption, "%s", captions[i]);
        std::snprintf(items[i].szImageID, sizeof items[i].szImageID, "%s", "MenuItem0");
        // The item rectangles start from 0 and lie 32 apart, each 26 high, which leaves 6 rows
        // between them. Move then puts the menu in its place.
        items[i].rcItem = RECT{0, 32 * i, 149, 32 * i + 25};
        items[i].nID = i;
    }
    QBtMenu menu(3, items);
    menu.Move(40, 50);
    menu.m_bUnfold = false;

    char caret[] = "EditCurs0";
    unsigned char text[] = "你好，欢迎来到游戏大厅";
    QEdit edit(40, 160, 340, 180, 60, caret, text);
    // The text has 11 characters of two bytes each in GBK, so position 22 is its end.
    edit.m_nCaretPos = 22;
    edit.m_bFocus = true;

    char back[] = "GaugeBck00";
    // The rectangle is 14 x 71, the size of the GaugeBar images. The back image is two pixels
    // larger each way.
    QEnergy gauge(320, 50, 333, 120);
    ASSERT_TRUE(gauge.LoadImages("GaugeBar", nullptr, back));
    gauge.SetEnergy(130);

    char rowImage[] = "ListRow00";
    char listBack[] = "ListBack00";
    QList list(RECT{420, 20, 589, 149}, RECT{430, 25, 579, 140}, QPoint{0, 0}, rowImage, listBack, false);
    list.m_nRowHeight = 24;
    list.m_nPageRows = 5;
    const char* players[] = {"玩家：小明", "玩家：小红", "玩家：老王", "观众：阿强"};
    for (const char* player : players)
    {
        char name[32];
        std::snprintf(name, sizeof name, "%s", player);
        list.Add(name, none, 0);
    }
    list.m_nFontSize = 12;
    list.Refresh(false, false);

    QDialog dialog(440, 200, 580, 244, nullptr);
    // This has to be set before SetContent, which chooses the dialog's format and frame from the
    // length of the text.
    dialog.m_bAutoSize = true;
    dialog.SetContent("欢迎来到游戏大厅！", nullptr);

    QSprite star(620, 40, 643, 63, false, true);
    ASSERT_TRUE(star.LoadImages("Star0000", 0, false));
    star.SetNowp(2);

    for (QArea* area : std::vector<QArea*>{&panel, &ok, &cancel, &menu, &edit, &gauge, &star})
        Frame().Add(area, CHAIN_LAYER_BOTTOM);
    Frame().Add(&list, CHAIN_LAYER_MIDDLE);
    Frame().Add(&dialog, CHAIN_LAYER_TOP);
    // The other widgets are locals, which leave the frame when they are destroyed at the end of
    // the test body. This one is on the heap and is left to the frame, which TearDown empties.
    auto* score = new QFaderText(const_cast<char*>("+100 分"), 680, 120, 0xFFD000, 0, 16, 100);
    Frame().Add(score, CHAIN_LAYER_TOP);
    for (int i = 0; i < 40; ++i)
        score->Show(&Render());  // faded in and sunk; drawn again below

    m_pMouse->LoadCursorA("Pointer0");
    // The point lies inside the OK button (40 to 129, 220 to 245), so RefreshAll makes that button
    // the current area and its tip the one to show.
    PlaceMouse(100, 243);
    Frame().RefreshAll();
    ASSERT_EQ(&ok, AfxGetNowArea());
    // Moves the widgets' clock just past four of the star's 100 ms delays.
    Now() += 401;
    // Wipes what the forty calls of score->Show left on the surface.
    Clear(0x0842);
    Frame().ShowAll(&Render());
    // The cursor comes after ShowAll so that it and its tip box lie over the widgets.
    m_pMouse->Show();
    AfxGetViewManager()->UpdateScreen();

    ASSERT_TRUE(fixture::SavePicture(Render(), "engine-widget-scene"));
    const std::filesystem::path folder = WIDGET_PICTURES;
    // The picture was saved under the scene's private folder, so it is copied to a lasting one.
    // Without overwrite_existing the copy would fail on the second run.
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file("pictures/engine-widget-scene.bmp", folder / "engine-widget-scene.bmp",
                               std::filesystem::copy_options::overwrite_existing);

    // Text reached the screen: the dialog and the tip box have light ink.
    auto inked = [&](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                count += Render().GetPixel(x, y) == 0x7FFF;
        return count;
    };
    // The dialog's background cannot be counted as ink: its lightest row has the channels 10, 10
    // and 14, far below white.
    EXPECT_GT(inked(440, 200, 580, 244), 20);
    EXPECT_GT(inked(100, 243, 220, 283), 20);
}

}  // namespace
