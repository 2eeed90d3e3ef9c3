/*
 * Passes a download's progress from urlmon to the upgrade dialog as posted messages; the other
 * notifications are answered with S_OK and otherwise ignored.
 */
#include "DownloadStatusCallback.h"

#include "UpgradeMessages.h"

CDownloadStatusCallback::~CDownloadStatusCallback()
{
    if (m_pBinding)
        m_pBinding->Release();
}

STDMETHODIMP CDownloadStatusCallback::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IBindStatusCallback) {
        *object = static_cast<IBindStatusCallback*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CDownloadStatusCallback::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_nRefCount));
}

STDMETHODIMP_(ULONG) CDownloadStatusCallback::Release()
{
    // The count starts at 1 for the owner, so balanced AddRef and Release calls never bring it to
    // 0 and an object on the stack is not deleted. The local copy is returned because the member
    // is gone after a delete.
    const LONG count = InterlockedDecrement(&m_nRefCount);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

STDMETHODIMP CDownloadStatusCallback::OnStartBinding(DWORD, IBinding*) { return S_OK; }
STDMETHODIMP CDownloadStatusCallback::GetPriority(LONG*) { return S_OK; }
STDMETHODIMP CDownloadStatusCallback::OnLowResource(DWORD) { return S_OK; }

STDMETHODIMP CDownloadStatusCallback::OnProgress(ULONG progress, ULONG progressMax, ULONG, LPCWSTR)
{
    // The dialog is looked up at each call, so a closed one is simply not found. Posting returns
    // at once and does not hold up the download while the dialog paints.
    HWND dialog = FindWindowW(nullptr, kUpgradeWindowTitle);
    if (progressMax != 0 && dialog)
        PostMessageW(dialog, WM_UPG_PROGRESS, progress, progressMax);
    return S_OK;
}

STDMETHODIMP CDownloadStatusCallback::OnStopBinding(HRESULT, LPCWSTR) { return S_OK; }
STDMETHODIMP CDownloadStatusCallback::GetBindInfo(DWORD*, BINDINFO*) { return S_OK; }
STDMETHODIMP CDownloadStatusCallback::OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) { return S_OK; }
STDMETHODIMP CDownloadStatusCallback::OnObjectAvailable(REFIID, IUnknown*) { return S_OK; }
