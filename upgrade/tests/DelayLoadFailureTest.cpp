// A system DLL or function that the agent binds on first call and cannot
// bind then ends the agent with its message and exit code 0, not with an
// unhandled exception. DelayLoadProbe.exe stands in for the agent: it is
// bound the same way to stand-in DLLs and links the same answer. Pictures
// of the message go to the build folder's "pictures".
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>

#include "ProcessWindow.h"
#include "WindowPicture.h"

namespace {

constexpr DWORD kWaitLimit = 30000;      // a busy machine's Wine start, with room
constexpr DWORD kPollPause = 50;
constexpr int kMessageBoxTextId = 0xFFFF;  // the static text of a system message box

std::string ProgramBesideThisOne(const char* name)
{
    char path[MAX_PATH];
    std::string self(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    return self.substr(0, self.rfind('\\') + 1) + name;
}


bool IsDark(COLORREF colour)
{
    return GetRValue(colour) < 0x40 && GetGValue(colour) < 0x40 && GetBValue(colour) < 0x40;
}

// A picture of a message box taken once its text is painted: the box's
// own thread paints it some time after it shows.
WindowPicture PictureOnceTextShows(HWND box)
{
    RECT frame, text;
    GetWindowRect(box, &frame);
    GetWindowRect(GetDlgItem(box, kMessageBoxTextId), &text);
    OffsetRect(&text, -frame.left, -frame.top);
    for (DWORD waited = 0;; waited += kPollPause) {
        WindowPicture picture(box);
        for (int y = text.top; y < text.bottom; ++y)
            for (int x = text.left; x < text.right; ++x)
                if (IsDark(picture.Pixel(x, y)))
                    return picture;
        if (waited >= kWaitLimit)
            return picture;
        Sleep(kPollPause);
    }
}

struct stBindCase {
    const char* call;
    const char* message;
};

void PrintTo(const stBindCase& c, std::ostream* out)
{
    *out << c.call;
}

class DelayLoadFailureTest : public ::testing::TestWithParam<stBindCase>
{
};

TEST_P(DelayLoadFailureTest, EndsTheAgentWithItsMessage)
{
    const stBindCase& c = GetParam();
    std::string line = "\"" + ProgramBesideThisOne("DelayLoadProbe.exe") + "\" " + c.call;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION probe = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &probe));

    // The message, or the end of the process without one.
    HWND box = nullptr;
    for (DWORD waited = 0; waited < kWaitLimit && !box; waited += kPollPause) {
        if (WaitForSingleObject(probe.hProcess, kPollPause) == WAIT_OBJECT_0)
            break;
        box = FindProcessWindow(probe.dwProcessId, "Lumo游戏升级程序");
    }
    DWORD code = STILL_ACTIVE;
    if (box) {
        char text[512] = {};
        GetDlgItemTextA(box, kMessageBoxTextId, text, sizeof(text));
        EXPECT_STREQ(c.message, text);
        PictureOnceTextShows(box).Save(std::string("delay-load-") + c.call + ".bmp");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        WaitForSingleObject(probe.hProcess, kWaitLimit);
    }
    GetExitCodeProcess(probe.hProcess, &code);
    if (code == STILL_ACTIVE)
        TerminateProcess(probe.hProcess, 1);
    CloseHandle(probe.hThread);
    CloseHandle(probe.hProcess);
    EXPECT_TRUE(box) << "no message; the probe ended with 0x" << std::hex << code;
    EXPECT_EQ(0u, code) << std::hex << code;
}

INSTANTIATE_TEST_SUITE_P(
    MissingAtFirstCall, DelayLoadFailureTest,
    ::testing::Values(
        stBindCase{"function", "升级程序在系统文件 DelayStandIn.dll 中找不到函数 StandInMissing，只能退出。"},
        stBindCase{"library", "升级程序无法载入系统文件 DelayStandInGone.dll，只能退出。"}),
    [](const ::testing::TestParamInfo<stBindCase>& info) { return std::string(info.param.call); });

} // namespace
