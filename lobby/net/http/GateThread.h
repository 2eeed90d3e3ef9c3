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

// Runs work on blocking sockets (the login dialog's proxy test) as one step
// of `ms` (never past the caller's own step): on a thread of its own whose
// requests, lookups and socket waits end by the step (CStepBound), while
// the caller waits as above. False when the time ran out first; the work,
// which then ends by its own waits, must own what it touches.
bool RunWithinStep(std::function<void()> work, unsigned long long ms);
