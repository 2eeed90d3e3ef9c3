// The native build's locks are POSIX record locks: they exclude other
// processes, as the Windows ones do, but not other handles of this one.
#include "Pack/FileShare.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

bool SetByteLock(std::FILE* file, long long offset, short type)
{
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    range.l_len = 1;
    return fcntl(fileno(file), F_SETLK, &range) == 0;
}

}  // namespace

std::FILE* OpenTableFile(const char* path, bool shared)
{
    std::FILE* file = std::fopen(path, "rb+");
    if (file && shared)
        std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

bool LockFileByte(std::FILE* file, long long offset)
{
    return SetByteLock(file, offset, F_WRLCK);
}

bool UnlockFileByte(std::FILE* file, long long offset)
{
    return SetByteLock(file, offset, F_UNLCK);
}

// Names pass to the file system as the bytes they are.
std::string ToUtf8FileName(const char* name)
{
    return name;
}

}  // namespace engine
