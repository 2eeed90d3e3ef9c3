// The avatar figures of the program folder: numbered without gaps, each
// with the rectangles of its config.xml.
#include "SettingsTestSupport.h"

#include "store/FigureList.h"

namespace {

class FigureList : public SettingsFileTest
{
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        m_outshow = Owned("outshow") + "\\";
    }

    // Makes a complete figure: both pictures are needed for it to count, while the config is
    // optional and without it the rectangles keep their defaults.
    void AddFigure(int number, const char* config = nullptr)
    {
        std::string folder = m_outshow + std::to_string(number) + "\\";
        std::filesystem::create_directories(folder);
        WriteBytes(folder + "nude.gif", "GIF89a");
        WriteBytes(folder + "default.gif", "GIF89a");
        if (config)
            WriteBytes(folder + "config.xml", config);
    }

    std::string m_outshow;
};

} // namespace

// Folder 2 exists but lacks one picture, so it counts as the gap. Figure 3 is complete and still
// not found, because the scan stops at 2.
TEST_F(FigureList, FiguresEndAtTheFirstGap)
{
    AddFigure(0);
    AddFigure(1);
    AddFigure(3);
    std::filesystem::create_directories(m_outshow + "2");
    WriteBytes(m_outshow + "2\\nude.gif", "GIF89a");  // default.gif missing
    CFigureList figures;
    // Load is not called here: the first GetFigure does the scan. The assertion is fatal because
    // the pointer is dereferenced below.
    ASSERT_TRUE(figures.GetFigure(0));
    EXPECT_TRUE(figures.GetFigure(1));
    EXPECT_FALSE(figures.GetFigure(2));
    EXPECT_FALSE(figures.GetFigure(3));
    EXPECT_FALSE(figures.GetFigure(-1));
    const stFigureInfo& first = *figures.GetFigure(0);
    EXPECT_EQ(GetAppFolder() + "outshow\\0\\nude.gif", first.strNudePath);
    EXPECT_EQ(GetAppFolder() + "outshow\\0\\default.gif", first.strDefaultPath);
    EXPECT_EQ(18, first.rect[1].x);
    EXPECT_EQ(137, first.rect[1].cy);
}

// An unreadable config and a broken one differ. Figure 1 keeps the defaults and the scan goes on;
// figure 2 lacks pic2, so it is kept with the rectangles read so far, but the scan ends there and
// figure 3 is not seen.
TEST_F(FigureList, BrokenConfigEndsTheScanAfterItsFigure)
{
    AddFigure(0, "<c><pic0 x=\"1\" y=\"2\" cx=\"3\" cy=\"4\"/><pic1 x=\"5\" y=\"6\" cx=\"7\" cy=\"8\"/>"
                 "<pic2 x=\"9\" y=\"10\" cx=\"11\" cy=\"12\"/></c>");
    AddFigure(1, "not xml");
    AddFigure(2, "<c><pic0 x=\"1\"/><pic1 x=\"2\"/></c>");
    AddFigure(3);
    CFigureList figures;
    // False reports the broken config, yet figures 0 to 2 can still be used.
    EXPECT_FALSE(figures.Load());
    EXPECT_EQ(9, figures.GetFigure(0)->rect[2].x);
    EXPECT_EQ(26, figures.GetFigure(1)->rect[0].x);  // unreadable config: defaults
    EXPECT_EQ(2, figures.GetFigure(2)->rect[1].x);
    EXPECT_EQ(140, figures.GetFigure(2)->rect[2].cx);
    EXPECT_FALSE(figures.GetFigure(3));
}

TEST_F(FigureList, FiftyFiguresAtMostAndOneScanOnly)
{
    // Makes 51 folders, 0 to 50, so that the last is one more than the limit.
    for (int number = 0; number <= 50; ++number)
        AddFigure(number);
    CFigureList figures;
    EXPECT_TRUE(figures.GetFigure(49));
    EXPECT_FALSE(figures.GetFigure(50));
    // Later files are not seen.
    std::filesystem::remove_all(m_outshow + "0");
    // Figure 0 is still there after its folder is gone, which shows that the list answers from its
    // one scan.
    EXPECT_TRUE(figures.GetFigure(0));
    EXPECT_EQ(&GetFigureList(), &GetFigureList());
}
