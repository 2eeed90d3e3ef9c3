// The game tree on the lobby's tree control: a tree file read with the
// system's XML DOM, loaded into a skinned tree in a window of the test's
// own, with the tree pictures and a game icon; and the image list's icon
// cache.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "hall/tree/GameIcons.h"
#include "hall/tree/GameListLoad.h"
#include "hall/tree/GameTreeImages.h"
#include "hall/tree/MsxmlTreeFile.h"
#include "hall/tree/TreeCtrlView.h"
#include "hall/tree/TreeTexts.h"
#include "net/util/FileUtil.h"
#include "Window.h"
#include "WindowPicture.h"

namespace {

class HostWindow : public CWindow
{
public:
    // The rectangle holds edges, not a size: 250 by 360 gives {40, 40, 290, 400}. WS_BORDER takes
    // its share of that, so a child has to be sized from the client rectangle.
    BOOL Create(int width, int height)
    {
        const RECT rect = {40, 40, 40 + width, 40 + height};
        return CreateEx(0, nullptr, "游戏列表", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN | WS_VISIBLE, rect, nullptr, 0);
    }
};

// The lobby around a load: the local files of the fixture folder and fixed
// online counts.
class LocalSource : public IGameListSource
{
public:
    // Keeps references only, so the tree and the images have to outlive the source. In the test
    // they are fixture members and the source is a local.
    LocalSource(CGameTree& tree, CGameTreeImages& images) : m_tree(tree), m_images(images) {}

    bool DownloadGameList(bool) override
    {
        // 154 is 37 + 5 + 12 + 100, so the total also counts id 9999. The root shows 154 after the
        // load, but 54 once its text comes from the sum without 9999.
        m_tree.SetOnlineCountList({{1001, 37}, {1002, 5}, {1101, 12}, {9999, 100}}, 154);
        return true;
    }
    bool TreeFileDue() override { return false; }
    bool DownloadTreeFile(int32_t&, int32_t&) override { return false; }
    void RegisterWebStartIfMissing() override {}
    bool CreateTreeDocument() override { return m_file.Create(); }
    // The file name is appended without a separator, so GetAppFolder() has to end in one.
    bool LoadTreeDocument() override { return m_file.Load(GetAppFolder() + "gametree.xml"); }
    const ITreeFileElement* TreeRoot() override { return m_file.Root(); }
    stTreeSettings TreeSettings() override { return stTreeSettings(); }
    std::vector<std::string> MyGamesList() override { return {"llk"}; }
    void HideWaitingHint() override {}
    // The leading :: is needed because this member hides the free function of the same name. The
    // lambda turns a game's name into an image index, and names whose bitmap gives no icon are
    // collected in fetches.
    void AssignGameIcons() override
    {
        ::AssignGameIcons(m_tree, 0, [this](const std::string& name) {
            return m_images.GetGameIconIndex(GetAppFolder() + "pic\\gameicons\\" + name + ".bmp");
        }, &fetches);
    }
    void PrepareIconRecords() override {}
    void SyncScrollBars() override {}

    // Public because the test reads the collected names after the load.
    CIconFetchList fetches;

private:
    CGameTree& m_tree;
    CGameTreeImages& m_images;
    // A member because creating, loading and walking the document are three separate calls that
    // must work on the same one.
    CXmlTreeFile m_file;
};

class GameTreeWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The tree view's window class has to be registered before a tree control is created; once
        // for the suite is enough.
        INITCOMMONCONTROLSEX init = {sizeof init, ICC_TREEVIEW_CLASSES};
        ::InitCommonControlsEx(&init);
    }
    // The XML DOM is a COM object, so COM must be up on this thread first. SUCCEEDED also accepts
    // S_FALSE, the answer when it already was, which needs its CoUninitialize just the same.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    // Runs after the test body, when the LocalSource local and the document it holds are already
    // gone.
    void TearDown() override { CoUninitialize(); }

    // Looks for a prefix, since counts and trailing blanks follow the name: rfind(start, 0) can
    // match at position 0 only. The first hit in tree order wins, and no hit gives an empty
    // string.
    std::string Text(const char* start) const
    {
        for (TreeItem item : Items(view.GetRootItem()))
            if (view.GetText(item).rfind(start, 0) == 0)
                return view.GetText(item);
        return std::string();
    }
    TreeItem Find(const char* start) const
    {
        for (TreeItem item : Items(view.GetRootItem()))
            if (view.GetText(item).rfind(start, 0) == 0)
                return item;
        return nullptr;
    }
    // Lists an item, then everything below it, then its next sibling. A null first gives an empty
    // list, which ends the recursion at the leaves. Starting from the root item also takes in the
    // root's siblings, such as the blank last line.
    std::vector<TreeItem> Items(TreeItem first) const
    {
        std::vector<TreeItem> items;
        for (TreeItem item = first; item; item = view.GetNextSibling(item)) {
            items.push_back(item);
            const auto below = Items(view.GetChild(item));
            items.insert(items.end(), below.begin(), below.end());
        }
        return items;
    }
    // Asks the control itself rather than the record, so it proves what is shown. The mask has to
    // name each field wanted; only the image is filled in here.
    int ImageOf(TreeItem item) const
    {
        TVITEMA tv = {};
        tv.mask = TVIF_IMAGE;
        tv.hItem = CTreeCtrlView::Handle(item);
        tree.SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        return tv.iImage;
    }

    HostWindow host;
    CFont font;
    CSkinTreeCtrl tree;
    // Members are constructed in the order declared: the view needs the control and the game tree
    // needs the view, so these three lines must keep their order.
    CTreeCtrlView view{tree};
    CGameTree gameTree{view};
    CGameTreeImages images;
};

TEST_F(GameTreeWindow, LoginLoadFillsTheTreeControl)
{
    ASSERT_TRUE(host.Create(250, 360));
    // The size is in tenths of a point: 90 is 9 points.
    font.CreatePointFont(90, "宋体");
    host.SetFont(font, FALSE);
    RECT client = host.GetClientRect();
    ::InflateRect(&client, -4, -4);
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, client, host,
                            1147));
    ASSERT_TRUE(images.Create(GetAppFolder() + "Pic\\game.bmp"));
    images.AttachTo(tree);
    // Read back from the control, to show that attaching the images also set the row height.
    EXPECT_EQ(tree.SendMessage(TVM_GETITEMHEIGHT), CGameTreeImages::kItemHeight);

    LocalSource source(gameTree, images);
    int32_t errorSum = 0;
    int32_t secondCode = 0;
    ASSERT_TRUE(LoadGameList(gameTree, source, false, errorSum, secondCode));
    EXPECT_EQ(ImageOf(Find("围棋")), 0);  // its icon is missing: fetched later
    EXPECT_EQ(source.fetches.Names(), (std::vector<std::string>{"weiqi", "llk"}));

    // The game is not installed: the installs step gives it the picture.
    SetGameIcon(gameTree, "weiqi", IMAGE_NOT_INSTALLED);
    RefreshTexts(gameTree);
    // Items returns a finished list, so expanding cannot disturb the walk. The record is tested
    // first because the blank last line has none. With the games expanded, their rooms show in the
    // picture.
    for (TreeItem item : Items(view.GetRootItem()))
        if (view.GetRecord(item) && view.GetRecord(item)->nNodeType == NODE_GAME)
            tree.Expand(CTreeCtrlView::Handle(item), TVE_EXPAND);
    // The window has to handle its paint messages before its picture is taken.
    PumpMessages(200);
    WindowPicture(host).Save("game-tree.bmp");

    EXPECT_EQ(Text("Lumo"), "Lumo游戏(154人) ");
    // The game shows the sum of its rooms, 37 + 5.
    EXPECT_EQ(Text("中国象棋"), "中国象棋(42人)   ");
    EXPECT_EQ(Text("新手一区"), "新手一区(37人)   ");
    EXPECT_EQ(Text("围棋"), "围棋(请双击安装)(0人)   ");
    EXPECT_EQ(Text("不在列表"), "");
    EXPECT_EQ(Text("我的游戏"), "我的游戏");
    EXPECT_EQ(view.GetRecord(Find("中国象棋")), gameTree.FindRecord(100));
    EXPECT_EQ(ImageOf(Find("中国象棋")), 6);  // the game's own icon, after the six pictures
    // A room shows the icon of its game.
    EXPECT_EQ(ImageOf(Find("新手一区")), 6);
    EXPECT_EQ(ImageOf(Find("我的游戏")), IMAGE_MY_GAMES);
    EXPECT_EQ(ImageOf(Find("围棋")), IMAGE_NOT_INSTALLED);
    EXPECT_EQ(view.GetRecord(Items(view.GetRootItem()).back()), nullptr);  // the blank last line

    // An online-count package rewrites every item.
    gameTree.SetOnlineCount(1001, 40);
    RefreshNodeTexts(gameTree);
    EXPECT_EQ(Text("新手一区"), "新手一区 (40)");
    // 54 is 37 + 5 + 12. Room 1001 now has 40, yet the root's sum is not added up anew here.
    EXPECT_EQ(Text("Lumo"), "Lumo游戏 (54)");  // the sum the count pass kept
    gameTree.Clear();
    EXPECT_EQ(view.GetRootItem(), nullptr);
    // Destroying the host also destroys the tree control, its child window.
    host.DestroyWindow();
}

TEST_F(GameTreeWindow, IconCacheAddsEachBitmapOnce)
{
    ASSERT_TRUE(images.Create(GetAppFolder() + "Pic\\game.bmp"));
    EXPECT_EQ(images.GetImageCount(), 6);
    const std::string icons = GetAppFolder() + "pic\\gameicons\\";
    EXPECT_EQ(images.GetGameIconIndex(icons + "xiangqi.bmp"), 6);
    // The same path again gives the same index, and the count below shows a single new image.
    EXPECT_EQ(images.GetGameIconIndex(icons + "xiangqi.bmp"), 6);
    EXPECT_EQ(images.GetImageCount(), 7);
    // A bitmap that cannot be loaded gives index 0 and adds nothing.
    EXPECT_EQ(images.GetGameIconIndex(icons + "missing.bmp"), 0);
    EXPECT_EQ(images.GetImageCount(), 7);

    // The region's icon also takes the place of image 0.
    int repaints = 0;
    images.SetRegion(3, [&repaints] { ++repaints; });
    EXPECT_EQ(images.GetGameIconIndex(icons + "xiangqi.bmp"), 6);  // cached: nothing repainted
    EXPECT_EQ(repaints, 0);
    // The file named after the region, 3.bmp for region 3, is added as image 7, copied over image
    // 0 and reported through the callback once.
    EXPECT_EQ(images.GetGameIconIndex(icons + "3.bmp"), 7);
    EXPECT_EQ(repaints, 1);
    IMAGEINFO first = {};
    IMAGEINFO region = {};
    ASSERT_TRUE(ImageList_GetImageInfo(images.Handle(), 0, &first));
    ASSERT_TRUE(ImageList_GetImageInfo(images.Handle(), 7, &region));
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would have no colours. 32 by 16 takes the two images side by side.
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, 32, 16);
    HGDIOBJ old = ::SelectObject(dc, canvas);
    ImageList_Draw(images.Handle(), 0, dc, 0, 0, ILD_NORMAL);
    ImageList_Draw(images.Handle(), 7, dc, 16, 0, ILD_NORMAL);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(::GetPixel(dc, x, y), ::GetPixel(dc, 16 + x, y)) << x << "," << y;
    // Two blank halves would be equal as well; the colour at the centre shows that the icon was
    // really drawn.
    EXPECT_EQ(::GetPixel(dc, 8, 8), RGB(130, 40, 170));
    ::SelectObject(dc, old);
    ::DeleteObject(canvas);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
}

}  // namespace
