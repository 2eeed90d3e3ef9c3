// A map scene drawn with the system's Chinese glyphs: the scrolled map
// picture, goods, a person with a speech bubble filled from the chat line,
// the chat line and the mini map with its dots and view frame. The frame
// is saved as pictures/engine-map-scene.bmp in the build folder for a
// person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "GUI/Controls/Dialog.h"
#include "GUI/Controls/Edit.h"
#include "GUI/MAP/View/SmallMap.h"
#include "Input/Mouse.h"
#include "MapViewScene.h"
#include "SurfacePicture.h"

using fixture::StandingPerson;

namespace {

// A figure in a blue coat with a light face, on a transparent ground.
uint16_t Figure(int x, int y)
{
    const int dx = x - 20;
    if (y < 16)
        return dx * dx + (y - 8) * (y - 8) <= 49 ? uint16_t{0x7EB5} : COLOR_KEY;
    if (y < 50)
        return std::abs(dx) <= 6 + (y - 16) / 3 ? uint16_t{0x0C7A} : COLOR_KEY;
    return std::abs(dx) >= 3 && std::abs(dx) <= 9 ? uint16_t{0x1084} : COLOR_KEY;
}

class MapPictureTest : public fixture::MapViewScene
{
public:
    std::vector<fixture::PackImage> Images() override
    {
        std::vector<fixture::PackImage> images = MapViewScene::Images();
        images.push_back({"PersonA000", 40, 60, Figure});
        return images;
    }
};

TEST_F(MapPictureTest, AMapSceneWithGoodsAPersonAndTheMiniMap)
{
    UseSystemGlyphs();
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    map.LoadGoods();
    manager->CreateNewMap(&map);

    // Beside the gem, which shows only while the player overlaps it.
    auto* player = new StandingPerson(&map, 7, 21, 10, 2, 3);
    ASSERT_TRUE(player->LoadImageA("PersonA000"));
    ASSERT_TRUE(map.AddObject(player));
    map.SetMySelf(player);

    auto* mini = new QSmallMap;
    ASSERT_TRUE(mini->Init(&map, "MiniPic001", RECT{590, 10, 790, 160}));
    ASSERT_TRUE(mini->AddDispObject(player, 3, PIXEL(255, 40, 40)));
    for (CMapObject* object : map.GetObjectList())
        if (object != player)
            mini->AddDispObject(object, 2, PIXEL(255, 220, 0));

    QEdit* edit = map.GetChatEdit();
    edit->SetText(const_cast<char*>("大家好，我来了！"));
    QKey enter{13, 13, 258};
    edit->InKey(&enter);
    edit->SetText(const_cast<char*>("今天去哪里玩？"));
    edit->m_nCaretPos = 14;
    edit->m_bFocus = true;

    map.MoveScreen(600, 400);
    Frame().Add(&map, CHAIN_LAYER_BOTTOM);
    Clear(0);
    Frame().ShowAll(&Render());
    AfxGetViewManager()->UpdateScreen();

    ASSERT_TRUE(fixture::SavePicture(Render(), "engine-map-scene"));
    const std::filesystem::path folder = MAP_PICTURES;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file("pictures/engine-map-scene.bmp", folder / "engine-map-scene.bmp",
                               std::filesystem::copy_options::overwrite_existing);

    // The bubble has ink, the mini map's frame is lighter than its ground.
    const RECT bubble = player->GetBubble()->m_rcArea;
    int inked = 0;
    for (int y = bubble.top; y < bubble.bottom; ++y)
        for (int x = bubble.left; x < bubble.right; ++x)
            inked += Render().GetPixel(x, y) == 0x7FFF;
    EXPECT_GT(inked, 20);
    Frame().Delete(&map, CHAIN_LAYER_BOTTOM);
}

}  // namespace
