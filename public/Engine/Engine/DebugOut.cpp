#include "Engine/DebugOut.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/UserMessage.h"

void DebugOut(const char* message, const char* file, int line)
{
    message = message ? message : "";
    // Binary mode: the line ends with a single line feed on every platform.
    // When the file cannot be made, the box and the exit still follow.
    if (std::FILE* log = std::fopen("ErrOut.txt", "wb"))
    {
        std::fprintf(log, "Error at %s line %d : %s \n", file ? file : "", line, message);
        std::fclose(log);
    }
    engine::ShowMessageBox(nullptr, message, "Error", engine::kBoxOk);
    std::exit(0);
}
