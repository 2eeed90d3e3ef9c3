/*
 * Builds a scene's file path from its name and turns the file's bytes into a grid of cells.
 * ReadMapFile limits the read by the file's length, then leaves the size check and the copy to
 * ReadMapGrid.
 */
#include "GUI/MAP/View/MapFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace engine {

std::string MapFilePath(const char* name)
{
    return std::string("data\\") + (name ? name : "") + ".map";
}

bool ReadMapGrid(const uint8_t* bytes, size_t size, size_t cells, std::vector<uint8_t>& grid)
{
    // The header test comes first so that the unsigned subtraction cannot wrap; 144 bytes hold at
    // most 100 cells.
    if (size < kMapFileHeader || size - kMapFileHeader < cells)
    {
        grid.clear();
        return false;
    }
    grid.assign(bytes + kMapFileHeader, bytes + kMapFileHeader + cells);
    return true;
}

MapFileResult ReadMapFile(const std::string& path, size_t cells, std::vector<uint8_t>& grid)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return MapFileResult::Missing;
    // The file's length first: the grid the table names may be far larger
    // than what the file holds.
    long length = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0)
        length = std::ftell(file.get());
    std::rewind(file.get());
    // A length of -1 after a failed seek or tell counts as 0, which ends in BadData.
    const size_t wanted = std::min(static_cast<size_t>(std::max(length, 0L)), kMapFileHeader + cells);
    std::vector<uint8_t> bytes(wanted);
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    return ReadMapGrid(bytes.data(), read, cells, grid) ? MapFileResult::Read : MapFileResult::BadData;
}

}  // namespace engine
