// What the chat input bar does with typed text before the room sees it,
// and the room's history of sent lines that the arrow keys recall. No
// Win32 here.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

// The longest chat line, in bytes of its GB2312 text (40 Chinese characters).
constexpr size_t kChatLineLimit = 80;

// The line as it is sent: the double-byte blanks (A3 A0, A1 A1) become
// ordinary blanks, then blanks, tabs and line breaks go from both ends.
// Empty when nothing else was typed.
std::string TakeChatLine(const std::string& typed);

// The last ten distinct lines the user sent in a room, oldest first, and
// where the arrow keys stand among them.
class CSentLineHistory
{
public:
    static constexpr size_t kMaxLines = 10;

    // Keeps a line not yet held (exact comparison), dropping the oldest
    // beyond ten.
    void Add(const std::string& line);
    // Forgets where the keys stood: the next Up starts at the newest line.
    void ResetRecall() { m_nPosition = 0; }
    // Up (-1) starts at the newest line and goes back to the oldest; Down
    // (1) goes forward to the newest. Null when nothing is to be shown:
    // no lines, Down before any Up, or another direction.
    const std::string* Recall(int direction);

    const std::deque<std::string>& Lines() const { return m_lines; }

private:
    std::deque<std::string> m_lines;
    size_t m_nPosition = 0;  // 1-based from the oldest; 0 before the first recall
};
