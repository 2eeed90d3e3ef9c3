// The watch a request's exchange runs under: what the work holds (a call it
// cannot leave) is withdrawn the moment the caller gives up, before the
// caller goes on, and never once the work has released it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "StallWatch.h"

namespace {

constexpr unsigned long kStallMs = 50;

// A call of the work's that blocks until something ends it: the server's
// next byte, or the caller's withdrawal.
struct stBlockedCall
{
    std::mutex lock;
    std::condition_variable changed;
    bool ended = false;
    bool workDone = false;
    std::atomic<int> withdrawals{0};
    bool heldAfterGiveUp = true;

    void End()
    {
        std::lock_guard<std::mutex> guard(lock);
        ended = true;
        changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return ended; });
    }
    void Done(bool held)
    {
        std::lock_guard<std::mutex> guard(lock);
        heldAfterGiveUp = held;
        workDone = true;
        changed.notify_all();
    }
    // False when the work did not end within a generous bound.
    bool WaitDone()
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(30), [this] { return workDone; });
    }
};

TEST(StallWatch, WhatTheWorkHoldsIsWithdrawnWhenTheCallerGivesUp)
{
    struct Case {
        const char* name;
        bool hold;
        bool releaseBeforeTheCall;
        int withdrawals;
    } cases[] = {
        {"held through the call", true, false, 1},
        {"released before it", true, true, 0},
        {"never held", false, false, 0},
    };
    for (const Case& c : cases) {
        // The work outlives the caller's wait: it shares what it touches.
        const auto call = std::make_shared<stBlockedCall>();
        const bool ended = RunWatched(
            [call, c](CStallWatch& watch) {
                if (c.hold)
                    watch.Hold([call] {
                        ++call->withdrawals;
                        call->End();
                    });
                if (c.releaseBeforeTheCall)
                    watch.Release();
                call->Wait();
                watch.Release();
                // Once the caller has given up nothing more is held.
                call->Done(watch.Hold([call] { ++call->withdrawals; }));
            },
            kStallMs);
        EXPECT_FALSE(ended) << c.name;
        // Withdrawn before the caller went on, or not at all.
        EXPECT_EQ(call->withdrawals.load(), c.withdrawals) << c.name;
        call->End();
        ASSERT_TRUE(call->WaitDone()) << c.name;
        EXPECT_FALSE(call->heldAfterGiveUp) << c.name;
        EXPECT_EQ(call->withdrawals.load(), c.withdrawals) << c.name;
    }
}

TEST(StallWatch, NothingIsWithdrawnFromWorkThatEnded)
{
    const auto call = std::make_shared<stBlockedCall>();
    const bool ended = RunWatched(
        [call](CStallWatch& watch) {
            watch.Hold([call] { ++call->withdrawals; });
            watch.Release();
        },
        60000);
    EXPECT_TRUE(ended);
    EXPECT_EQ(call->withdrawals.load(), 0);
}

} // namespace
