/*
 * Keeps a file's mapping handle and view together until the next Map or the destructor.
 */
#include "FileView.h"

CFileView::~CFileView()
{
    Unmap();
}

void CFileView::Unmap()
{
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping)
        CloseHandle(m_mapping);
    m_view = nullptr;
    m_mapping = nullptr;
    m_size = 0;
}

bool CFileView::Map(HANDLE file)
{
    Unmap();
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size))
        return false;
    if (size.QuadPart == 0)
        return true;  // nothing to map
    // Where size_t has 32 bits, a file of 4 GiB or more would lose its upper bits in the cast
    // below.
    if (static_cast<ULONGLONG>(size.QuadPart) > SIZE_MAX) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    m_mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    m_view = m_mapping ? static_cast<const BYTE*>(MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0)) : nullptr;
    if (!m_view) {
        // The calls in Unmap may change the last error, so it is saved for the caller.
        const DWORD error = GetLastError();
        Unmap();
        SetLastError(error);
        return false;
    }
    m_size = static_cast<std::size_t>(size.QuadPart);
    return true;
}
