// DebugOut in a real process under Windows: a child program that loads
// Engine.dll reports a fatal error; the test finds the message box, checks
// it, closes it and watches the process end.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ProcessWindow.h"

namespace {

std::string ProgramFolder()
{
    // The result keeps its final backslash, so file names can be appended directly.
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.rfind('\\') + 1);
}

std::string ReadFile(const std::string& path)
{
    // Binary mode leaves line ends as they are in the file. A missing file reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

BOOL CALLBACK CollectTexts(HWND child, LPARAM context)
{
    char text[256] = {};
    // The bar keeps the texts of neighbouring controls apart, and returning TRUE carries the
    // enumeration on to the next child window.
    GetWindowTextA(child, text, sizeof text);
    *reinterpret_cast<std::string*>(context) += std::string(text) + "|";
    return TRUE;
}

}  // namespace

TEST(FatalErrorProcess, DebugOutLogsShowsTheBoxAndEndsTheProcess)
{
    char tempRoot[MAX_PATH];
    GetTempPathA(MAX_PATH, tempRoot);
    const std::string folder = std::string(tempRoot) + "EngineFatal" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    DeleteFileA((folder + "\\ErrOut.txt").c_str());
    // A mark left by an earlier run with the same process id would make the exit check below pass
    // wrongly.
    DeleteFileA((folder + "\\exit-handler-ran.txt").c_str());
    {
        // The inner block closes the stream, so the old text is on disk before the child starts.
        std::ofstream stale(folder + "\\ErrOut.txt");
        stale << "an older error that must go\n";
    }

    std::string commandLine = "\"" + ProgramFolder() + "EngineFatalChild.exe\" \"" + ProgramFolder() + "..\\Engine.dll\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The child starts in the temporary folder, so the files it opens by bare name, such as its
    // exit mark, land there.
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                               &startup, &process));

    HWND box = nullptr;
    // The wait doubles as the pause between looks: 200 times 50 ms is about 10 seconds. If the
    // child ends early the loop stops with no box, and the assertion below reports it.
    for (int i = 0; i < 200 && !box; ++i)
    {
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            break;
        box = FindProcessDialog(process.dwProcessId);
    }
    ASSERT_NE(box, nullptr) << "no message box appeared";

    // While the box is up the file is already written and the process waits.
    EXPECT_EQ(ReadFile(folder + "\\ErrOut.txt"),
              "Error at Engine\\Surface.cpp line 235 : the function doesn't support.3 \n");
    // A timeout of 0 only asks for the state and does not wait.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    char caption[64] = {};
    GetWindowTextA(box, caption, sizeof caption);
    EXPECT_STREQ(caption, "Error");
    std::string texts;
    EnumChildWindows(box, CollectTexts, reinterpret_cast<LPARAM>(&texts));
    EXPECT_NE(texts.find("the function doesn't support.3"), std::string::npos) << texts;
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);  // OK only

    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    // The start value 99 keeps a failed query from looking like exit code 0.
    DWORD exitCode = 99;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(GetFileAttributesA((folder + "\\exit-handler-ran.txt").c_str()) != INVALID_FILE_ATTRIBUTES, true)
        << "the process did not end through exit()";
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    DeleteFileA((folder + "\\ErrOut.txt").c_str());
    DeleteFileA((folder + "\\exit-handler-ran.txt").c_str());
    // Only an empty folder can be removed, so both files go first.
    RemoveDirectoryA(folder.c_str());
}
