// The map file of a scene: a 44-byte header nobody reads, then one byte per
// cell, row 0 first and within a row column 0 first. Cells the file lacks
// stay walkable; bytes beyond the grid are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

constexpr size_t kMapFileHeader = 44;

// "data\NAME.map", relative to the current folder.
std::string MapFilePath(const char* name);

// Fills the grid (all of its cells are set) from the file's bytes.
void ReadMapGrid(const uint8_t* bytes, size_t size, std::vector<uint8_t>& grid);

// The same from the file; false, the grid untouched, when it cannot be
// opened.
bool ReadMapFile(const std::string& path, std::vector<uint8_t>& grid);

}  // namespace engine
