// Persons as a player sees them: tinted figures on a ground, one
// highlighted, with Chinese speech bubbles drawn by the frame, saved as
// pictures/engine-map-persons.bmp in the build folder; and the sound
// buffers of map objects on the null sound device.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DibSurface.h"
#include "GUI/Controls/Dialog.h"
#include "GUI/MAP/Equipment/PlayerEquip.h"
#include "PersonScene.h"
#include "Sound/SoundSlots.h"
#include "SurfacePicture.h"

namespace {

class PersonPictureTest : public fixture::PersonScene
{
public:
    std::vector<fixture::PackBytes> Resources() override { return fixture::PersonPictures(0, 1, 140, 140); }

    std::vector<fixture::PackImage> Images() override { return fixture::BubbleFrames(); }

    // Grass in tiles of one cell, a shade lighter every other tile.
    void Ground()
    {
        for (int y = 0; y < Render().GetHeight(); ++y)
            for (int x = 0; x < Render().GetWidth(); ++x)
            {
                const int light = ((x / 20 + y / 20) & 1) + (y * 3 / Render().GetHeight());
                Render().SetPixel(x, y, static_cast<uint16_t>((5 + light) << 10 | (11 + light) << 5 | (4 + light)));
            }
    }
};

class SoundyObject : public CMapObject
{
public:
    int Count() const { return m_nSoundCount; }
    DxSoundBuffer* Buffer(int i) { return &m_pSoundBuffers[i]; }
};

}  // namespace

TEST_F(PersonPictureTest, TintedPersonsWithChineseBubbles)
{
    UseSystemGlyphs();
    std::vector<std::unique_ptr<CMapPlayer>> persons;
    struct Figure
    {
        int column, row, direction;
        PIXEL tint;
        bool highlight;
        const char* says;
    };
    const Figure figures[] = {
        {5, 9, 3, PIXEL(128, 0, 128), false, CMapPlayer::kChatter[2]},
        {11, 9, 4, PIXEL(0, 112, 200), false, CMapPlayer::kCallText},
        {17, 9, 6, PIXEL(128, 0, 128), true, "好"},
    };
    for (const Figure& f : figures)
    {
        auto person = NewPerson(static_cast<long>(persons.size() + 1));
        person->QuickMove(f.column, f.row);
        person->SetDirection(f.direction);
        person->SetHighLight(f.highlight);
        for (CPlayerEquip* equip : person->GetEquipList().GetEquipList())
            equip->SetCurColor(f.tint);
        person->GetBubble()->SetContent(f.says, nullptr);
        persons.push_back(std::move(person));
    }

    Ground();
    for (auto& person : persons)
        person->Show(&Render(), false);
    Frame().ShowAll(&Render());

    // The part of the screen with the persons, as a picture.
    DIBSURFACE shot(440, 250);
    shot.Initialize();
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            shot.SetPixel(x, y, Render().GetPixel(x + 20, y + 20));
    ASSERT_TRUE(fixture::SavePicture(shot, "engine-map-persons"));
    const std::filesystem::path folder = MAP_PICTURES;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file("pictures/engine-map-persons.bmp", folder / "engine-map-persons.bmp",
                               std::filesystem::copy_options::overwrite_existing);

    // The first person's cape (all tint) is purple; the second's blue.
    auto capeOf = [&](CMapPlayer& person) {
        const RECT area = person.GetRelativeArea();
        return Render().GetPixel(area.left + 70 - 15, area.top + 95);
    };
    EXPECT_GT(capeOf(*persons[0]).GetRed(), 12);
    EXPECT_GT(capeOf(*persons[0]).GetBlue(), 12);
    EXPECT_LT(capeOf(*persons[0]).GetGreen(), 4);
    EXPECT_GT(capeOf(*persons[1]).GetBlue(), capeOf(*persons[1]).GetRed() + 8);
    // The bubbles' white ink reached the screen above the persons.
    for (auto& person : persons)
        EXPECT_GT(fixture::BubbleInk(Render(), *person->GetBubble()), 20) << person->GetId();
}

TEST_F(PersonPictureTest, MapObjectsGetSoundBuffersOnTheEnginesDevice)
{
    ASSERT_TRUE(AfxCreateSound(AfxGetViewManager()->GetMainWnd()));
    SoundyObject object;
    EXPECT_TRUE(object.LoadSound("unused", 3));
    ASSERT_EQ(object.Count(), 3);
    const std::string wave = std::string(MAP_SOUNDS) + "\\mono8.wav";
    EXPECT_EQ(object.Buffer(2)->Load(wave.c_str()), 1);
    EXPECT_EQ(object.Buffer(2)->Play(0, 0, 0), 1);
    EXPECT_EQ(object.Buffer(0)->GetEntryCount(), 0);
    // Loading again replaces the buffers.
    EXPECT_TRUE(object.LoadSound("unused", 1));
    EXPECT_EQ(object.Count(), 1);
    EXPECT_FALSE(object.LoadSound("unused", -1));
    EXPECT_EQ(object.Count(), 0);
    engine::FreeSound();
}
