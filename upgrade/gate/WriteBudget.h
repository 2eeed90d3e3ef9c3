// The bytes one run of the agent may write: what it downloads, what it
// unpacks and what it stages. The gate that writes them charges each
// write before it is made (CFolderGate::Write), and a run's gates share
// one budget, so no mix of cabinets, packages and staged files goes past
// it, whatever the cabinets declare or the server sends. What was written
// stays charged when it is deleted again. No Win32 here.
#pragma once

#include <atomic>
#include <cstdint>

// The most one run writes. A lobby or game package is some megabytes to
// a few hundred; each is written about three times (its cabinet, the
// package unpacked from it, its files staged), and a run several versions
// behind writes each version.
constexpr std::uint64_t kMostRunBytes = std::uint64_t(1) << 30;  // 1 GiB

class CWriteBudget
{
public:
    explicit CWriteBudget(std::uint64_t most) : m_most(most) {}
    CWriteBudget(const CWriteBudget&) = delete;
    CWriteBudget& operator=(const CWriteBudget&) = delete;

    std::uint64_t Most() const { return m_most; }
    std::uint64_t Left() const { return m_most - m_spent.load(); }
    // Takes the bytes from what is left; false, and nothing taken, when
    // they do not fit. Safe from several threads at once.
    bool Charge(std::uint64_t bytes)
    {
        std::uint64_t spent = m_spent.load();
        do {
            if (bytes > m_most - spent)
                return false;
        } while (!m_spent.compare_exchange_weak(spent, spent + bytes));
        return true;
    }

private:
    const std::uint64_t m_most;
    std::atomic<std::uint64_t> m_spent{0};
};
