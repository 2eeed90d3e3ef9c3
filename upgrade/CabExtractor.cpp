#include "CabExtractor.h"

#include <fcntl.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FileView.h"
#include "gate/FolderGate.h"
#include "gate/HeldFile.h"
#include "HeldFileWait.h"
#include "InstallFailure.h"
#include "net/util/LobbyText.h"
#include "PackageNames.h"

namespace {

constexpr std::size_t kMostPathLength = 255;  // characters of the package's path
constexpr USHORT kKeptAttributes = 0x27;      // read-only, hidden, system, archive
// The name the decompressor is given for the cabinet; its open callback
// hands out the held cabinet's view for this name and refuses any other
// (the next cabinet of a set, say).
constexpr char kCabinetName[] = "held.cab";

std::string g_strDestination;

// One unpacking on this thread: what the callbacks, which carry no context
// of their own but the notification's, work with.
struct stExtraction
{
    const CFileView* cabinet;
    std::wstring packageName;
    std::wstring packagePath;
    const CFolderGate* gate;
    CHeldFile* package;
    int packagesNamed = 0;  // the names pass: how often the package's name came
    bool otherNames = false;
    std::uint64_t declaredBytes = 0;  // the names pass: the sizes the cabinet declares
};
thread_local stExtraction* t_extraction = nullptr;

// What a decompressor's file handle stands for: the cabinet's view with a
// position of its own, or the package being written.
struct stCabStream
{
    bool output;
    std::size_t position;
    HANDLE file;
};

stCabStream* Stream(INT_PTR handle)
{
    return reinterpret_cast<stCabStream*>(handle);
}

FNALLOC(CabAlloc) { return std::malloc(cb); }
FNFREE(CabFree) { std::free(pv); }

// Only the held cabinet opens, and only for reading.
FNOPEN(CabOpen)
{
    (void)pmode;
    if (!t_extraction || (oflag & (_O_WRONLY | _O_RDWR | _O_CREAT | _O_TRUNC)) || std::strcmp(pszFile, kCabinetName))
        return -1;
    return reinterpret_cast<INT_PTR>(new stCabStream{false, 0, INVALID_HANDLE_VALUE});
}

FNREAD(CabRead)
{
    stCabStream* stream = Stream(hf);
    if (stream->output || !t_extraction)
        return static_cast<UINT>(-1);
    const CFileView& view = *t_extraction->cabinet;
    const std::size_t left = stream->position < view.Size() ? view.Size() - stream->position : 0;
    const std::size_t count = cb < left ? cb : left;
    if (count)
        std::memcpy(pv, view.Data() + stream->position, count);
    stream->position += count;
    return static_cast<UINT>(count);
}

// Each piece is charged to the gate's budget as it is written, whatever
// size the cabinet declared.
FNWRITE(CabWrite)
{
    stCabStream* stream = Stream(hf);
    if (!stream->output || !t_extraction || !t_extraction->gate->Write(stream->file, pv, cb)) {
        if (stream->output && t_extraction)
            NoteInstallFailure("写出", t_extraction->packagePath);
        return static_cast<UINT>(-1);
    }
    return cb;
}

FNCLOSE(CabClose)
{
    delete Stream(hf);
    return 0;
}

FNSEEK(CabSeek)
{
    stCabStream* stream = Stream(hf);
    if (stream->output || !t_extraction)
        return -1;
    const long long size = static_cast<long long>(t_extraction->cabinet->Size());
    long long base = 0;
    if (seektype == SEEK_CUR)
        base = static_cast<long long>(stream->position);
    else if (seektype == SEEK_END)
        base = size;
    else if (seektype != SEEK_SET)
        return -1;
    const long long position = base + dist;
    if (position < 0 || position > size)
        return -1;
    stream->position = static_cast<std::size_t>(position);
    return static_cast<long>(position);
}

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

bool IsPackageName(const char* name, USHORT attributes)
{
    const std::wstring stored = StoredName(name, attributes);
    return !stored.empty() && CompareStringOrdinal(stored.c_str(), -1, t_extraction->packageName.c_str(), -1, TRUE) ==
                                  CSTR_EQUAL;
}

// The first pass looks at every stored name before anything is written:
// the cabinet must hold the package once and nothing else.
FNFDINOTIFY(CheckNames)
{
    if (fdint == fdintCOPY_FILE) {
        t_extraction->declaredBytes += static_cast<std::uint32_t>(pfdin->cb);
        if (IsPackageName(pfdin->psz1, pfdin->attribs)) {
            ++t_extraction->packagesNamed;
        } else {
            t_extraction->otherNames = true;
            NoteRefusal("拒绝 cabinet 中升级包以外的文件", StoredName(pfdin->psz1, pfdin->attribs));
        }
    }
    return 0;  // skip: nothing is written in this pass
}

// The package, made and held; -1 aborts the unpacking.
INT_PTR OpenPackage(const PFDINOTIFICATION notification)
{
    stExtraction& extraction = *t_extraction;
    if (!IsPackageName(notification->psz1, notification->attribs) || extraction.package->IsOpen())
        return -1;
    // A package of the same name that another program reads for a moment
    // is waited for.
    RetryWhileHeld([&] {
        *extraction.package = CHeldFile::Create(*extraction.gate, extraction.packagePath);
        return extraction.package->IsOpen();
    });
    if (!extraction.package->IsOpen()) {
        NoteInstallFailure("写出", extraction.packagePath);
        return -1;
    }
    return reinterpret_cast<INT_PTR>(new stCabStream{true, 0, extraction.package->Handle()});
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

BOOL CCabExtractor::Extract(const CHeldFile& cabinet, const std::string& packageName, const CFolderGate& gate,
                            CHeldFile& package)
{
    package.Close();
    const std::wstring& cabinetPath = cabinet.Path();
    CFileView view;
    if (!view.Map(cabinet.Handle()))
        return NoteInstallFailure("读取 cabinet", cabinetPath);
    stExtraction extraction{&view, WideFromLobby(packageName), WideFromLobby(g_strDestination + packageName),
                            &gate, &package};
    if (packageName.empty() || extraction.packagePath.size() > kMostPathLength ||
        !IsSafeEntryName(extraction.packageName))
        return NoteInstallFailure("解开 cabinet 到", extraction.packagePath, ERROR_FILENAME_EXCED_RANGE);
    // The callbacks find this unpacking here; it ends with the call.
    struct stCurrent
    {
        explicit stCurrent(stExtraction* extraction) { t_extraction = extraction; }
        ~stCurrent() { t_extraction = nullptr; }
    } current(&extraction);

    ERF error = {};
    HFDI context = FDICreate(GetAllocFunc(), GetFreeFunc(), GetOpenFunc(), GetReadFunc(), GetWriteFunc(),
                             GetCloseFunc(), GetSeekFunc(), cpu80386, &error);
    if (!context)
        return NoteCabinetError("准备解开 cabinet", cabinetPath, error.erfOper);

    std::string name = kCabinetName;
    char folder[] = "";
    const INT_PTR file = GetOpenFunc()(&name[0], _O_RDONLY | _O_BINARY, 0);
    FDICABINETINFO info = {};
    const BOOL isCabinet = file != -1 && FDIIsCabinet(context, file, &info);
    if (file != -1)
        GetCloseFunc()(file);
    if (!isCabinet) {
        NoteCabinetError("读取 cabinet 的头", cabinetPath,
                         error.erfOper ? error.erfOper : FDIERROR_NOT_A_CABINET);
        FDIDestroy(context);
        return FALSE;
    }

    if (!FDICopy(context, &name[0], folder, 0, CheckNames, nullptr, nullptr)) {
        NoteCabinetError("读取 cabinet", cabinetPath, error.erfOper);
        FDIDestroy(context);
        return FALSE;
    }
    if (extraction.otherNames || extraction.packagesNamed != 1) {
        if (extraction.packagesNamed != 1)
            NoteRefusal(extraction.packagesNamed ? "cabinet 中的升级包不止一个:" : "cabinet 中没有升级包:",
                        extraction.packagePath);
        FDIDestroy(context);
        return FALSE;
    }
    // What the cabinet says it unpacks to must fit in what is left of the
    // run's budget before a byte is written.
    const std::uint64_t left = gate.Budget().Left();
    if (extraction.declaredBytes > left) {
        const std::string action = "解开升级包(" + std::to_string(extraction.declaredBytes) +
                                   " 字节, 超过本次升级剩下的上限 " + std::to_string(left) + " 字节)到";
        NoteInstallFailure(action.c_str(), extraction.packagePath, kOverBudget);
        FDIDestroy(context);
        return FALSE;
    }
    const BOOL copied = FDICopy(context, &name[0], folder, 0, GetNotifyFunc(), nullptr, nullptr);
    if (!copied)
        NoteCabinetError("解开 cabinet", cabinetPath, error.erfOper);
    const BOOL destroyed = FDIDestroy(context);
    if (!copied || !destroyed || !package.IsOpen()) {
        package.Discard();  // no half-written package stays
        return FALSE;
    }
    return TRUE;
}

INT_PTR DIAMONDAPI CabNotify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION notification)
{
    switch (type) {
    case fdintCOPY_FILE:
        return t_extraction ? OpenPackage(notification) : -1;
    case fdintCLOSE_FILE_INFO: {
        delete Stream(notification->hf);
        FILETIME local = {}, utc = {};
        if (t_extraction && DosDateTimeToFileTime(notification->date, notification->time, &local) &&
            LocalFileTimeToFileTime(&local, &utc)) {
            // UTF-8 and other flags above the four kept bits are no attributes.
            t_extraction->package->SetTimeAndAttributes(utc, notification->attribs & kKeptAttributes);
        }
        return TRUE;
    }
    default:
        return 0;
    }
}
