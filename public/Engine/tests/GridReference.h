// Seeded map grids and straightforward forms of the ways across them,
// written from their definitions and independent of the path finder: the
// tests and the benchmark compare the finder against them.
//   ShortestWays: breadth-first search with parent links over the finder's
//     neighbourhood (eight neighbours, corners cut, no step across a row
//     end; inner cells walkable, the target entered whatever its value).
//   SweepPath: the wave flood as first described, every pass sweeping the
//     whole grid, and its walk back.
//   StraightSteps: the greedy walk toward a target.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace reference {

struct Cell
{
    int x;
    int y;
    bool operator==(const Cell& other) const { return x == other.x && y == other.y; }
};

struct Grid
{
    std::string name;
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> cells;

    Grid(std::string gridName, int w, int h) : name(std::move(gridName)), columns(w), rows(h), cells(size_t(w) * h) {}
    uint8_t& at(int x, int y) { return cells[size_t(y) * columns + x]; }
    uint8_t at(int x, int y) const { return cells[size_t(y) * columns + x]; }
    uint8_t at(const Cell& c) const { return at(c.x, c.y); }
    bool Holds(int x, int y) const { return x >= 0 && x < columns && y >= 0 && y < rows; }
    int Count() const { return columns * rows; }
    Cell CellOf(int index) const { return Cell{index % columns, index / columns}; }
};

// The raw output of the Mersenne twister is the same everywhere, unlike the
// standard distributions: the grids are the same on every build.
class GridRandom
{
public:
    explicit GridRandom(uint32_t seed) : m_engine(seed) {}
    uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(m_engine() % bound); }

private:
    std::mt19937 m_engine;
};

// A blocking value: mostly 1 (which also stops straight stepping), else
// one of 2 to 255.
inline uint8_t Wall(GridRandom& random)
{
    return random.Below(4) != 0 ? 1 : static_cast<uint8_t>(2 + random.Below(254));
}

inline Grid OpenGrid(int columns, int rows)
{
    return Grid("open " + std::to_string(columns) + "x" + std::to_string(rows), columns, rows);
}

// A quarter of the cells blocked, at random.
inline Grid BlockedGrid(int columns, int rows, uint32_t seed)
{
    Grid grid("blocked " + std::to_string(columns) + "x" + std::to_string(rows), columns, rows);
    GridRandom random(seed);
    for (auto& cell : grid.cells)
        cell = random.Below(4) == 0 ? Wall(random) : 0;
    return grid;
}

// Corridors one cell wide carved by a random depth-first walk between the
// odd cells; everything else is wall.
inline Grid MazeGrid(int columns, int rows, uint32_t seed)
{
    Grid grid("maze " + std::to_string(columns) + "x" + std::to_string(rows), columns, rows);
    GridRandom random(seed);
    for (auto& cell : grid.cells)
        cell = Wall(random);
    std::vector<Cell> stack{{1, 1}};
    grid.at(1, 1) = 0;
    static const Cell kMoves[] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    while (!stack.empty())
    {
        const Cell here = stack.back();
        std::vector<Cell> open;
        for (const Cell& move : kMoves)
        {
            const int x = here.x + move.x, y = here.y + move.y;
            if (x > 0 && y > 0 && x < grid.columns - 1 && y < grid.rows - 1 && grid.at(x, y) != 0)
                open.push_back(move);
        }
        if (open.empty())
        {
            stack.pop_back();
            continue;
        }
        const Cell move = open[random.Below(static_cast<uint32_t>(open.size()))];
        grid.at(here.x + move.x / 2, here.y + move.y / 2) = 0;
        grid.at(here.x + move.x, here.y + move.y) = 0;
        stack.push_back(Cell{here.x + move.x, here.y + move.y});
    }
    return grid;
}

// Calls visit(j) for each neighbour index of cell i inside the grid.
template <typename Visit>
void ForEachNeighbour(const Grid& grid, int i, Visit&& visit)
{
    const int x = i % grid.columns, y = i / grid.columns;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dy != 0) && grid.Holds(x + dx, y + dy))
                visit((y + dy) * grid.columns + x + dx);
}

// Breadth-first search; its buffers serve the next search.
class ShortestWays
{
public:
    explicit ShortestWays(const Grid& grid) : m_grid(grid), m_parent(grid.cells.size()), m_queue(grid.cells.size()) {}

    // A shortest way from one cell to another, both included; empty when
    // the target cannot be reached.
    const std::vector<Cell>& Find(const Cell& from, const Cell& to)
    {
        m_way.clear();
        const int start = from.y * m_grid.columns + from.x, target = to.y * m_grid.columns + to.x;
        std::fill(m_parent.begin(), m_parent.end(), -1);
        m_parent[start] = start;
        size_t head = 0, tail = 0;
        m_queue[tail++] = start;
        bool found = start == target;
        while (!found && head < tail)
        {
            const int i = m_queue[head++];
            ForEachNeighbour(m_grid, i, [&](int j) {
                if (found || m_parent[j] != -1 || (m_grid.cells[j] != 0 && j != target))
                    return;
                m_parent[j] = i;
                m_queue[tail++] = j;
                found = j == target;
            });
        }
        if (!found)
            return m_way;
        for (int i = target; i != start; i = m_parent[i])
            m_way.push_back(m_grid.CellOf(i));
        m_way.push_back(from);
        std::reverse(m_way.begin(), m_way.end());
        return m_way;
    }

    // The number of steps from one cell to every cell (-1 where no way
    // leads), each cell taken as the target.
    std::vector<int> Distances(const Cell& from) const
    {
        std::vector<int> distance(m_grid.cells.size(), -1);
        std::vector<int> queue;
        const int start = from.y * m_grid.columns + from.x;
        distance[start] = 0;
        queue.push_back(start);
        for (size_t head = 0; head < queue.size(); ++head)
        {
            const int i = queue[head];
            if (i != start && m_grid.cells[i] != 0)
                continue;  // reached as a target, but no way leads through it
            ForEachNeighbour(m_grid, i, [&](int j) {
                if (distance[j] == -1)
                {
                    distance[j] = distance[i] + 1;
                    queue.push_back(j);
                }
            });
        }
        return distance;
    }

private:
    const Grid& m_grid;
    std::vector<int> m_parent;
    std::vector<int> m_queue;
    std::vector<Cell> m_way;
};

// The wave flood with whole-grid sweeps and its walk back: the path from
// start to target, or empty where straight stepping takes over.
inline std::vector<Cell> SweepPath(const Grid& grid, const Cell& from, const Cell& to)
{
    if (grid.at(from) == 1 || grid.at(to) == 1)
        return {};
    const int columns = grid.columns, count = grid.Count();
    std::vector<uint8_t> wave(count, 0);
    const int start = from.y * columns + from.x, target = to.y * columns + to.x;
    wave[start] = 1;
    wave[target] = 255;
    auto inside = [count](int j) { return j >= 0 && j < count; };
    for (int pass = 1; pass <= 126; ++pass)
    {
        bool reached = false;
        int marked = 0;
        for (int i = 0; i < count && !reached; ++i)
        {
            if (wave[i] != pass)
                continue;
            std::vector<int> neighbours;
            if (i % columns != 0)
                neighbours.insert(neighbours.end(), {i - columns - 1, i - 1, i + columns - 1});
            neighbours.insert(neighbours.end(), {i - columns, i + columns});
            if (i % columns != columns - 1)
                neighbours.insert(neighbours.end(), {i - columns + 1, i + columns + 1, i + 1});
            for (const int j : neighbours)
            {
                if (!inside(j))
                    continue;
                if ((wave[j] == 0 || static_cast<int8_t>(wave[j]) > pass) && grid.cells[j] == 0)
                {
                    wave[j] = static_cast<uint8_t>(pass + 1);
                    ++marked;
                }
                else if (wave[j] == 255)
                {
                    wave[j] = static_cast<uint8_t>(pass + 1);
                    reached = true;
                    break;
                }
            }
        }
        if (reached || marked == 0)
            break;
    }
    if (wave[target] == 255)
        return {};

    std::vector<Cell> path{to};
    int p = target;
    for (int v = static_cast<int8_t>(wave[target]); v > 1; --v)
    {
        std::vector<int> tries{p - columns, p + columns};
        if (p % columns != 0)
            tries.insert(tries.end(), {p - 1, p - columns - 1, p + columns - 1});
        if (p % columns != columns - 1)
            tries.insert(tries.end(), {p + 1, p - columns + 1, p + columns + 1});
        for (const int j : tries)
            if (inside(j) && static_cast<int8_t>(wave[j]) > 0 && static_cast<int8_t>(wave[j]) < v)
            {
                p = j;
                break;
            }
        path.insert(path.begin(), grid.CellOf(p));
    }
    return path;
}

// The first cells the greedy walk from one cell toward another hands out,
// at most limit of them.
inline std::vector<Cell> StraightSteps(const Grid& grid, Cell cursor, const Cell& to, size_t limit)
{
    std::vector<Cell> steps;
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    while (steps.size() < limit && grid.at(cursor) != 1)
    {
        steps.push_back(cursor);
        const int dx = sign(to.x - cursor.x), dy = sign(to.y - cursor.y);
        if (grid.at(cursor.x + dx, cursor.y + dy) == 0)
            cursor = Cell{cursor.x + dx, cursor.y + dy};
        else if (dx != 0 && grid.at(cursor.x + dx, cursor.y) == 0)
            cursor = Cell{cursor.x + dx, cursor.y};
        else if (dy != 0 && grid.at(cursor.x, cursor.y + dy) == 0)
            cursor = Cell{cursor.x, cursor.y + dy};
        else
            cursor = Cell{cursor.x + dx, cursor.y + dy};
    }
    return steps;
}

// The six grids of the tests and the benchmark.
inline std::vector<Grid> SeededGrids()
{
    std::vector<Grid> grids;
    for (const auto& [columns, rows] : {std::pair{40, 30}, std::pair{200, 150}})
    {
        grids.push_back(OpenGrid(columns, rows));
        grids.push_back(BlockedGrid(columns, rows, 2026u + columns));
        grids.push_back(MazeGrid(columns, rows, 7u + columns));
    }
    return grids;
}

}  // namespace reference
