/*
 * Prepares a typed line for sending and remembers sent lines for recall. The text is walked as
 * double-byte characters, so a trail byte is never mistaken for a character of its own.
 */
#include "room/dialogs/core/ChatLineRules.h"

#include <algorithm>

std::string TakeChatLine(const std::string& typed)
{
    std::string line;
    line.reserve(typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        // Single bytes are copied, and so is a lead byte at the very end, which has no partner.
        if (lead < 0x81 || i + 1 == typed.size()) {
            line += typed[i];
            continue;
        }
        const unsigned char trail = static_cast<unsigned char>(typed[i + 1]);
        // Both wide blanks become a plain space, so the trimming below removes them at the ends.
        if ((lead == 0xA3 && trail == 0xA0) || (lead == 0xA1 && trail == 0xA1))
            line += ' ';
        else
            line.append(typed, i, 2);
        ++i;
    }
    const char* blanks = " \t\r\n";
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

void CSentLineHistory::Add(const std::string& line)
{
    // A repeated line keeps its old place.
    if (std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end())
        return;
    m_lines.push_back(line);
    while (m_lines.size() > kMaxLines)
        m_lines.pop_front();
}

const std::string* CSentLineHistory::Recall(int direction)
{
    if (m_lines.empty())
        return nullptr;
    // m_nPosition counts from 1. With three lines, -1 gives 3, 2, 1 and stays at 1; then 1 gives
    // 2.
    if (m_nPosition == 0 || m_nPosition > m_lines.size()) {
        if (direction != -1)
            return nullptr;
        m_nPosition = m_lines.size();
    } else if (direction == -1) {
        m_nPosition = std::max<size_t>(m_nPosition - 1, 1);
    } else if (direction == 1) {
        m_nPosition = std::min(m_nPosition + 1, m_lines.size());
    } else {
        return nullptr;
    }
    return &m_lines[m_nPosition - 1];
}
