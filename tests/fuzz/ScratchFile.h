// A file for targets whose reader takes a path: each input is written to
// it before the reader runs.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// One scratch file name for the whole run, in memory where the system has
// such a folder, removed at exit.
class ScratchFile
{
public:
    ScratchFile()
    {
        std::string name = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        name += "/lumo-fuzz-XXXXXX";
        const int fd = mkstemp(&name[0]);
        if (fd < 0)
            std::abort();
        close(fd);
        m_path = name;
    }
    ~ScratchFile() { std::remove(m_path.c_str()); }

    // A new file each time: rewriting one in place makes some file systems
    // flush it to disk on every close.
    const std::string& Write(const std::string& bytes)
    {
        std::remove(m_path.c_str());
        FILE* file = std::fopen(m_path.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
            std::abort();
        return m_path;
    }

private:
    std::string m_path;
};
