// Skin files into tables: colours, entry lists, the unit-id map.
#include <gtest/gtest.h>

#include "ui/skin/SkinColours.h"
#include "ui/skin/SkinConfig.h"
#include "UiTestSupport.h"

namespace {

// Builds one colour element with its R, G and B children, the form in which the skin file stores
// colours.
std::string Colour(const char* name, int r, int g, int b)
{
    return std::string("<") + name + "><R>" + std::to_string(r) + "</R><G>" + std::to_string(g) + "</G><B>" +
           std::to_string(b) + "</B></" + name + ">";
}

// The skin colours are globals shared by the whole process. This table serves just to reset them,
// so its order has no effect on the checks.
COLORREF* const kAllColours[] = {
    &g_clrEditText,        &g_clrEditBorder,        &g_clrStaticText,   &g_clrRect,          &g_clrComboOuterBorder,
    &g_clrComboInnerBorder, &g_clrComboDropDown,    &g_clrComboButton,  &g_clrFrameLine,     &g_clrFrameBack,
    &g_clrFrameBottomLine, &g_clrFrameBottomBack,   &g_clrCaptionFont,  &g_clrMenuBk,        &g_clrMenuSelBk,
    &g_clrMenuText,        &g_clrMenuSelText,       &g_clrMenuFrameLine,
};
// A grey that none of the chain cases writes, so finding it after a load proves that the load left
// the colour alone.
constexpr COLORREF kUntouched = RGB(77, 77, 77);

// Without this, colours stored by an earlier test or case would still be in the globals and could
// pass for freshly read ones.
void ResetColours()
{
    for (COLORREF* colour : kAllColours)
        *colour = kUntouched;
}

// Red counts up from 1 through these three fragments, so a wrong value also names the element it
// came from. Number 9, BkgndColor, goes to the config object and not to a global, which is why the
// expected chain jumps from 8 to 10.
const std::string kEditAndStatic = "<EditText>" + Colour("TextColor", 1, 0, 0) + Colour("TextBorder", 2, 0, 0) +
                                   "</EditText><StaticText>" + Colour("TextColor", 3, 0, 0) +
                                   "</StaticText><Rectangle>" + Colour("RectColor", 4, 0, 0) + "</Rectangle>";
const std::string kCombo = "<ComboBox>" + Colour("OuterBorderColor", 5, 0, 0) + Colour("InnerBorderColor", 6, 0, 0) +
                           Colour("DropDownColor", 7, 0, 0) + Colour("ButtonColor", 8, 0, 0) + "</ComboBox>";
const std::string kDlgAndMenu = "<Dlg>" + Colour("BkgndColor", 9, 0, 0) + Colour("FrameLineColor", 10, 0, 0) +
                                Colour("FrameBackColor", 11, 0, 0) + Colour("FrameBottomLineColor", 12, 0, 0) +
                                Colour("FrameBottomBackColor", 13, 0, 0) + Colour("CaptionFontColor", 14, 0, 0) +
                                "</Dlg><Menu>" + Colour("MenuBk", 15, 0, 0) + Colour("MenuSelBk", 16, 0, 0) +
                                Colour("Text", 17, 0, 0) + Colour("SelText", 18, 0, 0) +
                                Colour("FrameLine", 19, 0, 0) + "</Menu>";

std::string ControlUnit(int id, const std::string& extra = "")
{
    return "<ControlUnit><ID>" + std::to_string(id) + "</ID><nImage>1</nImage><File1>btn_n.bmp</File1>" + extra +
           "</ControlUnit>";
}

}  // namespace

class SkinConfig : public ComTest
{
};

TEST_F(SkinConfig, ReadsTheDialogSkin)
{
    ResetColours();
    CSkinConfig skin;
    ASSERT_TRUE(skin.LoadSkinXml(SkinFixture("dlgbk.xml")));
    EXPECT_EQ(820, skin.m_nWidthNormal);
    EXPECT_EQ(600, skin.m_nHeightNormal);

    EXPECT_EQ(RGB(10, 20, 30), g_clrEditText);
    EXPECT_EQ(RGB(90, 120, 160), g_clrEditBorder);
    EXPECT_EQ(RGB(20, 40, 90), g_clrStaticText);
    EXPECT_EQ(RGB(4, 5, 6), g_clrComboButton);
    EXPECT_EQ(RGB(7, 8, 9), skin.m_clrBkgnd);
    EXPECT_EQ(RGB(11, 12, 13), g_clrMenuFrameLine);

    // The background list is keyed by running number from 1, not by the ID in the file. Control
    // units, checked further down, are keyed by their ID.
    ASSERT_EQ(8u, skin.m_mapDlgBKUnit.size());
    for (int key = 1; key <= 8; ++key) {
        // count comes first because operator[] would insert a missing entry and hide the gap.
        ASSERT_TRUE(skin.m_mapDlgBKUnit.count(key)) << key;
        EXPECT_NE(nullptr, skin.m_mapDlgBKUnit[key].pBitmap) << key;
    }
    // Rectangles stay as written in the file, with negative and 0x10000 edges intact. They become
    // pixels later, against a window size, as the ResolveAnchorRect test shows.
    EXPECT_EQ(-20, skin.m_mapDlgBKUnit[3].rc.left);
    EXPECT_EQ(0x10000, skin.m_mapDlgCenterUnit[1].rc.bottom);

    const stSkinUnit& close = skin.m_mapControlUnit.at(3);
    EXPECT_EQ("关闭", close.strHelp) << "GB2312 text of the file";
    EXPECT_EQ(3, close.nImage);
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_NE(nullptr, close.Slot(slot)) << slot;
    EXPECT_EQ(nullptr, close.Slot(4));
    EXPECT_TRUE(skin.m_mapUnit.empty()) << "no unit ids registered";
}

TEST_F(SkinConfig, FilesThatDoNotLoadChangeNothing)
{
    // 800 and 543 are the sizes a new config starts with. One object goes through all three
    // failing loads, so anything one of them left behind would show here.
    CSkinConfig skin;
    // WriteSkinFile is given just the body elements, so a file with a root of its own is written
    // directly. It is well-formed XML; the root name alone must make the load fail, before its
    // width of 1 is taken.
    const std::string wrongRoot = SkinFixture("wrong-root.xml");
    FILE* file = std::fopen(wrongRoot.c_str(), "wb");
    std::fputs("<?xml version=\"1.0\"?><Other><WidthNormal>1</WidthNormal></Other>", file);
    std::fclose(file);
    const std::string broken = WriteSkinFile("broken.xml", "<WidthNormal>1</Width");

    for (const std::string& path : {SkinFixture("missing.xml"), wrongRoot, broken}) {
        EXPECT_FALSE(skin.LoadSkinXml(path)) << path;
        EXPECT_EQ(800, skin.m_nWidthNormal);
        EXPECT_EQ(543, skin.m_nHeightNormal);
    }
}

// The colours are read as one sequence. A missing element ends it and the later colours keep their
// values, even when they are in the file: without ComboBox, the Dlg and Menu colours go unread
// too. An incomplete colour acts by place: TextColor without B ends the chain before storing
// anything, while ButtonColor without B stores 0xFFFFFFFF and the chain goes on.
TEST_F(SkinConfig, ColourChainStopsAtTheFirstGap)
{
    // RGB() leaves the top byte zero, so this value cannot be confused with a colour read from the
    // file. It is also not 0, which the table uses for untouched.
    const COLORREF kWhiteGap = 0xFFFFFFFF;
    // Using 0 for untouched works because no case expects black. In the last case the search for
    // "<FrameLine>" includes the closing bracket, so it skips the Dlg section's FrameLineColor and
    // cuts the text inside Menu.
    const struct
    {
        const char* name;
        std::string body;
        // Colours in chain order (edit text .. menu frame line); 0 = untouched.
        std::vector<COLORREF> expected;
    } cases[] = {
        {"everything", kEditAndStatic + kCombo + kDlgAndMenu,
         {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0), RGB(7, 0, 0),
          RGB(8, 0, 0), RGB(10, 0, 0), RGB(11, 0, 0), RGB(12, 0, 0), RGB(13, 0, 0), RGB(14, 0, 0), RGB(15, 0, 0),
          RGB(16, 0, 0), RGB(17, 0, 0), RGB(18, 0, 0), RGB(19, 0, 0)}},
        {"no ComboBox section", kEditAndStatic + kDlgAndMenu,
         {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"ButtonColor without B",
         kEditAndStatic + "<ComboBox>" + Colour("OuterBorderColor", 5, 0, 0) + Colour("InnerBorderColor", 6, 0, 0) +
             Colour("DropDownColor", 7, 0, 0) + "<ButtonColor><R>8</R><G>0</G></ButtonColor></ComboBox>" +
             kDlgAndMenu,
         {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0), RGB(7, 0, 0),
          kWhiteGap, RGB(10, 0, 0), RGB(11, 0, 0), RGB(12, 0, 0), RGB(13, 0, 0), RGB(14, 0, 0), RGB(15, 0, 0),
          RGB(16, 0, 0), RGB(17, 0, 0), RGB(18, 0, 0), RGB(19, 0, 0)}},
        {"EditText colour without B",
         "<EditText><TextColor><R>1</R><G>0</G></TextColor>" + Colour("TextBorder", 2, 0, 0) + "</EditText>" +
             kCombo + kDlgAndMenu,
         std::vector<COLORREF>(18, 0)},
        {"Menu without FrameLine", kEditAndStatic + kCombo + kDlgAndMenu.substr(0, kDlgAndMenu.find("<FrameLine>")) +
                                       "</Menu>",
         {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0), RGB(7, 0, 0),
          RGB(8, 0, 0), RGB(10, 0, 0), RGB(11, 0, 0), RGB(12, 0, 0), RGB(13, 0, 0), RGB(14, 0, 0), RGB(15, 0, 0),
          RGB(16, 0, 0), RGB(17, 0, 0), RGB(18, 0, 0), 0}},
    };
    // Chain order of kAllColours differs for the menu: Text comes before SelText.
    COLORREF* const chain[] = {
        &g_clrEditText,   &g_clrEditBorder,    &g_clrStaticText,     &g_clrRect,        &g_clrComboOuterBorder,
        &g_clrComboInnerBorder, &g_clrComboDropDown, &g_clrComboButton, &g_clrFrameLine,  &g_clrFrameBack,
        &g_clrFrameBottomLine, &g_clrFrameBottomBack, &g_clrCaptionFont, &g_clrMenuBk,    &g_clrMenuSelBk,
        &g_clrMenuText,   &g_clrMenuSelText,   &g_clrMenuFrameLine,
    };
    for (const auto& c : cases) {
        ResetColours();
        CSkinConfig skin;
        // The control unit follows the colours in the file, so finding it below shows that a
        // broken chain does not stop the rest of the load.
        ASSERT_TRUE(skin.LoadSkinXml(WriteSkinFile("chain.xml", c.body + ControlUnit(4)))) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(c.expected[i] ? c.expected[i] : kUntouched, *chain[i]) << c.name << ", colour " << i;
        EXPECT_EQ(1u, skin.m_mapControlUnit.count(4)) << c.name << ": lists are read after any gap";
    }
}

// The pairs have to be registered before the load, because the ID in a Unit is translated while
// the file is read and a unit without a pair is dropped at that point.
TEST_F(SkinConfig, UnitsGoThroughTheUnitIdMap)
{
    CSkinConfig skin;
    skin.AddUnitIdMap(1, 1120);
    skin.AddUnitIdMap(3, 1010);
    skin.AddUnitIdMap(21, 1013);
    skin.AddUnitIdMap(1, 9999);  // a later pair of the same number never wins
    EXPECT_EQ(1120, skin.MapUnitId(1));
    EXPECT_EQ(-1, skin.MapUnitId(2));

    // The units cover a mapped ID with all its fields, an unmapped ID, a missing ID, one ID used
    // twice and an image count of 0. A missing ID does not drop the unit; it is filed under 0.
    const std::string body =
        "<Unit><ID>1</ID><nImage>3</nImage><Left>5</Left><Top>6</Top><Right>-7</Right><Bottom>0</Bottom>"
        "<File1>btn_n.bmp</File1><File2>btn_h.bmp</File2><File3>btn_p.bmp</File3><Help>最小化</Help><Move>-3</Move>"
        "</Unit>"
        "<Unit><ID>99</ID><nImage>1</nImage><File1>btn_n.bmp</File1><Help>dropped</Help></Unit>"
        "<Unit><nImage>1</nImage><File1>btn_n.bmp</File1><Help>no id</Help></Unit>"
        "<Unit><ID>3</ID><nImage>1</nImage><File1>btn_n.bmp</File1><Help>first</Help></Unit>"
        "<Unit><ID>3</ID><nImage>1</nImage><File1>btn_n.bmp</File1><File2>btn_h.bmp</File2>"
        "<File3>btn_p.bmp</File3><Help>second</Help></Unit>"
        "<Unit><ID>21</ID><nImage>0</nImage><File1>btn_n.bmp</File1></Unit>";
    ASSERT_TRUE(skin.LoadSkinXml(WriteSkinFile("units.xml", body)));

    EXPECT_EQ(4u, skin.m_mapUnit.size()) << "1120, 0, 1010 and 1013; unit 99 dropped";
    // An unmapped number translates to -1, and that must not turn into a table key.
    EXPECT_EQ(0u, skin.m_mapUnit.count(-1));
    const stSkinUnit& minimise = skin.m_mapUnit.at(1120);
    // The entry carries the translated id, not the 1 from the file.
    EXPECT_EQ(1120, minimise.nID);
    EXPECT_EQ("最小化", minimise.strHelp);
    EXPECT_EQ(5, minimise.rc.left);
    EXPECT_EQ(6, minimise.rc.top);
    EXPECT_EQ(-7, minimise.rc.right);
    EXPECT_EQ(0, minimise.rc.bottom);
    EXPECT_EQ(-3, minimise.nMove);
    // The file gives no state, so the entry keeps its starting value of -1.
    EXPECT_EQ(-1, minimise.nState);
    EXPECT_NE(nullptr, minimise.Slot(3));

    EXPECT_EQ("no id", skin.m_mapUnit.at(0).strHelp);
    // Both units with ID 3 map to 1010. The second names three files but has an nImage of 1, so
    // the count decides what is loaded, not the File elements present.
    const stSkinUnit& close = skin.m_mapUnit.at(1010);
    EXPECT_EQ("second", close.strHelp) << "the later unit replaces the earlier";
    EXPECT_NE(nullptr, close.Slot(1));
    EXPECT_EQ(nullptr, close.Slot(2)) << "nImage 1 loads only File1";
    for (int slot = 1; slot <= 9; ++slot)
        EXPECT_EQ(nullptr, skin.m_mapUnit.at(1013).Slot(slot)) << "nImage 0 loads nothing";
}

// A list is a run of neighbouring elements with the same name, and even an XML comment ends it. Of
// the two DlgBKUnit elements the one before the comment is kept, and of the two ControlUnit
// elements the one before Other. The two DlgCenterUnit elements are adjacent, so both count.
TEST_F(SkinConfig, ListsEndAtAnythingBetweenTheirElements)
{
    CSkinConfig skin;
    const std::string unit = "<DlgBKUnit><ID>7</ID><File>centre.bmp</File><Trans>5</Trans></DlgBKUnit>";
    const std::string body = unit + "<!-- 注释 -->" + unit + "<DlgCenterUnit><ID>1</ID></DlgCenterUnit>" +
                             "<DlgCenterUnit><ID>2</ID><File></File></DlgCenterUnit>" + ControlUnit(4) +
                             "<Other/>" + ControlUnit(5);
    const std::string path = WriteSkinFile("lists.xml", body);
    ASSERT_TRUE(skin.LoadSkinXml(path));
    ASSERT_EQ(1u, skin.m_mapDlgBKUnit.size());
    // The key is the position in the list, 1, although the element's ID is 7.
    EXPECT_EQ(7, skin.m_mapDlgBKUnit[1].nID);
    // The 5 in the file is stored as 1: the field is a flag, not the number read.
    EXPECT_EQ(1, skin.m_mapDlgBKUnit[1].bTrans);
    EXPECT_NE(nullptr, skin.m_mapDlgBKUnit[1].pBitmap);
    ASSERT_EQ(2u, skin.m_mapDlgCenterUnit.size());
    EXPECT_EQ(nullptr, skin.m_mapDlgCenterUnit[2].pBitmap) << "an empty File loads nothing";
    EXPECT_EQ(1u, skin.m_mapControlUnit.size());

    // A second read adds: the numbered lists start again at 1.
    ASSERT_TRUE(skin.LoadSkinXml(path));
    // Since numbering restarts, the second load overwrites keys 1 and 2 instead of appending 3 and
    // 4, and the sizes stay the same.
    EXPECT_EQ(1u, skin.m_mapDlgBKUnit.size());
    EXPECT_EQ(2u, skin.m_mapDlgCenterUnit.size());

    skin.FreeAll();
    EXPECT_TRUE(skin.m_mapDlgBKUnit.empty());
    EXPECT_TRUE(skin.m_mapControlUnit.empty());
    EXPECT_TRUE(skin.m_arrUnitIdMap.empty());
}

TEST_F(SkinConfig, BitmapNamesAreRelativeToTheSkinFile)
{
    const std::string path = WriteSkinFile("relative.xml", ControlUnit(4));
    {
        // First the full path, with the current folder elsewhere: the bitmap can be found only
        // through the folder of the skin file.
        CSkinConfig skin;
        ASSERT_TRUE(skin.LoadSkinXml(path));
        EXPECT_NE(nullptr, skin.m_mapControlUnit.at(4).Slot(1));
    }
    // A bare file name: the bitmaps lie beside it in the current folder.
    char previous[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryA(SkinFixture("").c_str()));
    CSkinConfig skin;
    // The result is kept and asserted after the old folder is restored. A failing ASSERT returns
    // at once and would leave the whole process, and so the later tests, in the fixture folder.
    const BOOL loaded = skin.LoadSkinXml("relative.xml");
    ::SetCurrentDirectoryA(previous);
    ASSERT_TRUE(loaded);
    EXPECT_NE(nullptr, skin.m_mapControlUnit.at(4).Slot(1));
}
