// The view manager in exclusive full screen through DirectDraw. Runs inside
// a Wine virtual desktop (run_in_desktop.py), where 800 x 600 x 16 can be
// set: the display is 5-6-5 there. The seam under DirectDraw gives the
// 5-5-5 format and an odd pitch, makes steps fail, and reads the back
// surface while it is locked.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Engine/DibSurface.h"
#include "Engine/DisplaySeam.h"
#include "Engine/ScreenCopy.h"
#include "Engine/ViewManage.h"
#include "Engine/ViewManagerSlot.h"
#include "FatalCheck.h"
#include "HostWindow.h"
#include "SurfacePicture.h"

namespace {

using engine::DisplayStep;

// What the hooks saw, and what they change.
std::vector<DisplayStep> g_steps;
// This has no effect while g_failure is S_OK, which is why SetUp resets only the failure code.
DisplayStep g_failingStep;
HRESULT g_failure = S_OK;
DWORD g_greenMask = 0;
bool g_make555 = false;
std::vector<uint16_t> g_ownBack;  // replaces the locked memory when not empty
// The pitch is in bytes: 1664 stands for rows of 832 pixels of 16 bits.
long g_ownPitch = 0;
std::vector<uint16_t> g_seenBack;  // the frame as the back surface held it
long g_seenPitch = 0;

HRESULT RecordStep(DisplayStep step)
{
    // The step is recorded before the answer is chosen, so failed steps are counted as well.
    g_steps.push_back(step);
    return step == g_failingStep ? g_failure : S_OK;
}

void SeePixelFormat(DDPIXELFORMAT& format)
{
    // The mask is noted before the format is changed, so it is the display's own even when 5-5-5
    // is forced.
    g_greenMask = format.dwGBitMask;
    if (g_make555)
    {
        format.dwRBitMask = 0x7C00;
        format.dwGBitMask = 0x03E0;
        format.dwBBitMask = 0x001F;
    }
}

void RedirectBack(DDSURFACEDESC2& locked)
{
    if (g_ownBack.empty())
        return;
    locked.lpSurface = g_ownBack.data();
    locked.lPitch = g_ownPitch;
}

void ReadBack(const DDSURFACEDESC2& locked)
{
    g_seenPitch = locked.lPitch;
    // Half the pitch is the number of pixels in a row, so the copy includes any padding at the row
    // ends: 832 x 600 pixels for a pitch of 1664.
    g_seenBack.resize(static_cast<size_t>(locked.lPitch / 2) * engine::kFullScreenHeight);
    std::memcpy(g_seenBack.data(), locked.lpSurface, g_seenBack.size() * 2);
}

size_t Count(DisplayStep step)
{
    size_t count = 0;
    for (DisplayStep seen : g_steps)
        count += seen == step;
    return count;
}

// Every primary colour, their mixes and every 5-bit level.
uint16_t Pattern(int x, int y)
{
    // Each bar is 100 pixels wide: x = 50 is red, x = 250 is blue, and x = 799 falls in the eighth
    // and last bar.
    static const uint16_t kBars[] = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x7FE0, 0x7C1F, 0x03FF, 0x0000};
    if (y < 300)
        return kBars[x / 100];
    // Red rises and blue falls by one level every 25 columns, while green rises down the rows. At
    // x = 799 and y = 599 red and green are 31 and blue is 0.
    return static_cast<uint16_t>((x * 32 / 800) << 10 | ((y - 300) * 32 / 300) << 5 | (31 - x * 32 / 800));
}

class FullScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_steps.clear();
        g_failure = S_OK;
        g_greenMask = 0;
        g_make555 = false;
        g_ownBack.clear();
        g_seenBack.clear();
        // The hooks go in before the view manager is made, and TearDown takes them out only after
        // it is deleted, so they are in place for its whole life.
        engine::SetDisplayHooks({RecordStep, SeePixelFormat, RedirectBack, ReadBack});
        ASSERT_NE(0, AfxCreateViewManager(800, 600, m_host.Handle()));
        m_view = AfxGetViewManager();
        SURFACE& render = *m_view->GetRenderSurface();
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                render.SetPixel(x, y, Pattern(x, y));
    }
    void TearDown() override
    {
        AfxDeleteViewManager();
        engine::SetDisplayHooks({});
    }

    // As a member of the fixture, the window is made before SetUp and destroyed after TearDown, so
    // it outlives the view manager that uses it.
    fixture::HostWindow m_host;
    CVIEWMANAGE* m_view = nullptr;
};

TEST_F(FullScreenTest, ShowsTheFrameOnA565DisplayAndGoesBackToAWindow)
{
    ASSERT_EQ(1, m_view->SwitchDisplayMode(DISPLAY_MODE_FULLSCREEN));
    EXPECT_EQ(1, m_view->IsFullScreen());
    EXPECT_EQ(0x07E0u, g_greenMask);  // 5-6-5: the RGB555 flag is 0
    EXPECT_EQ(800, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(600, GetSystemMetrics(SM_CYSCREEN));
    RECT placed;
    GetWindowRect(m_host.Handle(), &placed);
    EXPECT_EQ(0, placed.left);
    EXPECT_EQ(800, placed.right);
    EXPECT_TRUE(GetWindowLongPtrA(m_host.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);

    EXPECT_EQ(1, m_view->UpdateScreen());
    // 1600 bytes are exactly 800 pixels, without padding. The index y * 800 + x below depends on
    // this.
    ASSERT_EQ(1600, g_seenPitch);
    // Mismatches are summed and checked once, so a wrong frame gives one failure instead of up to
    // 480000.
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            wrong += g_seenBack[static_cast<size_t>(y) * 800 + x] != engine::Rgb555To565(Pattern(x, y));
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(0xF800, g_seenBack[50]);          // red
    EXPECT_EQ(0x001F, g_seenBack[250]);         // blue unchanged
    EXPECT_EQ(1, m_view->UpdateScreen(RECT{10, 10, 19, 19}));  // the whole frame in full screen
    EXPECT_EQ(2, Count(DisplayStep::PresentBack));

    // The back surface as a person sees it: 5-6-5 shown through 5-5-5.
    DIBSURFACE back(800, 600);
    back.Initialize();
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            const uint16_t p = g_seenBack[static_cast<size_t>(y) * 800 + x];
            // Red and the upper five green bits move down by one, the lowest green bit is dropped
            // and blue stays. So 0xF800 becomes 0x7C00 and 0x07E0 becomes 0x03E0.
            back.SetPixel(x, y, static_cast<PIXEL>((p & 0xFFC0) >> 1 | (p & 0x001F)));
        }
    EXPECT_TRUE(fixture::SavePicture(back, "engine-fullscreen-back"));

    EXPECT_EQ(1, m_view->SwitchDisplayMode(DISPLAY_MODE_WINDOW));
    EXPECT_EQ(0, m_view->IsFullScreen());
    EXPECT_EQ(1, Count(DisplayStep::NormalLevel));
    // The virtual desktop has to be 1024 pixels wide for this check to hold.
    EXPECT_EQ(1024, GetSystemMetrics(SM_CXSCREEN));  // the desktop's own mode again
    RECT shown;
    GetWindowRect(m_host.Handle(), &shown);
    // The window is centred on the desktop: (1024 - 800) / 2 puts its left edge at 112.
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 800) / 2, shown.left);
    EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - 600) / 2, shown.top);
    EXPECT_NE(0, m_view->UpdateScreen());  // through GDI again
    // The count stays at 2 because drawing in a window does not present the back surface.
    EXPECT_EQ(2, Count(DisplayStep::PresentBack));
}

TEST_F(FullScreenTest, A555DisplayAndAnOddPitchGetTheFrameAsItIs)
{
    // The top bit is set here but in no colour of the pattern, so padding cannot be mistaken for a
    // pixel of the frame.
    constexpr uint16_t kPadding = 0xA5A5;
    g_make555 = true;
    g_ownPitch = 1664;
    g_ownBack.assign(static_cast<size_t>(832) * 600, kPadding);
    ASSERT_EQ(1, m_view->SwitchDisplayMode());  // from a window: full screen
    EXPECT_EQ(1, m_view->IsFullScreen());
    EXPECT_EQ(1, m_view->UpdateScreen());
    EXPECT_EQ(1664, g_seenPitch);
    // Each row has 800 pixels of the frame and then 32 of padding, which must keep their value. A
    // copy that ignored the pitch would shift the rows and write into the padding.
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 832; ++x)
            wrong += g_ownBack[static_cast<size_t>(y) * 832 + x] != (x < 800 ? Pattern(x, y) : kPadding);
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(0x7C00, g_ownBack[50]);
    ASSERT_EQ(1, m_view->SwitchDisplayMode());  // and back
    EXPECT_EQ(0, m_view->IsFullScreen());
}

TEST_F(FullScreenTest, ASecondSwitchToFullScreenStartsAfresh)
{
    ASSERT_EQ(1, m_view->SwitchDisplayMode(DISPLAY_MODE_FULLSCREEN));
    ASSERT_EQ(1, m_view->SwitchDisplayMode(DISPLAY_MODE_FULLSCREEN));
    // The second request is not ignored, although the display is already in full screen:
    // DirectDraw is created again.
    EXPECT_EQ(2, Count(DisplayStep::CreateDirectDraw));
    EXPECT_EQ(1, m_view->UpdateScreen());
    EXPECT_EQ(1, m_view->SwitchDisplayMode(DISPLAY_MODE_WINDOW));
}

TEST_F(FullScreenTest, AFailedLockOrPresentationGivesZero)
{
    ASSERT_EQ(1, m_view->SwitchDisplayMode(DISPLAY_MODE_FULLSCREEN));
    // The unlock last: failing it here leaves the surface locked.
    for (DisplayStep step : {DisplayStep::LockBack, DisplayStep::PresentBack, DisplayStep::UnlockBack})
    {
        g_failingStep = step;
        g_failure = DDERR_SURFACELOST;
        EXPECT_EQ(0, m_view->UpdateScreen()) << static_cast<int>(step);
        // This can be checked only in the first round. In the later rounds the lock succeeds and
        // ReadBack fills the vector.
        if (step == DisplayStep::LockBack)
        {
            EXPECT_TRUE(g_seenBack.empty());  // nothing copied
        }
    }
    m_view->SwitchDisplayMode(DISPLAY_MODE_WINDOW);
}

TEST_F(FullScreenTest, RestoreSetsTheDisplayUpAgainOnlyForASurfaceLostForGood)
{
    ASSERT_EQ(1, m_view->SwitchDisplayMode(DISPLAY_MODE_FULLSCREEN));
    m_view->RestoreDDraw();  // nothing lost
    // The steps are not cleared between the calls of one test, so these counts are totals since
    // SetUp.
    EXPECT_EQ(1, Count(DisplayStep::CreateDirectDraw));
    EXPECT_EQ(1, Count(DisplayStep::PrimaryLost));

    g_failingStep = DisplayStep::PrimaryLost;  // lost, but restored
    g_failure = DDERR_SURFACELOST;
    m_view->RestoreDDraw();
    EXPECT_EQ(1, Count(DisplayStep::RestorePrimary));
    EXPECT_EQ(1, Count(DisplayStep::CreateDirectDraw));

    // Lost and not restored: a window, then full screen again.
    struct Lost
    {
        // Two steps must fail here with different codes, which RecordStep cannot do with its
        // single failing step.
        static HRESULT Step(DisplayStep step)
        {
            g_steps.push_back(step);
            if (step == DisplayStep::BackLost)
                return DDERR_SURFACELOST;
            return step == DisplayStep::RestoreBack ? DDERR_WRONGMODE : S_OK;
        }
    };
    // The call replaces the whole set of hooks, so the other three are passed again.
    engine::SetDisplayHooks({Lost::Step, SeePixelFormat, RedirectBack, ReadBack});
    m_view->RestoreDDraw();
    // The normal level is set once on the way through window mode, before DirectDraw is created
    // for the second time.
    EXPECT_EQ(1, Count(DisplayStep::NormalLevel));
    EXPECT_EQ(2, Count(DisplayStep::CreateDirectDraw));
    EXPECT_EQ(2, Count(DisplayStep::PrimaryLost));  // not asked again once the back failed
    EXPECT_EQ(1, m_view->IsFullScreen());
    EXPECT_EQ(1, m_view->UpdateScreen());
    m_view->SwitchDisplayMode(DISPLAY_MODE_WINDOW);
}

struct FatalStep
{
    DisplayStep step;
    const char* text;
};

const FatalStep kFatalSteps[] = {
    {DisplayStep::CreateDirectDraw, "Fail to initialize Direct Draw!!!"},
    {DisplayStep::CooperativeLevel, "Fail to Set Cooperative Level!!!"},
    {DisplayStep::DisplayMode, "Fail to Set Display Mode!!!"},
    {DisplayStep::CreatePrimary, "Fail to create primary surface"},
    {DisplayStep::CreateClipper, "Create Clipper FAILED"},
    {DisplayStep::ClipperWindow, "Set HWnd FAILED"},
    {DisplayStep::AttachClipper,
     "Set Clipper FAILED!!!!\nYour Video Card doesn't support clipper so you can't run the game in full screen!"},
    {DisplayStep::PixelFormat, "Fail to get the pixel format!!!"},
    {DisplayStep::CreateBack, "Fail to Create Back surface!!!This program need 2M Video Ram"},
};

TEST_F(FullScreenTest, EachFailedSetUpStepEndsTheProcessWithItsText)
{
    for (const FatalStep& fatal : kFatalSteps)
    {
        SCOPED_TRACE(fatal.text);
        g_failingStep = fatal.step;
        g_failure = DDERR_GENERIC;
        // The switch runs only in the child process. The parent stays in window mode and can go on
        // to the next step in the table.
        EXPECT_FATAL(m_view->SwitchDisplayMode(DISPLAY_MODE_FULLSCREEN), fatal.text);
    }
}

TEST_F(FullScreenTest, LeavingFullScreenEndsTheProcessWhenTheNormalLevelFails)
{
    // The failure is set before full screen is entered, yet entering must still succeed, because
    // only the way back asks for the normal level. The expected text has no exclamation marks,
    // which tells it apart from the cooperative level error of the set-up.
    g_failingStep = DisplayStep::NormalLevel;
    g_failure = DDERR_GENERIC;
    EXPECT_FATAL(
        {
            m_view->SwitchDisplayMode(DISPLAY_MODE_FULLSCREEN);
            m_view->SwitchDisplayMode(DISPLAY_MODE_WINDOW);
        },
        "Fail to Set Cooperative Level");
}

}  // namespace
