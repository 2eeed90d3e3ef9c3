#include "AdaptorTestSupport.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "ProcessWindow.h"

namespace AdaptorTest {

namespace {

constexpr char kLobbyKey[] = "SOFTWARE\\Corvantis\\LumoGame\\vidudezo";

// Cuts at the last backslash, which is dropped: C:\t\a.exe gives C:\t. A path without one comes
// back whole, since substr then gets npos as its length.
std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.rfind('\\'));
}

// Empties the folder depth first, because RemoveDirectoryA only removes an empty one. A folder
// that does not exist is passed over, and files still in use stay, which leaves their parent
// folders too.
void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            // Following these two entries would recurse into the same folder without end, or climb
            // into its parent. The continue still runs FindNextFileA in the loop condition.
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &entry));
        // The search handle keeps the folder open, so it has to be closed before the folder can be
        // removed.
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

// Appends the text of each static control to the string behind the LPARAM, so a box with several
// of them gives their texts joined without a separator. Buttons are left out by their class name.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM text)
{
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (_wcsicmp(className, L"Static") == 0) {
        wchar_t buffer[512] = {};
        GetWindowTextW(child, buffer, 512);
        *reinterpret_cast<std::wstring*>(text) += buffer;
    }
    // TRUE keeps the enumeration going to the next child window.
    return TRUE;
}

} // namespace

std::string TestProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return FolderOf(path);
}

std::string AdaptorDllPath()
{
    char full[MAX_PATH] = {};
    // Resolves the two dots, so a test program in C:\b\tests yields C:\b\LumogameAdaptor.dll.
    GetFullPathNameA((TestProgramFolder() + "\\..\\LumogameAdaptor.dll").c_str(), MAX_PATH, full, nullptr);
    return full;
}

std::string HelperPath(const char* program)
{
    return TestProgramFolder() + "\\" + program;
}

CScratchFolder::CScratchFolder(const std::string& name)
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps test programs that run side by side apart. Ids are reused, so leftovers
    // of an earlier run under the same name are removed first.
    m_path = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId());
    RemoveTree(m_path);
    CreateDirectoryA(m_path.c_str(), nullptr);
}

CScratchFolder::~CScratchFolder()
{
    // A stand-in lobby that has just written its record may still be ending.
    for (int attempt = 0; attempt < 50 && GetFileAttributesA(m_path.c_str()) != INVALID_FILE_ATTRIBUTES; ++attempt) {
        // The first attempt runs at once and the other 49 wait 40 ms each, so the destructor gives
        // up after about two seconds of waiting.
        if (attempt)
            Sleep(40);
        RemoveTree(m_path);
    }
}

void WriteWholeFile(const std::string& path, const std::string& content)
{
    // The temporary stream is closed at the end of this statement, so the content can be read back
    // as soon as the function returns.
    std::ofstream(path, std::ios::binary) << content;
}

// Gives an empty string for a missing file as well as for an empty one. Binary mode keeps line
// ends as they were written.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string InstallStandInLobby(const std::string& folder)
{
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\LumoGame.exe";
    CopyFileA(HelperPath("LobbyStandIn.exe").c_str(), path.c_str(), FALSE);
    return path;
}

std::vector<std::string> WaitForLaunches(const std::string& folder, size_t count, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::vector<std::string> records;
        WIN32_FIND_DATAA entry;
        HANDLE find = FindFirstFileA((folder + "\\launch-*.txt").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do
                records.push_back(ReadWholeFile(folder + "\\" + entry.cFileName));
            while (FindNextFileA(find, &entry));
            FindClose(find);
        }
        if (records.size() >= count || std::chrono::steady_clock::now() >= deadline) {
            // Files are found in no order of launch, so the records are sorted by their text to
            // make comparisons repeatable. After a timeout there may be fewer than asked for.
            std::sort(records.begin(), records.end());
            return records;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

DWORD RunProgram(const std::string& commandLine, std::string* output)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    // Only the write end is meant for the child; the read end stays private to this process.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    // CreateProcessA takes a writable command line, hence the copy.
    std::string line = commandLine;
    const BOOL started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return static_cast<DWORD>(-1);
    }
    // Read until the program ends, not until the pipe does: a process it
    // starts on the way (Wine's desktop, a service) can keep the pipe's
    // write end for much longer. Once it has ended, all it wrote is in the
    // pipe.
    std::string text;
    char buffer[4096];
    for (bool ended = false; !ended;) {
        // The end is noted before the pipe is drained, so the last pass still picks up what was
        // written just before the exit. Draining on each pass also matters: a child facing a full
        // pipe would block and never end.
        ended = WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0;
        DWORD available = 0, read = 0;
        // Peeking first keeps ReadFile from blocking on an empty pipe. With 10000 bytes waiting,
        // the reads take 4096, 4096 and 1808.
        while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available &&
               ReadFile(readEnd, buffer, available < sizeof buffer ? available : sizeof buffer, &read, nullptr) &&
               read)
            text.append(buffer, read);
    }
    CloseHandle(readEnd);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (output)
        *output = text;
    return exitCode;
}

void WriteLobbyRecord(const char* exePath)
{
    HKEY key = nullptr;
    // Names the 64-bit registry view explicitly, so a 32-bit test program reaches the same key;
    // RemoveLobbyRecord must use the same view. An existing key is opened and kept.
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kLobbyKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key,
                    nullptr);
    if (exePath)
        RegSetValueExA(key, "EXEPATH", 0, REG_SZ, reinterpret_cast<const BYTE*>(exePath),
                       static_cast<DWORD>(strlen(exePath) + 1));
    else
        RegDeleteValueA(key, "EXEPATH");
    RegCloseKey(key);
}

void RemoveLobbyRecord()
{
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kLobbyKey, KEY_WOW64_64KEY, 0);
}

// The thread that shows the box is blocked until it is answered, so this has to run on another
// one. It looks at least once, even with a timeout of zero.
stMessageBox DismissMessageBox(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    HWND shown = FindProcessDialog(GetCurrentProcessId());
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        shown = FindProcessDialog(GetCurrentProcessId());
    }
    stMessageBox box;
    if (!shown)
        return box;
    box.caption = WindowCaptionW(shown);
    EnumChildWindows(shown, CollectStaticText, reinterpret_cast<LPARAM>(&box.text));
    // Caption and text are read before this, since the window is gone afterwards. The message is
    // only posted, so the box may still be closing when the function returns.
    PostMessageW(shown, WM_COMMAND, IDOK, 0);
    return box;
}

} // namespace AdaptorTest
