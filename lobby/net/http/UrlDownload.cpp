// A urlmon download on a worker of its own. urlmon looks at the download
// only when the server gives it something to report, so a silent server
// would hold a caller as long as it likes: here the caller waits on its own
// clock, and at the deadline the binding is aborted from the waiting side
// and the caller stops waiting whatever the worker does.
#include "net/http/UrlDownload.h"

#include <windows.h>
#include <urlmon.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "net/http/GateBounds.h"
#include "net/http/HandlerWait.h"
#include "net/http/HttpAddress.h"
#include "net/http/HttpFetch.h"
#include "net/http/HttpRedirect.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "net/util/PathUtil.h"

namespace {

// Who has the last word on a download's cached file.
enum DownloadPhase : int {
    kRunning = 0,
    kFinished = 1,  // the worker ended first: the caller takes its result
    kGivenUp = 2,   // the caller stopped waiting first: the worker deletes what it got
};

// What the caller and the worker share; whichever of them is last frees it.
struct stDownloadState
{
    std::wstring address;
    ULONGLONG deadline = 0;
    HANDLE done = nullptr;  // set when the worker has its result
    std::atomic<int> phase{kRunning};

    std::mutex bindingLock;
    IBinding* binding = nullptr;  // held between the start and the stop of the binding

    bool downloaded = false;
    std::wstring cached;

    ~stDownloadState()
    {
        if (done)
            ::CloseHandle(done);
    }
    bool GivenUp() const { return phase == kGivenUp; }

    // Ends the binding, if one is running, from whichever thread asks.
    void AbortBinding()
    {
        IBinding* running = nullptr;
        {
            std::lock_guard<std::mutex> hold(bindingLock);
            running = binding;
            if (running)
                running->AddRef();
        }
        if (running) {
            running->Abort();
            running->Release();
        }
    }
};

// Watches a download for the HTTP status of the final answer (only a 2xx
// answer is the file asked for), for its progress (a connection that ends
// early can look like a finished download), and keeps it within bounds: a
// redirect target the address reader refuses, more redirects than the
// lobby's own fetches follow, or a download that runs past its deadline or
// that the caller gave up ends it. Lives on the worker's stack for the time
// of the download.
class CDownloadStatus : public IBindStatusCallback, public IHttpNegotiate
{
public:
    explicit CDownloadStatus(stDownloadState& state) : m_state(state) {}

    // The final answer was a 2xx one, the whole of what it announced came,
    // and nothing stopped the download.
    bool Answered() const
    {
        const bool whole = m_announced == 0 || m_received >= m_announced;
        return m_status >= 200 && m_status < 300 && whole && !m_stopped;
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID id, void** object) override
    {
        if (id == IID_IUnknown || id == IID_IBindStatusCallback)
            *object = static_cast<IBindStatusCallback*>(this);
        else if (id == IID_IHttpNegotiate)
            *object = static_cast<IHttpNegotiate*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    // IBindStatusCallback
    STDMETHODIMP OnStartBinding(DWORD, IBinding* binding) override
    {
        if (binding) {
            std::lock_guard<std::mutex> hold(m_state.bindingLock);
            binding->AddRef();
            m_state.binding = binding;
        }
        return m_state.GivenUp() ? Stop() : S_OK;
    }
    STDMETHODIMP GetPriority(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP OnLowResource(DWORD) override { return S_OK; }
    STDMETHODIMP OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode, LPCWSTR text) override
    {
        if (statusCode == BINDSTATUS_BEGINDOWNLOADDATA || statusCode == BINDSTATUS_DOWNLOADINGDATA ||
            statusCode == BINDSTATUS_ENDDOWNLOADDATA) {
            m_received = progress;
            m_announced = progressMax;
        }
        // A redirect is told with its target; where the system follows
        // redirects without telling, each one is one more request sent.
        if (statusCode == BINDSTATUS_REDIRECTING) {
            stHttpAddress target;
            if (!text || !ParseHttpAddress(LobbyFromWide(text), target) || ++m_redirects > kMostRedirects)
                return Stop();
        }
        if (statusCode == BINDSTATUS_SENDINGREQUEST && ++m_requests > 1 + kMostRedirects)
            return Stop();
        if (m_state.GivenUp() || ::GetTickCount64() >= m_state.deadline)
            return Stop();
        return S_OK;
    }
    STDMETHODIMP OnStopBinding(HRESULT, LPCWSTR) override
    {
        IBinding* binding = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_state.bindingLock);
            std::swap(binding, m_state.binding);
        }
        if (binding)
            binding->Release();
        return S_OK;
    }
    STDMETHODIMP GetBindInfo(DWORD* flags, BINDINFO*) override
    {
        *flags = 0;
        return S_OK;
    }
    STDMETHODIMP OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override
    {
        return m_state.GivenUp() ? Stop() : S_OK;
    }
    STDMETHODIMP OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

    // IHttpNegotiate
    STDMETHODIMP BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) override
    {
        *additionalHeaders = nullptr;
        return S_OK;
    }
    STDMETHODIMP OnResponse(DWORD status, LPCWSTR, LPCWSTR, LPWSTR* additionalHeaders) override
    {
        if (additionalHeaders)
            *additionalHeaders = nullptr;
        m_status = status;
        return S_OK;
    }

private:
    HRESULT Stop()
    {
        m_stopped = true;
        return E_ABORT;
    }

    stDownloadState& m_state;
    bool m_stopped = false;
    int m_redirects = 0;  // told with their targets
    int m_requests = 0;   // sent, the first one and one for each redirect
    DWORD m_status = 0;   // of the last answer; 0 while none came
    ULONG m_received = 0;
    ULONG m_announced = 0;  // 0 when the server did not say
};

bool IsEmptyFile(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return !::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
           (data.nFileSizeHigh == 0 && data.nFileSizeLow == 0);
}

// The worker: the download, then its result handed to the caller, or its
// file deleted when the caller no longer waits.
void RunDownload(const std::shared_ptr<stDownloadState>& state)
{
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t cached[MAX_PATH] = {};
    CDownloadStatus status(*state);
    const HRESULT result =
        ::URLDownloadToCacheFileW(nullptr, state->address.c_str(), cached, MAX_PATH, 0, &status);
    status.OnStopBinding(result, nullptr);  // in case the system never called it
    // An empty answer is no file: under Wine a redirect that is not
    // followed ends this way too.
    const bool downloaded = SUCCEEDED(result) && status.Answered() && !IsEmptyFile(cached);
    if (SUCCEEDED(result) && !downloaded)
        ::DeleteFileW(cached);
    state->downloaded = downloaded;
    state->cached = cached;
    int running = kRunning;
    if (!state->phase.compare_exchange_strong(running, kFinished) && downloaded)
        ::DeleteFileW(cached);
    ::SetEvent(state->done);
    if (SUCCEEDED(com))
        ::CoUninitialize();
}

} // namespace


bool DownloadUrlToCache(const std::string& url, std::string& cacheFile)
{
    cacheFile.clear();
    // The download asks for the address written out again from its one
    // reading, which every web client reads as naming the same host.
    stHttpAddress address;
    if (!ParseHttpAddress(url, address))
        return false;
    const unsigned long long allowed = RequestAllowedMs();
    if (allowed == 0)
        return false;
    auto state = std::make_shared<stDownloadState>();
    state->address = WideFromLobby(AddressText(address));
    state->deadline = ::GetTickCount64() + allowed;
    state->done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!state->done)
        return false;
    try {
        std::thread([state] { RunDownload(state); }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    if (!WaitHandlingMessages(state->done, state->deadline)) {
        int running = kRunning;
        if (state->phase.compare_exchange_strong(running, kGivenUp)) {
            state->AbortBinding();
            return false;
        }
        // The worker finished as the time ran out: its result stands.
        ::WaitForSingleObject(state->done, INFINITE);
    }
    if (!state->downloaded)
        return false;
    cacheFile = LobbyFromWide(state->cached);
    return true;
}

bool DownloadUrlToFile(const std::string& url, const std::string& targetPath)
{
    std::string cacheFile;
    if (!DownloadUrlToCache(url, cacheFile))
        return false;
    std::string folder = FolderOf(targetPath);
    if (!folder.empty() && !IsFolder(folder))
        CreateDirectories(folder);
    const std::wstring cached = WideFromLobby(cacheFile);
    bool copied = CopyFileW(cached.c_str(), WideFromLobby(targetPath).c_str(), FALSE) != FALSE;
    DeleteFileW(cached.c_str());
    return copied;
}
