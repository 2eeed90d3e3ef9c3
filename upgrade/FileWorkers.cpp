#include "FileWorkers.h"

#include <utility>

namespace {

// The lock held for the scope, and let go while waiting.
class CExclusive
{
public:
    explicit CExclusive(SRWLOCK& lock) : m_lock(lock) { Lock(); }
    ~CExclusive() { Unlock(); }
    CExclusive(const CExclusive&) = delete;
    CExclusive& operator=(const CExclusive&) = delete;

    void Lock() { AcquireSRWLockExclusive(&m_lock); }
    void Unlock() { ReleaseSRWLockExclusive(&m_lock); }

    // Waits on the condition, the lock let go meanwhile, until done() says so.
    template <class Done>
    void WaitUntil(CONDITION_VARIABLE& changed, Done done)
    {
        while (!done())
            SleepConditionVariableSRW(&changed, &m_lock, INFINITE, 0);
    }

private:
    SRWLOCK& m_lock;
};

} // namespace

CFileWorkers::CFileWorkers(eOnFailure onFailure) : m_onFailure(onFailure)
{
    // Fewer threads, or none, when the system makes no more: Queue then
    // runs each task itself.
    for (unsigned i = 0; i < kThreads; ++i) {
        const HANDLE thread = CreateThread(nullptr, 0, WorkerMain, this, 0, nullptr);
        if (!thread)
            break;
        m_threads.push_back(thread);
    }
}

CFileWorkers::~CFileWorkers()
{
    {
        CExclusive hold(m_lock);
        m_ending = true;
        m_queue.clear();
    }
    WakeAllConditionVariable(&m_changed);
    for (HANDLE thread : m_threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
}

bool CFileWorkers::Queue(std::function<bool()> task, std::size_t bytes)
{
    CExclusive hold(m_lock);
    if (m_threads.empty()) {
        if (m_failed && m_onFailure == eOnFailure::kStop)
            return false;
        const std::size_t number = m_next++;
        hold.Unlock();
        const bool done = task();
        hold.Lock();
        Ended(number, done);
        return done || m_onFailure == eOnFailure::kGoOn;
    }
    // A task larger than the bound waits for an empty queue, not forever.
    hold.WaitUntil(m_changed, [&] { return m_queuedBytes == 0 || m_queuedBytes + bytes <= kMostQueuedBytes; });
    if (m_failed && m_onFailure == eOnFailure::kStop)
        return false;
    m_queue.push_back({m_next++, bytes, std::move(task)});
    m_queuedBytes += bytes;
    WakeAllConditionVariable(&m_changed);
    return true;
}

bool CFileWorkers::Finish()
{
    std::map<std::size_t, stInstallNotes> notes;
    bool failed = false;
    {
        CExclusive hold(m_lock);
        hold.WaitUntil(m_changed, [&] { return m_queue.empty() && m_running == 0; });
        notes.swap(m_notes);
        failed = std::exchange(m_failed, false);
    }
    for (auto& [number, taskNotes] : notes)
        AddInstallNotes(std::move(taskNotes));
    return !failed;
}

DWORD WINAPI CFileWorkers::WorkerMain(LPVOID workers)
{
    static_cast<CFileWorkers*>(workers)->Work();
    return 0;
}

void CFileWorkers::Work()
{
    CExclusive hold(m_lock);
    for (;;) {
        hold.WaitUntil(m_changed, [&] { return m_ending || !m_queue.empty(); });
        if (m_queue.empty())
            return;  // ending
        stTask task = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_running;
        hold.Unlock();
        const bool done = task.run();
        task.run = nullptr;  // its data goes before the bytes are counted free
        hold.Lock();
        --m_running;
        m_queuedBytes -= task.bytes;
        Ended(task.number, done);
        WakeAllConditionVariable(&m_changed);
    }
}

void CFileWorkers::Ended(std::size_t number, bool done)
{
    if (done)
        return;
    // The notes are the running thread's, taken while the lock is held:
    // cheap, and this thread runs nothing else meanwhile.
    m_failed = true;
    m_notes.emplace(number, TakeInstallNotes());
    if (m_onFailure == eOnFailure::kStop) {
        for (const stTask& dropped : m_queue)
            m_queuedBytes -= dropped.bytes;
        m_queue.clear();
    }
}
