// The hot keys window: atoms, registration from the main window's settings,
// the boss key hiding exactly the visible windows and bringing back exactly
// those, the show-on-top key.
#include <gtest/gtest.h>

#include "ui/dialogs/DlgHotKey.h"
#include "ui/dialogs/DlgMsgBox.h"
#include "UiTest.h"
#include "UiTestSupport.h"
#include "WindowPicture.h"

namespace {

// True when the key combination is free: a window of our own can take it.
bool IsFree(WORD value)
{
    // A hot key combination belongs to one window in the whole system, so registering fails while
    // any window holds it, one of this process included. The high byte of the value carries the
    // MOD_ flags and the low byte the virtual key.
    CWindow probe;
    probe.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 1, 1}, nullptr, 0);
    const bool free = ::RegisterHotKey(probe, 1, HIBYTE(value), LOBYTE(value));
    ::UnregisterHotKey(probe, 1);
    return free;
}

class HotKeys : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        // The flag is global and outlives the fixture, so it is cleared before and after each
        // test; a test that stops while the windows are hidden then leaves nothing to the next.
        g_bBossHidden = FALSE;
        ASSERT_TRUE(main.Create());
        main.ShowWindow(SW_SHOW);
        app.m_pMainWnd = &main;
        ASSERT_TRUE(hotKeys.Create(main));
    }
    void TearDown() override
    {
        g_bBossHidden = FALSE;
        ComTest::TearDown();
    }
    // Posts the message a real key press would bring and lets the loop run for 50 ms to handle it.
    // No combination has to be registered for this, so the tests that press keys never call
    // RegisterHotKeys.
    void Press(ATOM id)
    {
        hotKeys.PostMessage(WM_HOTKEY, id, 0);
        PumpMessages(50);
    }

    // Members are destroyed in reverse order, so the hot keys window goes before the main window
    // it was created on, and the application last.
    CApplication app;
    FakeHallMainWindow main{IDD_TEST_MAIN};
    CDlgHotKey hotKeys;
};

}  // namespace

TEST(HotKeyAtoms, StaleAtomsAreRenewedAndDeletedAtTheEnd)
{
    ::GlobalAddAtomA("LUMOGAMEBOSSHOTKEY");  // left by an earlier process
    {
        // The inner block ends the life of both windows before the atoms are looked up again.
        // Global atoms are counted: with the reference added above, one add and one delete by the
        // window would still leave the boss atom to be found.
        CWindow main;
        ASSERT_TRUE(main.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
        CDlgHotKey hotKeys(main);
        ASSERT_TRUE(hotKeys.Create());
        EXPECT_NE(0, hotKeys.GetBossId());
        EXPECT_EQ(hotKeys.GetBossId(), ::GlobalFindAtomA("LUMOGAMEBOSSHOTKEY"));
        EXPECT_EQ(hotKeys.GetTopId(), ::GlobalFindAtomA("LUMOGAMESHOWTOPHOTKEY"));
        EXPECT_FALSE(hotKeys.IsWindowVisible());
    }
    EXPECT_EQ(0, ::GlobalFindAtomA("LUMOGAMEBOSSHOTKEY"));
    EXPECT_EQ(0, ::GlobalFindAtomA("LUMOGAMESHOWTOPHOTKEY"));
}

TEST_F(HotKeys, RegistersTheSettingsOrTheDefaults)
{
    // 0x0620 is 0x06, MOD_CONTROL (2) with MOD_SHIFT (4), over 0x20, the space bar; 0x0174 is
    // MOD_ALT (1) over 0x74, F5.
    const WORD ctrlShiftSpace = 0x0620, altF5 = 0x0174;
    ASSERT_TRUE(IsFree(ctrlShiftSpace));
    hotKeys.RegisterHotKeys();
    EXPECT_EQ(ctrlShiftSpace, main.bossKey) << "the default is written back";
    EXPECT_EQ(0, main.showTopKey) << "the show-on-top default is not";
    EXPECT_FALSE(IsFree(ctrlShiftSpace));
    EXPECT_FALSE(IsFree(altF5));

    // MAKEWORD takes the low byte first, so the key comes before its modifiers: Ctrl+Alt+B gives
    // 0x0342 and Shift+F6 gives 0x0475.
    const WORD ctrlAltB = MAKEWORD('B', MOD_CONTROL | MOD_ALT), shiftF6 = MAKEWORD(VK_F6, MOD_SHIFT);
    main.bossKey = ctrlAltB;
    main.showTopKey = shiftF6;
    hotKeys.RegisterHotKeys();
    EXPECT_TRUE(IsFree(ctrlShiftSpace)) << "the old combination no longer belongs to the lobby";
    EXPECT_TRUE(IsFree(altF5));
    EXPECT_FALSE(IsFree(ctrlAltB));
    EXPECT_FALSE(IsFree(shiftF6));
}

TEST_F(HotKeys, BossKeyHidesExactlyTheVisibleWindowsAndBringsThemBack)
{
    CWindow visible, hidden;
    ASSERT_TRUE(visible.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
    ASSERT_TRUE(hidden.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));

    Press(hotKeys.GetBossId());
    EXPECT_TRUE(g_bBossHidden);
    EXPECT_FALSE(visible.IsWindowVisible());
    EXPECT_FALSE(main.IsWindowVisible());
    EXPECT_EQ(std::vector<std::string>{"SendBossKeyToRooms"}, main.calls);

    // A message box opened meanwhile stays invisible until the second press.
    CDlgMsgBox box("", "老板键期间的消息", nullptr, nullptr, MB_OK, 0);
    // Both start as the opposite of what is expected, so the checks fail if the callback never
    // runs.
    BOOL boxWhileHidden = TRUE, boxAfterwards = FALSE;
    // Scheduled before DoModal, which does not return until the box ends; the callback runs inside
    // the modal loop and presses the boss key again from there.
    RunLater(50, [&] {
        boxWhileHidden = box.IsWindowVisible();
        Press(hotKeys.GetBossId());
        boxAfterwards = box.IsWindowVisible();
        box.EndDialog(IDOK);
    });
    EXPECT_EQ(IDOK, box.DoModal());
    EXPECT_FALSE(boxWhileHidden);
    EXPECT_TRUE(boxAfterwards);

    EXPECT_FALSE(g_bBossHidden);
    EXPECT_TRUE(visible.IsWindowVisible());
    EXPECT_TRUE(main.IsWindowVisible());
    EXPECT_FALSE(hidden.IsWindowVisible()) << "a window hidden before stays hidden";
    EXPECT_FALSE(hotKeys.IsWindowVisible()) << "the hot keys window itself is never shown";
}

TEST_F(HotKeys, ShowOnTopKeyBringsTheMainWindowForward)
{
    Press(hotKeys.GetTopId());
    EXPECT_EQ(std::vector<std::string>{"BringToFront"}, main.calls);
    EXPECT_TRUE(main.IsWindowVisible());
    // Still one recorded call afterwards, the one from the press before.
    Press(0x7777);  // another id changes nothing
    EXPECT_EQ(1u, main.calls.size());
}
