// Fatal errors end the process: the tests run them in a child (a death
// test) with the message box answered at once, then read ErrOut.txt.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Engine/UserMessage.h"

namespace fixture {

inline int AnswerOk(void*, const char*, const char*, unsigned)
{
    return engine::kAnswerOk;
}

inline std::string ReadErrOut()
{
    std::ifstream in("ErrOut.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line DebugOut leaves for a message, whatever the file and line.
inline bool IsFatalLine(const std::string& line, const std::string& message)
{
    const std::string tail = " : " + message + " \n";
    return line.rfind("Error at ", 0) == 0 && line.size() > tail.size() &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace fixture

// The statement must end the process with exit code 0 through DebugOut and
// leave the message in ErrOut.txt.
#define EXPECT_FATAL(statement, message)                                            \
    do                                                                              \
    {                                                                               \
        std::remove("ErrOut.txt");                                                  \
        EXPECT_EXIT(                                                                \
            {                                                                       \
                engine::SetMessageBoxHandler(fixture::AnswerOk);                    \
                statement;                                                          \
            },                                                                      \
            ::testing::ExitedWithCode(0), "");                                      \
        EXPECT_TRUE(fixture::IsFatalLine(fixture::ReadErrOut(), message)) << fixture::ReadErrOut(); \
    } while (0)
