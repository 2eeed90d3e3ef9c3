// The grid path finder: its documented ways on small grids, and on seeded
// open, blocked and maze grids against breadth-first search, the
// whole-grid sweep and the greedy walk of GridReference.h.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Engine/UserMessage.h"
#include "GUI/MAP/PathFinder.h"
#include "GridReference.h"

using reference::Cell;
using reference::Grid;

namespace {

// A grid drawn as rows of digits, each digit a cell value.
Grid Drawn(std::initializer_list<const char*> rows)
{
    Grid grid("drawn", static_cast<int>(std::string(*rows.begin()).size()), static_cast<int>(rows.size()));
    int y = 0;
    for (const char* row : rows)
    {
        for (int x = 0; x < grid.columns; ++x)
            grid.at(x, y) = static_cast<uint8_t>(row[x] - '0');
        ++y;
    }
    return grid;
}

POINT Point(const Cell& c)
{
    return POINT{c.x, c.y};
}

// Every cell GetNextPoint hands out, at most limit of them.
std::vector<Cell> Drain(CPathFinder& finder, size_t limit = 1000)
{
    std::vector<Cell> cells;
    POINT next{};
    while (cells.size() < limit && finder.GetNextPoint(next))
        cells.push_back(Cell{next.x, next.y});
    return cells;
}

std::string Describe(const std::vector<Cell>& cells)
{
    std::string text;
    for (const Cell& c : cells)
        text += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    return text;
}

// From one end to the other in single steps to the eight neighbours, over
// walkable cells between the ends.
bool IsWalkableWay(const Grid& grid, const std::vector<Cell>& way, const Cell& from, const Cell& to)
{
    if (way.empty() || !(way.front() == from) || !(way.back() == to))
        return false;
    for (size_t i = 1; i < way.size(); ++i)
    {
        const int dx = std::abs(way[i].x - way[i - 1].x), dy = std::abs(way[i].y - way[i - 1].y);
        if (dx > 1 || dy > 1 || dx + dy == 0 || (i + 1 < way.size() && grid.at(way[i]) != 0))
            return false;
    }
    return true;
}

struct Box
{
    bool owned;
    std::string text;
    std::string caption;
    unsigned style;
};

// Records the boxes shown while it lives.
class BoxRecorder
{
public:
    BoxRecorder() : m_previous(engine::SetMessageBoxHandler(Record)) { Boxes().clear(); }
    ~BoxRecorder() { engine::SetMessageBoxHandler(m_previous); }
    static std::vector<Box>& Boxes()
    {
        static std::vector<Box> boxes;
        return boxes;
    }

private:
    static int Record(void* owner, const char* text, const char* caption, unsigned style)
    {
        Boxes().push_back(Box{owner != nullptr, text, caption, style});
        return engine::kAnswerOk;
    }
    engine::MessageBoxHandler m_previous;
};

}  // namespace

TEST(PathFinder, FollowsTheWaveBackPreferringStraightSteps)
{
    Grid open = reference::OpenGrid(10, 8);
    const struct
    {
        Cell from, to;
        std::vector<Cell> path;
    } cases[] = {
        {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {{0, 0}, {2, 2}, {{0, 0}, {1, 1}, {2, 2}}},
        // Up and down before the sides, straight before diagonal.
        {{5, 5}, {3, 2}, {{5, 5}, {4, 4}, {3, 3}, {3, 2}}},
        {{0, 0}, {0, 0}, {{0, 0}}},  // a start on the target is no wave: straight stepping stays put
    };
    CPathFinder finder;
    finder.SetMapData(open.columns, open.rows, open.cells.data());
    for (const auto& c : cases)
    {
        ASSERT_EQ(finder.FindPath(Point(c.from), Point(c.to)), 1);
        EXPECT_EQ(Describe(Drain(finder, c.path.size())), Describe(c.path)) << Describe({c.from, c.to});
    }
    // Once the path is handed out there is no further point.
    ASSERT_EQ(finder.FindPath(POINT{0, 0}, POINT{3, 0}), 1);
    EXPECT_EQ(Drain(finder).size(), 4u);
    POINT next{};
    EXPECT_EQ(finder.GetNextPoint(next), 0);
}

TEST(PathFinder, NumbersTheWaves)
{
    Grid open = reference::OpenGrid(4, 3);
    CPathFinder finder;
    finder.SetMapData(4, 3, open.cells.data());
    ASSERT_EQ(finder.FindPath(POINT{0, 0}, POINT{3, 0}), 1);
    EXPECT_EQ(finder.WaveAt(POINT{0, 0}), 1);
    for (const POINT cell : {POINT{1, 0}, POINT{0, 1}, POINT{1, 1}})
        EXPECT_EQ(finder.WaveAt(cell), 2) << cell.x << "," << cell.y;
    EXPECT_EQ(finder.WaveAt(POINT{2, 0}), 3);
    EXPECT_EQ(finder.WaveAt(POINT{3, 0}), 4);
}

TEST(PathFinder, StepsStraightWhereNoWaveLeads)
{
    const struct
    {
        const char* why;
        Grid grid;
        Cell from, to;
        std::vector<Cell> steps;
    } cases[] = {
        {"target of value 1 with a way round it", Drawn({"000000", "000010", "000000"}), {0, 1}, {4, 1},
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"start of value 1", Drawn({"100", "000"}), {0, 0}, {2, 1}, {}},
        // Only a step from one row's end to the next row's start would join
        // the two open columns: no wave takes it. At the target the walker
        // stays.
        {"start in the last column", Drawn({"0220", "0220"}), {3, 0}, {0, 1},
         {{3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
        {"start in the first column", Drawn({"0220", "0220"}), {0, 1}, {3, 0},
         {{0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}}},
        // Diagonal, else sideways, else up or down into free cells; else on
        // anyway, through value 2, until a cell of value 1.
        {"target in a walled pocket",
         Drawn({"0000000",
                "0202111",
                "0002101",
                "0000111"}),
         {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {3, 2}}},
    };
    CPathFinder finder;
    for (const auto& c : cases)
    {
        Grid grid = c.grid;
        finder.SetMapData(grid.columns, grid.rows, grid.cells.data());
        ASSERT_EQ(finder.FindPath(Point(c.from), Point(c.to)), 1) << c.why;
        EXPECT_EQ(Describe(Drain(finder, 8)), Describe(c.steps)) << c.why;
    }
}

TEST(PathFinder, GivesUpTheFloodAfter126Waves)
{
    Grid corridor = reference::OpenGrid(200, 1);
    CPathFinder finder;
    finder.SetMapData(200, 1, corridor.cells.data());

    ASSERT_EQ(finder.FindPath(POINT{0, 0}, POINT{126, 0}), 1);
    EXPECT_EQ(finder.WaveAt(POINT{126, 0}), 127);
    EXPECT_EQ(Drain(finder).size(), 127u);  // a path: it ends

    ASSERT_EQ(finder.FindPath(POINT{0, 0}, POINT{127, 0}), 1);
    EXPECT_EQ(finder.WaveAt(POINT{127, 0}), 255);
    const std::vector<Cell> steps = Drain(finder, 130);
    ASSERT_EQ(steps.size(), 130u);  // straight stepping: the target comes again and again
    EXPECT_EQ(Describe({steps[127], steps[128], steps[129]}), "(127,0)(127,0)(127,0)");
}

TEST(PathFinder, RefusesEndsOutsideTheGrid)
{
    Grid open = reference::OpenGrid(5, 4);
    CPathFinder finder;
    finder.SetMapData(5, 4, open.cells.data());
    for (const auto& [from, to] : {std::pair{POINT{-1, 0}, POINT{1, 1}}, std::pair{POINT{0, 4}, POINT{1, 1}},
                                   std::pair{POINT{1, 1}, POINT{5, 0}}, std::pair{POINT{1, 1}, POINT{0, -1}}})
        EXPECT_EQ(finder.FindPath(from, to), 0) << from.x << "," << from.y << " -> " << to.x << "," << to.y;
}

TEST(PathFinder, ReportsBadMapDataAndStaysUnbound)
{
    std::vector<uint8_t> cells(20, 0);
    const struct
    {
        int columns, rows;
        uint8_t* grid;
    } cases[] = {{0, 4, cells.data()}, {5, 0, cells.data()}, {-3, 4, cells.data()}, {5, 4, nullptr}};
    for (const auto& c : cases)
    {
        BoxRecorder boxes;
        CPathFinder finder;
        finder.SetMapData(5, 4, cells.data());  // bound before: the bad data unbinds it
        finder.SetMapData(c.columns, c.rows, c.grid);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const Box& box = boxes.Boxes()[0];
        EXPECT_FALSE(box.owned);
        EXPECT_EQ(box.text, "Set Map Data Error!");
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.style, engine::kBoxOk);
        EXPECT_EQ(finder.FindPath(POINT{0, 0}, POINT{0, 0}), 0);
        POINT next{};
        EXPECT_EQ(finder.GetNextPoint(next), 0);
    }
}

// The seeded grids: every way the finder plans within 126 waves is a
// shortest one over walkable cells, and exactly the way the whole-grid
// sweep finds; beyond, it steps straight.
class SeededGrid : public ::testing::TestWithParam<int>
{
};

TEST_P(SeededGrid, AgreesWithTheReferences)
{
    Grid grid = reference::SeededGrids()[GetParam()];
    const bool small = grid.Count() <= 1200;
    reference::GridRandom random(99u + GetParam());
    reference::ShortestWays bfs(grid);
    CPathFinder finder;
    finder.SetMapData(grid.columns, grid.rows, grid.cells.data());

    int paths = 0, straight = 0;
    for (int s = 0; s < (small ? 4 : 2); ++s)
    {
        Cell from{};
        do
            from = grid.CellOf(static_cast<int>(random.Below(static_cast<uint32_t>(grid.Count()))));
        while (grid.at(from) == 1);
        const std::vector<int> distance = bfs.Distances(from);
        const int stride = small ? 1 : 61;
        for (int t = s % stride; t < grid.Count(); t += stride)
        {
            const Cell to = grid.CellOf(t);
            if (grid.at(to) == 1)
                continue;
            auto pair = [&] { return grid.name + " " + Describe({from, to}); };
            ASSERT_EQ(finder.FindPath(Point(from), Point(to)), 1) << pair();
            if (distance[t] >= 0 && distance[t] <= 126 && !(from == to))
            {
                ++paths;
                const std::vector<Cell> path = Drain(finder);
                ASSERT_EQ(path.size(), size_t(distance[t]) + 1) << pair();
                ASSERT_TRUE(IsWalkableWay(grid, path, from, to)) << pair() << ": " << Describe(path);
                if (paths % (small ? 17 : 40) == 0)  // the sweep is slow: a sample
                {
                    const std::vector<Cell> swept = reference::SweepPath(grid, from, to);
                    ASSERT_TRUE(path == swept) << pair() << ": " << Describe(path) << " against " << Describe(swept);
                }
            }
            else
            {
                ++straight;
                const std::vector<Cell> steps = Drain(finder, 60);
                const std::vector<Cell> expected = reference::StraightSteps(grid, from, to, 60);
                ASSERT_TRUE(steps == expected) << pair() << ": " << Describe(steps) << " against " << Describe(expected);
            }
        }
    }
    EXPECT_GT(paths, 0);
    if (!small)
    {
        EXPECT_GT(straight, 0);  // some targets lie beyond 126 waves
    }
}

INSTANTIATE_TEST_SUITE_P(PathFinder, SeededGrid, ::testing::Range(0, 6), [](const auto& info) {
    std::string name = reference::SeededGrids()[info.param].name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
});
