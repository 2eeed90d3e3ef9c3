#include "InstallFailure.h"

#include "DownloadFolder.h"
#include "gate/FolderGate.h"
#include "gate/WholeWrite.h"
#include "ThreadSlot.h"
#include "WinHttpErrorText.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "net/http/LocationForLog.h"
#include "net/util/LobbyText.h"

namespace {

constexpr wchar_t kLogSuffix[] = L".~lumo-log";
// A new log is written beside the old one under this name, followed by
// the process's number, then takes the log's name.
constexpr wchar_t kNewLogSuffix[] = L".~new";
constexpr wchar_t kOtherLogName[] = L"install.log";

// A log past this size starts anew: failures that repeat at every run
// must not fill the disk.
constexpr LONGLONG kMostLogBytes = 64 * 1024;
// Notes kept per step: the first ones say why; an undo after them can add
// many more of the same.
constexpr std::size_t kMostNotes = 16;

using NoteKind = stInstallNote::eKind;
using stNote = stInstallNote;

// Each thread's own notes.
CThreadSlot<stInstallNotes> g_notes;

// The web client's errors (12000 and up; every request of the agent goes
// through WinHTTP) have their texts in its library, not in the system's
// table.
constexpr DWORD kFirstInternetError = 12000;
constexpr DWORD kLastInternetError = 12999;

// The text with each insert ("%1", "%2!s!") replaced: the first by the
// value, the others by nothing.
std::string FilledInserts(const std::string& text, const std::string& first)
{
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 >= text.size() || text[i + 1] < '1' || text[i + 1] > '9') {
            filled += text[i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (text.compare(i + 1, end - i - 1, "1") == 0)
            filled += first;
        const std::size_t format = end < text.size() && text[end] == '!' ? text.find('!', end + 1) : std::string::npos;
        i = (format == std::string::npos ? end : format + 1) - 1;
    }
    return filled;
}

// The message table's text of the error, without its line end; empty
// when the table has none.
std::wstring MessageText(DWORD source, HMODULE module, DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | source,
                                        module, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = length ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
        wide.pop_back();
    return wide;
}

// A WinHTTP error's text from WinHTTP's own messages, or, where the
// library carries none (Wine's), the agent's own text of what WinHTTP
// means by the number.
std::wstring InternetErrorText(DWORD error)
{
    const std::wstring text = MessageText(FORMAT_MESSAGE_FROM_HMODULE, GetModuleHandleW(L"winhttp.dll"), error);
    if (!text.empty())
        return text;
    const char* own = WinHttpErrorText(error);
    return own ? WideFromLobby(own) : std::wstring();
}

// The system's text of the error. Its inserts ("%1", the file a text
// such as ERROR_BAD_EXE_FORMAT's names) take the note's path; others,
// which no note fills, are left out.
std::string SystemText(DWORD error, const std::string& path)
{
    const std::wstring text = error >= kFirstInternetError && error <= kLastInternetError
                                  ? InternetErrorText(error)
                                  : MessageText(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, error);
    return FilledInserts(LobbyFromWide(text), path);
}

// A system error in decimal, as the system's tools show it; a COM result
// (the storage's) in hexadecimal.
std::string ErrorNumber(DWORD error)
{
    char text[16];
    std::snprintf(text, sizeof(text), error & 0x80000000u ? "0x%08lX" : "%lu", static_cast<unsigned long>(error));
    return text;
}

// What the log at the path holds, to be kept in its next version: read
// through the gate, and only from a file that is the log alone (no link,
// no second name) and within its bound; otherwise nothing, and the log
// starts anew.
std::string KeptLog(const CFolderGate& gate, const std::wstring& path)
{
    HANDLE file = gate.Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    BY_HANDLE_FILE_INFORMATION info = {};
    std::string kept;
    if (GetFileInformationByHandle(file, &info) && info.nNumberOfLinks == 1 && info.nFileSizeHigh == 0 &&
        info.nFileSizeLow <= kMostLogBytes &&
        !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        kept.resize(info.nFileSizeLow);
        DWORD read = 0;
        if (!kept.empty() && !(ReadFile(file, &kept[0], info.nFileSizeLow, &read, nullptr) && read == kept.size()))
            kept.clear();
    }
    CloseHandle(file);
    return kept;
}

// Appends the entry to the log at the path. The log is never written in
// place: what stands under its name may be a link or a second name of
// another file (the agent may run with rights the one who put it there
// lacks). Its next version is written as a new file beside it and renamed
// over the name, which replaces whatever the name held, a link as a link.
bool WriteLog(const CFolderGate& gate, const std::wstring& path, const std::string& entry)
{
    const std::string text = KeptLog(gate, path) + entry;
    const std::wstring next = path + kNewLogSuffix + std::to_wstring(GetCurrentProcessId());
    if (!gate.Delete(next))
        return false;  // a link someone put there: not ours to clear
    HANDLE file = gate.Open(next, GENERIC_WRITE, 0, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool whole = WriteWhole(file, text.data(), static_cast<DWORD>(text.size()));
    const bool written = CloseHandle(file) && whole && gate.Replace(next, path);
    if (!written)
        gate.Delete(next);
    return written;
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
    const std::string path = LocationForLog(LobbyFromWide(note.path));
    std::string text = "  " + note.action + " " + path;
    switch (note.kind) {
    case NoteKind::kRefusal:
        return text;
    case NoteKind::kLink:
        return text + ": 路径经过链接 " + LocationForLog(LobbyFromWide(note.link));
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
    const std::string reason = SystemText(note.error, path);
    return reason.empty() ? text : text + " (" + reason + ")";
}

bool AddNote(const char* action, const std::wstring& path, DWORD error, NoteKind kind,
             const std::wstring& link = std::wstring())
{
    stInstallNotes& notes = g_notes.Get();
    if (notes.size() < kMostNotes)
        notes.push_back({action, path, error, kind, link});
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
    const stInstallNotes& notes = g_notes.Get();
    for (const stNote& note : notes)
        entry += NoteText(note) + "\r\n";
    if (notes.empty())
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
    g_notes.Get().clear();
}

stInstallNotes TakeInstallNotes()
{
    return std::exchange(g_notes.Get(), stInstallNotes());
}

void AddInstallNotes(stInstallNotes notes)
{
    stInstallNotes& mine = g_notes.Get();
    for (stNote& note : notes) {
        if (mine.size() < kMostNotes)
            mine.push_back(std::move(note));
    }
}

bool NoteInstallFailure(const char* action, const std::wstring& path)
{
    return NoteInstallFailure(action, path, GetLastError());
}

bool NoteInstallFailure(const char* action, const std::wstring& path, DWORD error)
{
    // The file gate's refusal names the part that is a link.
    const std::wstring link = error == kGateRefused ? GateRefusedLink() : std::wstring();
    AddNote(action, path, error, link.empty() ? NoteKind::kSystem : NoteKind::kLink, link);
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

bool NoteLink(const char* action, const std::wstring& path, const std::wstring& link)
{
    AddNote(action, path, kGateRefused, NoteKind::kLink, link);
    SetLastError(kGateRefused);
    return false;
}

bool WriteInstallFailureLog(const std::wstring& folder, const CDownloadFolder& downloads, int version,
                            const char* step)
{
    const std::string entry = FormatEntry(version, step);
    g_notes.Get().clear();
    if (!folder.empty()) {
        const std::wstring path = InstallLogPath(folder);
        if (WriteLog(CFolderGate::OverFolderOf(path), path, entry))
            return true;
    }
    return downloads.IsOpen() && WriteLog(downloads.Gate(), downloads.Path() + kOtherLogName, entry);
}
