// The grid of a map file of any length read into a grid of any cell count.
// Rules: every cell is set; cell i is the file's byte 44 + i where the file
// has it and 0 elsewhere.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "GUI/MAP/View/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes input(data, size);
    std::vector<uint8_t> grid(input.Upto(4096), 0xAB);
    const std::string file = input.Take(input.Left());
    engine::ReadMapGrid(reinterpret_cast<const uint8_t*>(file.data()), file.size(), grid);
    for (size_t i = 0; i < grid.size(); ++i)
    {
        const size_t at = engine::kMapFileHeader + i;
        const uint8_t expected = at < file.size() ? static_cast<uint8_t>(file[at]) : 0;
        if (grid[i] != expected)
            std::abort();
    }
    return 0;
}
