#include "net/http/UrlDownload.h"

#include <windows.h>
#include <urlmon.h>

#include "net/http/HttpAddress.h"
#include "net/http/HttpFetch.h"
#include "net/http/HttpRedirect.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "net/util/PathUtil.h"

namespace {

std::string FolderOf(const std::string& path)
{
    std::size_t slash = FindLastBackslash(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Watches a download for the HTTP status of the answer (a server's error
// page is no download of the file asked for), for its progress (a
// connection that ends early can look like a finished download), and keeps
// it within bounds: a redirect target the address reader refuses, more
// redirects than the lobby's own fetches follow, or a download that runs
// past the fetch's time ends it. Lives on the caller's stack for the time of
// the download.
class CDownloadStatus : public IBindStatusCallback, public IHttpNegotiate
{
public:
    explicit CDownloadStatus(ULONGLONG deadline) : m_deadline(deadline) {}

    bool Refused() const { return m_status >= 400; }
    // Fewer bytes arrived than the server announced.
    bool CutShort() const { return m_announced > 0 && m_received < m_announced; }
    // Ended here for leaving its bounds.
    bool Stopped() const { return m_stopped; }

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

    // IBindStatusCallback: nothing to add to the download.
    STDMETHODIMP OnStartBinding(DWORD, IBinding*) override { return S_OK; }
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
        if (::GetTickCount64() >= m_deadline)
            return Stop();
        return S_OK;
    }
    STDMETHODIMP OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
    STDMETHODIMP GetBindInfo(DWORD* flags, BINDINFO*) override
    {
        *flags = 0;
        return S_OK;
    }
    STDMETHODIMP OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return S_OK; }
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

    ULONGLONG m_deadline;
    bool m_stopped = false;
    int m_redirects = 0;  // told with their targets
    int m_requests = 0;   // sent, the first one and one for each redirect
    DWORD m_status = 0;
    ULONG m_received = 0;
    ULONG m_announced = 0;  // 0 when the server did not say
};

bool FolderExists(const std::string& folder)
{
    DWORD attributes = GetFileAttributesW(WideFromLobby(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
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
    wchar_t cached[MAX_PATH] = {};
    CDownloadStatus status(::GetTickCount64() + g_FetchTimings.TotalMs());
    HRESULT result =
        URLDownloadToCacheFileW(nullptr, WideFromLobby(AddressText(address)).c_str(), cached, MAX_PATH, 0, &status);
    if (FAILED(result))
        return false;
    if (status.Refused() || status.CutShort() || status.Stopped()) {
        DeleteFileW(cached);
        return false;
    }
    cacheFile = LobbyFromWide(cached);
    return true;
}

bool DownloadUrlToFile(const std::string& url, const std::string& targetPath)
{
    std::string cacheFile;
    if (!DownloadUrlToCache(url, cacheFile))
        return false;
    std::string folder = FolderOf(targetPath);
    if (!folder.empty() && !FolderExists(folder))
        CreateDirectories(folder);
    const std::wstring cached = WideFromLobby(cacheFile);
    bool copied = CopyFileW(cached.c_str(), WideFromLobby(targetPath).c_str(), FALSE) != FALSE;
    DeleteFileW(cached.c_str());
    return copied;
}
