// A file the agent makes and then holds, from its first byte to its last
// use: a downloaded cabinet from its download through its checks to its
// unpacking, a package from its unpacking to its install. It is created
// new through the gate (never an old file opened by its name), and held
// open with no sharing but reading: while it is held no other opener can
// write it, rename it, delete it or put another file in its place, so
// what was checked is what is used (a reader must share writing and
// deleting, which the agent keeps for itself). Every later step works on
// the handle, never on the name.
#pragma once

#include <windows.h>

#include <string>

class CFolderGate;

class CHeldFile
{
public:
    CHeldFile() = default;
    ~CHeldFile();
    CHeldFile(CHeldFile&& other) noexcept;
    CHeldFile& operator=(CHeldFile&& other) noexcept;
    CHeldFile(const CHeldFile&) = delete;
    CHeldFile& operator=(const CHeldFile&) = delete;

    // A new, empty file at the path, open for reading and writing. A file
    // of that name is deleted first; when another is put there meanwhile,
    // that is tried a few times. Not open, with the system's or the gate's
    // error, when it cannot be made.
    static CHeldFile Create(const CFolderGate& gate, const std::wstring& path);

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return m_handle; }
    const std::wstring& Path() const { return m_path; }

    // Creation and last-write time and attributes, through the handle.
    bool SetTimeAndAttributes(const FILETIME& time, DWORD attributes) const;
    // Deletes the file through its handle and lets it go: nothing of a
    // download or an unpacking that failed stays.
    void Discard();
    // Lets the file go; it stays where it is.
    void Close();

private:
    CHeldFile(HANDLE handle, std::wstring path) : m_handle(handle), m_path(std::move(path)) {}

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::wstring m_path;
};
