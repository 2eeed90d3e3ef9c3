/*
 * Creates and opens the settings documents and prepares the user's folder.
 */
#include "store/SettingsXml.h"

#include <windows.h>

#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"

CXmlDocument NewSettingsDocument()
{
    CXmlDocument document = CXmlDocument::Create();
    document.AppendDeclaration("version=\"1.0\" encoding=\"gb2312\" ");
    return document;
}

CXmlNode LoadSettingsRoot(CXmlDocument& document, const std::string& path)
{
    if (!FileExists(path))
        return CXmlNode();
    document = CXmlDocument::Create();
    if (!document.Load(path))
        return CXmlNode();
    // Node 1 follows the declaration, which NewSettingsDocument puts first.
    return document.TopLevelNode(1);
}

bool PrepareUserFolder(const std::string& userFolder, std::string& directory)
{
    directory = GetAppFolder() + userFolder;
    // Creates just the last folder of the path; an existing folder is fine.
    if (!IsFolder(directory) && !CreateDirectoryW(WideFromLobby(directory).c_str(), nullptr))
        return false;
    directory += '\\';
    return true;
}
