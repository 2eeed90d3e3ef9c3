/*
 * Keeps the single set of records that all widgets share, created on first use.
 */
#include "GUI/Frame/WidgetRecords.h"

#include "GUI/Frame/Area.h"

namespace engine {

WidgetRecords& Records()
{
    static WidgetRecords records;
    return records;
}

void ForgetArea(const QArea* area)
{
    WidgetRecords& records = Records();
    // The three checks are independent because one area can be now, previous and focus at once.
    if (records.nowArea == area)
        records.nowArea = nullptr;
    if (records.preArea == area)
        records.preArea = nullptr;
    if (records.focusArea == area)
        records.focusArea = nullptr;
}

void ResetWidgetRecords()
{
    Records() = WidgetRecords{};
    TipText[0] = 0;
}

}  // namespace engine
