// The stage of the map view tests: the widget stage (packs, view manager,
// mouse, clock) plus a game database with map and goods rows, the map
// files of make_map_fixtures.py in the folder "data", and the map manager
// initialised over that database.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GUI/MAP/Manager/MapManager.h"
#include "GUI/MAP/Objects/MapObject.h"
#include "GUI/MAP/Persons/MapPlayer.h"
#include "GUI/MAP/View/Map.h"
#include "WidgetScene.h"

class CPathFinder;

namespace fixture {

// Where an object of widthCells x heightCells cells stands: on the cell
// below its bottom-left corner's cell.
struct Footprint
{
    POINT now;
    POINT draw;
    RECT area;
};
Footprint StandingFootprint(int unit, int column, int row, int widthCells, int heightCells);

// A plain object of a given picture rectangle in cells, standing on the
// cell below its bottom-left corner's cell; it records when it is drawn.
class StandingObject : public CMapObject
{
public:
    StandingObject(QMap* map, long id, int column, int row, int widthCells = 2, int heightCells = 2,
                   std::vector<CMapObject*>* drawn = nullptr);
    void Show(SURFACE* target, bool alpha) override;
    void SetType(enMapObjectType type) { m_eType = type; }

private:
    std::vector<CMapObject*>* m_pDrawn;
};

// A person with the same picture rectangle as StandingObject (without
// equipment pictures it draws nothing of its own).
class StandingPerson : public CMapPlayer
{
public:
    StandingPerson(QMap* map, long id, int column, int row, int widthCells = 2, int heightCells = 2);
    CPathFinder& Finder() { return *m_pPathFinder; }
};

class MapViewScene : public WidgetScene
{
public:
    void SetUp() override;
    void TearDown() override;
    std::vector<PackImage> Images() override;

    // The statements that fill MAPTABLE and GOODSTABLE.
    virtual std::string WorldRows();

    CMapManager* manager = nullptr;
};

}  // namespace fixture
