/*
 * Tells links by their attributes and deletes one through a handle opened on the link.
 */
#include "FolderLink.h"

bool IsLink(DWORD attributes)
{
    // INVALID_FILE_ATTRIBUTES has every bit set, so a failed query would otherwise pass for a
    // link.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool RemoveLinkItself(const std::wstring& path)
{
    HANDLE link = CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (link == INVALID_HANDLE_VALUE)
        return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
    FILE_ATTRIBUTE_TAG_INFO tag = {};
    FILE_DISPOSITION_INFO disposition = {TRUE};
    // Check and deletion go through one handle, so another file put under the name meanwhile is
    // not deleted.
    const bool deleted = GetFileInformationByHandleEx(link, FileAttributeTagInfo, &tag, sizeof(tag)) &&
                         IsLink(tag.FileAttributes) &&
                         SetFileInformationByHandle(link, FileDispositionInfo, &disposition, sizeof(disposition));
    CloseHandle(link);
    return deleted;
}
