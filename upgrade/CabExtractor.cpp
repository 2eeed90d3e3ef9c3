#include "CabExtractor.h"

#include <fcntl.h>
#include <io.h>

#include <cstdlib>

#include "gate/FolderGate.h"
#include "InstallFailure.h"
#include "net/util/LobbyText.h"
#include "PackageNames.h"

namespace {

constexpr std::size_t kMostPathLength = 255;  // characters of a cabinet or output path
constexpr USHORT kKeptAttributes = 0x27;      // read-only, hidden, system, archive

std::string g_strDestination;

FNALLOC(CabAlloc) { return std::malloc(cb); }
FNFREE(CabFree) { std::free(pv); }
// A file of the folder given, as a descriptor of the runtime library; -1
// when it cannot be opened.
int Descriptor(HANDLE file, int flags)
{
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags | _O_BINARY);
    if (descriptor == -1)
        CloseHandle(file);
    return descriptor;
}

// The decompressor opens only cabinets, for reading.
int OpenCabinet(const std::string& path)
{
    const std::wstring wide = WideFromLobby(path);
    return Descriptor(CFolderGate::OverFolderOf(wide).OpenToRead(wide), _O_RDONLY);
}

FNOPEN(CabOpen)
{
    (void)pmode;
    return (oflag & (_O_WRONLY | _O_RDWR | _O_CREAT | _O_TRUNC)) ? -1 : OpenCabinet(pszFile);
}
FNREAD(CabRead) { return static_cast<UINT>(_read(static_cast<int>(hf), pv, cb)); }
FNWRITE(CabWrite) { return static_cast<UINT>(_write(static_cast<int>(hf), pv, cb)); }
FNCLOSE(CabClose) { return _close(static_cast<int>(hf)); }
FNSEEK(CabSeek) { return _lseek(static_cast<int>(hf), dist, seektype); }

// The name a cabinet stores, as UTF-16: UTF-8 when the cabinet says so,
// otherwise in the system's code page.
std::wstring StoredName(const char* name, USHORT attributes)
{
    const UINT codePage = (attributes & _A_NAME_IS_UTF) ? CP_UTF8 : CP_ACP;
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
    if (length <= 1)
        return std::wstring();
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name, -1, &wide[0], length);
    wide.resize(length - 1);
    return wide;
}

// The output path of a stored name, or empty when the name is refused.
std::wstring OutputPath(const char* name, USHORT attributes)
{
    const std::wstring stored = StoredName(name, attributes);
    if (!IsSafeEntryName(stored))
        return std::wstring();
    std::wstring path = WideFromLobby(g_strDestination) + stored;
    return path.size() <= kMostPathLength ? path : std::wstring();
}

// The extraction refuses the whole cabinet when any stored name is refused,
// so it looks at all of them before it writes the first file.
FNFDINOTIFY(CheckNames)
{
    if (fdint == fdintCOPY_FILE) {
        if (OutputPath(pfdin->psz1, pfdin->attribs).empty()) {
            *static_cast<bool*>(pfdin->pv) = false;
            NoteRefusal("拒绝 cabinet 中的文件名", StoredName(pfdin->psz1, pfdin->attribs));
        }
        return 0;  // skip: nothing is written in this pass
    }
    return 0;
}

} // namespace

void CCabExtractor::SetDestination(const std::string& folder)
{
    g_strDestination = folder;
    if (g_strDestination.empty() || g_strDestination.back() != '\\')
        g_strDestination += '\\';
}

const std::string& CCabExtractor::GetDestination()
{
    return g_strDestination;
}

PFNALLOC CCabExtractor::GetAllocFunc() { return CabAlloc; }
PFNFREE CCabExtractor::GetFreeFunc() { return CabFree; }
PFNOPEN CCabExtractor::GetOpenFunc() { return CabOpen; }
PFNREAD CCabExtractor::GetReadFunc() { return CabRead; }
PFNWRITE CCabExtractor::GetWriteFunc() { return CabWrite; }
PFNSEEK CCabExtractor::GetSeekFunc() { return CabSeek; }
PFNCLOSE CCabExtractor::GetCloseFunc() { return CabClose; }
PFNFDINOTIFY CCabExtractor::GetNotifyFunc() { return CabNotify; }

BOOL CCabExtractor::Extract(const std::string& cabinetPath)
{
    const std::wstring wide = WideFromLobby(cabinetPath);
    if (cabinetPath.empty() || cabinetPath.size() > kMostPathLength)
        return NoteInstallFailure("解开 cabinet", wide, ERROR_FILENAME_EXCED_RANGE);
    ERF error = {};
    HFDI context = FDICreate(GetAllocFunc(), GetFreeFunc(), GetOpenFunc(), GetReadFunc(), GetWriteFunc(),
                             GetCloseFunc(), GetSeekFunc(), cpu80386, &error);
    if (!context)
        return NoteCabinetError("准备解开 cabinet", wide, error.erfOper);

    const int file = OpenCabinet(cabinetPath);
    if (file == -1) {
        NoteInstallFailure("打开 cabinet", wide);
        FDIDestroy(context);
        return FALSE;
    }
    FDICABINETINFO info = {};
    const BOOL isCabinet = FDIIsCabinet(context, file, &info);
    _close(file);
    if (!isCabinet) {
        NoteCabinetError("读取 cabinet 的头", wide, error.erfOper ? error.erfOper : FDIERROR_NOT_A_CABINET);
        FDIDestroy(context);
        return FALSE;
    }

    const std::size_t slash = cabinetPath.find_last_of('\\');
    std::string folder = slash == std::string::npos ? std::string() : cabinetPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? cabinetPath : cabinetPath.substr(slash + 1);

    bool namesAccepted = true;
    if (!FDICopy(context, &name[0], &folder[0], 0, CheckNames, nullptr, &namesAccepted) || !namesAccepted ||
        !FDICopy(context, &name[0], &folder[0], 0, GetNotifyFunc(), nullptr, nullptr)) {
        if (namesAccepted)
            NoteCabinetError("解开 cabinet", wide, error.erfOper);
        FDIDestroy(context);
        return FALSE;
    }
    return FDIDestroy(context);
}

INT_PTR DIAMONDAPI CabNotify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION notification)
{
    switch (type) {
    case fdintCOPY_FILE: {
        const std::wstring path = OutputPath(notification->psz1, notification->attribs);
        if (path.empty())
            return -1;  // aborts the extraction
        // A read-only file left from an earlier run must not block the new one.
        const CFolderGate gate = CFolderGate::Over(WideFromLobby(g_strDestination));
        gate.Delete(path);
        const HANDLE file = gate.Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
        if (file == INVALID_HANDLE_VALUE)
            NoteInstallFailure("写出", path);
        return Descriptor(file, _O_WRONLY);
    }
    case fdintCLOSE_FILE_INFO: {
        const std::wstring path = OutputPath(notification->psz1, notification->attribs);
        _close(static_cast<int>(notification->hf));
        const CFolderGate gate = CFolderGate::Over(WideFromLobby(g_strDestination));
        HANDLE file = gate.Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
        if (file != INVALID_HANDLE_VALUE) {
            FILETIME local = {}, utc = {};
            if (DosDateTimeToFileTime(notification->date, notification->time, &local) &&
                LocalFileTimeToFileTime(&local, &utc))
                SetFileTime(file, &utc, nullptr, &utc);
            CloseHandle(file);
        }
        // UTF-8 and other flags above the four kept bits are no attributes.
        const DWORD attributes = notification->attribs & kKeptAttributes;
        gate.SetAttributes(path, attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
        return TRUE;
    }
    default:
        return 0;
    }
}
