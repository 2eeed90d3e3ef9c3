#include "net/http/HttpFetch.h"

#include <windows.h>
#include <wininet.h>
#include <urlmon.h>

#include <algorithm>
#include <vector>

#include "net/util/FileUtil.h"
#include "net/http/HttpAddress.h"
#include "net/http/InternetHandle.h"
#include "net/util/LobbyText.h"
#include "net/util/PathUtil.h"

namespace {

// Reads until the server has sent everything: one read may return only a
// part of the answer. False when a read fails or the answer does not fit.
bool ReadWholeAnswer(HINTERNET request, char* buffer, std::size_t bufferSize, std::size_t& length)
{
    length = 0;
    while (length < bufferSize) {
        DWORD count = 0;
        DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bufferSize - length, MAXDWORD));
        if (!InternetReadFile(request, buffer + length, wanted, &count))
            return false;
        if (count == 0)
            return true;
        length += count;
    }
    return false;  // the answer has bufferSize bytes or more: no room for the zero
}

// A connection that ends early can look like the end of the answer: what
// arrived must be as long as the server announced, when it did.
bool HasAnnouncedLength(HINTERNET request, std::size_t length)
{
    DWORD announced = 0;
    DWORD size = sizeof announced;
    if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &announced, &size, nullptr))
        return true;
    return announced == length;
}

std::string FolderOf(const std::string& path)
{
    std::size_t slash = FindLastBackslash(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Watches a download for the HTTP status of the answer (a server's error
// page is no download of the file asked for) and for its progress (a
// connection that ends early can look like a finished download). Lives on
// the caller's stack for the time of the download.
class CDownloadStatus : public IBindStatusCallback, public IHttpNegotiate
{
public:
    bool Refused() const { return m_status >= 400; }
    // Fewer bytes arrived than the server announced.
    bool CutShort() const { return m_announced > 0 && m_received < m_announced; }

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
    STDMETHODIMP OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode, LPCWSTR) override
    {
        if (statusCode == BINDSTATUS_BEGINDOWNLOADDATA || statusCode == BINDSTATUS_DOWNLOADINGDATA ||
            statusCode == BINDSTATUS_ENDDOWNLOADDATA) {
            m_received = progress;
            m_announced = progressMax;
        }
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

int HttpRequestToBuffer(const std::string& url, char* buffer, std::size_t bufferSize)
{
    stHttpAddress address;
    if (!ParseHttpAddress(url, address))
        return -1;
    if (!buffer || bufferSize == 0)
        return 0;

    CInternetHandle session(InternetOpenA("LumoGame", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return 0;
    CInternetHandle connection(InternetConnectA(session.Get(), ConnectHost(address).c_str(), address.port,
                                                nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return 0;
    constexpr DWORD kFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_CACHE_WRITE;
    // An https page is checked as usual: its certificate must be valid.
    const DWORD flags = kFlags | (address.secure ? INTERNET_FLAG_SECURE : 0);
    CInternetHandle request(HttpOpenRequestA(connection.Get(), "PUT", address.target.c_str(), nullptr,
                                             nullptr, nullptr, flags, 0));
    if (!request)
        return 0;
    if (!HttpSendRequestA(request.Get(), nullptr, 0, nullptr, 0))
        return -1;

    std::size_t length = 0;
    if (!ReadWholeAnswer(request.Get(), buffer, bufferSize, length) ||
        !HasAnnouncedLength(request.Get(), length))
        return 0;
    buffer[length] = '\0';
    return 1;
}

bool DownloadUrlToFile(const std::string& url, const std::string& targetPath)
{
    // The download asks for the address written out again from its one
    // reading, which every web client reads as naming the same host.
    stHttpAddress address;
    if (!ParseHttpAddress(url, address))
        return false;
    wchar_t cacheFile[MAX_PATH] = {};
    CDownloadStatus status;
    HRESULT result =
        URLDownloadToCacheFileW(nullptr, WideFromLobby(AddressText(address)).c_str(), cacheFile, MAX_PATH, 0, &status);
    if (FAILED(result))
        return false;
    if (status.Refused() || status.CutShort()) {
        DeleteFileW(cacheFile);
        return false;
    }
    std::string folder = FolderOf(targetPath);
    if (!folder.empty() && !FolderExists(folder))
        CreateDirectories(folder);
    bool copied = CopyFileW(cacheFile, WideFromLobby(targetPath).c_str(), FALSE) != FALSE;
    DeleteFileW(cacheFile);
    return copied;
}
