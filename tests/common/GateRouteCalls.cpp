// One call of one guarded route, chosen by the ROUTE_<name> the build
// defines: the objects that the gate checks' own test puts into a
// program's link, each where the checks must find it. Each route takes
// only its own headers (WinHTTP's and WinInet's do not mix).
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#if defined(ROUTE_WinHttpOpen)
#include <winhttp.h>
#elif defined(ROUTE_InternetCrackUrlW)
#include <wininet.h>
#elif defined(ROUTE_DnsQuery_A)
#include <windns.h>
#elif defined(ROUTE_MkParseDisplayName)
#include <objbase.h>
#elif defined(ROUTE_UrlFixupW)
#include <shlwapi.h>
#elif defined(ROUTE_ofstream) || defined(ROUTE_filebuf)
#include <fstream>
#elif defined(ROUTE_filesystem_remove)
#include <filesystem>
#elif defined(ROUTE_SaveFile)
#include "tinyxml.h"
#elif defined(ROUTE_SHGetFolderPathW) || defined(ROUTE_SHGetFolderPathAndSubDirW)
#include <shlobj.h>
#elif defined(ROUTE_IFileOperationByUuid) || defined(ROUTE_ShellLinkSave)
#include <shobjidl.h>
#elif defined(ROUTE_PackageReadWrite) || defined(ROUTE_BitsByIdentifier)
#include <objbase.h>
#elif defined(ROUTE_ServerXmlHttpByIdentifier)
#include <objbase.h>
#include <initguid.h>
#elif defined(ROUTE_ConnectHost)
#include "net/http/HttpAddress.h"
#elif defined(ROUTE_OleLoadPicture)
#include <olectl.h>
#endif
#include <cstdio>
#include <string>

// Identifiers that no header or library of the toolchain knows, written by
// their bytes as a program's own code would write them.
#if defined(ROUTE_BitsByIdentifier)
const GUID kTransferManagerClass = {0x4991d34b, 0x80a1, 0x4291, {0x83, 0xb6, 0x33, 0x28, 0x36, 0x6b, 0x90, 0x97}};
const GUID kTransferManager = {0x5ce34c0d, 0x0dc9, 0x4c1f, {0x89, 0x7c, 0xda, 0xa1, 0xb7, 0x8c, 0xee, 0x7c}};
#elif defined(ROUTE_ServerXmlHttpByIdentifier)
DEFINE_GUID(CLSID_ServerXMLHTTP60, 0x88d96a0b, 0xf192, 0x11d4, 0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5);
DEFINE_GUID(IID_IServerXMLHTTPRequest, 0x2e9196bf, 0x13ba, 0x4dd4, 0x91, 0xca, 0x6c, 0x57, 0x1f, 0x28, 0x14, 0x95);
#endif

#if defined(ROUTE_NameOfDeleteFileW)
// The lookup itself is made by a helper of another object of the link.
void* LookUpInAnotherObject(const char* name);
#endif

// Stand-ins for the objects allowed one read-only opener each, in a form
// the allowance must refuse: a wrapper that opens for writing, one whose
// caller picks the access or the flags, one that asks the file to go when
// it is closed, and a second function of the object that opens.
#if defined(ROUTE_ReadOnlyFileWrites) || defined(ROUTE_ReadOnlyFileSecondOpener)
HANDLE OpenFileToRead(const std::wstring& path, DWORD share, DWORD flags)
{
#if defined(ROUTE_ReadOnlyFileWrites)
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
#else
    const DWORD access = GENERIC_READ;
#endif
    return CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
}
#elif defined(ROUTE_ReadOnlyFileAccessGiven)
HANDLE OpenFileToRead(const std::wstring& path, DWORD access, DWORD flags)
{
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr);
}
#elif defined(ROUTE_ReadOnlyFileDeletesOnClose)
HANDLE OpenFileToRead(const std::wstring& path)
{
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}
#elif defined(ROUTE_ReadOnlyFileFlagsGiven)
HANDLE OpenFileToRead(const std::wstring& path, DWORD flags)
{
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr);
}
#elif defined(ROUTE_TinyXmlLoadWrites) || defined(ROUTE_TinyXmlLoadDeletes)
namespace TiXmlDocument {
FILE* LoadFile(const char* name)
{
#if defined(ROUTE_TinyXmlLoadWrites)
    return fopen(name, "r+b");
#else
    // The C runtime's "D": the file goes when it is closed.
    return fopen(name, "rD");
#endif
}
} // namespace TiXmlDocument
#elif defined(ROUTE_PackageReadWrite)
HRESULT OpenPackageFile(ILockBytes* bytes, IStorage** storage)
{
    return StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, storage);
}
#endif

void GuardedRouteCall()
{
#if defined(ROUTE_WinHttpOpen)
    WinHttpOpen(L"", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
#elif defined(ROUTE_getnameinfo)
    char host[64];
    getnameinfo(nullptr, 0, host, sizeof host, nullptr, 0, 0);
#elif defined(ROUTE_DnsQuery_A)
    DnsQuery_A("lumo.example", DNS_TYPE_A, DNS_QUERY_STANDARD, nullptr, nullptr, nullptr);
#elif defined(ROUTE_MkParseDisplayName)
    ULONG eaten = 0;
    IMoniker* moniker = nullptr;
    MkParseDisplayName(nullptr, L"http://lumo.example/", &eaten, &moniker);
#elif defined(ROUTE_connect)
    connect(INVALID_SOCKET, nullptr, 0);
#elif defined(ROUTE_ConnectHost)
    std::puts(ConnectHost(stHttpAddress()).c_str());
#elif defined(ROUTE_LookUpConnect)
    GetProcAddress(GetModuleHandleW(L"ws2_32.dll"), "connect");
#elif defined(ROUTE_ofstream)
    std::ofstream out("lumo.txt");
#elif defined(ROUTE_filebuf)
    std::filebuf buffer;
    buffer.open("lumo.txt", std::ios::out);
#elif defined(ROUTE_WritePrivateProfileStringW)
    WritePrivateProfileStringW(L"lumo", L"key", L"value", L"lumo.ini");
#elif defined(ROUTE_OpenFile)
    OFSTRUCT file;
    OpenFile("lumo.txt", &file, OF_DELETE);
#elif defined(ROUTE__lcreat)
    _lcreat("lumo.txt", 0);
#elif defined(ROUTE_GetTempFileNameW)
    wchar_t name[MAX_PATH];
    GetTempFileNameW(L".", L"lumo", 0, name);
#elif defined(ROUTE_filesystem_remove)
    std::filesystem::remove("lumo.txt");
#elif defined(ROUTE_DeleteFileTransactedW)
    DeleteFileTransactedW(L"lumo.txt", nullptr);
#elif defined(ROUTE_DeleteFileW)
    DeleteFileW(L"lumo.txt");
#elif defined(ROUTE_LookUpDeleteFileW)
    GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "DeleteFileW");
#elif defined(ROUTE_SaveFile)
    TiXmlDocument document;
    document.SaveFile("lumo.xml");
#elif defined(ROUTE_UrlFixupW)
    wchar_t fixed[64];
    UrlFixupW(L"lumo.example", fixed, 64);
#elif defined(ROUTE_LookUpUrlFixupW)
    GetProcAddress(GetModuleHandleW(L"shlwapi.dll"), "UrlFixupW");
#elif defined(ROUTE_InternetCrackUrlW)
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof parts;
    InternetCrackUrlW(L"http://lumo.example/", 0, 0, &parts);
#elif defined(ROUTE_fopen_s)
FILE* file = nullptr;
fopen_s(&file, "lumo.txt", "w");
#elif defined(ROUTE_freopen_s)
FILE* file = nullptr;
freopen_s(&file, "lumo.txt", "w", stdout);
#elif defined(ROUTE_SHGetFolderPathW)
wchar_t folder[MAX_PATH];
SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, folder);
#elif defined(ROUTE_SHGetFolderPathAndSubDirW)
wchar_t folder[MAX_PATH];
SHGetFolderPathAndSubDirW(nullptr, CSIDL_APPDATA, nullptr, 0, L"lumo", folder);
#elif defined(ROUTE_NameOfDeleteFileW)
LookUpInAnotherObject("DeleteFileW");
#elif defined(ROUTE_IFileOperationByUuid)
IUnknown* unknown = nullptr;
IFileOperation* operation = nullptr;
CoCreateInstance(GUID_NULL, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&unknown));
unknown->QueryInterface(IID_PPV_ARGS(&operation));
#elif defined(ROUTE_ShellLinkSave)
IUnknown* unknown = nullptr;
IPersistFile* file = nullptr;
CoCreateInstance(GUID_NULL, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&unknown));
unknown->QueryInterface(IID_PPV_ARGS(&file));
file->Save(L"lumo.lnk", TRUE);
#elif defined(ROUTE_ReadOnlyFileWrites) || defined(ROUTE_ReadOnlyFileAccessGiven) || defined(ROUTE_PackageReadWrite) \
    || defined(ROUTE_TinyXmlLoadWrites) || defined(ROUTE_ReadOnlyFileDeletesOnClose) || defined(ROUTE_ReadOnlyFileFlagsGiven) \
    || defined(ROUTE_TinyXmlLoadDeletes)
    // The wrapper above is the route.
#elif defined(ROUTE_ReadOnlyFileSecondOpener)
    CloseHandle(CreateFileW(L"lumo.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
#elif defined(ROUTE_BitsByIdentifier)
    IUnknown* manager = nullptr;
    CoCreateInstance(kTransferManagerClass, nullptr, CLSCTX_LOCAL_SERVER, kTransferManager,
                     reinterpret_cast<void**>(&manager));
#elif defined(ROUTE_ServerXmlHttpByIdentifier)
    IUnknown* request = nullptr;
    CoCreateInstance(CLSID_ServerXMLHTTP60, nullptr, CLSCTX_INPROC_SERVER, IID_IServerXMLHTTPRequest,
                     reinterpret_cast<void**>(&request));
#elif defined(ROUTE_MessageBoxW)
    MessageBoxW(nullptr, L"lumo", L"lumo", MB_OK);
#elif defined(ROUTE_DialogBoxParamW)
    DialogBoxParamW(nullptr, MAKEINTRESOURCEW(1), nullptr, nullptr, 0);
#elif defined(ROUTE_OleLoadPicture)
    void* picture = nullptr;
    OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, &picture);
#else
#error "no route chosen"
#endif
}

#if defined(ROUTE_ReadOnlyFileSecondOpener)
// The second opener runs: the program calls it as it starts.
static const bool kSecondOpenerRan = (GuardedRouteCall(), true);
#endif
