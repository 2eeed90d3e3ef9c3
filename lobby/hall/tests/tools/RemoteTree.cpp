/*
 * Reads and clicks the items of a tree control that belongs to another process. Messages that
 * carry a pointer need memory the tree's process can reach, so a record is written into a
 * RemoteBuffer there, its address is sent, and the answer is read back. Messages that carry only
 * handles go directly. Both processes must have the same pointer size, because the records are
 * laid out as this program sees them.
 */
#include "RemoteTree.h"

RemoteBuffer::RemoteBuffer(DWORD process, size_t size)
{
    // The allocation needs the operation right, Write and Read the other two. If the process can't
    // be opened, the address stays null, which ReadTree tests for.
    m_process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (m_process)
        m_address = ::VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
}

RemoteBuffer::~RemoteBuffer()
{
    // The memory goes first, since freeing it needs the handle. MEM_RELEASE requires a size of 0
    // and frees the whole allocation.
    if (m_address)
        ::VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    if (m_process)
        ::CloseHandle(m_process);
}

void RemoteBuffer::Write(const void* data, size_t size, size_t offset) const
{
    ::WriteProcessMemory(m_process, Address() + offset, data, size, nullptr);
}

void RemoteBuffer::Read(void* data, size_t size, size_t offset) const
{
    ::ReadProcessMemory(m_process, Address() + offset, data, size, nullptr);
}

std::vector<TreeRow> ReadTree(HWND tree)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(tree, &process);
    // One buffer holds the item record and, right behind it, 256 bytes for the text.
    RemoteBuffer buffer(process, sizeof(TVITEMA) + 256);
    std::vector<TreeRow> rows;
    if (!buffer.Address())
        return rows;
    // Siblings still to visit, last in first out. With A holding B and followed by C, A puts C
    // here, B is read, then C is taken back.
    std::vector<HTREEITEM> pending;
    auto next = [tree](HTREEITEM item, UINT code) {
        return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    };
    for (HTREEITEM item = next(nullptr, TVGN_ROOT); item;) {
        TVITEMA query = {};
        query.mask = TVIF_TEXT;
        query.hItem = item;
        // An address in the tree's process, not to be followed here.
        query.pszText = buffer.Address() + sizeof query;
        query.cchTextMax = 255;
        buffer.Write(&query, sizeof query);
        // At most 255 bytes are read into it, so the last zero stays. An item whose text can't be
        // had still gets a row, with an empty text.
        char text[256] = {};
        if (::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(buffer.Address())))
            buffer.Read(text, sizeof text - 1, sizeof query);
        rows.push_back({item, text});
        if (HTREEITEM child = next(item, TVGN_CHILD)) {
            if (HTREEITEM sibling = next(item, TVGN_NEXT))
                pending.push_back(sibling);
            item = child;
        } else if (HTREEITEM sibling = next(item, TVGN_NEXT)) {
            item = sibling;
        } else if (!pending.empty()) {
            item = pending.back();
            pending.pop_back();
        } else {
            item = nullptr;
        }
    }
    return rows;
}

bool DoubleClickTreeItem(HWND tree, HTREEITEM item)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(tree, &process);
    ::SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    RemoteBuffer buffer(process, sizeof(RECT));
    buffer.Write(&item, sizeof item);  // the rectangle's first bytes name the item
    RECT place = {};
    if (!::SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(buffer.Address())))
        return false;
    buffer.Read(&place, sizeof place);
    POINT middle = {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    // Taken before ClientToScreen overwrites the point: the message wants client coordinates, the
    // cursor screen ones.
    const LPARAM at = MAKELPARAM(middle.x, middle.y);
    ::ClientToScreen(tree, &middle);
    ::SetCursorPos(middle.x, middle.y);
    // Posted, so true means only that the click was queued, not that the tree has handled it.
    return ::PostMessageA(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, at) != 0;
}
