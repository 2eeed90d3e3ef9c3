// The map tests' world: a game whose pack holds DLE equipment pictures and
// packed frames, the view manager over it, a clock the test turns, and a
// map view that only answers what objects ask of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/SingletonSlots.h"
#include "Engine/UserMessage.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/Area.h"
#include "GUI/MAP/Equipment/EquipPool.h"
#include "GUI/MAP/Manager/MapManager.h"
#include "GUI/MAP/Objects/MapObject.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "GUI/MAP/View/Map.h"
#include "Image/SurfaceManager.h"
#include "ImagePack.h"

namespace fixture {

using Resources = std::map<std::string, std::vector<uint8_t>>;

// One run of a DLE row: its first column, pixels and transparency bytes.
struct DleRun
{
    uint16_t x;
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> transparency;
};

// A DLE image as the packs hold it: each row a byte count and its runs
// ended by 0xFEFE, or 0xFFFF for a row without runs.
inline std::vector<uint8_t> DleImage(uint16_t width, const std::vector<std::vector<DleRun>>& rows)
{
    std::vector<uint8_t> bytes = Words({width, static_cast<uint16_t>(rows.size())});
    for (const auto& runs : rows)
    {
        if (runs.empty())
        {
            auto empty = Words({0xFFFF});
            bytes.insert(bytes.end(), empty.begin(), empty.end());
            continue;
        }
        std::vector<uint8_t> row;
        for (const DleRun& run : runs)
        {
            auto head = Words({run.x, static_cast<uint16_t>(run.pixels.size())});
            row.insert(row.end(), head.begin(), head.end());
            for (uint16_t p : run.pixels)
            {
                auto word = Words({p});
                row.insert(row.end(), word.begin(), word.end());
            }
            row.insert(row.end(), run.transparency.begin(), run.transparency.end());
        }
        auto end = Words({0xFEFE});
        row.insert(row.end(), end.begin(), end.end());
        auto count = Words({static_cast<uint16_t>(row.size())});
        bytes.insert(bytes.end(), count.begin(), count.end());
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

// The blue channels of every base picture, left to right: they become the
// tint layer's opacity.
inline const std::vector<uint16_t> kBaseBlues = {0, 16, 31};

// Base picture of direction d, frame f: one row, red d and green f, the
// blues above, all opaque. Tint layer: white, opaque, then a clear pixel.
inline std::vector<uint8_t> BasePicture(int d, int f)
{
    std::vector<uint16_t> pixels;
    for (uint16_t blue : kBaseBlues)
        pixels.push_back(static_cast<uint16_t>(d << 10 | f << 5 | blue));
    return DleImage(4, {{DleRun{0, pixels, {0, 0, 0}}}});
}

inline std::vector<uint8_t> TintPicture()
{
    return DleImage(4, {{DleRun{0, {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}, {0, 0, 0, 32}}}});
}

inline std::string EquipName(long d, int layer, long group, long person, long part, long kind, long f)
{
    char id[16];
    CEquipPool::EquipId(id, d, layer, group, person, part, kind, f);
    return id;
}

// Base and tint pictures of one equipment: framesOf[d] frames in direction d.
inline void AddEquipPictures(Resources& resources, long person, long group, long part, long kind,
                             const std::vector<int>& framesOf)
{
    for (int d = 0; d < static_cast<int>(framesOf.size()); ++d)
        for (int f = 0; f < framesOf[d]; ++f)
        {
            resources[EquipName(d, 1, group, person, part, kind, f)] = BasePicture(d, f);
            resources[EquipName(d, 2, group, person, part, kind, f)] = TintPicture();
        }
}

// The widgets' clock, which map timers and animation read, turned by the
// test.
class TestClock
{
public:
    TestClock() { m_previous = engine::SetWidgetClock(&Now); Time() = 1000; }
    ~TestClock() { engine::SetWidgetClock(m_previous); }
    static uint32_t& Time()
    {
        static uint32_t now = 0;
        return now;
    }
    void Advance(uint32_t milliseconds) { Time() += milliseconds; }

private:
    static uint32_t Now() { return Time(); }
    engine::MillisecondClock m_previous;
};

// While a stand-in map is built, the boxes of its chat line (whose
// pictures the tests' packs lack) are answered without showing them.
class QuietBoxes
{
protected:
    QuietBoxes() : m_previous(engine::SetMessageBoxHandler([](void*, const char*, const char*, unsigned) {
                       return engine::kAnswerOk;
                   }))
    {
    }
    void SpeakAgain() { engine::SetMessageBoxHandler(m_previous); }

private:
    engine::MessageBoxHandler m_previous;
};

// A map whose answers to what objects ask of it (unit size, scroll, size,
// grid and the player's person) the test sets; records removals.
class TestScene : private QuietBoxes, public QMap
{
public:
    TestScene() { SpeakAgain(); }
    int GetUnitSize() override { return unit; }
    int GetNowLeft() override { return left; }
    int GetNowTop() override { return top; }
    bool DelObject(CMapObject* object) override
    {
        removed.push_back(object);
        auto found = std::find(objects.begin(), objects.end(), object);
        if (found == objects.end())
            return false;
        objects.erase(found);
        engine::MapObjectLeaves(object);
        return true;
    }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    char* GetMapInfo() override { return grid.empty() ? nullptr : grid.data(); }
    CMapPlayer* GetMySelf() override { return mySelf; }
    void EnableAutoScroll(bool enable) override { autoScroll = enable; }
    void Show(SURFACE*) override { ++shown; }
    // The last listed object that is hit, as the map view searches.
    CMapObject* FindObject(int x, int y) override
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if ((*it)->IsPointed(x, y))
                return *it;
        return nullptr;
    }
    QArea& AsArea() override { return area; }

    int unit = 20;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<char> grid;
    CMapPlayer* mySelf = nullptr;
    bool autoScroll = false;
    int shown = 0;
    std::vector<CMapObject*> objects;  // not owned
    QArea area;
    std::vector<CMapObject*> removed;
};

// A private folder with the game, its pack and the view manager over it;
// the equipment pool is emptied afterwards.
class MapWorld
{
public:
    explicit MapWorld(Resources resources, const std::string& rows = "") : m_pack(std::move(resources), rows)
    {
        engine::ResourceSlot() = m_pack.Res();
        AfxCreateViewManager(800, 600, nullptr);
    }
    ~MapWorld()
    {
        CEquipPool::ReleaseAll();
        AfxDeleteViewManager();
        engine::ResourceSlot() = nullptr;
    }

private:
    TempFolder m_folder;
    BoxRecorder m_boxes;
    ImagePack m_pack;
};

}  // namespace fixture
