// The chat line as it is sent, and the history of sent lines.
#include <gtest/gtest.h>

#include "room/dialogs/core/ChatLineRules.h"

// Checks the chat line rules without any window: first the trimming of typed text, then the store
// of sent lines, then the arrow-key walk through it. The walk depends on state kept between calls,
// so the order of the Recall and ResetRecall calls matters.
TEST(ChatLineRules, BlanksOfBothWidthsAreTrimmed)
{
    const struct {
        std::string typed;
        std::string line;
    } cases[] = {
        {"大家好", "大家好"},
        {"  大家好 \t", "大家好"},
        {"\xA1\xA1\xA1\xA1", ""},                        // ideographic blanks only
        {" \xA3\xA0 \xA1\xA1", ""},
        {"\xA1\xA1你好\xA1\xA1朋友\xA1\xA1", "你好 朋友"},   // inner ones become blanks
        {"\xB0\xA1\xA1\xA1", "\xB0\xA1"},                 // 啊 then a blank: pairs stay whole
        {"a\xA1", "a\xA1"},                               // a lone lead byte at the end stays
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.line, TakeChatLine(c.typed)) << c.typed;
}

TEST(ChatLineRules, HistoryKeepsTenDistinctLines)
{
    CSentLineHistory history;
    for (const char* line : {"一", "二", "一", "三"})
        history.Add(line);
    EXPECT_EQ((std::deque<std::string>{"一", "二", "三"}), history.Lines());
    // Three lines are held already, so 4 to 10 fill the ten places and 11 pushes out 一.
    for (int i = 4; i <= 11; ++i)
        history.Add(std::to_string(i));
    ASSERT_EQ(10u, history.Lines().size());
    EXPECT_EQ("二", history.Lines().front()) << "the eleventh line dropped the oldest";
    EXPECT_EQ("11", history.Lines().back());
}

TEST(ChatLineRules, ArrowsRecallFromTheNewestLine)
{
    CSentLineHistory history;
    EXPECT_EQ(nullptr, history.Recall(-1)) << "nothing sent yet";
    for (const char* line : {"第一句", "第二句", "第三句"})
        history.Add(line);
    EXPECT_EQ(nullptr, history.Recall(1)) << "Down before any Up";
    std::vector<std::string> shown;
    // The place runs 3, 2, 1, 1, 2, 3, 3, stopping at both ends. Each step yields a line, which
    // the dereference relies on.
    for (int direction : {-1, -1, -1, -1, 1, 1, 1})
        shown.push_back(*history.Recall(direction));
    EXPECT_EQ((std::vector<std::string>{"第三句", "第二句", "第一句", "第一句", "第二句", "第三句", "第三句"}), shown);
    EXPECT_EQ(nullptr, history.Recall(0));
    history.ResetRecall();
    EXPECT_EQ(nullptr, history.Recall(1));
    EXPECT_EQ("第三句", *history.Recall(-1));
}
