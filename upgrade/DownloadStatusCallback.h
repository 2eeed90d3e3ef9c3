// The bind-status callback of one cabinet download: reports the progress
// to the upgrade dialog and never cancels.
#pragma once

#include <urlmon.h>

class CDownloadStatusCallback : public IBindStatusCallback
{
public:
    CDownloadStatusCallback() = default;
    virtual ~CDownloadStatusCallback();
    CDownloadStatusCallback(const CDownloadStatusCallback&) = delete;
    CDownloadStatusCallback& operator=(const CDownloadStatusCallback&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP OnStartBinding(DWORD reserved, IBinding* binding) override;
    STDMETHODIMP GetPriority(LONG* priority) override;
    STDMETHODIMP OnLowResource(DWORD reserved) override;
    // Posts WM_UPG_PROGRESS (received, in all) to the window titled
    // kUpgradeWindowTitle while the size is known and the window exists.
    STDMETHODIMP OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode, LPCWSTR statusText) override;
    STDMETHODIMP OnStopBinding(HRESULT result, LPCWSTR error) override;
    STDMETHODIMP GetBindInfo(DWORD* flags, BINDINFO* info) override;
    STDMETHODIMP OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP OnObjectAvailable(REFIID iid, IUnknown* object) override;

private:
    LONG m_nRefCount = 1;  // the owner's reference: the object lives on its stack
    IBinding* m_pBinding = nullptr;
};
