// How long LumoGame.exe takes from its process start to its login request
// (the portal's record of it) and to its game tree filled with the portal's
// rooms, logging in from its command line, against an earlier build of the
// lobby doing the same (its installed folder named on the command line; a
// second folder replaces this build's). The two alternate, each round in
// the other order, with the Wine server already running (warm starts). Run
// under the test portal serving this build's installed lobby (see README.md
// of this folder); prints min, median and max of each side, the ratio of
// the medians, min, median and max of the ratios of each round, and the
// machine's load average.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LoadAverage.h"
#include "ProcessTree.h"
#include "ProcessWindow.h"
#include "SampleSpread.h"
#include "tools/WindowStates.h"

namespace {

constexpr int kRounds = 8;
constexpr DWORD kGiveUpMs = 30000;
constexpr int kGameTreeControl = 1147;
const char kMainTitle[] = "Lumo游戏大厅";

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1);
}

std::string WithSlash(std::string folder)
{
    if (folder.back() != '\\')
        folder += '\\';
    return folder;
}

// The portal's record folder as Wine names it.
std::string PeerStateFolder()
{
    const char* state = std::getenv("LUMO_PEER_STATE");
    std::string folder = std::string("Z:") + (state ? state : "") + "\\";
    for (char& c : folder) {
        if (c == '/')
            c = '\\';
    }
    return folder;
}

struct StartTimes
{
    double toLogin = -1, toTree = -1;
};

double MillisecondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
}

// One start of the lobby in the folder, logging in as the account: the
// milliseconds from CreateProcess to the portal's record of the login
// request and to the rooms in the game tree. The lobby is ended afterwards.
StartTimes TimeStart(const std::string& lobby, const std::string& account)
{
    const std::string record = PeerStateFolder() + "login-" + account + ".txt";
    ::DeleteFileA(record.c_str());
    // No saved login of an earlier start.
    ::DeleteFileA((lobby + "logInfo.xml").c_str());
    const std::string program = lobby + "LumoGame.exe";
    StartTimes times;
    ProcessTree tree;
    LARGE_INTEGER start;
    ::QueryPerformanceCounter(&start);
    if (!tree.Start(program, "\"" + program + "\" 0;0;" + account + ";pw;", lobby))
        return times;
    HWND main = nullptr;
    for (;;) {
        const double ms = MillisecondsSince(start);
        if (ms > kGiveUpMs)
            break;
        if (times.toLogin < 0 && ::GetFileAttributesA(record.c_str()) != INVALID_FILE_ATTRIBUTES)
            times.toLogin = ms;
        if (!main)
            main = FindProcessWindow(tree.Id(), kMainTitle);
        if (main && times.toLogin >= 0 && TreeHoldsItem(main, kGameTreeControl, "聊天房间").reached) {
            times.toTree = MillisecondsSince(start);
            break;
        }
        ::Sleep(2);
    }
    tree.End();
    ::DeleteFileA(record.c_str());
    return times;
}

// The portal's files, which the test portal writes into this build's
// installed lobby, for a lobby in another folder too.
void ShareThePortal(const std::string& from, const std::string& to)
{
    if (from == to)
        return;
    for (const char* name : {"SceneConfig.xml", "PortalHosts.ini"})
        ::CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE);
}

struct Side
{
    const char* name;
    std::string folder;
    std::vector<double> toLogin, toTree, loginToTree;
};

bool Measure(Side& side, const std::string& account)
{
    const StartTimes times = TimeStart(side.folder, account);
    if (times.toLogin < 0 || times.toTree < 0) {
        std::fprintf(stderr, "%s: no %s within %lu ms\n", side.name,
                     times.toLogin < 0 ? "login request" : "filled game tree", kGiveUpMs);
        return false;
    }
    side.toLogin.push_back(times.toLogin);
    side.toTree.push_back(times.toTree);
    side.loginToTree.push_back(times.toTree - times.toLogin);
    return true;
}

void PrintSpread(const char* what, const std::vector<double>& values, const char* unit)
{
    const SampleSpread s = SpreadOf(values);
    std::printf("  %-38s min %7.2f  median %7.2f  max %7.2f%s\n", what, s.min, s.median, s.max, unit);
}

std::vector<double> Ratios(const std::vector<double>& ours, const std::vector<double>& theirs)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / theirs[i]);
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: LobbyTreeStartBench EARLIER_LOBBY_FOLDER [OTHER_LOBBY_FOLDER]\n");
        return 2;
    }
    const std::string portalLobby = ProgramFolder() + "..\\..\\..\\installed-lobby\\";
    Side earlier{"earlier lobby", WithSlash(argv[1]), {}, {}, {}};
    Side ours{"this lobby", argc > 2 ? WithSlash(argv[2]) : portalLobby, {}, {}, {}};
    ShareThePortal(portalLobby, earlier.folder);
    ShareThePortal(portalLobby, ours.folder);
    PrintLoadAverage("before");
    // One start of each outside the figures: the first start of a program
    // pays for reading it from the disk.
    if (!Measure(ours, "treebench_warm") || !Measure(earlier, "treebench_warm"))
        return 1;
    ours = Side{ours.name, ours.folder, {}, {}, {}};
    earlier = Side{earlier.name, earlier.folder, {}, {}, {}};
    for (int round = 0; round < kRounds; ++round) {
        const std::string account = "treebench_" + std::to_string(round);
        Side& first = round % 2 ? earlier : ours;
        Side& second = round % 2 ? ours : earlier;
        if (!Measure(first, account + "a") || !Measure(second, account + "b"))
            return 1;
    }
    PrintLoadAverage("after");
    std::printf("warm starts logging in from the command line, %d rounds, sides alternating\n", kRounds);
    for (const Side* side : {&ours, &earlier}) {
        std::printf("%s (%s)\n", side->name, side->folder.c_str());
        PrintSpread("process start to login request", side->toLogin, " ms");
        PrintSpread("process start to filled game tree", side->toTree, " ms");
        PrintSpread("login request to filled game tree", side->loginToTree, " ms");
    }
    std::printf("this / earlier\n");
    std::printf("  ratio of medians: to login request %.3f, to filled tree %.3f, login to tree %.3f\n",
                SpreadOf(ours.toLogin).median / SpreadOf(earlier.toLogin).median,
                SpreadOf(ours.toTree).median / SpreadOf(earlier.toTree).median,
                SpreadOf(ours.loginToTree).median / SpreadOf(earlier.loginToTree).median);
    PrintSpread("per round, start to login request", Ratios(ours.toLogin, earlier.toLogin), "");
    PrintSpread("per round, start to filled tree", Ratios(ours.toTree, earlier.toTree), "");
    return 0;
}
