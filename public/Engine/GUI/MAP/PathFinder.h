// A person's way across the map grid. FindPath floods wave numbers out from
// the start cell (1 on the start, k + 1 on the walkable cells first touched
// by wave k, over eight neighbours, corners cut, never across a row end)
// until a wave touches the target, then walks the numbers back from the
// target, trying up and down before left and right and straight moves
// before diagonal ones; GetNextPoint then hands out the path from the start
// cell to the target. A flood ends after 126 waves: a target no wave
// touched by then, and a start or target of value 1, are walked to by
// straight stepping instead, one greedy move at a time, until a cell of
// value 1 stops the walker.
//
// Only the cells of the newest wave are expanded in each pass, so a search
// costs about as many cell visits as the cells it floods. The grid belongs
// to the map; the finder keeps a wave grid of the same size and its buffers
// for the next search, so a search allocates nothing but path cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/EngineApi.h"
#include "Engine/Point.h"

// Exported: every person owns one, and a game's own person classes reach
// it as the person's path finder.
class ENGINE_API CPathFinder
{
public:
    CPathFinder() = default;
    virtual ~CPathFinder();
    CPathFinder(const CPathFinder&) = delete;
    CPathFinder& operator=(const CPathFinder&) = delete;

    // Forgets the grid, the wave grid and the path; straight stepping from
    // (0, 0) to (0, 0).
    void Reset();

    // Binds the finder to a map grid of columns x rows cells, row-major,
    // 0 walkable and anything else blocked. Sizes below 1 or no grid: the
    // "Set Map Data Error!" box, and the finder stays unbound.
    void SetMapData(int columns, int rows, unsigned char* grid);

    // Plans the way from one cell to another; 0 when either lies outside
    // the grid, else 1 with either a path or straight stepping set up.
    int FindPath(const POINT& from, const POINT& to);

    // 1 with the next cell of the way in out, 0 when there is none.
    int GetNextPoint(POINT& out);

    // The raw wave number of a cell after the last flood (0 unvisited,
    // 255 a target no wave touched).
    int WaveAt(const POINT& cell) const;

private:
    static constexpr int kMaxPasses = 126;  // wave numbers must stay positive as signed bytes
    static constexpr uint8_t kUnreachedTarget = 255;

    bool Flood(int start, int target);
    void WalkBack(int target);
    int StepBack(int cell, int wave) const;
    bool StraightStep(POINT& out);
    uint8_t GridAt(int x, int y) const { return m_pGrid[y * m_nColumns + x]; }
    int Index(const POINT& cell) const { return cell.y * m_nColumns + cell.x; }
    bool Holds(const POINT& cell) const
    {
        return cell.x >= 0 && cell.x < m_nColumns && cell.y >= 0 && cell.y < m_nRows;
    }

    bool m_bPathMode = false;
    POINT m_ptTarget{0, 0};
    POINT m_ptCursor{0, 0};
    int32_t m_nPass = 0;
    int32_t m_nColumns = 0;
    int32_t m_nRows = 0;
    const uint8_t* m_pGrid = nullptr;  // the map's, not ours
    std::vector<uint8_t> m_wave;
    std::vector<POINT> m_path;
    bool m_bPathEmpty = true;
    size_t m_nPathCursor = 0;

    // The cells of the wave being expanded and of the next one.
    std::vector<int32_t> m_front;
    std::vector<int32_t> m_nextFront;
};
