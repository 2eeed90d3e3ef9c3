// Owner of one WinInet handle, closed on every way out.
#pragma once

#include <windows.h>
#include <wininet.h>

// Ties a handle's closing to a scope: a null handle tests false and is not closed, copying is
// barred so that no handle is closed twice, and Get only lends it.
class CInternetHandle
{
public:
    explicit CInternetHandle(HINTERNET handle) : m_handle(handle) {}
    ~CInternetHandle()
    {
        if (m_handle)
            ::InternetCloseHandle(m_handle);
    }
    CInternetHandle(const CInternetHandle&) = delete;
    CInternetHandle& operator=(const CInternetHandle&) = delete;

    explicit operator bool() const { return m_handle != nullptr; }
    HINTERNET Get() const { return m_handle; }

private:
    HINTERNET m_handle;
};
