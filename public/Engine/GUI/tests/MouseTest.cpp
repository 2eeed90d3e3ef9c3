// The software cursor: its animation and pressed image, the screen's
// edges, the tip box beside it, and the names it loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/Controls/Dialog.h"
#include "Input/Mouse.h"
#include "WidgetScene.h"

namespace {

constexpr unsigned kSetCursor = 32;

// The cursor "Pointer0": frame i is a 4 x 4 square of colour i + 1, the
// pressed image white, the shadows grey.
class MouseTest : public fixture::WidgetScene
{
protected:
    std::vector<fixture::PackImage> Images() override
    {
        std::vector<fixture::PackImage> images;
        char id[16];
        for (int i = 0; i < 15; ++i)
        {
            // The two-digit number makes ids of ten characters, "Pointer000" to "Pointer014", the
            // length of the other ids in the pack.
            std::snprintf(id, sizeof id, "Pointer0%02d", i);
            images.push_back(fixture::Plain(id, 4, 4, static_cast<uint16_t>(i + 1)));
        }
        images.push_back(fixture::Plain("Pointer015", 4, 4, 0x7FFF));
        images.push_back(fixture::Plain("Pointer016", 4, 4, 0x4210));
        images.push_back(fixture::Plain("Pointer017", 4, 4, 0x4210));
        return images;
    }
    void SetUp() override
    {
        WidgetScene::SetUp();
        // The base SetUp has to run first: it writes the images into the pack and creates
        // m_pMouse.
        m_pMouse->LoadCursorA("Pointer0");
    }
    // The colour of the cursor's top-left pixel after one frame.
    uint16_t ShowAt(int x, int y)
    {
        // The cursor is drawn with its top-left corner at the mouse position, so the pixel at (x,
        // y) names the frame. Each call also advances the animation.
        PlaceMouse(x, y);
        m_pMouse->Show();
        return Render().GetPixel(x, y);
    }
};

TEST_F(MouseTest, TheCursorCyclesFifteenFramesAndShowsThePressedOne)
{
    std::vector<int> frames;
    for (int i = 0; i < 16; ++i)
        frames.push_back(ShowAt(100, 100));
    // Show steps the frame before it draws, so the first call gives frame 1, colour 2. The
    // fifteenth call wraps to frame 0, colour 1.
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2}), frames);

    m_pMouse->SetMouseKey(1);
    EXPECT_EQ(0x7FFF, ShowAt(100, 100));
    EXPECT_EQ(15, m_pMouse->m_nFrame);
    m_pMouse->SetMouseKey(0);
    EXPECT_EQ(1, ShowAt(100, 100));  // after 15: back to frame 0

    // Both calls give colour 1, so in state 16 the animation stands at frame 0 instead of going on
    // to colour 2.
    m_pMouse->SetMouseKey(16);
    EXPECT_EQ(1, ShowAt(100, 100));
    EXPECT_EQ(1, ShowAt(100, 100));
}

TEST_F(MouseTest, TheKeepFlagTellsARepeatedState)
{
    // The flag is true only when the state just set equals the one before it, as with the second
    // 2.
    m_pMouse->SetMouseKey(2);
    EXPECT_FALSE(m_pMouse->IsKeep());
    m_pMouse->SetMouseKey(2);
    EXPECT_TRUE(m_pMouse->IsKeep());
    m_pMouse->SetMouseKey(0);
    EXPECT_FALSE(m_pMouse->IsKeep());
    EXPECT_EQ(0, m_pMouse->GetMouseKey());
}

TEST_F(MouseTest, OffTheScreenTheHostShowsTheSystemCursor)
{
    AfxSetScreenWidth(640);
    AfxSetScreenHeight(480);
    EXPECT_EQ(2, ShowAt(639, 479));
    EXPECT_TRUE(Sent().empty());
    const int frame = m_pMouse->m_nFrame;
    PlaceMouse(640, 100);
    m_pMouse->Show();
    // The render surface is still 800 wide, so column 640 can be read. It keeps the 0 of SetUp's
    // Clear because nothing was drawn there.
    EXPECT_EQ(0, Render().GetPixel(640, 100));
    EXPECT_EQ(frame, m_pMouse->m_nFrame);
    const std::vector<fixture::SentMessage> sent = Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(kSetCursor, sent[0].message);
}

TEST_F(MouseTest, TheTipBoxMovesToTheCursorsOtherSideNearTheEdges)
{
    std::snprintf(TipText, sizeof TipText, "%s", "提示");
    m_pMouse->SetTip(true);
    // At x 450 the box starts 120 to the left, at y 520 it starts 20 higher, and at (399, 499) it
    // starts at the cursor. The first two cases change one coordinate each, so the axes are
    // decided separately.
    const struct
    {
        int x, y, left, top;
    } cases[] = {{450, 100, 330, 100}, {100, 520, 100, 500}, {399, 499, 399, 499}};
    for (const auto& c : cases)
    {
        PlaceMouse(c.x, c.y);
        m_pMouse->Show();
        EXPECT_EQ(c.left, m_pMouse->m_pTipDialog->m_rcArea.left) << c.x;
        EXPECT_EQ(c.top, m_pMouse->m_pTipDialog->m_rcArea.top) << c.y;
        EXPECT_EQ(AREA_SHOW, m_pMouse->m_pTipDialog->m_dwState);
    }
    // An empty tip hides the box even though SetTip(true) still holds.
    TipText[0] = 0;
    m_pMouse->Show();
    EXPECT_EQ(AREA_HIDE, m_pMouse->m_pTipDialog->m_dwState);
}

TEST_F(MouseTest, AShortNameIsRefusedAndTheImagesStay)
{
    // The surface pointer is compared, so even reloading the same images would be noticed.
    SURFACE* before = m_pMouse->m_pFrames[3];
    m_pMouse->LoadCursorA("Pointer");
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(0u, Boxes()[0].find("Null ID to loadCursor!\nMouse.cpp "));
    EXPECT_EQ(before, m_pMouse->m_pFrames[3]);
    m_pMouse->LoadCursorA(nullptr);
    EXPECT_EQ(2u, Boxes().size());
    EXPECT_EQ(AfxGetKey(), AfxGetKey());
}

}  // namespace
