// The native build has no message boxes: the text goes to the standard
// error stream and the box counts as answered with OK.
#include <cstdio>

#include "Engine/UserMessage.h"

namespace engine {

int SystemMessageBox(void*, const char* text, const char* caption, unsigned)
{
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    return kAnswerOk;
}

}  // namespace engine
