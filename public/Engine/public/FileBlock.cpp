/*
 * Wraps fread and fwrite so that a short transfer raises an error box naming the caller's source
 * and line, then returns normally. The caller gets no sign that items are missing.
 */
#include "public/FileBlock.h"

#include "Engine/ErrorBox.h"

void ReadBlock(void* buffer, size_t size, size_t count, std::FILE* file, const char* source, long line,
               const char* packId)
{
    char message[1024];
    if (packId)
        std::snprintf(message, sizeof message, "Failed to read file,%s %ld \n[PackId : %s]", source, line, packId);
    else
        std::snprintf(message, sizeof message, "Failed to read file,%s %ld", source, line);
    // Whole items count: with size 4 and count 10, 39 bytes give 9 and the box.
    if (std::fread(buffer, size, count, file) < count)
        ErrorBox("%s", message);  // names and ids are text, never a format
}

void WriteBlock(const void* buffer, size_t size, size_t count, std::FILE* file, const char* source, long line)
{
    char message[100];
    std::snprintf(message, sizeof message, "Failed to write file,%s %ld", source, line);
    if (std::fwrite(buffer, size, count, file) < count)
        ErrorBox("%s", message);
}
