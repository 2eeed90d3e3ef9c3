// The widget base and the frame: hit-testing through the layers, the
// enter and leave callbacks, the tip timer, the records of the now,
// previous and focus areas, and chains whose areas go away while they are
// drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/Frame/Area.h"
#include "GUI/Frame/AreaChain.h"
#include "GUI/Frame/ChainManager.h"
#include "WidgetScene.h"

namespace {

// What the callbacks and Show of the test's areas did, in order.
std::vector<std::string>& Events()
{
    // A function-local static, so that the callbacks of Probe, which capture nothing, and its Show
    // write to one list. It outlives the areas of a single test, which is why SetUp has to empty
    // it.
    static std::vector<std::string> events;
    return events;
}

// An area with a name that writes what happens to it.
class Probe : public QArea
{
public:
    Probe(const char* name, int left, int top, int right, int bottom) : QArea(left, top, right, bottom), m_name(name)
    {
        // The lambdas capture nothing and get the area as a void pointer, so they cast it back to
        // Probe to reach the name. They may be called with a Probe only.
        m_pfnMouseEnter = [](void* area) { Events().push_back(static_cast<Probe*>(area)->m_name + " enter"); };
        m_pfnMouseLeave = [](void* area) { Events().push_back(static_cast<Probe*>(area)->m_name + " leave"); };
    }
    void Show(SURFACE*) override
    {
        Events().push_back(m_name + " show");
        if (m_pVictim)
        {
            // The pointer is copied and the member cleared before the delete. If the victim is
            // this area, no member may be read or written after it; if it is another, a later Show
            // must not delete it again.
            QArea* victim = m_pVictim;
            m_pVictim = nullptr;
            delete victim;  // may be this area itself
        }
    }

    std::string m_name;
    // The area that the next Show deletes, once. Null means that Show only records its event.
    QArea* m_pVictim = nullptr;
};

class FrameTest : public fixture::WidgetScene
{
protected:
    void SetUp() override
    {
        WidgetScene::SetUp();
        Events().clear();
    }
    // Setting the position alone changes no record: RefreshAll does the hit-test, runs the leave
    // and enter callbacks and updates the now and previous areas.
    void MoveTo(int x, int y)
    {
        m_pMouse->SetMousePos(x, y);
        Frame().RefreshAll();
    }
};

TEST_F(FrameTest, TheLaterAreaAndTheHigherLayerAreFoundFirst)
{
    Probe low("low", 0, 0, 99, 99), later("later", 50, 50, 149, 149), top("top", 0, 0, 59, 59);
    Frame().Add(&top, CHAIN_LAYER_TOP);  // added first, still found first
    Frame().Add(&low, CHAIN_LAYER_BOTTOM);
    Frame().Add(&later, CHAIN_LAYER_BOTTOM);
    const struct
    {
        // 55,55 lies in all three areas and the layer decides; 70,70 is past the edge of top at
        // 59, so the later of the two bottom areas wins; 10,80 lies in low alone.
        int x, y;
        QArea* found;
    } cases[] = {{55, 55, &top}, {70, 70, &later}, {10, 80, &low}, {200, 200, nullptr}};
    for (const auto& c : cases)
    {
        MoveTo(c.x, c.y);
        EXPECT_EQ(c.found, AfxGetNowArea()) << c.x << "," << c.y;
    }
    // A hidden area is passed over in the hit-test, so the same point now falls through to low
    // beneath it.
    later.SetState(AREA_HIDE, nullptr);
    MoveTo(70, 70);
    EXPECT_EQ(&low, AfxGetNowArea());
}

TEST_F(FrameTest, LeavingRunsBeforeEnteringAndEmptyScreenLeavesOnce)
{
    Probe a("A", 0, 0, 49, 49), b("B", 100, 0, 149, 49);
    Frame().Add(&a, CHAIN_LAYER_MIDDLE);
    Frame().Add(&b, CHAIN_LAYER_MIDDLE);
    MoveTo(10, 10);
    MoveTo(20, 20);  // within A: nothing
    MoveTo(120, 10);
    EXPECT_EQ((std::vector<std::string>{"A enter", "A leave", "B enter"}), Events());
    EXPECT_EQ(&b, AfxGetNowArea());
    // Once a refresh is done both records name the same area: the previous one is B here, no
    // longer A.
    EXPECT_EQ(&b, AfxGetPreArea());

    Events().clear();
    MoveTo(300, 300);
    // The first move to the empty spot has already cleared the now area, so the second finds
    // nothing to leave.
    MoveTo(310, 310);
    EXPECT_EQ((std::vector<std::string>{"B leave"}), Events());
    EXPECT_EQ(nullptr, AfxGetNowArea());
    EXPECT_EQ(nullptr, AfxGetPreArea());

    MoveTo(10, 10);
    Events().clear();
    // Positions off the screen are ignored instead of counting as empty screen: A gets no leave
    // callback and stays the now area.
    for (auto [x, y] : {std::pair{-1, 10}, {10, 601}, {801, 10}})
        MoveTo(x, y);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(&a, AfxGetNowArea());
}

TEST_F(FrameTest, TheTipIsDueAfterMoreThan400MillisecondsAtRest)
{
    MoveTo(10, 10);
    // The limit itself is not enough: at 400 the tip stays off, at 401 it comes on. The test steps
    // the clock by hand and never waits.
    Now() += 400;
    Frame().ShowAll(&Render());
    EXPECT_FALSE(m_pMouse->m_bTip);
    Now() += 1;
    Frame().ShowAll(&Render());
    EXPECT_TRUE(m_pMouse->m_bTip);
    // One pixel of movement ends the rest, so the tip goes off although the clock has not
    // advanced.
    MoveTo(11, 10);
    Frame().ShowAll(&Render());
    EXPECT_FALSE(m_pMouse->m_bTip);
}

TEST_F(FrameTest, AnAreaIsInAChainOnceAndOnlyLayersZeroToTwoExist)
{
    Probe once("once", 0, 0, 9, 9);
    EXPECT_TRUE(Frame().Add(&once, CHAIN_LAYER_BOTTOM));
    QAreaChain* chain = Frame().GetChain(CHAIN_LAYER_BOTTOM);
    // A second Add of the same area returns 0 and leaves a single entry, as the one show event
    // below proves.
    EXPECT_EQ(0, chain->Add(&once));
    Frame().ShowAll(&Render());
    EXPECT_EQ((std::vector<std::string>{"once show"}), Events());

    Probe other("other", 0, 0, 9, 9);
    EXPECT_FALSE(Frame().Add(&other, static_cast<enChainLayer>(3)));
    EXPECT_EQ(AREA_CREATED, other.m_dwState);
    // For a layer that does not exist Delete still returns true but leaves the area shown. The
    // state, not the result, tells whether the area was taken out.
    EXPECT_TRUE(Frame().Delete(&once, static_cast<enChainLayer>(3)));
    EXPECT_EQ(AREA_SHOW, once.m_dwState);
    EXPECT_TRUE(Frame().Delete(&once, CHAIN_LAYER_BOTTOM));
    EXPECT_EQ(AREA_DELETE, once.m_dwState);
    EXPECT_EQ(0, chain->GetCount());
    EXPECT_EQ(AfxGetChainManager(), &Frame());
}

TEST_F(FrameTest, AnAreaThatGoesAwayLeavesNoRecord)
{
    auto* under = new Probe("under", 0, 0, 49, 49);
    Frame().Add(under, CHAIN_LAYER_BOTTOM);
    MoveTo(10, 10);
    AfxSetNowFocus(under);
    ASSERT_EQ(under, AfxGetNowArea());
    ASSERT_EQ(under, AfxGetNowFocus());
    // Delete takes the area out of the chain without destroying it; it is added again further
    // down. All three records are cleared at once, with no refresh in between.
    Frame().Delete(under, CHAIN_LAYER_BOTTOM);
    EXPECT_EQ(nullptr, AfxGetNowArea());
    EXPECT_EQ(nullptr, AfxGetPreArea());
    EXPECT_EQ(nullptr, AfxGetNowFocus());

    // Never in a chain, destroyed while it holds the focus.
    auto* loose = new Probe("loose", 0, 0, 9, 9);
    // The focus record can name an area that no chain knows, so the destructor itself has to clear
    // it.
    AfxSetNowFocus(loose);
    delete loose;
    EXPECT_EQ(nullptr, AfxGetNowFocus());

    // Destroyed in a chain while under the mouse: the next move calls no
    // leave callback of it.
    Frame().Add(under, CHAIN_LAYER_BOTTOM);
    MoveTo(10, 10);
    delete under;
    Events().clear();
    MoveTo(300, 300);
    EXPECT_TRUE(Events().empty());
}

TEST_F(FrameTest, TheWalkSurvivesAreasThatGoAwayWhileTheyAreDrawn)
{
    auto* first = new Probe("first", 0, 0, 9, 9);
    auto* middle = new Probe("middle", 0, 0, 9, 9);
    auto* last = new Probe("last", 0, 0, 9, 9);
    auto* skipped = new Probe("skipped", 0, 0, 9, 9);
    for (Probe* area : {first, middle, last, skipped})
        Frame().Add(area, CHAIN_LAYER_BOTTOM);
    middle->m_pVictim = middle;  // ends itself
    last->m_pVictim = skipped;   // ends one not yet drawn
    // The walk must find last after middle has destroyed itself, and must not visit skipped, which
    // last destroys before its turn comes.
    Frame().ShowAll(&Render());
    EXPECT_EQ((std::vector<std::string>{"first show", "middle show", "last show"}), Events());

    Events().clear();
    Frame().ShowAll(&Render());
    EXPECT_EQ((std::vector<std::string>{"first show", "last show"}), Events());
    EXPECT_EQ(2, Frame().GetChain(CHAIN_LAYER_BOTTOM)->GetCount());
    // Only these two are still alive; middle and skipped were deleted during the first draw.
    delete first;
    delete last;
}

TEST_F(FrameTest, ACreateRefusesANegativeSizeOnly)
{
    // Both edges count, so the width is right - left + 1: 9 - 10 + 1 = 0 is accepted, while 8 - 10
    // + 1 = -1 below raises the message box.
    QArea empty(10, 10, 9, 9);
    EXPECT_EQ(0, empty.m_nWidth);
    EXPECT_EQ(AREA_CREATED, empty.m_dwState);
    EXPECT_TRUE(Boxes().empty());
    QArea wrong(10, 10, 8, 20);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("Set QArea coordinate error!", Boxes()[0]);

    QArea plain;
    EXPECT_STREQ("Ara", plain.m_szTag);
    EXPECT_EQ(0xFFFFFFFFu, plain.m_dwData);
    EXPECT_STREQ("wav\\click.WAV", plain.m_szWave);
    EXPECT_EQ(&plain, plain.m_pNotify);
}

TEST_F(FrameTest, PointingTestsTheEdgesAndTheState)
{
    QArea area(10, 20, 30, 40);
    area.SetState(AREA_SHOW, nullptr);  // no chain yet: nothing at all
    EXPECT_EQ(AREA_CREATED, area.m_dwState);
    Frame().Add(&area, CHAIN_LAYER_BOTTOM);
    EXPECT_TRUE(area.IsPointed(30, 40));
    EXPECT_TRUE(area.IsPointed(10, 20));
    EXPECT_FALSE(area.IsPointed(31, 40));
    area.SetState(AREA_HIDE, nullptr);
    EXPECT_FALSE(area.IsPointed(20, 30));

    // Move sets the left top corner and keeps the size: 30 - 10 = 20 and 40 - 20 = 20, so right
    // and bottom both become 120.
    area.Move(100, 100);
    EXPECT_EQ(120, area.m_rcArea.right);
    EXPECT_EQ(120, area.m_rcArea.bottom);
    area.Resize(0, 0, -1, 5);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ("Resize QWindow coordinate error!", Boxes()[0]);
}

TEST_F(FrameTest, TextWidthIsHalfACellPerByte)
{
    QArea area;
    EXPECT_EQ(12, area.GetTextWidth("ab", 12));
    // Two bytes of 8 pixels each give 16. The literal must therefore be compiled in a double-byte
    // character set; its three bytes in UTF-8 would give 24.
    EXPECT_EQ(16, area.GetTextWidth("中", 16));
    EXPECT_EQ(0, area.GetTextWidth(nullptr, 16));
}

TEST_F(FrameTest, TextOutKeepsTheEngineFontSize)
{
    CVIEWMANAGE* view = AfxGetViewManager();
    view->SetFontSize(FONTSIZE_16);
    QArea area;
    char text[] = "ab";
    char empty[] = "";
    // Neither size is the engine's 16, so each call must put the engine's size back, also when
    // there is no text to draw.
    for (char* what : {text, empty})
        for (int size : {14, 24})
        {
            area.TextOutA(&Render(), 0, 0, what, size, true, 0xFFFFFF, 0);
            EXPECT_EQ(FONTSIZE_16, view->GetFontSize()) << size;
        }
}

TEST_F(FrameTest, FocusMessagesGoToTheHost)
{
    QArea area(0, 0, 9, 9);
    area.GetFocus();
    EXPECT_TRUE(area.m_bFocus);
    area.LostFocus();  // not the engine's focus: the host is not told
    AfxSetNowFocus(nullptr);
    EXPECT_EQ(nullptr, AfxGetNowFocus());
    AfxSetNowFocus(&area);  // stored first: the host already knows
    area.LostFocus();
    // Just two messages reach the host: from the first GetFocus, and from the LostFocus made while
    // the area was the engine's focus. Storing the focus sends none.
    const std::vector<fixture::SentMessage> sent = Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(WM_AREA_GETFOCUS, sent[0].message);
    EXPECT_EQ(WM_AREA_LOSTFOCUS, sent[1].message);
    EXPECT_EQ(reinterpret_cast<intptr_t>(&area), sent[1].lParam);
}

TEST_F(FrameTest, TheEnterCallbackCopiesTheTip)
{
    QArea area(0, 0, 49, 49);
    // The tip must be set before the move, as it is copied on entering. A plain QArea is used
    // because Probe replaces the enter callback.
    std::snprintf(area.m_szTip, sizeof area.m_szTip, "%s", "提示文字");
    Frame().Add(&area, CHAIN_LAYER_BOTTOM);
    MoveTo(5, 5);
    EXPECT_STREQ("提示文字", TipText);
}

}  // namespace
