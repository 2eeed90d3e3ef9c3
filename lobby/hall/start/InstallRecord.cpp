/*
 * Turns a game key into a program to start, and finds the server that offers installers.
 * ReadInstallRecord tests the key's form before it builds a registry path from it, reads folder
 * and program, and then lets the parameters decide whose program is started. GetUpgradeServerBase
 * goes from the local scene file to a fetched XML document and takes the address from an attribute
 * there. Failure shows in the result, as false or an empty text.
 */
#include "hall/start/InstallRecord.h"

#include <tinyxml.h>

#include <vector>

#include "net/xml/BoundedXmlDocument.h"
#include "store/ComponentRules.h"
#include "net/util/FileUtil.h"
#include "hall/start/GameLaunchRules.h"
#include "net/http/HttpFetch.h"
#include "store/RegValue.h"
#include "SceneWebBases.h"

namespace {

constexpr char kInstallRoot[] = "SOFTWARE\\Vendrel\\";
constexpr char kUpdateService[] = "Update";
// config.xml is a small file; the fetch refuses an answer that fills this.
constexpr std::size_t kConfigAnswerSize = 256 * 1024;

// The value as text, trimmed; false when the key or the value is missing.
bool ReadRecordText(const std::string& key, const char* name, std::string& text)
{
    CRegValue value(kInstallRoot + key + "\\" + name);
    DWORD size = 0;
    // Asking for the size without a buffer tells a missing value from an empty one, a difference
    // ReadInstallRecord depends on for the parameters.
    if (!value.Open(false) || !value.QueryRaw(nullptr, &size, nullptr))
        return false;
    value.Close();
    text = TrimBlanks(value.ReadString());
    return true;
}

bool KeyExists(const std::string& key)
{
    CRegValue value(kInstallRoot + key + "\\");
    return value.Open(false);
}

// Folder and program of a record: false when either value is missing.
bool ReadProgram(const std::string& key, std::string& folder, std::string& programPath)
{
    std::string installDir, exe;
    if (!ReadRecordText(key, "InstallDir", installDir) || !ReadRecordText(key, "Exe", exe))
        return false;
    folder = installDir + "\\";
    programPath = installDir + "\\" + exe;
    return true;
}

// Passes a null parent through, so lookups can be nested and one test at the end covers a missing
// element at any level.
const TiXmlElement* Child(const TiXmlNode* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

} // namespace

bool ReadInstallRecord(const std::string& gameKey, std::string& folder, std::string& programPath,
                       std::string& parameters)
{
    folder.clear();
    programPath.clear();
    parameters.clear();
    if (!IsPlainComponentName(gameKey) || !KeyExists(gameKey))
        return false;
    // The outputs can already be filled when the program's file is absent, so callers must go by
    // the result and not by the texts.
    bool usable = ReadProgram(gameKey, folder, programPath) && FileExists(programPath);
    const bool hasParameters = ReadRecordText(gameKey, "Parameters", parameters);
    // The blank keeps InstalledGameCommandLine on its parameters branch, where it is trimmed away;
    // an empty text would add the key, user name and password instead.
    if (hasParameters && parameters.empty())
        parameters = " ";
    // The game's own program must be on disk even though the update service's program then
    // replaces it.
    if (usable && !hasParameters) {
        folder.clear();
        programPath.clear();
        usable = KeyExists(kUpdateService) && ReadProgram(kUpdateService, folder, programPath);
    }
    return usable;
}

std::string GetUpgradeServerBase()
{
    const std::vector<std::string> bases = ReadSceneWebBases(GetAppFolder() + "SceneConfig.xml");
    const std::string webBase = bases.empty() ? std::string() : WithOneTrailingSlash(bases.front());
    if (webBase.empty())
        return {};
    std::vector<char> answer(kConfigAnswerSize);
    // The configuration is asked for as the lobby asks its web interface:
    // never from the cache.
    if (HttpRequestToBuffer(webBase + "lumogameconfig/config.xml", answer.data(), answer.size()) != 1)
        return {};
    CBoundedXmlDocument document;
    document.Parse(answer.data());
    const TiXmlElement* server = Child(Child(document.RootElement(), "upgradesrvcfg"), "upgradesrv");
    const char* address = server ? server->Attribute("ip") : nullptr;
    return address ? WithOneTrailingSlash(address) : std::string();
}
