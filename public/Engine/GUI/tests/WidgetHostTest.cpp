// A game client of Engine.dll using the widgets through the library's
// exports: the frame, the focus and tip records, the mouse that
// AfxFreeEngine frees, and a widget class of the client's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "Engine/EngineSingletons.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/Area.h"
#include "GUI/Frame/AreaChain.h"
#include "GUI/Frame/ChainManager.h"
#include "HostWindow.h"
#include "Input/Mouse.h"

namespace {

int g_shown = 0;

// The client's own widget, drawn by the library's frame.
class Counter : public QArea
{
public:
    Counter() : QArea(0, 0, 99, 99) {}
    void Show(SURFACE*) override { ++g_shown; }
};

TEST(WidgetHostTest, AClientDrivesTheFrameThroughTheExports)
{
    fixture::HostWindow host;
    ASSERT_NE(0, AfxCreateViewManager(800, 600, host.Handle()));
    CChainManager* frame = AfxGetChainManager();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(frame, AfxGetChainManager());
    QMouse* mouse = AfxCreateMouse();
    ASSERT_NE(nullptr, mouse);
    EXPECT_EQ(mouse, AfxGetMouse());
    EXPECT_EQ(AfxGetKey(), AfxGetKey());

    {
        Counter counter;
        std::strcpy(counter.m_szTip, "提示");
        EXPECT_TRUE(frame->Add(&counter, CHAIN_LAYER_TOP));
        mouse->SetMousePos(10, 10);
        frame->RefreshAll();
        EXPECT_EQ(&counter, AfxGetNowArea());
        EXPECT_STREQ("提示", TipText);
        frame->ShowAll(AfxGetViewManager()->GetRenderSurface());
        EXPECT_EQ(1, g_shown);
        AfxSetNowFocus(&counter);
        EXPECT_EQ(&counter, AfxGetNowFocus());
        counter.m_pfnClick = DoNothing;
    }
    // The destroyed widget left the frame and every record.
    EXPECT_EQ(nullptr, AfxGetNowArea());
    EXPECT_EQ(nullptr, AfxGetNowFocus());
    EXPECT_EQ(0, frame->GetChain(CHAIN_LAYER_TOP)->GetCount());

    AfxFreeEngine();
    EXPECT_EQ(nullptr, AfxGetMouse());
    EXPECT_EQ(nullptr, AfxGetViewManager());
}

}  // namespace
