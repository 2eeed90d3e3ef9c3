// Helpers of the adaptor's tests under Wine: where the built library and
// the helper programs are, scratch folders, child processes, the lobby's
// registry record, and the message boxes the library shows.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace AdaptorTest {

std::string TestProgramFolder();   // without trailing backslash
std::string AdaptorDllPath();      // the built LumogameAdaptor.dll
std::string HelperPath(const char* program);

// A fresh, empty folder under the temporary folder, removed again by the
// destructor.
class CScratchFolder
{
public:
    explicit CScratchFolder(const std::string& name);
    ~CScratchFolder();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

void WriteWholeFile(const std::string& path, const std::string& content);
std::string ReadWholeFile(const std::string& path);

// Copies the stand-in lobby to folder\LumoGame.exe and gives its path.
std::string InstallStandInLobby(const std::string& folder);

// The launch records the stand-in left in its folder, waiting until there are
// at least `count` of them or the time is up.
std::vector<std::string> WaitForLaunches(const std::string& folder, size_t count,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs a program to its end; its exit code, and its output when asked.
DWORD RunProgram(const std::string& commandLine, std::string* output = nullptr);

// The lobby's registry record "vidudezo": EXEPATH set, or removed with
// nullptr; RemoveLobbyRecord deletes the whole record.
void WriteLobbyRecord(const char* exePath);
void RemoveLobbyRecord();

// Waits for a message box of this process; gives its caption and text after
// pressing its OK button, or empty texts when none appeared in time.
struct stMessageBox
{
    std::wstring caption;
    std::wstring text;
};
stMessageBox DismissMessageBox(std::chrono::milliseconds timeout);

} // namespace AdaptorTest
