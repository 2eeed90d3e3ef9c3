// Dialogs from resource templates, modal and modeless, with the dialog
// manager's keyboard interface.
#include <gtest/gtest.h>

#include "Application.h"
#include "Dialog.h"
#include "FrameworkTest.h"
#include "WindowPicture.h"

namespace {

// Keeps what OnInitDialog saw in plain members, so a test can still check it after DoModal
// returns, when m_hWnd is null again. Its button ends the dialog with 42, which is neither IDOK
// nor IDCANCEL, so that result can only come from OnCommand here.
class TestDialog : public CDialog
{
public:
    explicit TestDialog(HWND parent = nullptr) : CDialog(IDD_FRAMEWORK_TEST, parent) {}
    std::string label;
    bool initialised = false;

protected:
    BOOL OnInitDialog() override
    {
        initialised = true;
        char text[64] = {};
        ::GetDlgItemTextA(m_hWnd, IDC_TEST_LABEL, text, sizeof text);
        label = text;
        return TRUE;
    }
    BOOL OnCommand(UINT code, UINT id, HWND control) override
    {
        if (id == IDC_TEST_BUTTON) {
            EndDialog(42);
            return TRUE;
        }
        // Enter and Escape arrive as IDOK and IDCANCEL, and the keyboard tests need the base class
        // to end the dialog on them.
        return CDialog::OnCommand(code, id, control);
    }
};

// The keys are posted, not sent: the dialog manager translates only what a message loop takes from
// the queue, and a sent key would go straight to the control.
void PressKey(HWND window, UINT key)
{
    ::PostMessageA(window, WM_KEYDOWN, key, 1);
    ::PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

}  // namespace

TEST(Dialog, ModalDialogEndsWithTheResultOfItsHandler)
{
    TestDialog dialog;
    // Scheduled first because DoModal blocks: the callback runs inside the dialog's own loop.
    RunLater(100, [&] {
        WindowPicture(dialog).Save("framework-dialog.bmp");
        ::SendMessageA(dialog.GetDlgItem(IDC_TEST_BUTTON), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(42, dialog.DoModal());
    EXPECT_TRUE(dialog.initialised);
    EXPECT_EQ("你好，世界", dialog.label) << "template texts arrive as GB2312";
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST(Dialog, KeyboardInterfaceOfTheDialogManager)
{
    const struct {
        UINT key;
        INT_PTR result;
    } cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
    for (const auto& c : cases) {
        TestDialog dialog;
        RunLater(50, [&] { PressKey(dialog.GetDlgItem(IDC_TEST_EDIT), c.key); });
        EXPECT_EQ(c.result, dialog.DoModal()) << "key " << c.key;
    }
}

TEST(Dialog, ModalDialogDisablesItsOwner)
{
    TestDialog owner;
    ASSERT_TRUE(owner.Create());
    TestDialog dialog(owner.m_hWnd);
    // Starts as TRUE, so the test fails if the callback never runs.
    BOOL ownerEnabled = TRUE;
    RunLater(50, [&] {
        ownerEnabled = ::IsWindowEnabled(owner);
        dialog.EndDialog(5);
    });
    EXPECT_EQ(5, dialog.DoModal());
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(owner));
    owner.EndDialog(0);
    EXPECT_EQ(nullptr, owner.m_hWnd) << "ending a modeless dialog destroys it";
}

// A box opened for a window over which a modal dialog runs (as the lobby
// opens its boxes for the main window) goes over that dialog and, once
// closed, leaves it the active window rather than the disabled one below.
TEST(Dialog, ABoxOverAModalDialogBelongsToItAndLeavesItActive)
{
    TestDialog main;
    ASSERT_TRUE(main.Create());
    ::SetActiveWindow(main);
    TestDialog dialog(main.m_hWnd);
    TestDialog box(main.m_hWnd);
    HWND dialogWindow = nullptr, boxOwner = nullptr, activeAfterBox = nullptr;
    BOOL dialogEnabledUnderBox = TRUE;
    RunLater(50, [&] {
        // Copied while the dialog is open, as its m_hWnd is null by the time of the checks.
        dialogWindow = dialog.m_hWnd;
        // Scheduled before box.DoModal blocks this callback. It fires in the box's loop, reads the
        // owner and the enabled state, and ends the box; only then does the outer callback go on
        // to read the active window and end the dialog.
        RunLater(50, [&] {
            boxOwner = ::GetWindow(box, GW_OWNER);
            dialogEnabledUnderBox = ::IsWindowEnabled(dialog);
            box.EndDialog(IDOK);
        });
        box.DoModal();
        activeAfterBox = ::GetActiveWindow();
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(dialogWindow, boxOwner) << "owned by the dialog, not the main window";
    EXPECT_FALSE(dialogEnabledUnderBox);
    EXPECT_EQ(dialogWindow, activeAfterBox) << "the dialog is active again";
    EXPECT_EQ(main.m_hWnd, ::GetActiveWindow()) << "and the main window once the dialog ends";
    main.EndDialog(0);
}

namespace {

// A program whose main window is a modeless dialog.
class TestApplication : public CApplication
{
public:
    TestDialog dialog;
    INT_PTR okPressed = 0;

protected:
    BOOL InitInstance() override
    {
        if (!dialog.Create())
            return FALSE;
        m_pMainWnd = &dialog;
        RunLater(50, [this] { PressKey(dialog.GetDlgItem(IDC_TEST_EDIT), VK_RETURN); });
        // Ends the loop 150 ms after Enter is posted, whether or not the key worked. The test
        // expects 0 from Run, not this 3.
        RunLater(200, [] { ::PostQuitMessage(3); });
        return TRUE;
    }
    // Tells the outcomes apart: 7 if the dialog is still open, 0 if Enter destroyed it.
    int ExitInstance() override { return dialog.m_hWnd ? 7 : 0; }
};

}  // namespace

TEST(Application, MessageLoopGivesModelessDialogsTheirKeyboardInterface)
{
    EXPECT_EQ(nullptr, CApplication::GetMainWindow());
    {
        // The inner block destroys the application before the last check that Get returns null.
        TestApplication app;
        EXPECT_EQ(&app, CApplication::Get());
        EXPECT_EQ(0, app.Run()) << "Enter reached the dialog, whose OK ended (destroyed) it";
    }
    EXPECT_EQ(nullptr, CApplication::Get());
}
