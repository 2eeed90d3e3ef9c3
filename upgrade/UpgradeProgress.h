// The arithmetic of the upgrade dialog's progress display: the current
// file's counts, the total control and the painted total bar. No Win32
// here, so it is also built natively.
#pragma once

#include <cstdint>
#include <string>

class CUpgradeProgress
{
public:
    // Starts over: nothing finished, no file under way. The total stays.
    void Restart();
    // The size of all cabinets in KB, as the size query found it.
    void SetTotalKb(int totalKb) { m_totalKb = totalKb; }
    int GetTotalKb() const { return m_totalKb; }

    // One report of the current download: bytes received and bytes in all.
    // A file counts as finished once, when fewer than 100 bytes are missing;
    // a report that goes backwards or names another size starts a new file.
    void Report(std::int64_t done, std::int64_t all);

    // KB of the finished files and the current one.
    int DoneKb() const { return static_cast<int>((m_finished + m_currentDone) / 1024); }
    std::int64_t FinishedBytes() const { return m_finished; }
    // Width of the painted total bar for a bar bitmap of the given width:
    // 0 while the total is 0 KB, never wider than the bitmap.
    int BarWidth(int bitmapWidth) const;

private:
    int m_totalKb = 0;
    std::int64_t m_finished = 0;       // bytes of files already counted
    std::int64_t m_currentDone = 0;    // of the file under way, not yet counted
    std::int64_t m_currentAll = -1;
    std::int64_t m_lastDone = 0;
    bool m_currentCounted = false;
};

// "%d k/%d k" of the current file.
std::string FormatFileProgress(std::int64_t done, std::int64_t all);

// The dialog's version line: the label, the version's first digit, a point
// and the rest ("当前版本: 1.02" for 102).
std::string FormatVersionLine(int version);
