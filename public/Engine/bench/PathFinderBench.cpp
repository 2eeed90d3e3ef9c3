// Measures the grid path finder against a plain breadth-first search with
// parent links (GridReference.h) on the same seeded grids and start/target
// pairs within the finder's 126 waves, each a search and its walk back, in
// one run; prints the time per search of both, their ratio (goal at most
// 1.5) and whether every path had the search's length. Build it optimised
// and without sanitizers:
//   cmake -S . -B build/engine-bench -DCMAKE_BUILD_TYPE=Release -DLUMO_SANITIZE=OFF
//   cmake --build build/engine-bench --target EnginePathFinderBench
//   build/engine-bench/public/Engine/bench/EnginePathFinderBench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "GUI/MAP/PathFinder.h"
#include "GridReference.h"

using reference::Cell;
using reference::Grid;

namespace {

constexpr int kRounds = 7;  // the best round counts: the others met interruptions

struct Pair
{
    Cell from;
    Cell to;
};

// Seconds of one pass over all pairs, the best of several rounds; the two
// pieces of work alternate so that both meet the same machine.
std::pair<double, double> BestSeconds(const std::function<void()>& first, const std::function<void()>& second)
{
    auto time = [](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return took.count();
    };
    std::pair<double, double> best{1e30, 1e30};
    for (int round = 0; round < kRounds; ++round)
    {
        best.first = std::min(best.first, time(first));
        best.second = std::min(best.second, time(second));
    }
    return best;
}

// Seeded pairs whose ends are not of value 1 and lie 1 to 126 steps apart.
std::vector<Pair> PairsWithinTheLimit(const Grid& grid, size_t count)
{
    reference::GridRandom random(31);
    reference::ShortestWays bfs(grid);
    std::vector<Pair> pairs;
    auto anyCell = [&] {
        Cell cell{};
        do
            cell = grid.CellOf(static_cast<int>(random.Below(static_cast<uint32_t>(grid.Count()))));
        while (grid.at(cell) == 1);
        return cell;
    };
    while (pairs.size() < count)
    {
        const Cell from = anyCell();
        const std::vector<int> distance = bfs.Distances(from);
        for (int tries = 0; tries < 50 && pairs.size() < count; ++tries)
        {
            const Cell to = anyCell();
            const int steps = distance[to.y * grid.columns + to.x];
            if (steps >= 1 && steps <= 126)
                pairs.push_back(Pair{from, to});
        }
    }
    return pairs;
}

}  // namespace

int main()
{
    double finderTotal = 0, bfsTotal = 0;
    bool allEqual = true;
    for (Grid& grid : reference::SeededGrids())
    {
        const std::vector<Pair> pairs = PairsWithinTheLimit(grid, grid.Count() <= 1200 ? 4000 : 400);
        CPathFinder finder;
        finder.SetMapData(grid.columns, grid.rows, grid.cells.data());
        reference::ShortestWays bfs(grid);

        std::vector<size_t> finderLengths(pairs.size()), bfsLengths(pairs.size());
        const auto [finderSeconds, bfsSeconds] = BestSeconds(
            [&] {
                for (size_t i = 0; i < pairs.size(); ++i)
                {
                    finder.FindPath(POINT{pairs[i].from.x, pairs[i].from.y}, POINT{pairs[i].to.x, pairs[i].to.y});
                    size_t cells = 0;
                    for (POINT next; finder.GetNextPoint(next);)
                        ++cells;
                    finderLengths[i] = cells;
                }
            },
            [&] {
                for (size_t i = 0; i < pairs.size(); ++i)
                    bfsLengths[i] = bfs.Find(pairs[i].from, pairs[i].to).size();
            });
        const bool equal = finderLengths == bfsLengths;
        allEqual = allEqual && equal;
        finderTotal += finderSeconds;
        bfsTotal += bfsSeconds;
        std::printf("%-16s %4zu pairs: path finder %7.2f us, plain BFS %7.2f us per search and walk-back; "
                    "ratio %.2f; equal lengths: %s\n",
                    grid.name.c_str(), pairs.size(), finderSeconds / pairs.size() * 1e6,
                    bfsSeconds / pairs.size() * 1e6, finderSeconds / bfsSeconds, equal ? "yes" : "NO");
    }
    std::printf("all grids: path finder / plain BFS time = %.2f (goal <= 1.5); every path length equal: %s\n",
                finderTotal / bfsTotal, allEqual ? "yes" : "NO");
    return allEqual ? 0 : 1;
}
