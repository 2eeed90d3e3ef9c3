// An avatar figure's config.xml and package form.
#include <gtest/gtest.h>

#include "CatalogueFiles.h"
#include "store/FigureInfo.h"
#include "PackageBytes.h"

namespace {

// Flattens the rectangles to x, y, cx, cy in turn, so that a whole figure compares as one list of
// twelve numbers.
std::vector<int32_t> NumbersOf(const stFigureInfo& figure)
{
    std::vector<int32_t> numbers;
    for (const stFigureRect& rect : figure.rect) {
        numbers.push_back(rect.x);
        numbers.push_back(rect.y);
        numbers.push_back(rect.cx);
        numbers.push_back(rect.cy);
    }
    return numbers;
}

using Numbers = std::vector<int32_t>;

} // namespace

// Each rectangle is looked up by name, whatever the order of the elements. The first missing one
// ends the reading as Broken: later rectangles keep their defaults, as in the last case, where
// pic1 is present but not reached because pic0 is absent. An attribute that is missing or no
// number reads as 0, not as the default.
TEST(FigureInfo, ConfigSetsTheRectanglesItReaches)
{
    const Numbers defaults = {26, 26, 64, 64, 18, 15, 96, 137, 0, 0, 140, 220};
    struct Case
    {
        const char* file;
        FigureConfig result;
        Numbers numbers;
    } cases[] = {
        {nullptr, FigureConfig::Missing, defaults},
        {"<broken", FigureConfig::Missing, defaults},
        {"<c><pic0 x=\"1\" y=\"2\" cx=\"3\" cy=\"4\"/><pic1 x=\"5\" y=\"6\" cx=\"7\" cy=\"8\"/>"
         "<pic2 x=\"9\" y=\"10\" cx=\"11\" cy=\"12\"/></c>",
         FigureConfig::Read, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"<c><pic1 x=\"5\" y=\"6\" cx=\"7\" cy=\"8\"/><pic0 x=\"1\" y=\"2\" cx=\"3\" cy=\"4\"/></c>",
         FigureConfig::Broken, {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 140, 220}},
        {"<c><pic0 x=\"1\" y=\"2\"/><pic1 x=\"a\"/><pic2/></c>", FigureConfig::Read, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"<c><pic1 x=\"5\"/></c>", FigureConfig::Broken, defaults},
    };
    for (const Case& c : cases) {
        // A new figure for each case starts from the defaults, so no numbers carry over from the
        // case before.
        stFigureInfo figure;
        // A null file removes config.xml, which makes the first case a missing file; the broken
        // text must give the same result.
        EXPECT_EQ(c.result, ReadFigureConfig(WriteCatalogue("config.xml", c.file), figure)) << (c.file ? c.file : "none");
        EXPECT_EQ(c.numbers, NumbersOf(figure)) << (c.file ? c.file : "none");
    }
}

// The numbers follow the two paths without a count, so their order alone tells which rectangle
// they belong to.
TEST(FigureInfo, PackageFormIsBothPathsThenTwelveNumbers)
{
    stFigureInfo figure;
    figure.strNudePath = "C:\\大厅\\outshow\\0\\nude.gif";
    figure.strDefaultPath = "d.gif";
    CPackage package(1, 1024);
    WriteFigureInfo(package, figure);
    CExpectedBody body;
    body.String(figure.strNudePath).String("d.gif");
    for (int32_t number : NumbersOf(figure))
        body.Int(number);
    EXPECT_EQ(body.Bytes(), BodyOf(package));
}
