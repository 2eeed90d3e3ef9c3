// The grid of a map file of any length read for a grid of any cell count.
// Rules: a file that holds the cells gives exactly its bytes 44 to
// 44 + cells; any other gives an empty grid.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "GUI/MAP/View/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes input(data, size);
    const size_t cells = input.Upto(4096);
    std::vector<uint8_t> grid(input.Upto(64), 0xAB);
    const std::string file = input.Take(input.Left());
    const bool read = engine::ReadMapGrid(reinterpret_cast<const uint8_t*>(file.data()), file.size(), cells, grid);
    const bool holds = file.size() >= engine::kMapFileHeader + cells;
    if (read != holds || grid.size() != (holds ? cells : 0) ||
        (holds && cells > 0 && std::memcmp(grid.data(), file.data() + engine::kMapFileHeader, cells) != 0))
        std::abort();
    return 0;
}
