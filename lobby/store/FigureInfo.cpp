/*
 * Fills a figure's rectangles from its XML file and writes the figure into a package. The reader
 * changes the rectangles in place, so what it does not reach keeps its earlier value.
 */
#include "store/FigureInfo.h"

#include <tinyxml.h>

#include "net/util/DecimalText.h"
#include "net/wire/Package.h"
#include "net/xml/BoundedXmlDocument.h"

namespace {

int32_t NumberAttribute(const TiXmlElement& element, const char* name)
{
    const char* text = element.Attribute(name);
    return text ? ReadDecimal(text) : 0;
}

} // namespace

FigureConfig ReadFigureConfig(const std::string& path, stFigureInfo& figure)
{
    CBoundedXmlDocument document;
    if (!document.LoadFile(path.c_str(), TIXML_ENCODING_LEGACY))
        return FigureConfig::Missing;
    // A document can load and still have no root element, which counts as broken, not missing.
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return FigureConfig::Broken;
    for (int n = 0; n < 3; ++n) {
        std::string name = "pic" + std::to_string(n);
        const TiXmlElement* picture = root->FirstChildElement(name.c_str());
        if (!picture)
            return FigureConfig::Broken;
        // All four numbers are replaced once the element exists: a pic0 with only x="10" gives 10,
        // 0, 0, 0, not the default 26, 26, 64, 64.
        figure.rect[n] = {NumberAttribute(*picture, "x"), NumberAttribute(*picture, "y"),
                          NumberAttribute(*picture, "cx"), NumberAttribute(*picture, "cy")};
    }
    return FigureConfig::Read;
}

CPackage& WriteFigureInfo(CPackage& package, const stFigureInfo& figure)
{
    package.WriteString(figure.strNudePath).WriteString(figure.strDefaultPath);
    // The rectangles follow in index order, four numbers each.
    for (const stFigureRect& rect : figure.rect)
        package.WriteInt(rect.x).WriteInt(rect.y).WriteInt(rect.cx).WriteInt(rect.cy);
    return package;
}
