// The gate's way to wait: the work of a request on a thread of its own,
// the calling thread handling its window messages meanwhile, and our clock
// deciding when the waiting ends.
#pragma once

#include <functional>

// Runs the work on a thread of its own until it has ended or the tick count
// (GetTickCount64) reaches the deadline. When the time runs out first,
// giveUp is called on this thread: it ends what the work is blocked on,
// and the work, which may still run a moment, must own what it touches.
// True when the work ended in time.
bool RunUntilDeadline(std::function<void()> work, unsigned long long deadline, const std::function<void()>& giveUp);
