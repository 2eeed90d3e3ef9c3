// Work on a thread of its own that the caller waits for on our clock, for
// as long as the work shows signs of life: the wait ends when the work
// ends, or when it has shown none for the stall time. A server that sends
// its head and then nothing costs the caller the stall time and no more,
// whatever the Internet library does with the call it is blocked in.
//
// When the caller stops waiting, the work may still run a while inside a
// call it cannot leave; from then on it touches nothing of the caller's.
// It reaches the caller only through WhileWaited, which runs nothing once
// the caller has stopped waiting, and owns everything else it uses.
//
// A call the work cannot leave before the server lets it (a request's head
// that comes a byte at a time, each within the library's own wait) is
// held: when the caller stops waiting it withdraws what is held at once,
// so that the call ends and the work closes what it used.
#pragma once

#include <functional>

struct stStallWatchState;

class CStallWatch
{
public:
    explicit CStallWatch(stStallWatchState& state) : m_state(state) {}

    // A sign of life: the stall time starts again. False once the caller
    // has stopped waiting: the work has nothing more to do than close.
    bool Alive();
    // The caller waits no longer: what the work still does after this
    // (closing what it used) runs on its own.
    void Ended();
    // Runs touch, under the watch's lock, while the caller still waits;
    // false, and touch not run, once it has stopped waiting.
    bool WhileWaited(const std::function<void()>& touch);
    // What to withdraw should the caller stop waiting while the work holds
    // it: withdraw runs once, under the watch's lock, the moment the caller
    // gives up, and never after Release. False, and nothing held, once the
    // caller has stopped waiting.
    bool Hold(std::function<void()> withdraw);
    void Release();

private:
    stStallWatchState& m_state;
};

// Runs the work on a thread of its own and waits for it. True when it
// ended, or said so (Ended); false when it showed no sign of life for
// stallMs first (or its thread could not start).
bool RunWatched(std::function<void(CStallWatch&)> work, unsigned long stallMs);
