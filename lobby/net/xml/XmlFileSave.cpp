// Saving of CXmlDocument, in an object of its own: a program that only
// loads documents (the upgrade agent) links no code that writes files.
#include "net/xml/XmlDom.h"

#include "net/util/LobbyText.h"

namespace {

// Writes a sibling file first and moves it over the old one, so that a
// failed write leaves the old file as it was.
bool WriteFileReplacing(const std::wstring& path, const std::string& bytes)
{
    std::wstring temporary = path + L".saving";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = bytes.empty() ||
              (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size());
    ok = CloseHandle(file) && ok;
    ok = ok && MoveFileExW(temporary.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(temporary.c_str());
    return ok;
}

} // namespace

bool CXmlDocument::Save(const std::string& path) const
{
    std::string bytes;
    return Serialize(bytes) && WriteFileReplacing(WideFromLobby(path), bytes);
}
