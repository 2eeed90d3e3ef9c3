// The stage of the map view tests: the widget stage (packs, view manager,
// mouse, clock) plus a game database with map and goods rows, the map
// files of make_map_fixtures.py in the folder "data", and a stand-in for
// the map manager that holds the tables and the current map.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GUI/MAP/Objects/MapObject.h"
#include "GUI/MAP/View/Map.h"
#include "GUI/MAP/View/MapViewHost.h"
#include "Pack/WorldTables.h"
#include "WidgetScene.h"

namespace fixture {

// The map manager as the map view sees it.
class TestMapHost : public CMapViewHost
{
public:
    CMapDataBase* GetMapDbb() const override { return maps.get(); }
    CGoodsDataBase* GetGoodsDbb() const override { return goods.get(); }
    QMap* GetCurMap() const override { return current; }
    void SetViewRect(const RECT& rect) override { viewRects.push_back(rect); }

    std::unique_ptr<CMapDataBase> maps;
    std::unique_ptr<CGoodsDataBase> goods;
    QMap* current = nullptr;
    std::vector<RECT> viewRects;
};

// A plain object of a given picture rectangle in cells, standing on the
// cell below its bottom-left corner's cell; it records when it is drawn.
class StandingObject : public CMapObject
{
public:
    StandingObject(QMap* map, long id, int column, int row, int widthCells = 2, int heightCells = 2,
                   std::vector<CMapObject*>* drawn = nullptr);
    void Show(SURFACE* target, bool alpha) override;
    // Persons make a speech bubble; so can this object.
    void MakeBubble();
    void SetType(enMapObjectType type) { m_eType = type; }

private:
    std::vector<CMapObject*>* m_pDrawn;
};

class MapViewScene : public WidgetScene
{
public:
    void SetUp() override;
    void TearDown() override;
    std::vector<PackImage> Images() override;

    // The statements that fill MAPTABLE and GOODSTABLE.
    virtual std::string WorldRows();

    TestMapHost host;
};

}  // namespace fixture
