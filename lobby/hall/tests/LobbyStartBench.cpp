// How long LumoGame.exe takes from its start to its login dialog on the
// screen, against the anchor from its start to its dialog: one dialog with
// the browser control and one picture decoded the way the lobby decodes its
// pictures (tools/MinimalLoginDialog.cpp). A bare window program
// (tools/MinimalWindow.cpp) is timed too, for scale. The sides alternate in
// every round, with the Wine server already running (warm starts). Run
// under the test portal (see README.md of this folder); prints min, median
// and max of each side, the ratio of the medians, min, median and max of
// the ratios of each round, and the machine's load average.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "LoadAverage.h"
#include "ProcessWindow.h"
#include "SampleSpread.h"

namespace {

constexpr int kRounds = 7;
constexpr DWORD kGiveUpMs = 30000;

bool ShowsWindow(DWORD process, const char* title)
{
    return FindProcessWindow(process, title) != nullptr;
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
double TimeToWindow(const std::string& program, const std::string& arguments, const std::string& folder,
                    const char* title)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string line = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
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

void PrintSide(const char* name, const std::vector<double>& times)
{
    const SampleSpread s = SpreadOf(times);
    std::printf("%-50s min %6.0f  median %6.0f  max %6.0f ms\n", name, s.min, s.median, s.max);
}

} // namespace

int main(int argc, char** argv)
{
    // The installed lobby of the build folder, unless another is named.
    std::string lobby = argc > 1 ? argv[1] : ProgramFolder() + "..\\..\\..\\installed-lobby";
    if (lobby.back() != '\\')
        lobby += '\\';
    const std::string anchor = ProgramFolder() + "MinimalLoginDialog.exe";
    const std::string bare = ProgramFolder() + "MinimalWindow.exe";
    // The login dialog's own close button picture.
    const std::string picture = lobby + "skin\\win_close_n.bmp";
    PrintLoadAverage("before");
    // One start of each outside the figures: the first start of a program
    // pays for reading it from the disk.
    TimeToWindow(anchor, "\"" + picture + "\"", ProgramFolder(), "MinimalLogin");
    std::vector<double> lobbyTimes, anchorTimes, bareTimes, ratios;
    for (int round = 0; round < kRounds; ++round) {
        // No saved login: the dialog waits instead of logging in.
        ::DeleteFileA((lobby + "logInfo.xml").c_str());
        const double toDialog = TimeToWindow(lobby + "LumoGame.exe", "", lobby, "用户登录");
        const double toAnchor = TimeToWindow(anchor, "\"" + picture + "\"", ProgramFolder(), "MinimalLogin");
        const double toWindow = TimeToWindow(bare, "", ProgramFolder(), "Minimal");
        if (toDialog < 0 || toAnchor < 0 || toWindow < 0) {
            std::fprintf(stderr, "a window did not show within %lu ms\n", kGiveUpMs);
            return 1;
        }
        lobbyTimes.push_back(toDialog);
        anchorTimes.push_back(toAnchor);
        bareTimes.push_back(toWindow);
        ratios.push_back(toDialog / toAnchor);
    }
    PrintLoadAverage("after");
    std::printf("warm starts, %d rounds, sides alternating\n", kRounds);
    PrintSide("LumoGame.exe start to its login dialog", lobbyTimes);
    PrintSide("anchor: dialog with browser control and picture", anchorTimes);
    PrintSide("bare window program (for scale)", bareTimes);
    const SampleSpread lobbySpread = SpreadOf(lobbyTimes), anchorSpread = SpreadOf(anchorTimes);
    const SampleSpread roundRatios = SpreadOf(ratios);
    std::printf("ratio of medians lobby / anchor: %.2f\n", lobbySpread.median / anchorSpread.median);
    std::printf("ratio per round lobby / anchor: min %.2f  median %.2f  max %.2f\n", roundRatios.min,
                roundRatios.median, roundRatios.max);
    std::printf("ratio of medians lobby / bare window: %.2f\n", lobbySpread.median / SpreadOf(bareTimes).median);
    return 0;
}
