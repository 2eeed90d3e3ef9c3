// Reading a tree control of another process (the lobby's game tree) from
// outside: its item messages take pointers, so their records live in a
// buffer of that process.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <string>
#include <vector>

// A buffer in another process for a control's messages.
class RemoteBuffer
{
public:
    RemoteBuffer(DWORD process, size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    char* Address() const { return static_cast<char*>(m_address); }
    void Write(const void* data, size_t size, size_t offset = 0) const;
    void Read(void* data, size_t size, size_t offset = 0) const;

private:
    HANDLE m_process = nullptr;
    void* m_address = nullptr;
};

struct TreeRow
{
    HTREEITEM item;
    std::string text;
};

// Every item of the tree, depth first, with its text.
std::vector<TreeRow> ReadTree(HWND tree);

// Double-clicks the item as the user would: made visible and selected, the
// cursor over its middle (the lobby looks at the item under the cursor).
// False when its place could not be read.
bool DoubleClickTreeItem(HWND tree, HTREEITEM item);
