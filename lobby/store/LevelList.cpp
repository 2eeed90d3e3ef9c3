/*
 * Loads level rows from an XML file into a vector sorted by upper bound, finds the title of a
 * score in it and writes the rows to a package. GetTitle depends on the order that Load keeps.
 */
#include "store/LevelList.h"

#include <tinyxml.h>

#include <algorithm>

#include "net/util/DecimalText.h"
#include "net/wire/Package.h"
#include "net/xml/BoundedXmlDocument.h"

bool CLevelList::Load(const std::string& path)
{
    CBoundedXmlDocument document;
    // The legacy encoding makes TinyXML take the bytes as they stand, not as UTF-8.
    if (!document.LoadFile(path.c_str(), TIXML_ENCODING_LEGACY))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return false;
    m_rows.clear();
    for (const TiXmlElement* rank = root->FirstChildElement("rank"); rank; rank = rank->NextSiblingElement("rank")) {
        stLevelInfo row;
        const char* bound = rank->Attribute("max_score");
        if (bound && *bound)
            row.max_score = ReadDecimal(bound);
        const char* name = rank->Attribute("name");
        if (!name)
            return false;
        row.name = name;
        // upper_bound places a row after those with an equal bound. A row without max_score keeps
        // INT32_MAX and so sorts to the end.
        auto after = std::upper_bound(m_rows.begin(), m_rows.end(), row.max_score,
                                      [](int32_t bound, const stLevelInfo& other) { return bound < other.max_score; });
        m_rows.insert(after, row);
    }
    return true;
}

std::string CLevelList::GetTitle(int32_t score) const
{
    if (m_rows.empty())
        return "普通";
    // Bounds are exclusive: with rows 100 and 500, score 99 gets the first title, 100 the second,
    // and 900 falls through to the last row.
    for (const stLevelInfo& row : m_rows)
        if (row.max_score > score)
            return row.name;
    return m_rows.back().name;
}

CPackage& WriteLevelList(CPackage& package, const CLevelList& levels)
{
    package.WriteInt(static_cast<int32_t>(levels.Rows().size()));
    for (const stLevelInfo& row : levels.Rows())
        package.WriteInt(row.max_score).WriteString(row.name);
    return package;
}
