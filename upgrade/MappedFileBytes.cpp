#include "MappedFileBytes.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "gate/FolderGate.h"

namespace {

class CMappedFileBytes : public ILockBytes
{
public:
    CMappedFileBytes(HANDLE file, HANDLE mapping, const BYTE* view, ULONGLONG size)
        : m_file(file), m_mapping(mapping), m_view(view), m_size(size)
    {
    }
    virtual ~CMappedFileBytes()
    {
        UnmapViewOfFile(m_view);
        CloseHandle(m_mapping);
        CloseHandle(m_file);
    }
    CMappedFileBytes(const CMappedFileBytes&) = delete;
    CMappedFileBytes& operator=(const CMappedFileBytes&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ILockBytes) {
            *object = static_cast<ILockBytes*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_nRefCount)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG count = InterlockedDecrement(&m_nRefCount);
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

    // Bytes past the end are not there: the read comes back short.
    STDMETHODIMP ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override
    {
        if (!buffer)
            return STG_E_INVALIDPOINTER;
        const ULONGLONG at = offset.QuadPart;
        const ULONG length = at < m_size ? static_cast<ULONG>(std::min<ULONGLONG>(count, m_size - at)) : 0;
        if (length)
            std::memcpy(buffer, m_view + at, length);
        if (read)
            *read = length;
        return S_OK;
    }
    STDMETHODIMP WriteAt(ULARGE_INTEGER, const void*, ULONG, ULONG* written) override
    {
        if (written)
            *written = 0;
        return STG_E_ACCESSDENIED;
    }
    STDMETHODIMP Flush() override { return S_OK; }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = STATSTG{};
        stat->type = STGTY_LOCKBYTES;
        stat->cbSize.QuadPart = m_size;
        stat->grfMode = STGM_READ | STGM_SHARE_DENY_WRITE;
        return S_OK;
    }

private:
    LONG m_nRefCount = 1;
    HANDLE m_file, m_mapping;
    const BYTE* m_view;
    ULONGLONG m_size;
};

} // namespace

HRESULT OpenMappedFileBytes(const std::wstring& path, ILockBytes** bytes)
{
    if (!bytes)
        return E_POINTER;
    *bytes = nullptr;
    HANDLE file = CFolderGate::OverFolderOf(path).OpenToRead(path);
    if (file == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0) {
        CloseHandle(file);
        return HRESULT_FROM_WIN32(ERROR_FILE_INVALID);  // an empty file cannot be mapped
    }
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (!view) {
        const HRESULT error = HRESULT_FROM_WIN32(GetLastError());
        if (mapping)
            CloseHandle(mapping);
        CloseHandle(file);
        return error;
    }
    *bytes = new CMappedFileBytes(file, mapping, static_cast<const BYTE*>(view),
                                  static_cast<ULONGLONG>(size.QuadPart));
    return S_OK;
}
