// The stage of the person tests: the widget scene whose packs hold the
// equipment pictures of person 0 (six parts of kind 0, groups 0 and 1,
// eight directions), a map that answers what persons ask of it, and the
// widgets' clock that the test turns.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Controls/Dialog.h"
#include "GUI/MAP/Equipment/EquipPool.h"
#include "GUI/MAP/Persons/MapPlayer.h"
#include "GUI/MAP/Persons/PersonAnimation.h"
#include "MapFixtures.h"
#include "WidgetScene.h"

namespace fixture {

// Colours of a part's picture: its base colour and the blue channel that
// decides how much of the person's tint shows through.
struct PartLook
{
    uint16_t colour;  // RGB555 without blue
    uint16_t blue;
};

// The six parts as a figure in a 7 x 7-cell picture standing on column 3,
// row 5: 0 body, 1 legs, 2 head, 3 shadow, 4 cape, 5 hat. Pixel (x, y) of
// the part, or false where the part has none.
inline bool PartCovers(long part, int direction, int x, int y, int width, int height)
{
    const double u = width / 7.0, v = height / 7.0;
    const double cx = 3.5 * u, feet = 5.6 * v;
    auto inEllipse = [&](double ex, double ey, double rx, double ry) {
        const double dx = (x + 0.5 - ex) / rx, dy = (y + 0.5 - ey) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    // Faces to the right for directions 1 to 3, to the left for 5 to 7.
    const double lean = direction >= 1 && direction <= 3 ? 0.25 * u : direction >= 5 ? -0.25 * u : 0;
    switch (part)
    {
    case 0: return inEllipse(cx, feet - 2.0 * v, 0.85 * u, 1.1 * v);
    case 1: return y >= feet - 1.2 * v && y < feet && (std::abs(x + 0.5 - (cx - 0.35 * u)) < 0.22 * u ||
                                                       std::abs(x + 0.5 - (cx + 0.35 * u)) < 0.22 * u);
    case 2: return inEllipse(cx + lean, feet - 3.6 * v, 0.6 * u, 0.6 * v);
    case 3: return inEllipse(cx, feet, 1.2 * u, 0.3 * v);
    case 4: return inEllipse(cx - lean, feet - 1.7 * v, 1.05 * u, 1.3 * v) && y > feet - 2.8 * v;
    case 5: return y >= feet - 4.9 * v && y < feet - 4.1 * v &&
                   std::abs(x + 0.5 - cx - lean) < (y - (feet - 4.9 * v)) * 0.9 + 1;
    default: return false;
    }
}

inline PartLook LookOf(long part)
{
    switch (part)
    {
    case 0: return {12 << 10 | 12 << 5, 28};  // body: mostly the tint
    case 1: return {6 << 10 | 5 << 5, 4};     // legs: dark, little tint
    case 2: return {30 << 10 | 24 << 5, 0};   // head: skin, no tint
    case 3: return {3 << 10 | 3 << 5, 0};     // shadow
    case 4: return {18 << 10 | 18 << 5, 31};  // cape: all tint
    default: return {28 << 10 | 26 << 5, 6};  // hat: gold
    }
}

// The base picture (layer 1) or the tint layer (layer 2) of a part: DLE
// runs of the pixels the part covers, opaque. Each frame is a shade
// greener than the one before.
inline std::vector<uint8_t> PartPicture(long part, int direction, int frame, int layer, int width, int height)
{
    const PartLook look = LookOf(part);
    std::vector<std::vector<DleRun>> rows(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (!PartCovers(part, direction, x, y, width, height))
                continue;
            // A darker edge on the side away from the light.
            const uint16_t shade = x > width / 2 + 6 ? 2 << 10 | 2 << 5 : 0;
            const uint16_t colour = static_cast<uint16_t>(look.colour - shade + (frame << 5));
            const uint16_t pixel = layer == 1 ? static_cast<uint16_t>(colour | look.blue) : 0x7FFF;
            if (rows[y].empty() || rows[y].back().x + rows[y].back().pixels.size() != static_cast<size_t>(x))
                rows[y].push_back(DleRun{static_cast<uint16_t>(x), {}, {}});
            rows[y].back().pixels.push_back(pixel);
            rows[y].back().transparency.push_back(0);
        }
    return DleImage(static_cast<uint16_t>(width), rows);
}

// Every picture of the person's six parts of kind 0: groups 0 and 1,
// eight directions, frames frames; parts listed in missingFirst lack their
// first picture.
inline std::vector<PackBytes> PersonPictures(long person, int frames, int width, int height,
                                             const std::vector<long>& missingFirst = {})
{
    std::vector<PackBytes> out;
    for (long part = 0; part < kEquipParts; ++part)
        for (long group : {0L, 1L})
            for (int d = 0; d < kPlayerDirections; ++d)
                for (int f = 0; f < frames; ++f)
                {
                    bool missing = false;
                    for (long m : missingFirst)
                        missing = missing || (m == part && d == 0 && f == 0);
                    if (missing)
                        continue;
                    for (int layer : {1, 2})
                    {
                        const std::vector<uint8_t> bytes = PartPicture(part, d, f, layer, width, height);
                        out.push_back({EquipName(d, layer, group, person, part, 0, f),
                                       std::string(bytes.begin(), bytes.end())});
                    }
                }
    return out;
}

// The speech bubbles' frames: dark panels the size of their text.
inline std::vector<PackImage> BubbleFrames()
{
    std::vector<PackImage> frames;
    for (int i = 0; i < kDialogFormatCount; ++i)
    {
        const int height = 12 + 13 * g_DialogFormats[i].nRows;
        const int width = 8 + 6 * g_DialogFormats[i].nCols;
        const int top = (120 - height) / 2;
        frames.push_back({g_DialogFormats[i].szFrameID, 128, 120, [=](int x, int y) {
                              const bool inside =
                                  y >= top && y < top + height && x >= (128 - width) / 2 && x < (128 + width) / 2;
                              return inside ? static_cast<uint16_t>(2 << 10 | 3 << 5 | 8) : COLOR_KEY;
                          }});
    }
    return frames;
}

// The white pixels of a bubble's text on the surface.
inline int BubbleInk(SURFACE& surface, const QDialog& bubble)
{
    const RECT area = bubble.m_rcArea;
    int inked = 0;
    for (int y = std::max(0, static_cast<int>(area.top)); y < area.bottom; ++y)
        for (int x = std::max(0, static_cast<int>(area.left)); x < area.right; ++x)
            inked += surface.GetPixel(x, y) == 0x7FFF;
    return inked;
}

class PersonScene : public WidgetScene
{
public:
    std::vector<PackBytes> Resources() override { return PersonPictures(0, 2, 28, 28); }

    void SetUp() override
    {
        WidgetScene::SetUp();
        engine::ResetPersonAnimation();
        map.width = 800;
        map.height = 600;
        map.grid.assign(40 * 30, 0);
    }
    void TearDown() override
    {
        CEquipPool::ReleaseAll();
        WidgetScene::TearDown();
    }

    // A person of the map, initialised and turned to face up.
    std::unique_ptr<CMapPlayer> NewPerson(long id = 1, const char* name = "路人")
    {
        auto person = std::make_unique<CMapPlayer>();
        EXPECT_TRUE(person->Init(id, name, &map, nullptr));
        person->SetDirection(0);
        return person;
    }

    // Frames of the person, as the map view draws it.
    void Frames(CMapPlayer& person, int count)
    {
        for (int i = 0; i < count; ++i)
            person.Show(&Render(), false);
    }

    TestScene map;
};

}  // namespace fixture
