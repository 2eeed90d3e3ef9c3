// The install's file work on several threads: the workers themselves, the
// gate they share, and a package written by them.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <wrl/client.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <functional>
#include <vector>

#include "AgentTestSupport.h"
#include "FileWorkers.h"
#include "gate/FolderGate.h"
#include "InstallFailure.h"
#include "net/util/LobbyText.h"
#include "PackageStorage.h"

namespace {

using Microsoft::WRL::ComPtr;

std::wstring TaskPath(int task)
{
    return L"task" + std::to_wstring(task);
}

// Tasks that fail note their own path. The first failing task may take
// longer, so that it ends after later ones: the notes must still come in
// queue order.
TEST(FileWorkers, FailedTasksNoteOnTheCallersThreadInQueueOrder)
{
    struct Case {
        const char* name;
        CFileWorkers::eOnFailure onFailure;
        std::vector<int> failing;
        DWORD firstFailureMs, eachTaskMs;
        bool allRun;
    } cases[] = {
        {"go on: every failure noted, first queued first", CFileWorkers::eOnFailure::kGoOn, {3, 40, 41}, 200, 0, true},
        {"stop: the failure noted, what was queued after it dropped", CFileWorkers::eOnFailure::kStop, {3}, 0, 1,
         false},
        {"none fails", CFileWorkers::eOnFailure::kStop, {}, 0, 0, true},
    };
    constexpr int kTasks = 400;
    for (const Case& c : cases) {
        ClearInstallFailures();
        std::atomic<int> ran{0};
        {
            CFileWorkers workers(c.onFailure);
            for (int task = 0; task < kTasks; ++task) {
                const bool fails = std::count(c.failing.begin(), c.failing.end(), task) != 0;
                const bool queued = workers.Queue([&ran, task, fails, &c] {
                    ++ran;
                    Sleep(c.eachTaskMs);
                    if (!fails)
                        return true;
                    Sleep(task == c.failing.front() ? c.firstFailureMs : 0);
                    return NoteInstallFailure("测试", TaskPath(task), ERROR_ACCESS_DENIED);
                });
                if (!queued)
                    break;  // stopped after a failure
            }
            if (c.onFailure == CFileWorkers::eOnFailure::kStop && !c.failing.empty()) {
                Sleep(50);
                EXPECT_FALSE(workers.Queue([] { return true; })) << c.name << ": queued after the failure";
            }
            EXPECT_EQ(workers.Finish(), c.failing.empty()) << c.name;
        }
        const stInstallNotes notes = TakeInstallNotes();
        ASSERT_EQ(notes.size(), c.failing.size()) << c.name;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i].path, TaskPath(c.failing[i])) << c.name;
            EXPECT_EQ(notes[i].error, static_cast<DWORD>(ERROR_ACCESS_DENIED)) << c.name;
        }
        EXPECT_EQ(ran == kTasks, c.allRun) << c.name << ": " << ran << " ran";
    }
}

// The data the queued tasks hold stays within the bound; a task larger
// than the bound alone still runs.
TEST(FileWorkers, QueuedDataStaysWithinTheBound)
{
    struct Case {
        const char* name;
        std::size_t taskBytes;
        std::size_t mostHeld;
    } cases[] = {
        {"tasks of 3 MiB", 3 << 20, CFileWorkers::kMostQueuedBytes},
        {"tasks larger than the bound, one at a time", CFileWorkers::kMostQueuedBytes * 2,
         CFileWorkers::kMostQueuedBytes * 2},
    };
    for (const Case& c : cases) {
        std::atomic<std::size_t> held{0}, mostHeld{0};
        CFileWorkers workers(CFileWorkers::eOnFailure::kStop);
        for (int task = 0; task < 12; ++task) {
            // Counted before Queue returns, let go when the task ends: never
            // more than the workers count.
            const std::size_t now = held += c.taskBytes;
            ASSERT_TRUE(workers.Queue(
                [&held, &c] {
                    Sleep(5);
                    held -= c.taskBytes;
                    return true;
                },
                c.taskBytes));
            std::size_t seen = mostHeld;
            while (now > seen && !mostHeld.compare_exchange_weak(seen, now)) {
            }
        }
        EXPECT_TRUE(workers.Finish()) << c.name;
        EXPECT_LE(mostHeld.load(), c.mostHeld + c.taskBytes) << c.name;
        EXPECT_GE(mostHeld.load(), c.taskBytes) << c.name;
    }
}

// Threads sharing one gate make folders, files in them and renames at
// once: each finds its way held and its files where it put them.
TEST(FolderGate, ThreadsSharingAGateEachFindTheirWay)
{
    const std::string root = FreshFolder("gate-threads");
    const CFolderGate gate = CFolderGate::Over(WideFromLobby(root));
    constexpr int kThreads = 4, kFolders = 30, kFiles = 8;
    std::atomic<int> failed{0};
    std::vector<std::function<void()>> work;
    for (int t = 0; t < kThreads; ++t) {
        work.push_back([&, t] {
            std::wstring folder = WideFromLobby(root) + L"\\t" + std::to_wstring(t);
            if (!gate.CreateFolder(folder))
                ++failed;
            for (int f = 0; f < kFolders; ++f) {
                folder += L"\\d" + std::to_wstring(f);  // each a level deeper: a longer way to hold
                if (!gate.CreateFolder(folder))
                    ++failed;
                for (int n = 0; n < kFiles; ++n) {
                    const std::wstring file = folder + L"\\f" + std::to_wstring(n);
                    const HANDLE made = gate.Open(file + L".new", GENERIC_WRITE, 0, CREATE_NEW);
                    if (made == INVALID_HANDLE_VALUE) {
                        ++failed;
                        continue;
                    }
                    CloseHandle(made);
                    if (!gate.Move(file + L".new", file, 0))
                        ++failed;
                }
            }
        });
    }
    // The system's threads, as the install's workers are (FileWorkers.h).
    std::vector<HANDLE> threads;
    for (std::function<void()>& run : work) {
        threads.push_back(CreateThread(
            nullptr, 0,
            [](LPVOID run) -> DWORD {
                (*static_cast<std::function<void()>*>(run))();
                return 0;
            },
            &run, 0, nullptr));
        ASSERT_NE(threads.back(), nullptr);
    }
    WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE);
    for (HANDLE thread : threads)
        CloseHandle(thread);
    EXPECT_EQ(failed.load(), 0);
    std::size_t files = 0;
    for (const auto& [path, bytes] : FolderContents(root))
        files += bytes != "<folder>" && path.find(".new") == std::string::npos;
    EXPECT_EQ(files, static_cast<std::size_t>(kThreads * kFolders * kFiles));
}

// A package of small files whose writing fails at two of them (a folder
// stands where each goes): the install's thread has the first one's note,
// whichever worker met it.
TEST(PackageStorage, AFileTheWorkersCannotWriteIsNotedOnTheInstallsThread)
{
    constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    ComPtr<ILockBytes> bytes;
    ASSERT_TRUE(SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)));
    ComPtr<IStorage> package, data;
    ASSERT_TRUE(SUCCEEDED(StgCreateDocfileOnILockBytes(bytes.Get(), kCreate, 0, &package)));
    ASSERT_TRUE(SUCCEEDED(package->CreateStorage(L"data", kCreate, 0, 0, &data)));
    const std::string content(5 * 1024, 'x');
    for (int i = 0; i < 200; ++i) {
        ComPtr<IStream> file;
        ASSERT_TRUE(SUCCEEDED(data->CreateStream((L"f" + std::to_wstring(1000 + i)).c_str(), kCreate, 0, 0, &file)));
        ASSERT_TRUE(SUCCEEDED(file->Write(content.data(), static_cast<ULONG>(content.size()), nullptr)));
    }
    data.Reset();
    const std::string target = FreshFolder("workers-noted");
    for (const char* blocked : {"\\data\\f1150", "\\data\\f1020"})
        std::filesystem::create_directories(WideFromLobby(target + blocked));
    ClearInstallFailures();
    EXPECT_FALSE(ApplyPackageStorage(package.Get(), CFolderGate::Over(WideFromLobby(target)), WideFromLobby(target)));
    const stInstallNotes notes = TakeInstallNotes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().action, "创建文件");
    EXPECT_EQ(LobbyFromWide(notes.front().path), target + "\\data\\f1020");
}

} // namespace
