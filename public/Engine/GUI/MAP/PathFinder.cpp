#include "GUI/MAP/PathFinder.h"

#include <algorithm>

#include "Engine/UserMessage.h"

namespace {

// Grids beyond this many cells are not maps; refusing them keeps every
// neighbour index inside an int.
constexpr int64_t kMaxCells = int64_t{1} << 30;

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

}  // namespace

CPathFinder::~CPathFinder() = default;

void CPathFinder::Reset()
{
    m_pGrid = nullptr;
    m_wave.clear();
    m_wave.shrink_to_fit();
    m_front.clear();
    m_front.shrink_to_fit();
    m_nextFront.clear();
    m_nextFront.shrink_to_fit();
    m_nColumns = m_nRows = 0;
    m_path.clear();
    m_bPathEmpty = true;
    m_nPathCursor = 0;
    m_ptTarget = m_ptCursor = POINT{0, 0};
    m_bPathMode = false;
}

void CPathFinder::SetMapData(int columns, int rows, unsigned char* grid)
{
    Reset();
    if (columns < 1 || rows < 1 || grid == nullptr || int64_t{columns} * rows > kMaxCells)
    {
        engine::ShowMessageBox(nullptr, "Set Map Data Error!", "Error", engine::kBoxOk);
        return;
    }
    m_nColumns = columns;
    m_nRows = rows;
    m_pGrid = grid;
    const size_t cells = static_cast<size_t>(columns) * rows;
    m_wave.assign(cells, 0);
    // Each cell joins a wave at most once: the fronts never grow past this.
    m_front.reserve(cells);
    m_nextFront.reserve(cells);
}

int CPathFinder::FindPath(const POINT& from, const POINT& to)
{
    m_bPathMode = false;
    if (!Holds(from) || !Holds(to))
        return 0;
    m_ptTarget = to;
    m_ptCursor = from;
    if (GridAt(from.x, from.y) == 1 || GridAt(to.x, to.y) == 1)
        return 1;
    if (!Flood(Index(from), Index(to)))
        return 1;
    m_bPathMode = true;
    WalkBack(Index(to));
    return 1;
}

// Wave k + 1 is every walkable cell next to a cell of wave k that no
// earlier wave touched. The target takes the number of the first wave that
// touches it, whatever its grid value, and ends the flood; the cells of the
// last wave that are marked before that never matter to the walk back,
// which only looks for numbers below the target's.
bool CPathFinder::Flood(int start, int target)
{
    std::fill(m_wave.begin(), m_wave.end(), 0);
    m_wave[start] = 1;
    m_wave[target] = kUnreachedTarget;  // a start on the target is no wave
    m_front.clear();
    if (m_wave[start] == 1)
        m_front.push_back(start);

    const int columns = m_nColumns;
    const unsigned cells = static_cast<unsigned>(m_wave.size());
    uint8_t* const wave = m_wave.data();
    const uint8_t* const grid = m_pGrid;
    for (m_nPass = 1; m_nPass <= kMaxPasses; ++m_nPass)
    {
        const uint8_t next = static_cast<uint8_t>(m_nPass + 1);
        m_nextFront.clear();
        // True when j is the target; else marks j when the wave may enter it.
        auto reaches = [&](int j) {
            if (static_cast<unsigned>(j) >= cells)
                return false;
            if (wave[j] == 0)
            {
                if (grid[j] == 0)
                {
                    wave[j] = next;
                    m_nextFront.push_back(j);
                }
                return false;
            }
            if (wave[j] != kUnreachedTarget)
                return false;
            wave[j] = next;
            return true;
        };
        for (const int cell : m_front)
        {
            const int column = cell % columns;
            if (column > 0 && (reaches(cell - columns - 1) || reaches(cell - 1) || reaches(cell + columns - 1)))
                return true;
            if (reaches(cell - columns) || reaches(cell + columns))
                return true;
            if (column < columns - 1 &&
                (reaches(cell - columns + 1) || reaches(cell + columns + 1) || reaches(cell + 1)))
                return true;
        }
        if (m_nextFront.empty())
            return false;
        m_front.swap(m_nextFront);
    }
    m_nPass = kMaxPasses;
    return false;
}

void CPathFinder::WalkBack(int target)
{
    m_path.clear();
    int cell = target;
    for (int wave = static_cast<int8_t>(m_wave[target]);; --wave)
    {
        m_path.push_back(POINT{cell % m_nColumns, cell / m_nColumns});
        if (wave <= 1)
            break;
        cell = StepBack(cell, wave);
    }
    std::reverse(m_path.begin(), m_path.end());
    m_nPathCursor = 0;
    m_bPathEmpty = false;
}

// The neighbour of an earlier wave that the walk back takes: up, down, then
// the left side (straight first), then the right side. A flooded cell
// always has one, the cell whose wave touched it.
int CPathFinder::StepBack(int cell, int wave) const
{
    const int columns = m_nColumns;
    const int column = cell % columns;
    const int candidates[] = {cell - columns,     cell + columns,     cell - 1,          cell - columns - 1,
                              cell + columns - 1, cell + 1,           cell - columns + 1, cell + columns + 1};
    const int cells = static_cast<int>(m_wave.size());
    for (int k = 0; k < 8; ++k)
    {
        if ((k >= 2 && k < 5 && column == 0) || (k >= 5 && column == columns - 1))
            continue;
        const int j = candidates[k];
        if (j < 0 || j >= cells)
            continue;
        const int earlier = static_cast<int8_t>(m_wave[j]);
        if (earlier > 0 && earlier < wave)
            return j;
    }
    return cell;  // not reached with a wave grid from Flood
}

int CPathFinder::GetNextPoint(POINT& out)
{
    if (!m_bPathMode)
        return StraightStep(out) ? 1 : 0;
    if (m_bPathEmpty || m_nPathCursor >= m_path.size())
        return 0;
    out = m_path[m_nPathCursor++];
    return 1;
}

// Hands out the walker's cell and moves it one cell toward the target:
// diagonally, else sideways, else up or down, into a walkable cell when one
// of these is; else diagonally anyway. A cell of value 1 ends the walk.
bool CPathFinder::StraightStep(POINT& out)
{
    if (m_pGrid == nullptr || GridAt(m_ptCursor.x, m_ptCursor.y) == 1)
        return false;
    out = m_ptCursor;
    const int dx = Sign(m_ptTarget.x - m_ptCursor.x);
    const int dy = Sign(m_ptTarget.y - m_ptCursor.y);
    const int x = m_ptCursor.x, y = m_ptCursor.y;
    if (GridAt(x + dx, y + dy) == 0)
        m_ptCursor = POINT{x + dx, y + dy};
    else if (dx != 0 && GridAt(x + dx, y) == 0)
        m_ptCursor = POINT{x + dx, y};
    else if (dy != 0 && GridAt(x, y + dy) == 0)
        m_ptCursor = POINT{x, y + dy};
    else
        m_ptCursor = POINT{x + dx, y + dy};
    return true;
}

int CPathFinder::WaveAt(const POINT& cell) const
{
    return Holds(cell) && !m_wave.empty() ? m_wave[Index(cell)] : 0;
}
