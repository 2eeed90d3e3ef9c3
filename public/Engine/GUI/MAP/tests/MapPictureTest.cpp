// The whole map scene as a player sees it, drawn by the map manager with
// the system's Chinese glyphs: the scrolled map picture, goods, tinted
// persons with speech bubbles (the player's filled from the chat line),
// the chat line and the mini map with its dots and view frame. The frame
// is saved as pictures/engine-map-scene.bmp in the build folder for a
// person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "GUI/Controls/Dialog.h"
#include "GUI/Controls/Edit.h"
#include "GUI/MAP/Equipment/PlayerEquip.h"
#include "GUI/MAP/View/SmallMap.h"
#include "Input/Mouse.h"
#include "MapViewScene.h"
#include "PersonScene.h"
#include "SurfacePicture.h"

namespace {

class MapPictureTest : public fixture::MapViewScene
{
public:
    std::vector<fixture::PackBytes> Resources() override { return fixture::PersonPictures(0, 1, 140, 140); }
    std::vector<fixture::PackImage> Images() override
    {
        std::vector<fixture::PackImage> images = MapViewScene::Images();
        for (fixture::PackImage& frame : fixture::BubbleFrames())
            images.push_back(std::move(frame));
        return images;
    }

    // A person of the map standing on the cell, facing the direction, in
    // the tint.
    CMapPlayer* AddPerson(QMap& map, long id, int column, int row, int direction, PIXEL tint)
    {
        auto* person = new CMapPlayer;
        EXPECT_TRUE(person->Init(id, "路人", &map, nullptr));
        person->QuickMove(column, row);
        person->SetDirection(direction);
        for (CPlayerEquip* equip : person->GetEquipList().GetEquipList())
            equip->SetCurColor(tint);
        EXPECT_TRUE(map.AddObject(person));
        return person;
    }
};

TEST_F(MapPictureTest, TheWholeMapSceneWithGoodsPersonsBubblesChatLineAndMiniMap)
{
    UseSystemGlyphs();
    engine::ResetPersonAnimation();
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    map.LoadGoods();
    ASSERT_TRUE(manager->CreateNewMap(&map));

    // The player's picture reaches the gem, which shows only while the
    // player overlaps it; two others further on.
    CMapPlayer* player = AddPerson(map, 1, 17, 12, 3, PIXEL(128, 0, 128));
    map.SetMySelf(player);
    CMapPlayer* walker = AddPerson(map, 2, 28, 22, 5, PIXEL(0, 112, 200));
    walker->GetBubble()->SetContent(CMapPlayer::kChatter[2], nullptr);
    CMapPlayer* guard = AddPerson(map, 3, 34, 16, 6, PIXEL(40, 160, 40));
    guard->SetHighLight(true);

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

    Clear(0);
    Frame().ShowAll(&Render());
    AfxGetViewManager()->UpdateScreen();

    ASSERT_TRUE(fixture::SavePicture(Render(), "engine-map-scene"));
    const std::filesystem::path folder = MAP_PICTURES;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file("pictures/engine-map-scene.bmp", folder / "engine-map-scene.bmp",
                               std::filesystem::copy_options::overwrite_existing);

    // The view followed the player as far as the map's corner; the gem the
    // player overlaps is drawn.
    EXPECT_EQ(0, map.GetNowLeft());
    EXPECT_EQ(0, map.GetNowTop());
    EXPECT_EQ(0x03FF, Render().GetPixel(420, 180));
    // The bubbles have ink.
    for (CMapPlayer* person : {player, walker})
        EXPECT_GT(fixture::BubbleInk(Render(), *person->GetBubble()), 20) << person->GetId();
}

}  // namespace
