// Waiting for a state that another process brings about (a window shown, a
// list filled, a box painted): the test looks at what it can see, again and
// again, up to a bound. When the state never comes, the failure names the
// state and what the last look saw, so a slow machine and a wrong state
// read apart in the log.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

// One look: whether the state is there, and what was seen, for the failure.
struct StateSeen
{
    bool reached = false;
    std::string seen;
};

// Empty once the state came within the time; otherwise "within MS ms the
// window never showed STATE (last seen: ...)".
inline std::string WaitForState(const std::string& state, int milliseconds, const std::function<StateSeen()>& look)
{
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const StateSeen now = look();
        if (now.reached)
            return {};
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(milliseconds))
            return "within " + std::to_string(milliseconds) + " ms the window never showed " + state +
                   " (last seen: " + now.seen + ")";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
