/*
 * Runs work on a detached thread and waits for it with a deadline that moves on with each sign of
 * life. Both sides share one state under one mutex, and its waiting flag decides whether the work
 * may still reach the caller. The work calls Alive as it progresses, WhileWaited to hand over
 * results, and Hold and Release around a call that may block.
 */
#include "StallWatch.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

using Clock = std::chrono::steady_clock;

// What the caller and the work's thread share; the thread owns it with the
// caller, and alone once the caller has stopped waiting.
struct stStallWatchState
{
    std::mutex lock;
    std::condition_variable changed;
    Clock::time_point lastSign = Clock::now();
    bool ended = false;
    bool waiting = true;
    std::function<void()> withdraw;  // what the work holds (Hold)
    CStallWatch watch{*this};
};

bool CStallWatch::Alive()
{
    std::lock_guard<std::mutex> guard(m_state.lock);
    // The waiter needs no wake-up for this. With a stall time of 5000 ms and a sign at 3000, it
    // wakes at 5000, finds the deadline moved and waits until 8000.
    m_state.lastSign = Clock::now();
    return m_state.waiting;
}

void CStallWatch::Ended()
{
    std::lock_guard<std::mutex> guard(m_state.lock);
    m_state.ended = true;
    // Cleared together with the wait, so that WhileWaited and Hold refuse from here on: the caller
    // may already have returned and its locals be gone.
    m_state.waiting = false;
    m_state.changed.notify_all();
}

bool CStallWatch::WhileWaited(const std::function<void()>& touch)
{
    std::lock_guard<std::mutex> guard(m_state.lock);
    if (!m_state.waiting)
        return false;
    // The lock held here keeps the caller from returning while touch uses its variables. For the
    // same reason touch must not call the watch's methods: the mutex is not recursive.
    touch();
    return true;
}

bool CStallWatch::Hold(std::function<void()> withdraw)
{
    std::lock_guard<std::mutex> guard(m_state.lock);
    if (!m_state.waiting)
        return false;
    m_state.withdraw = std::move(withdraw);
    return true;
}

void CStallWatch::Release()
{
    // Taking the lock also waits out a withdrawal in progress, so after Release the holder can
    // close what it held.
    std::lock_guard<std::mutex> guard(m_state.lock);
    m_state.withdraw = nullptr;
}

bool RunWatched(std::function<void(CStallWatch&)> work, unsigned long stallMs)
{
    auto state = std::make_shared<stStallWatchState>();
    try {
        std::thread([state, work = std::move(work)] {
            work(state->watch);
            // Repeats harmlessly when the work has already called Ended itself.
            state->watch.Ended();
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    const Clock::duration stall = std::chrono::milliseconds(stallMs);
    std::unique_lock<std::mutex> lock(state->lock);
    // Tested again after every wake-up, so a spurious one does no harm, and work that has ended
    // counts as ended even past the deadline.
    while (!state->ended) {
        if (Clock::now() >= state->lastSign + stall) {
            state->waiting = false;
            // Under the lock: the work releases what it holds only after.
            if (const auto withdraw = std::exchange(state->withdraw, nullptr))
                withdraw();
            return false;
        }
        state->changed.wait_until(lock, state->lastSign + stall);
    }
    return true;
}
