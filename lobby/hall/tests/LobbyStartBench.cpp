// How long LumoGame.exe takes from its start to its login dialog on the
// screen, against a minimal window program from its start to its window,
// both started the same way in one run. Run under the test portal (see
// README.md of this folder); prints the median of each and their ratio.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 7;
constexpr DWORD kGiveUpMs = 30000;

struct Search
{
    DWORD process;
    const char* title;
    bool found;
};

bool ShowsWindow(DWORD process, const char* title)
{
    Search search{process, title, false};
    ::EnumWindows(
        [](HWND window, LPARAM state) -> BOOL {
            auto* s = reinterpret_cast<Search*>(state);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            char text[128] = {};
            ::GetWindowTextA(window, text, sizeof text);
            if (owner != s->process || !::IsWindowVisible(window) || std::string(text) != s->title)
                return TRUE;
            s->found = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1);
}

// Milliseconds from CreateProcess to the window titled so; -1 when it
// never showed. The process is ended afterwards.
double TimeToWindow(const std::string& program, const std::string& folder, const char* title)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string line = "\"" + program + "\"";
    LARGE_INTEGER frequency, start, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    if (!::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                          &process))
        return -1;
    double elapsed = -1;
    for (;;) {
        ::QueryPerformanceCounter(&now);
        const double ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
        if (ShowsWindow(process.dwProcessId, title)) {
            elapsed = ms;
            break;
        }
        if (ms > kGiveUpMs)
            break;
        ::Sleep(2);
    }
    ::TerminateProcess(process.hProcess, 0);
    ::WaitForSingleObject(process.hProcess, 5000);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    return elapsed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // The installed lobby of the build folder, unless another is named.
    std::string lobby = argc > 1 ? argv[1] : ProgramFolder() + "..\\..\\..\\installed-lobby";
    if (lobby.back() != '\\')
        lobby += '\\';
    const std::string anchor = ProgramFolder() + "MinimalWindow.exe";
    std::vector<double> lobbyTimes, anchorTimes;
    for (int round = 0; round < kRounds; ++round) {
        // No saved login: the dialog waits instead of logging in.
        ::DeleteFileA((lobby + "logInfo.xml").c_str());
        const double toDialog = TimeToWindow(lobby + "LumoGame.exe", lobby, "用户登录");
        const double toWindow = TimeToWindow(anchor, ProgramFolder(), "Minimal");
        if (toDialog < 0 || toWindow < 0) {
            std::fprintf(stderr, "a window did not show within %lu ms\n", kGiveUpMs);
            return 1;
        }
        lobbyTimes.push_back(toDialog);
        anchorTimes.push_back(toWindow);
    }
    const double lobbyMedian = Median(lobbyTimes), anchorMedian = Median(anchorTimes);
    std::printf("LumoGame.exe start to its login dialog: %.0f ms (median of %d)\n", lobbyMedian, kRounds);
    std::printf("anchor, a minimal window program start to its window: %.0f ms (median of %d)\n", anchorMedian,
                kRounds);
    std::printf("ratio lobby / anchor: %.1f\n", lobbyMedian / anchorMedian);
    return 0;
}
