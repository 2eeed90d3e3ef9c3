// A read-only view of the whole of an open file, mapped from its handle:
// the bytes a check reads are the file's bytes as the handle holds them,
// with no second open by name. A file of no bytes has an empty view.
#pragma once

#include <windows.h>

#include <cstddef>

class CFileView
{
public:
    CFileView() = default;
    ~CFileView();
    CFileView(const CFileView&) = delete;
    CFileView& operator=(const CFileView&) = delete;

    // False, with the system's error, when the file cannot be mapped.
    bool Map(HANDLE file);

    const BYTE* Data() const { return m_view; }
    std::size_t Size() const { return m_size; }

private:
    void Unmap();

    HANDLE m_mapping = nullptr;
    const BYTE* m_view = nullptr;
    std::size_t m_size = 0;
};
