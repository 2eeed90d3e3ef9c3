// Why an install failed, for the next person who has to read it. The code
// that meets a failing call notes it at once (what it was doing, the path
// and the system's error, before another call overwrites the error); the
// step that gives up writes the notes it collected, with its own name, to
// a log beside the component's folder (InstallLogPath). The notes belong
// to the thread that runs the install.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CDownloadFolder;

// One note: what was being done, on which path, and why it failed.
struct stInstallNote
{
    enum class eKind { kSystem, kLink, kHttpStatus, kCabinet, kRefusal };
    std::string action;
    std::wstring path;
    DWORD error;
    eKind kind;
    std::wstring link;  // kLink: the part of the path that is a link
};
using stInstallNotes = std::vector<stInstallNote>;

// The log: beside the component's folder, named after it (the folder's
// name followed by ".~lumo-log").
std::wstring InstallLogPath(const std::wstring& folder);

// Forgets what was noted so far: a new step begins.
void ClearInstallFailures();

// A thread that works for the install's thread (FileWorkers.h) hands its
// notes over: taken from the one thread, added to the other's.
stInstallNotes TakeInstallNotes();
void AddInstallNotes(stInstallNotes notes);

// Notes a failed call: what it was doing, on which path, and the error
// (the thread's last error unless given). Returns false, so that a failing
// site can end with "return NoteInstallFailure(...)".
bool NoteInstallFailure(const char* action, const std::wstring& path);
bool NoteInstallFailure(const char* action, const std::wstring& path, DWORD error);

// Notes of failures that are no system error: the server's answer (an
// HTTP status), the cabinet library's error number, or a refusal of the
// agent's own (nothing but what it was doing and on what).
bool NoteHttpStatus(const char* action, const std::wstring& url, DWORD status);
bool NoteCabinetError(const char* action, const std::wstring& path, int error);
bool NoteRefusal(const char* action, const std::wstring& path);
// Notes a path refused because a part of it (the link given) is a link.
bool NoteLink(const char* action, const std::wstring& path, const std::wstring& link);

// Appends one entry to the log beside the folder, or, when the folder's
// parent takes no new file, to "install.log" in the download folder
// through its gate (never inside the component's folder, which a failed
// install leaves as it was; with no folder, straight to the download
// folder; with the download folder not open, e.g. refused as a link, to
// neither). The entry: the time,
// the version being installed (none for the steps before one is known:
// 0), the step that failed and every note since the last clear, each with
// its path (an address without its user part, query, fragment and
// parameters) and the system's text of its error, or the part of the path
// that is a link; the notes are cleared. The log is written anew beside
// its name and renamed over it, never through what the name holds; it
// starts anew when it has grown past a bound or what its name holds is no
// plain file of one name.
// False when it cannot be written.
bool WriteInstallFailureLog(const std::wstring& folder, const CDownloadFolder& downloads, int version,
                            const char* step);
