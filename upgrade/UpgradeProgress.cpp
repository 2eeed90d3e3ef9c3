/*
 * Turns the byte reports of successive downloads into a running total, a bar width and two lines
 * of text.
 */
#include "UpgradeProgress.h"

namespace {

constexpr std::int64_t kFinishSlack = 100;  // bytes a finished file may lack in its reports

} // namespace

void CUpgradeProgress::Restart()
{
    m_finished = 0;
    m_currentDone = 0;
    m_currentAll = -1;
    m_lastDone = 0;
    m_currentCounted = false;
}

void CUpgradeProgress::Report(std::int64_t done, std::int64_t all)
{
    // Two files of equal size in a row are told apart only by the count falling back.
    if (all != m_currentAll || done < m_lastDone) {
        m_currentAll = all;  // another file
        m_currentCounted = false;
    }
    m_lastDone = done;
    if (m_currentCounted)
        return;  // a further report of a file already counted
    m_currentDone = done;
    if (all - done < kFinishSlack && done - all < kFinishSlack) {
        // Adds the full size, not the bytes reported: 99950 of 100000 counts as 100000. The
        // current count then drops to 0, or DoneKb would count the file twice.
        m_finished += all;
        m_currentDone = 0;
        m_currentCounted = true;
    }
}

int CUpgradeProgress::BarWidth(int bitmapWidth) const
{
    if (m_totalKb <= 0 || bitmapWidth <= 0)
        return 0;
    // 512 of 2048 KB on a bitmap 300 wide gives 75; the 64-bit product cannot overflow.
    const std::int64_t width = std::int64_t(DoneKb()) * bitmapWidth / m_totalKb;
    return static_cast<int>(width < bitmapWidth ? width : bitmapWidth);
}

std::string FormatFileProgress(std::int64_t done, std::int64_t all)
{
    return std::to_string(done / 1024) + " k/" + std::to_string(all / 1024) + " k";
}

std::string FormatVersionLine(int version)
{
    const std::string digits = std::to_string(version);
    return "当前版本: " + digits.substr(0, 1) + "." + digits.substr(1);
}
