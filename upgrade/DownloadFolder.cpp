/*
 * Makes the download folder part by part through a gate over the root, and keeps that gate only
 * when every part was made or existed and the whole path is clear.
 */
#include "DownloadFolder.h"

namespace {

// Each folder below the root, outermost first, ending with the folder.
template <class Visit>
bool ForEachPartBelow(const std::wstring& root, const std::wstring& folder, Visit visit)
{
    const std::wstring path = WithoutBackslash(folder);
    for (std::size_t slash = path.find(L'\\', root.size() + 1); slash != std::wstring::npos;
         slash = path.find(L'\\', slash + 1)) {
        if (!visit(path.substr(0, slash)))
            return false;
    }
    return visit(path);
}

} // namespace

bool CDownloadFolder::Open(const std::wstring& root, const std::wstring& folder)
{
    // An earlier gate is dropped first, so after a failed Open IsOpen is false.
    m_gate.reset();
    m_root = WithoutBackslash(root);
    m_path = WithoutBackslash(folder) + L"\\";
    CFolderGate gate({{m_root, false}});
    const bool made = ForEachPartBelow(m_root, m_path, [&](const std::wstring& part) {
        return gate.CreateFolder(part) || GetLastError() == ERROR_ALREADY_EXISTS;
    });
    if (!made || !gate.IsClear(m_path)) {
        if (made)
            SetLastError(ERROR_CANT_ACCESS_FILE);  // the folder itself is a link
        return false;
    }
    m_gate.emplace(std::move(gate));
    return true;
}

std::wstring CDownloadFolder::LinkOnTheWay() const
{
    std::wstring link;
    ForEachPartBelow(m_root, m_path, [&](const std::wstring& part) {
        if (IsLink(GetFileAttributesW(part.c_str())))
            link = part;
        return link.empty();
    });
    return link;
}
