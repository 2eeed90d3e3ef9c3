// The agent program's download step from outside: a row for each way the
// cabinet, the folder it lands in or the server goes wrong, the agent
// started as the lobby starts it, with a temporary folder of its own
// (run_upgrade_tests.py's DIR/temps) and its download bounds shortened.
// Each row: the agent's message within its bound, nothing outside written
// or deleted, the component's folder and VERSION as before (the rows that
// swap files: what the agent checked is what it installs), and the log
// naming the step, the path and the error.
#include <gtest/gtest.h>

#include <iphlpapi.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AgentProcess.h"
#include "AgentTestSupport.h"
#include "ProcessWindow.h"
#include "StateWait.h"
#include "net/util/LobbyText.h"

namespace {

constexpr wchar_t kDialogTitle[] = L"Lumo游戏升级";
constexpr char kMessageCaption[] = "Lumo游戏升级程序";
constexpr char kDownloadFailed[] = "下载升级包文件失败,请检查网络连接!";
constexpr char kUpgraded[] = "升级完毕,请重新进入游戏!";
constexpr char kApplyFailed[] = "升级失败,请重试!";
// The rows' agents stall after 3 s without a byte and take a cabinet of
// at most 1 MiB when its answer announces no length.
constexpr wchar_t kRowBounds[] = L"downloadStallMs=3000,mostCabinetBytes=1048576";
constexpr std::uint64_t kRowCeiling = 1 << 20;

// What a second process does to the download folder while the agent runs.
enum class Meddling {
    kNone,
    kSwapCabinet,  // renames a prepared cabinet over 103.cab, again and again
    kSwapPackage,  // the same with a prepared package over 103.pak
    kWatchSize,    // notes the largest 103.cab grows to
};

// A thread of the test process that meddles with the agent's download
// folder until it is stopped.
class CMeddler
{
public:
    CMeddler(Meddling meddling, const std::string& downloads)
        : m_meddling(meddling), m_cabinet(WideFromLobby(downloads + "103.cab")),
          m_package(WideFromLobby(downloads + "103.pak")), m_staged(WideFromLobby(downloads + "swap.tmp")),
          m_source(WideFromLobby(FixtureFolder() + (meddling == Meddling::kSwapCabinet ? "cabs\\swapped-103.cab"
                                                                                      : "paks\\swapped\\103.pak")))
    {
        if (meddling != Meddling::kNone)
            m_thread = std::thread([this] { Run(); });
    }
    ~CMeddler() { Stop(); }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    std::uint64_t LargestCabinet() const { return m_largest; }

private:
    void Run()
    {
        const std::wstring& target = m_meddling == Meddling::kSwapCabinet ? m_cabinet : m_package;
        while (!m_stop) {
            WIN32_FILE_ATTRIBUTE_DATA data = {};
            if (m_meddling == Meddling::kWatchSize) {
                if (GetFileAttributesExW(m_cabinet.c_str(), GetFileExInfoStandard, &data))
                    m_largest = std::max<std::uint64_t>(m_largest, std::uint64_t(data.nFileSizeHigh) << 32 |
                                                                       data.nFileSizeLow);
            } else if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
                if (GetFileAttributesW(m_staged.c_str()) == INVALID_FILE_ATTRIBUTES)
                    CopyFileW(m_source.c_str(), m_staged.c_str(), FALSE);
                MoveFileExW(m_staged.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
            }
            Sleep(0);
        }
    }

    const Meddling m_meddling;
    const std::wstring m_cabinet, m_package, m_staged, m_source;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_largest{0};
    std::thread m_thread;
};

struct stDownloadRow
{
    const char* component;
    // The step the log names; null for the rows that install what the
    // agent checked.
    const char* failedStep;
    std::vector<std::string> logged;  // what the log's notes hold besides
    Meddling meddling = Meddling::kNone;
    std::uint64_t largestCabinet = 0;  // the most 103.cab may ever hold (kWatchSize)
    bool withPublisher = false;
    DWORD messageWithinMs = 30000;
    // The other step the log may name instead, without the notes: where the
    // system's reader itself stops at the announced length the agent never
    // sees a byte more, and what it took then fails to unpack.
    const char* orFailedStep = nullptr;
    std::wstring bounds = kRowBounds;  // the agent's LUMO_UPGRADE_BOUNDS
    const char* message = nullptr;     // the failure's message, when not the download's
    // When set: while the message shows, every connection to the web base
    // is closed within this time (a server still sending is not read to
    // its end).
    int connectionsClosedWithinMs = 0;
};

// The web base's port, from its address "http://127.0.0.1:PORT/".
USHORT WebBasePort()
{
    const std::string base = WebBase();
    const std::size_t colon = base.rfind(':');
    return colon == std::string::npos ? 0 : static_cast<USHORT>(std::stoi(base.substr(colon + 1)));
}

// Reached when no TCP connection from or to the port is established; what
// is seen: the open ones as "local>remote" ports.
StateSeen NoConnectionAt(USHORT port)
{
    // The table's ports are in network order, in the low 16 bits.
    const auto hostPort = [](DWORD raw) { return static_cast<USHORT>((raw & 0xFF) << 8 | (raw >> 8 & 0xFF)); };
    ULONG size = 0;
    GetTcpTable(nullptr, &size, FALSE);
    std::vector<char> buffer(size + 4096);
    size = static_cast<ULONG>(buffer.size());
    auto* table = reinterpret_cast<MIB_TCPTABLE*>(buffer.data());
    if (const DWORD error = GetTcpTable(table, &size, FALSE))
        return {false, "the TCP table: error " + std::to_string(error)};
    StateSeen seen{true, {}};
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_TCPROW& row = table->table[i];
        const USHORT local = hostPort(row.dwLocalPort);
        const USHORT remote = hostPort(row.dwRemotePort);
        if (row.dwState == MIB_TCP_STATE_ESTAB && (local == port || remote == port)) {
            seen.reached = false;
            seen.seen += std::to_string(local) + ">" + std::to_string(remote) + " ";
        }
    }
    return seen;
}

std::uint64_t FileBytes(const std::string& path)
{
    return std::filesystem::file_size(WideFromLobby(path));
}

// The names a folder holds, not what they hold: a package left behind may
// be larger than the test's memory.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(WideFromLobby(folder), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        names.push_back(LobbyFromWide(it->path().filename().wstring()));
    return names;
}

// A fresh temporary folder for the row, or the one run_upgrade_tests.py
// made with a link in it.
std::string RowTemp(const std::string& component, bool linked)
{
    const std::string temp = FixtureFolder() + "temps\\" + component;
    if (!linked) {
        RemoveTree(temp);
        std::filesystem::create_directories(WideFromLobby(temp));
    }
    return temp;
}

// The agent's message box with the text, or null when it did not show
// within the time (or the agent ended first).
HWND WaitForMessage(CAgentProcess& agent, const char* text, DWORD milliseconds)
{
    for (const DWORD start = GetTickCount(); GetTickCount() - start < milliseconds; Sleep(50)) {
        if (HWND box = FindProcessWindow(agent.ProcessId(), kMessageCaption, text))
            return box;
        if (agent.WaitForExit(0) != -1)
            return nullptr;
    }
    return nullptr;
}

void RunRow(const stDownloadRow& row)
{
    const std::string name = row.component;
    const bool linked = name == "upgtest_dl_linkroot" || name == "upgtest_dl_linkcomp";
    const std::string temp = RowTemp(name, linked);
    const std::string downloads = temp + "\\LUMOGAME_UPGRADE\\" + name + "\\";
    stAgentInstall install(name);
    if (row.withPublisher)
        install.record.SetText("PUBLISHER", TestEnvironment("LUMO_PUBLISHER_A"));
    const std::string log = install.folder + ".~lumo-log";
    DeleteFileW(WideFromLobby(log).c_str());
    const auto installedBefore = FolderContents(install.folder);
    const auto outsideBefore = FolderContents(temp + "\\outside");

    CMeddler meddler(row.meddling, downloads);
    const std::wstring wideTemp = WideFromLobby(temp);
    CAgentProcess agent(install.agent, name + ";0;" + ListUrl(name), install.folder,
                        {{L"TEMP", wideTemp}, {L"TMP", wideTemp}, {L"LUMO_UPGRADE_BOUNDS", row.bounds}});
    ASSERT_TRUE(agent.Started()) << name;
    const char* message = row.message ? row.message : row.failedStep ? kDownloadFailed : kUpgraded;
    HWND box = WaitForMessage(agent, message, row.messageWithinMs);
    meddler.Stop();
    EXPECT_NE(box, nullptr) << name << ": no message within " << row.messageWithinMs << " ms";
    if (box && row.connectionsClosedWithinMs) {
        const USHORT port = WebBasePort();
        EXPECT_EQ(WaitForState("no connection open at the web base", row.connectionsClosedWithinMs,
                               [port] { return NoConnectionAt(port); }),
                  "")
            << name;
    }
    if (box) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        if (row.failedStep) {
            HWND dialog = agent.WaitForWindow(kDialogTitle, 5000);
            for (int wait = 0; dialog && wait < 100 && !IsWindowEnabled(GetDlgItem(dialog, 1003)); ++wait)
                Sleep(50);
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        EXPECT_EQ(agent.WaitForExit(10000), 0) << name;
    }
    agent.Kill();

    EXPECT_EQ(FolderContents(temp + "\\outside"), outsideBefore) << name << ": outside";
    if (!row.failedStep) {
        EXPECT_EQ(install.record.Number("VERSION"), 103) << name;
        EXPECT_EQ(ReadWholeFile(install.File("readme.txt")), "version 103\r\n") << name;
        return;
    }
    EXPECT_EQ(install.record.Number("VERSION"), 101) << name;
    EXPECT_EQ(FolderContents(install.folder), installedBefore) << name;
    if (!linked) {
        // What the run downloaded and unpacked is gone with it.
        EXPECT_EQ(NamesIn(downloads), std::vector<std::string>()) << name << ": the download folder";
    }
    if (row.meddling == Meddling::kWatchSize) {
        EXPECT_LE(meddler.LargestCabinet(), row.largestCabinet) << name << ": more than the server may send";
        EXPECT_FALSE(PathExists(downloads + "103.cab")) << name << ": the part is deleted";
    }
    const std::string entry = ReadWholeFile(log);
    if (row.orFailedStep && entry.find(std::string("版本 103 的安装失败于: ") + row.orFailedStep) != std::string::npos)
        return;
    EXPECT_NE(entry.find(std::string("版本 103 的安装失败于: ") + row.failedStep), std::string::npos)
        << name << ":\n" << entry;
    for (const std::string& note : row.logged)
        EXPECT_NE(entry.find(note), std::string::npos) << name << ": " << note << "\n" << entry;
}

TEST(AgentDownload, WhatWasCheckedIsInstalledAndTheServerChoosesNoSizeNorPace)
{
    const std::string temps = FixtureFolder() + "temps\\";
    const auto at = [&](const char* component, const char* rest) {
        return temps + component + "\\LUMOGAME_UPGRADE\\" + component + "\\" + rest;
    };
    const stDownloadRow rows[] = {
        // A second process renames a prepared cabinet over 103.cab, and a
        // prepared package over 103.pak, while the agent downloads, checks
        // and unpacks: it installs the files it made and checked.
        {"upgtest_dl_swapcab", nullptr, {}, Meddling::kSwapCabinet},
        {"upgtest_dl_swappak", nullptr, {}, Meddling::kSwapPackage},
        // The package and a version.dll beside it.
        {"upgtest_dl_extra", "解开升级包", {"拒绝 cabinet 中升级包以外的文件 version.dll"}},
        // Signed by the publisher, a data block changed after signing and
        // its checksum cleared: the system's check passes it under Wine.
        {"upgtest_dl_tampered", "验证升级包的签名",
         {"核对升级包的摘要 " + at("upgtest_dl_tampered", "103.cab: 错误 0x80096010")}, Meddling::kNone, 0, true},
        // The same change with the digest inside the signature rewritten
        // to match, and another package carrying a copy of the publisher's
        // signature, re-digested: the signer signed neither digest.
        {"upgtest_dl_redigested", "验证升级包的签名",
         {"核对签名的消息摘要 " + at("upgtest_dl_redigested", "103.cab: 错误 0x80096010")}, Meddling::kNone, 0, true},
        {"upgtest_dl_copiedsig", "验证升级包的签名",
         {"核对签名的消息摘要 " + at("upgtest_dl_copiedsig", "103.cab: 错误 0x80096010")}, Meddling::kNone, 0, true},
        // The publisher's cabinet as it signed it.
        {"upgtest_dl_signed", nullptr, {}, Meddling::kNone, 0, true},
        // LUMOGAME_UPGRADE, and the component's folder in it, a link to a
        // folder outside holding a 103.cab and a 103.pak.
        {"upgtest_dl_linkroot", "下载升级包", {"下载文件夹经过链接 " + temps + "upgtest_dl_linkroot\\LUMOGAME_UPGRADE\r\n"}},
        {"upgtest_dl_linkcomp", "下载升级包",
         {"下载文件夹经过链接 " + temps + "upgtest_dl_linkcomp\\LUMOGAME_UPGRADE\\upgtest_dl_linkcomp\r\n"}},
        // Content-Length 1000, then bytes without end.
        {"upgtest_dl_overlong", "下载升级包",
         {"下载升级包(多于 1000 字节)到 " + at("upgtest_dl_overlong", "103.cab: 错误 223")}, Meddling::kWatchSize, 1000,
         false, 30000, "解开升级包"},
        // 10 GiB announced, a cabinet's few bytes sent.
        {"upgtest_dl_huge", "下载升级包",
         {"下载升级包(长度 10737418240 字节超过上限 1048576 字节)到 " + at("upgtest_dl_huge", "103.cab: 错误 223")},
         Meddling::kWatchSize, 0},
        // No length, bytes without end: the ceiling.
        {"upgtest_dl_nolength", "下载升级包",
         {"下载升级包(多于 1048576 字节)到 " + at("upgtest_dl_nolength", "103.cab: 错误 223")}, Meddling::kWatchSize,
         kRowCeiling},
        // The head, then nothing for a minute: the stall bound.
        {"upgtest_dl_silent", "下载升级包",
         {"下载升级包(3000 毫秒没有收到数据)到 " + at("upgtest_dl_silent", "103.cab: 错误 12002")}, Meddling::kNone, 0,
         false, 25000},
        // The head, then a byte half a second after each stall: the
        // request and its connection closed at once, as a refused length's.
        {"upgtest_dl_trickle", "下载升级包",
         {"下载升级包(3000 毫秒没有收到数据)到 " + at("upgtest_dl_trickle", "103.cab: 错误 12002")}, Meddling::kNone,
         0, false, 25000, nullptr, kRowBounds, nullptr, 1000},
        // The head a byte every 2.5 s, the size query's and the cabinet's:
        // each given up at the stall bound, its connection closed then,
        // not when the head would have ended.
        {"upgtest_dl_driphead", "下载升级包", {"请求升级包 " + WebBase() + "pkg/upgtest_dl_driphead/103.cab: 错误 12002"},
         Meddling::kNone, 0, false, 20000, nullptr, kRowBounds, nullptr, 4000},
        // 1 GiB and a byte announced, then bytes without end: told at once,
        // long before the stall bound, and the connection closed, not read
        // to its end.
        {"upgtest_dl_overlimit", "下载升级包",
         {"下载升级包(长度 1073741825 字节超过上限 1048576 字节)到 " + at("upgtest_dl_overlimit", "103.cab: 错误 223")},
         Meddling::kNone, 0, false, 10000, nullptr, L"downloadStallMs=20000,mostCabinetBytes=1048576", nullptr, 5000},
        // The same announced only in the cabinet's own answer, the size query
        // before it told the cabinet's length.
        {"upgtest_dl_getoverlimit", "下载升级包",
         {"下载升级包(长度 1073741825 字节超过上限 1048576 字节)到 " +
          at("upgtest_dl_getoverlimit", "103.cab: 错误 223")},
         Meddling::kNone, 0, false, 10000, nullptr, L"downloadStallMs=20000,mostCabinetBytes=1048576", nullptr, 5000},
        // A cabinet of a few KB at about 1 KB/s, each byte within the stall
        // bound: it installs.
        {"upgtest_dl_slow", nullptr, {}, Meddling::kNone, 0, false, 40000},
        // A 2 MB cabinet that unpacks to 1.1 GiB, with the agent's own
        // bounds: refused at the run's budget before a byte is unpacked.
        {"upgtest_dl_bomb", "解开升级包",
         {"解开升级包(1181116006 字节, 超过本次升级剩下的上限 ", at("upgtest_dl_bomb", "103.pak: 错误 1816")},
         Meddling::kNone, 0, false, 15000, nullptr, L"downloadStallMs=3000"},
        // A budget that takes the cabinet and its package but not all of
        // the staged files: the install fails while they are written.
        {"upgtest_dl_budget", "暂存升级包", {"错误 1816"}, Meddling::kNone, 0, false, 30000, nullptr,
         L"downloadStallMs=3000,mostRunBytes=" + std::to_wstring(FileBytes(FixtureFolder() + "cabs\\103.cab") +
                                                                FileBytes(FixtureFolder() + "paks\\103.pak") + 1000),
         kApplyFailed},
    };
    for (const stDownloadRow& row : rows)
        RunRow(row);
}

// The user's Cancel ends the agent at once while a download waits on a
// server that sent its head and then nothing, long before the stall bound.
TEST(AgentDownload, CancelEndsAStalledDownloadAtOnce)
{
    const std::string temp = RowTemp("upgtest_dl_silent", false);
    stAgentInstall install("upgtest_dl_silent");
    const std::wstring wideTemp = WideFromLobby(temp);
    CAgentProcess agent(install.agent, "upgtest_dl_silent;0;" + ListUrl("upgtest_dl_silent"), install.folder,
                        {{L"TEMP", wideTemp}, {L"TMP", wideTemp}});
    ASSERT_TRUE(agent.Started());
    HWND dialog = agent.WaitForWindow(kDialogTitle, 30000);
    ASSERT_NE(dialog, nullptr);
    // The download has begun once its cabinet is there.
    const std::string cabinet = temp + "\\LUMOGAME_UPGRADE\\upgtest_dl_silent\\103.cab";
    for (const DWORD start = GetTickCount(); !PathExists(cabinet) && GetTickCount() - start < 30000;)
        Sleep(20);
    ASSERT_TRUE(PathExists(cabinet));
    // Well within the 30 s stall bound in force here.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(agent.WaitForExit(10000), 0);
    EXPECT_EQ(install.record.Number("VERSION"), 101);
}

} // namespace
