// The map file of a scene: a 44-byte header nobody reads, then one byte per
// cell, row 0 first and within a row column 0 first; bytes beyond the grid
// are ignored. A file that holds fewer cells than the scene's grid is bad
// map data: the scene gets no grid, rather than a grid the file cannot fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

constexpr size_t kMapFileHeader = 44;

// "data\NAME.map", relative to the current folder.
std::string MapFilePath(const char* name);

// The grid of cells cells from the file's bytes; false, the grid empty,
// when the bytes hold fewer cells.
bool ReadMapGrid(const uint8_t* bytes, size_t size, size_t cells, std::vector<uint8_t>& grid);

enum class MapFileResult
{
    Missing,  // the file cannot be opened; the grid untouched
    BadData,  // it holds fewer cells than wanted; the grid empty
    Read,     // the grid holds the file's cells
};

// The same from the file: only the header and the cells are read, and
// nothing is allocated beyond what the file holds.
MapFileResult ReadMapFile(const std::string& path, size_t cells, std::vector<uint8_t>& grid);

}  // namespace engine
