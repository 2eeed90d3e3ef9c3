#include "GUI/MAP/View/MapFile.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string MapFilePath(const char* name)
{
    return std::string("data\\") + (name ? name : "") + ".map";
}

void ReadMapGrid(const uint8_t* bytes, size_t size, std::vector<uint8_t>& grid)
{
    std::fill(grid.begin(), grid.end(), 0);
    if (size <= kMapFileHeader)
        return;
    const size_t cells = std::min(size - kMapFileHeader, grid.size());
    std::copy_n(bytes + kMapFileHeader, cells, grid.begin());
}

bool ReadMapFile(const std::string& path, std::vector<uint8_t>& grid)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // Only the header and the grid's cells are wanted, however long the file.
    std::vector<uint8_t> bytes(kMapFileHeader + grid.size());
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    ReadMapGrid(bytes.data(), read, grid);
    return true;
}

}  // namespace engine
