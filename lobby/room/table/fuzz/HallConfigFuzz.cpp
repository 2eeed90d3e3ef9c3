// Feeds any bytes to the HallConfig.xml reader and walks what it read as
// the table view would: seat numbers and a grid of tables.
#include <cstddef>
#include <cstdint>
#include <string>

#include "room/table/core/GameTable.h"
#include "room/table/core/HallLayout.h"
#include "room/table/core/TableGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    stHallLayout layout;
    if (!ParseHallConfig(std::string(reinterpret_cast<const char*>(data), size), layout))
        return 0;
    for (const stSeatLayout& seat : layout.seats)
        layout.SeatPositionOf(seat.nID);
    CTableSet tables(layout);
    tables.SetTableCount(3);
    stTableGrid grid;
    grid.nCellWidth = layout.nTableWidth;
    grid.nCellHeight = layout.nTableHeight;
    grid.nTableCount = tables.TableCount();
    grid.Layout(653, 568);
    HitTestSeat(grid, tables, {}, 1, 40, 60);
    FocusOnSeat(grid, layout, 2, 0, 568);
    return 0;
}
