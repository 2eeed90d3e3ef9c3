/*
 * Serves a file's contents as a read-only ILockBytes from a mapped view. OpenMappedFileBytes
 * duplicates the caller's handle, gives the duplicate to a new CMappedFileBytes, maps it and
 * passes the object on with its first reference. ReadAt then copies out of the view within m_size,
 * and the last Release destroys the view and closes the duplicate.
 */
#include "MappedFileBytes.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "FileView.h"

namespace {

class CMappedFileBytes : public ILockBytes
{
public:
    explicit CMappedFileBytes(HANDLE file) : m_file(file) {}
    virtual ~CMappedFileBytes()
    {
        // Dropped by hand because members are destroyed only after this body, when the handle
        // would already be closed.
        m_view.reset();
        CloseHandle(m_file);
    }
    // False, with the system's error, when the file cannot be mapped or
    // holds nothing.
    bool Map()
    {
        m_view = std::make_unique<CFileView>();
        if (!m_view->Map(m_file))
            return false;
        if (m_view->Size() == 0) {
            SetLastError(ERROR_FILE_INVALID);  // an empty file cannot be mapped
            return false;
        }
        m_size = m_view->Size();
        return true;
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
        // The local copy is returned because the object, and m_nRefCount with it, may be gone by
        // now.
        return static_cast<ULONG>(count);
    }

    // Bytes past the end are not there: the read comes back short.
    STDMETHODIMP ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override
    {
        if (!buffer)
            return STG_E_INVALIDPOINTER;
        const ULONGLONG at = offset.QuadPart;
        // With 1000 bytes, a read of 512 at 900 gives 100, and one at 1000 or beyond gives 0.
        // Comparing first keeps m_size - at from wrapping below zero.
        const ULONG length = at < m_size ? static_cast<ULONG>(std::min<ULONGLONG>(count, m_size - at)) : 0;
        if (length)
            std::memcpy(buffer, m_view->Data() + at, length);
        if (read)
            *read = length;
        // A short or empty read is a success too; the caller learns of it only through the count.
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
        // The cleared structure leaves the name null, so the caller has nothing to free, and
        // reports no supported locks, in line with LockRegion.
        stat->type = STGTY_LOCKBYTES;
        stat->cbSize.QuadPart = m_size;
        stat->grfMode = STGM_READ | STGM_SHARE_DENY_WRITE;
        return S_OK;
    }

private:
    // Starts at one, the creator's reference, so nobody calls AddRef after new.
    LONG m_nRefCount = 1;
    HANDLE m_file;
    std::unique_ptr<CFileView> m_view;
    ULONGLONG m_size = 0;
};

} // namespace

HRESULT OpenMappedFileBytes(HANDLE file, ILockBytes** bytes)
{
    if (!bytes)
        return E_POINTER;
    *bytes = nullptr;
    HANDLE own = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return HRESULT_FROM_WIN32(GetLastError());
    CMappedFileBytes* mapped = new CMappedFileBytes(own);
    if (!mapped->Map()) {
        // Taken before Release, whose cleanup may change the last error.
        const HRESULT error = HRESULT_FROM_WIN32(GetLastError());
        // Drops the only reference, which also closes the duplicate handle.
        mapped->Release();
        return error;
    }
    *bytes = mapped;
    return S_OK;
}
