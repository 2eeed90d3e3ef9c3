// Stands in for a program the suite starts (the upgrade agent, an installed
// game, the web browser): writes its whole command line and its working
// folder, as code page 936 lines, into LumoUpgrade.record beside itself, or,
// built with LUMO_RECORD_BY_PROGRAM_NAME, into <its own name>.record; then
// ends. The record is written under another name first, so a reader never
// sees half of it.
#include <windows.h>

#include <string>

namespace {

std::string Lobby(const std::wstring& text)
{
    int length = WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(length, '\0');
    WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), &bytes[0], length, nullptr, nullptr);
    return bytes;
}

} // namespace

int main()
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring record(path, length);
#ifdef LUMO_RECORD_BY_PROGRAM_NAME
    const std::wstring::size_type dot = record.rfind(L'.');
    if (dot != std::wstring::npos && dot > record.rfind(L'\\'))
        record.erase(dot);
#else
    record.erase(record.rfind(L'\\') + 1);
    record += L"LumoUpgrade";
#endif
    record += L".record";
    const std::wstring partial = record + L".part";

    wchar_t folder[MAX_PATH];
    DWORD folderLength = GetCurrentDirectoryW(MAX_PATH, folder);
    std::string text = Lobby(GetCommandLineW()) + "\n" + Lobby(std::wstring(folder, folderLength)) + "\n";

    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && MoveFileExW(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
