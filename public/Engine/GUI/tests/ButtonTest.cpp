// Buttons, menus and check groups: captions and tips, the caption drawn
// into the images, the state images that the callbacks switch, disabled
// buttons, moving and unfolding a menu, moving a check mark.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GUI/Controls/BtMenu.h"
#include "GUI/Controls/Button.h"
#include "GUI/Controls/Check.h"
#include "GUI/Frame/AreaChain.h"
#include "WidgetScene.h"

namespace {

// State images 0 to 2 of "ButtonXY0", 100 x 20, in three greens; no
// disabled image. "CheckMrk00" is the check mark.
constexpr uint16_t kNormal = 0x0100;
// The three greens have no red and no blue, so they cannot be mistaken for the caption's black, 0,
// or white, 0x7FFF.
constexpr uint16_t kOver = 0x0200;
constexpr uint16_t kDown = 0x0300;

class ButtonTest : public fixture::WidgetScene
{
protected:
    std::vector<fixture::PackImage> Images() override
    {
        return {fixture::Plain("ButtonXY00", 100, 20, kNormal), fixture::Plain("ButtonXY01", 100, 20, kOver),
                fixture::Plain("ButtonXY02", 100, 20, kDown), fixture::Plain("CheckMrk00", 16, 16, 0x7C00)};
    }
    // The right and bottom edges belong to the rectangle, so 99 and 19 are added for an image of
    // 100 x 20.
    static RECT At(int left, int top) { return RECT{left, top, left + 99, top + 19}; }
    // The colour of the button's current image at (x, y) of the image.
    static uint16_t ImagePixel(QButton& button, int x, int y)
    {
        // Reads the image itself, not the screen, so no draw is needed. The slot of the current
        // state must hold an image: a button whose images were not found has null there.
        return button.m_pImage[button.m_nImage]->GetPixel(x, y);
    }
};

// The two limits work differently: a caption of 105 bytes is ignored as a whole and the old one of
// 104 stays, while a tip of 30 bytes is cut to 19. A null argument means that this part is not to
// be changed. The state is that of a button which is in no chain yet.
TEST_F(ButtonTest, CaptionsAndTipsOfTheirLimits)
{
    char tip[] = "";
    QButton button(At(0, 0), "ok", tip, "ButtonXY0");
    const std::string taken(104, 'a'), ignored(105, 'b');
    button.ChangeImage(taken.c_str(), nullptr, nullptr);
    EXPECT_EQ(taken, button.m_szCaption);
    button.ChangeImage(ignored.c_str(), nullptr, nullptr);
    EXPECT_EQ(taken, button.m_szCaption);
    std::string longTip(30, 't');
    button.ChangeImage(nullptr, longTip.data(), nullptr);
    EXPECT_EQ(std::string(19, 't'), button.m_szTip);
    EXPECT_STREQ("Btn", button.m_szTag);
    EXPECT_EQ(AREA_DELETE, button.m_dwState);
}

// Each letter is 6 wide, so the caption starts at (99 - 12) / 2 = 43 and (19 - 12) / 2 = 3, both
// rounded down, and the second letter at 43 + 6 = 49. The white text lies one pixel down and right
// of the black one.
TEST_F(ButtonTest, TheCaptionIsDrawnIntoEveryImage)
{
    char tip[] = "";
    QButton button(At(10, 10), "ab", tip, "ButtonXY0");
    // "ab" at size 12 is 12 wide: centred at x 43 of 99, y 3 of 19.
    const struct
    {
        int state;
        uint16_t back;
    } images[] = {{BUTTON_IMAGE_NORMAL, kNormal}, {BUTTON_IMAGE_OVER, kOver}, {BUTTON_IMAGE_DOWN, kDown}};
    for (const auto& image : images)
    {
        // Set by hand only to choose which image ImagePixel reads; the caption was already painted
        // into all three when the button was made.
        button.m_nImage = image.state;
        EXPECT_EQ(0, ImagePixel(button, 43, 3)) << image.state;       // black
        EXPECT_EQ(0x7FFF, ImagePixel(button, 44, 4)) << image.state;  // white, one down and right
        EXPECT_EQ(0, ImagePixel(button, 49, 3)) << image.state;       // the second letter
        EXPECT_EQ(image.back, ImagePixel(button, 20, 10)) << image.state;
    }
    // Left-aligned captions start 5 pixels in.
    QButton left;
    left.Create(At(0, 0), "ab", tip, "ButtonXY0", false);
    EXPECT_EQ(0, ImagePixel(left, 5, 3));
}

TEST_F(ButtonTest, WithoutADisabledImageTheNormalOneShowsWithoutCaption)
{
    char tip[] = "";
    QButton button(At(0, 0), "ab", tip, "ButtonXY0");
    button.Enable(false);
    EXPECT_EQ(BUTTON_IMAGE_DISABLED, button.m_nImage);
    // (43, 3) is where the caption's first black pixel lies in the other images. Finding the plain
    // ground there shows that the disabled slot has a picture of its own, without the text.
    EXPECT_EQ(kNormal, ImagePixel(button, 43, 3));
    button.Enable(true);
    EXPECT_EQ(BUTTON_IMAGE_NORMAL, button.m_nImage);
}

// Both widgets contain (20, 20), and the button, added later, is found first. The mouse does not
// move in between, so the second RefreshAll finds the area beneath only because the button no
// longer counts as hit.
TEST_F(ButtonTest, ADisabledButtonIsNotHitAndTheWidgetBeneathIsFound)
{
    char tip[] = "";
    QArea beneath(0, 0, 200, 200);
    QButton button(At(10, 10), "", tip, "ButtonXY0");
    Frame().Add(&beneath, CHAIN_LAYER_BOTTOM);
    Frame().Add(&button, CHAIN_LAYER_BOTTOM);
    m_pMouse->SetMousePos(20, 20);
    Frame().RefreshAll();
    EXPECT_EQ(&button, AfxGetNowArea());
    button.Enable(false);
    Frame().RefreshAll();
    EXPECT_EQ(&beneath, AfxGetNowArea());
}

// Without an image there are no pixels to test, so the inclusive rectangle from (10, 10) to (109,
// 29) decides alone. Entering and drawing must cope with the null image too.
TEST_F(ButtonTest, WithoutTheStatesImageTheRectangleDecides)
{
    char tip[] = "";
    QButton button(At(10, 10), "", tip, "Missing00");
    EXPECT_EQ(nullptr, button.m_pImage[0]);
    Frame().Add(&button, CHAIN_LAYER_BOTTOM);
    EXPECT_TRUE(button.IsPointed(10, 10));
    EXPECT_TRUE(button.IsPointed(109, 29));
    EXPECT_FALSE(button.IsPointed(110, 29));
    button.m_pfnMouseEnter(&button);  // nothing to show: the state stays
    EXPECT_EQ(BUTTON_IMAGE_NORMAL, button.m_nImage);
    button.Show(&Render());
}

TEST_F(ButtonTest, TheCallbacksSwitchTheImagesAndTheTip)
{
    char tip[] = "按钮";
    QButton button(At(0, 0), "", tip, "ButtonXY0");
    // The rows run in this order on one button, each starting from the state the row before left.
    // A click returns to the normal image, not to the one for the mouse being over, and the tip
    // stays until the mouse leaves.
    const struct
    {
        AreaCallback QButton::*callback;
        int image;
        const char* tipText;
    } steps[] = {{&QButton::m_pfnMouseEnter, BUTTON_IMAGE_OVER, "按钮"},
                 {&QButton::m_pfnPress, BUTTON_IMAGE_DOWN, "按钮"},
                 {&QButton::m_pfnClick, BUTTON_IMAGE_NORMAL, "按钮"},
                 {&QButton::m_pfnMouseLeave, BUTTON_IMAGE_NORMAL, ""}};
    for (const auto& step : steps)
    {
        (button.*step.callback)(&button);
        EXPECT_EQ(step.image, button.m_nImage);
        EXPECT_STREQ(step.tipText, TipText);
    }
}

// The calls come at 0, 101, 202, 303, 404 and 505 ms. The clock starts at 0 and the image turns at
// 202. The call at 303 only starts the clock again, so 404 is 101 ms later and too early, and 505
// is 202 ms later and turns it back.
TEST_F(ButtonTest, AFlashingButtonBlinksEvery200Milliseconds)
{
    char tip[] = "";
    QButton button(At(0, 0), "", tip, "ButtonXY0");
    button.SetFlash(true);
    std::vector<int> images;
    for (int i = 0; i < 6; ++i)
    {
        button.m_pfnMouseStand(&button);
        images.push_back(button.m_nImage);
        Now() += 101;
    }
    // Turns once more than 200 ms have passed since the clock started; the
    // call after a turn starts it again.
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1, 1, 0}), images);
}

// Three items of 100 x 20 down a column from (0, 0).
class MenuTest : public ButtonTest
{
protected:
    void SetUp() override
    {
        // The scene has to stand first, because building the menu loads the button images from it.
        ButtonTest::SetUp();
        // Zeroed, so fields that are not set below are 0 or empty. The array is gone when SetUp
        // returns, so the menu must not depend on it afterwards.
        InItem items[3] = {};
        for (int i = 0; i < 3; ++i)
        {
            std::snprintf(items[i].szCaption, sizeof items[i].szCaption, "项%d", i);
            std::strcpy(items[i].szImageID, "ButtonXY0");
            items[i].nID = 100 + i;
            items[i].rcItem = At(0, i * 20);
        }
        m_pMenu = new QBtMenu(3, items);
    }
    void TearDown() override
    {
        // Before the scene goes, since the menu and its items were made inside it.
        delete m_pMenu;
        ButtonTest::TearDown();
    }
    QBtMenu* m_pMenu = nullptr;
};

// The whole column is shifted so that item 0 lands on the given point and the distances stay: the
// tops become 50, 70 and 90. Each item carries its nID as data, 102 for the last, and an index
// past the end gives null.
TEST_F(MenuTest, MovingPutsTheFirstItemThere)
{
    m_pMenu->Move(100, 50);
    EXPECT_EQ(100, m_pMenu->GetItem(0)->m_rcArea.left);
    EXPECT_EQ(50, m_pMenu->GetItem(0)->m_rcArea.top);
    EXPECT_EQ(90, m_pMenu->GetItem(2)->m_rcArea.top);
    EXPECT_EQ(102u, m_pMenu->GetItem(2)->m_dwData);
    EXPECT_EQ(m_pMenu, m_pMenu->GetItem(1)->m_pParentArea);
    EXPECT_EQ(16, m_pMenu->GetItem(1)->m_nFontSize);
    EXPECT_EQ(nullptr, m_pMenu->GetItem(3));
    EXPECT_EQ(3, m_pMenu->GetCount());
}

TEST_F(MenuTest, ItemsUnfoldOneAfterAnotherAsTheDelayHalves)
{
    Frame().Add(m_pMenu, CHAIN_LAYER_MIDDLE);
    // The menu itself and its three items, which it adds to the same chain.
    EXPECT_EQ(4, Frame().GetChain(CHAIN_LAYER_MIDDLE)->GetCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BUTTON_IMAGE_NONE, m_pMenu->GetItem(i)->m_nImage);

    // Each step waits more than the delay: 10, then 5, then 2 ms.
    const struct
    {
        uint32_t wait;
        int item;
        int image;
    } steps[] = {{10, 0, BUTTON_IMAGE_NONE}, {11, 0, BUTTON_IMAGE_OVER}, {11, 0, BUTTON_IMAGE_NORMAL},
                 {6, 1, BUTTON_IMAGE_OVER},  {6, 1, BUTTON_IMAGE_NORMAL}, {3, 2, BUTTON_IMAGE_OVER},
                 {3, 2, BUTTON_IMAGE_NORMAL}};
    for (const auto& step : steps)
    {
        m_pMenu->Show(&Render());  // starts the shared clock
        Now() += step.wait;
        m_pMenu->Show(&Render());
        EXPECT_EQ(step.image, m_pMenu->GetItem(step.item)->m_nImage) << step.item;
    }
    EXPECT_EQ(1u, engine::Records().unfoldDelay);
    EXPECT_EQ(3, m_pMenu->m_nUnfold);

    // The delay is shared and never restored: a menu shown later starts
    // at 1 ms, then 0, where every step comes with the next draw.
    Frame().Delete(m_pMenu, CHAIN_LAYER_MIDDLE);
    Frame().Add(m_pMenu, CHAIN_LAYER_MIDDLE);
    std::vector<uint32_t> delays;
    // Six steps are needed, two for each item. The first leaves the delay at 1, the second
    // finishes item 0 and halves it to 0, and the remaining four keep it there. The bound of 12
    // stops the loop if the menu never finishes.
    for (int draw = 0; draw < 12 && m_pMenu->m_nUnfold < 3; ++draw)
    {
        m_pMenu->Show(&Render());
        Now() += 2;
        m_pMenu->Show(&Render());
        delays.push_back(engine::Records().unfoldDelay);
    }
    EXPECT_EQ((std::vector<uint32_t>{1, 0, 0, 0, 0, 0}), delays);

    Frame().Delete(m_pMenu, CHAIN_LAYER_MIDDLE);
    EXPECT_EQ(0, Frame().GetChain(CHAIN_LAYER_MIDDLE)->GetCount());
}

TEST_F(ButtonTest, TheCheckMarkMovesToTheClickedItem)
{
    char mark[] = "CheckMrk00";
    // The items start at x = 10, 30 and 50, so a search at 15, 35 and 55 falls inside each of
    // them. That is how the test gets hold of the windows that the group made.
    QCheck group(15, 15, mark);
    for (int i = 0; i < 3; ++i)
        group.AddItem(10 + 20 * i, 10);
    Frame().Add(&group, CHAIN_LAYER_BOTTOM);
    std::vector<QWindow*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(static_cast<QWindow*>(Frame().GetChain(CHAIN_LAYER_BOTTOM)->Search(15 + 20 * i, 15)));
    ASSERT_NE(nullptr, items[0]);
    ASSERT_NE(nullptr, items[2]);
    EXPECT_NE(nullptr, items[0]->m_pBackImage);
    EXPECT_EQ(nullptr, items[1]->m_pBackImage);
    // The callback gets the clicked item and has to find the group from it. The mark leaves the
    // old item before the check below, so there is only one at a time.
    items[2]->m_pfnClick(items[2]);
    EXPECT_EQ(2, group.m_nActive);
    EXPECT_EQ(nullptr, items[0]->m_pBackImage);
    EXPECT_NE(nullptr, items[2]->m_pBackImage);

    // There are three items, so 7 is ignored and the mark stays where it was instead of vanishing.
    group.SetActiveCheck(7);
    EXPECT_EQ(2, group.m_nActive);
    EXPECT_NE(nullptr, items[2]->m_pBackImage);
    // As with a menu, the first item goes to the point and the rest keep their distance: 200 + 40
    // = 240.
    group.Move(200, 100);
    EXPECT_EQ(200, items[0]->m_rcArea.left);
    EXPECT_EQ(240, items[2]->m_rcArea.left);
    EXPECT_EQ(100, items[2]->m_rcArea.top);
}

}  // namespace
