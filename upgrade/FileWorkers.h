// A few threads for many independent calls into the file system: making,
// opening or deleting each of thousands of small files. Under Wine each
// such call is a round trip to the one server process plus work in the
// calling process (its name turned into the host's path, its data
// written), and several threads keep both busy: 2,000 files of 5 KiB are
// made in about half the time from three threads as from one, deleted in
// two thirds of it.
//
// The tasks run in any order and at once, so they may share nothing but
// what is safe to share (the file gate is). A task that fails leaves its
// notes (InstallFailure.h) on its worker's thread; Finish hands them to
// the caller's, in the order the tasks were queued, so the log reads the
// same whichever thread met the failure.
//
// The workers are the system's threads, and what they keep for themselves
// lies in CThreadSlot (ThreadSlot.h), not in thread_local objects.
#pragma once

#include <windows.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "InstallFailure.h"

class CFileWorkers
{
public:
    // Threads beyond three made no file faster under Wine on eight cores.
    static constexpr unsigned kThreads = 3;
    // The bytes queued tasks may hold (the data of files still to write)
    // before Queue waits for them to shrink.
    static constexpr std::size_t kMostQueuedBytes = 8 << 20;

    // Stop: once a task fails, the tasks still queued are dropped (the
    // work failed); Go on: every task runs whatever the others do.
    enum class eOnFailure { kStop, kGoOn };

    explicit CFileWorkers(eOnFailure onFailure);
    // Waits for the tasks that run; those still queued are dropped.
    ~CFileWorkers();
    CFileWorkers(const CFileWorkers&) = delete;
    CFileWorkers& operator=(const CFileWorkers&) = delete;

    // Queues the task, which holds `bytes` of data until it has run; waits
    // while the queued ones hold more than kMostQueuedBytes. A task returns
    // false when it failed. With kStop, nothing is queued after a failure,
    // and false says so: the caller may stop as well.
    bool Queue(std::function<bool()> task, std::size_t bytes = 0);
    // Waits until every queued task has run (or been dropped), and adds the
    // failed tasks' notes to the calling thread's. True when none failed.
    bool Finish();

private:
    struct stTask
    {
        std::size_t number;
        std::size_t bytes;
        std::function<bool()> run;
    };

    static DWORD WINAPI WorkerMain(LPVOID workers);
    void Work();
    // Called with the lock held when a task has run (or, with no thread to
    // run it, when Queue ran it): a failed one's notes are kept, and with
    // kStop the queue is dropped.
    void Ended(std::size_t number, bool done);

    const eOnFailure m_onFailure;
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
    std::deque<stTask> m_queue;
    std::size_t m_queuedBytes = 0, m_running = 0, m_next = 0;
    bool m_failed = false, m_ending = false;
    std::map<std::size_t, stInstallNotes> m_notes;  // of each failed task, by its number
    std::vector<HANDLE> m_threads;
};
