// The path finder on a map grid from a map file and two cells that may lie
// outside it. Rules: ends outside the grid are refused; within 126 waves
// the way is exactly the whole-grid sweep's, as short as breadth-first
// search finds; else the walker steps straight as the greedy walk does.
#include <cstring>
#include <vector>

#include "../../../tests/GridReference.h"
#include "FuzzBytes.h"
#include "GUI/MAP/PathFinder.h"

using reference::Cell;

namespace {

constexpr size_t kMaxSteps = 200;

std::vector<Cell> Drain(CPathFinder& finder)
{
    std::vector<Cell> cells;
    POINT next{};
    while (cells.size() < kMaxSteps && finder.GetNextPoint(next))
        cells.push_back(Cell{next.x, next.y});
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);
    const int columns = 1 + static_cast<int>(in.Upto(63));
    const int rows = 1 + static_cast<int>(in.Upto(63));
    const Cell from{static_cast<int>(in.Upto(columns + 1)) - 1, static_cast<int>(in.Upto(rows + 1)) - 1};
    const Cell to{static_cast<int>(in.Upto(columns + 1)) - 1, static_cast<int>(in.Upto(rows + 1)) - 1};
    reference::Grid grid("fuzz", columns, rows);
    const std::string cells = in.Take(grid.cells.size());  // a short file leaves the rest walkable
    std::memcpy(grid.cells.data(), cells.data(), cells.size());

    CPathFinder finder;
    finder.SetMapData(columns, rows, grid.cells.data());
    const bool inside = grid.Holds(from.x, from.y) && grid.Holds(to.x, to.y);
    FUZZ_CHECK(finder.FindPath(POINT{from.x, from.y}, POINT{to.x, to.y}) == (inside ? 1 : 0));
    if (!inside)
        return 0;

    const std::vector<Cell> way = Drain(finder);
    const std::vector<Cell> swept = reference::SweepPath(grid, from, to);
    if (!swept.empty())
    {
        FUZZ_CHECK(way == swept);
        const int steps = reference::ShortestWays(grid).Distances(from)[to.y * columns + to.x];
        FUZZ_CHECK(way.size() == size_t(steps) + 1);
    }
    else
    {
        FUZZ_CHECK(way == reference::StraightSteps(grid, from, to, kMaxSteps));
    }
    return 0;
}
