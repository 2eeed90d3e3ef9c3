/*
 * Walks the gamelist root's child elements once, whatever their tag, filing each under its id and
 * summing in 64 bits before the total is narrowed to int.
 */
#include "hall/login/OnlineCountList.h"

#include <climits>
#include <cstdint>

#include <tinyxml.h>

#include "net/util/DecimalText.h"

namespace {

int IntAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    // A missing attribute counts as 0, so a child without i is filed under id 0.
    return value ? ReadDecimal(value) : 0;
}

} // namespace

bool ReadOnlineCounts(const TiXmlDocument& document, stOnlineCounts& counts)
{
    const TiXmlElement* root = document.FirstChildElement("gamelist");
    if (!root)
        return false;
    // A list of many large counts must not wrap the total.
    int64_t total = 0;
    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        const stOnlineCount count = {IntAttribute(entry, "i"), IntAttribute(entry, "c")};
        counts.byId[count.id] = count;
        total += count.count;
        // Clamping after each addition keeps the running sum within int range, so the cast below
        // cannot change it.
        if (total > INT_MAX)
            total = INT_MAX;
        else if (total < INT_MIN)
            total = INT_MIN;
    }
    counts.total = static_cast<int>(total);
    return true;
}
