#include "InstallFailure.h"

#include "gate/FolderGate.h"

#include <cstdio>
#include <vector>

#include "net/util/LobbyText.h"

namespace {

constexpr wchar_t kLogSuffix[] = L".~lumo-log";
constexpr wchar_t kOtherLogName[] = L"install.log";

// A log past this size starts anew: failures that repeat at every run
// must not fill the disk.
constexpr LONGLONG kMostLogBytes = 64 * 1024;
// Notes kept per step: the first ones say why; an undo after them can add
// many more of the same.
constexpr std::size_t kMostNotes = 16;

enum class NoteKind { kSystem, kHttpStatus, kCabinet, kRefusal };

struct stNote
{
    std::string action;
    std::wstring path;
    DWORD error;
    NoteKind kind;
};

thread_local std::vector<stNote> t_notes;

// The Internet libraries' errors (12000 and up) have their texts in the
// library, not in the system's table.
constexpr DWORD kFirstInternetError = 12000;
constexpr DWORD kLastInternetError = 12999;

std::string SystemText(DWORD error)
{
    wchar_t* text = nullptr;
    HMODULE internet = error >= kFirstInternetError && error <= kLastInternetError ? GetModuleHandleW(L"wininet.dll")
                                                                                    : nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                                            (internet ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM),
                                        internet, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = length ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
        wide.pop_back();
    return LobbyFromWide(wide);
}

// A system error in decimal, as the system's tools show it; a COM result
// (the storage's) in hexadecimal.
std::string ErrorNumber(DWORD error)
{
    char text[16];
    std::snprintf(text, sizeof(text), error & 0x80000000u ? "0x%08lX" : "%lu", static_cast<unsigned long>(error));
    return text;
}

// Opens the log for appending; never through a link someone put in its
// place (the agent may run with rights the one who put it there lacks).
// A log past its bound starts anew.
HANDLE OpenLog(const std::wstring& path)
{
    const CFolderGate gate = CFolderGate::OverFolderOf(path);
    HANDLE file = gate.Open(path, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, FILE_SHARE_READ, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    BY_HANDLE_FILE_INFORMATION info = {};
    LARGE_INTEGER size = {};
    if (!GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
        !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    if (size.QuadPart > kMostLogBytes) {
        CloseHandle(file);
        file = gate.Open(path, GENERIC_WRITE, FILE_SHARE_READ, TRUNCATE_EXISTING);
    }
    return file;
}

// The cabinet library's errors (FDIERROR), which the system has no text for.
const char* CabinetErrorText(DWORD error)
{
    static const char* const texts[] = {
        "没有错误",       "找不到文件",   "不是 cabinet 文件", "不认识的 cabinet 版本", "cabinet 文件已损坏",
        "内存不足",       "不认识的压缩方式", "解压失败",      "无法写出文件",        "保留区大小不符",
        "不是同一组的 cabinet", "被中止",
    };
    return error < sizeof(texts) / sizeof(texts[0]) ? texts[error] : "";
}

std::string NoteText(const stNote& note)
{
    std::string text = "  " + note.action + " " + LobbyFromWide(note.path);
    switch (note.kind) {
    case NoteKind::kRefusal:
        return text;
    case NoteKind::kHttpStatus:
        return text + ": HTTP 状态 " + std::to_string(note.error);
    case NoteKind::kCabinet: {
        text += ": cabinet 错误 " + std::to_string(note.error);
        const std::string reason = CabinetErrorText(note.error);
        return reason.empty() ? text : text + " (" + reason + ")";
    }
    case NoteKind::kSystem:
        break;
    }
    text += ": 错误 " + ErrorNumber(note.error);
    const std::string reason = SystemText(note.error);
    return reason.empty() ? text : text + " (" + reason + ")";
}

bool AddNote(const char* action, const std::wstring& path, DWORD error, NoteKind kind)
{
    if (t_notes.size() < kMostNotes)
        t_notes.push_back({action, path, error, kind});
    return false;
}

std::string FormatEntry(int version, const char* step)
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    char head[96];
    std::snprintf(head, sizeof(head), "%04u-%02u-%02u %02u:%02u:%02u.%03u ", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    std::string entry = head;
    if (version > 0)
        entry += "版本 " + std::to_string(version) + " 的安装失败于: " + step + "\r\n";
    else
        entry += "升级失败于: " + std::string(step) + "\r\n";
    for (const stNote& note : t_notes)
        entry += NoteText(note) + "\r\n";
    if (t_notes.empty())
        entry += "  (没有系统错误)\r\n";
    return entry;
}

} // namespace

std::wstring InstallLogPath(const std::wstring& folder)
{
    return WithoutBackslash(folder) + kLogSuffix;
}

void ClearInstallFailures()
{
    t_notes.clear();
}

bool NoteInstallFailure(const char* action, const std::wstring& path)
{
    return NoteInstallFailure(action, path, GetLastError());
}

bool NoteInstallFailure(const char* action, const std::wstring& path, DWORD error)
{
    AddNote(action, path, error, NoteKind::kSystem);
    SetLastError(error);
    return false;
}

bool NoteHttpStatus(const char* action, const std::wstring& url, DWORD status)
{
    return AddNote(action, url, status, NoteKind::kHttpStatus);
}

bool NoteCabinetError(const char* action, const std::wstring& path, int error)
{
    return AddNote(action, path, static_cast<DWORD>(error), NoteKind::kCabinet);
}

bool NoteRefusal(const char* action, const std::wstring& path)
{
    return AddNote(action, path, 0, NoteKind::kRefusal);
}

bool WriteInstallFailureLog(const std::wstring& folder, const std::wstring& otherFolder, int version,
                            const char* step)
{
    const std::string entry = FormatEntry(version, step);
    t_notes.clear();
    HANDLE file = folder.empty() ? INVALID_HANDLE_VALUE : OpenLog(InstallLogPath(folder));
    if (file == INVALID_HANDLE_VALUE)
        file = OpenLog(WithoutBackslash(otherFolder) + L"\\" + kOtherLogName);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool whole = WriteFile(file, entry.data(), static_cast<DWORD>(entry.size()), &written, nullptr) &&
                       written == entry.size();
    return CloseHandle(file) && whole;
}
