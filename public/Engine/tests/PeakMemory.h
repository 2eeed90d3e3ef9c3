// The most memory a piece of work holds, from the kernel's figures of the
// process: natively on Linux only.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <string>

namespace fixture {

// A figure of /proc/self/status, in bytes.
inline size_t StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stoul(line.substr(field.size() + 1)) * 1024;
    ADD_FAILURE() << "no " << field << " in /proc/self/status";
    return 0;
}

// The sanitizers' allocator, where it is linked in: it keeps freed blocks
// back for a while and then hands them out again without a new page.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

// The most resident memory the process held while work ran, above what it
// held before (the kernel's peak is reset first). What earlier work freed
// goes back to the system first, so that the work's own blocks are counted.
inline size_t PeakGrowth(const std::function<void()>& work)
{
    if (__sanitizer_purge_allocator)
        __sanitizer_purge_allocator();
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        EXPECT_TRUE(reset.flush().good()) << "the peak resident size cannot be reset";
    }
    const size_t before = StatusBytes("VmRSS");
    work();
    const size_t peak = StatusBytes("VmHWM");
    return peak > before ? peak - before : 0;
}

// What the sanitizers' allocator has handed out and not had back.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

// The memory the process holds after work ran, above what it held before:
// what the work kept. Counted in the blocks the sanitizers' allocator has
// out where it is linked in (freed blocks it keeps back would blur the
// kernel's figure), otherwise in resident memory.
inline size_t HeldGrowth(const std::function<void()>& work)
{
    const auto held = [] {
        return __sanitizer_get_current_allocated_bytes ? __sanitizer_get_current_allocated_bytes()
                                                       : StatusBytes("VmRSS");
    };
    const size_t before = held();
    work();
    const size_t after = held();
    return after > before ? after - before : 0;
}

}  // namespace fixture
