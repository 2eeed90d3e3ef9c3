// <user id>\PersonalSetting.xml: one user's hot keys, voice mode, table
// permissions, chat font, game lists, game-tree options and last rooms.
#include "store/Setting.h"

#include "net/wire/CurrentUser.h"
#include "net/util/DecimalText.h"
#include "net/util/FileUtil.h"
#include "store/SettingRules.h"
#include "store/SettingsXml.h"
#include "net/xml/XmlUtil.h"

namespace {

const char kPersonalSettingFile[] = "PersonalSetting.xml";

// ReadDecimal takes the element's text as it stands; range checks are left to the caller, as in
// ReadChatColour or ReadFlag.
int32_t NumberOf(const CXmlNode& element)
{
    return ReadDecimal(element.Text());
}

// The child elements of the given name.
template <typename Visit>
void ForEachChild(const CXmlNode& parent, const char* name, Visit visit)
{
    for (const CXmlNode& child : parent.Children())
        if (child.IsElement() && child.Name() == name)
            visit(child);
}

} // namespace

// User data is dropped only when the folder differs from the last one loaded: loading 1001 twice
// keeps the favourites and last rooms already in memory, while loading 1002 next starts clean.
bool CSetting::LoadPersonalSetting(const std::string& userFolder)
{
    // Favourites, last rooms and the values a file may leave out belong to
    // one user: they do not carry over to the next user who logs in.
    if (userFolder != m_strLoadedUser)
        ResetUserData();
    // Set before the read, so a failed load counts too and a retry for the same user does not
    // clear the user data again.
    m_strLoadedUser = userFolder;

    ResetPersonalSetting();
    // Unlike the favourites, the recent list is rebuilt at every load, even for the same user, so
    // its order comes from the file alone.
    m_games.ClearRecent();
    try {
        CXmlDocument document;
        CXmlNode root = LoadSettingsRoot(document, GetAppFolder() + userFolder + "\\" + kPersonalSettingFile);
        // The root is empty when the file is missing or does not load; both cases fall through to
        // the defaults below.
        if (root) {
            ReadPersonalValues(root);
            // The table condition is a separate copy of canwatch and caninvite, so it has to be
            // refreshed on the failure path as well.
            SyncTableCondition();
            return true;
        }
    } catch (const CXmlError&) {
    }
    // A CXmlError can stop ReadPersonalValues half way, so hot keys, voice mode and tree options
    // already taken from the file are put back to their defaults.
    ResetPersonalSetting();
    SyncTableCondition();
    return false;
}

// Matches sections and fields by name, so their order is free and unknown names are ignored. A
// field the file leaves out keeps the value set before the call, and a repeated one takes its last
// value. Some numbers are stored unchecked: canwatch 5 stays 5 here and becomes 1 only in
// SyncTableCondition.
void CSetting::ReadPersonalValues(const CXmlNode& root)
{
    for (const CXmlNode& section : root.Children()) {
        if (!section.IsElement())
            continue;
        std::string name = section.Name();
        if (name == "BASIC") {
            for (const CXmlNode& value : section.Children()) {
                if (!value.IsElement())
                    continue;
                std::string field = value.Name();
                if (field == "UserDefineBossKey")
                    UserDefineBossKey = NumberOf(value);
                else if (field == "MicActiveType")
                    MicActiveType = NumberOf(value);
                else if (field == "UserDefineShowTopKey")
                    UserDefineShowTopKey = NumberOf(value);
                else if (field == "caninvite")
                    caninvite = NumberOf(value);
                else if (field == "canwatch")
                    canwatch = NumberOf(value);
                else if (field == "fontclr")
                    fontclr = ReadChatColour(NumberOf(value));
                else if (field == "fontsize")
                    fontsize = NumberOf(value);
            }
        } else if (name == "FavourityGames") {
            ForEachChild(section, "Game", [this](const CXmlNode& game) { m_games.AddFavourite(game.Text()); });
        } else if (name == "RecentGames") {
            ForEachChild(section, "Game", [this](const CXmlNode& game) { m_games.AddRecent(game.Text()); });
        } else if (name == "TreeSetting") {
            for (const CXmlNode& value : section.Children()) {
                if (!value.IsElement())
                    continue;
                std::string field = value.Name();
                // The tree options are normalised on reading: NoShowFull 7 becomes 1 and
                // ShowServer 3 becomes 0.
                if (field == "DbclkEnter")
                    DbclkEnter = ReadFlag(NumberOf(value));
                else if (field == "NoShowFull")
                    NoShowFull = ReadFlag(NumberOf(value));
                else if (field == "ShowServer")
                    ShowServer = ReadShowServer(NumberOf(value));
            }
        } else if (name == "LastRoom") {
            ForEachChild(section, "Game", [this](const CXmlNode& game) {
                // An entry without a Room attribute is skipped rather than recorded with a made-up
                // room.
                if (game.HasAttribute("Room"))
                    m_games.SetLastRoom(game.Attribute("Name"), ReadDecimal(game.Attribute("Room")));
            });
        }
    }
}

bool CSetting::SavePersonalSetting(const std::string& userFolder)
{
    // The game list methods in CSetting pass an empty folder and rely on this fallback to reach
    // the current user's file.
    std::string folder = userFolder.empty() ? std::to_string(g_CurrentUser.nUserId) : userFolder;
    std::string directory;
    if (!PrepareUserFolder(folder, directory))
        return false;
    try {
        return WritePersonalFile(directory + kPersonalSettingFile);
    } catch (const CXmlError&) {
        return false;
    }
}

// Builds the whole document in memory and saves it last. An element that cannot be created throws
// before the save, so the file on disk is not touched by a half-built document.
bool CSetting::WritePersonalFile(const std::string& path) const
{
    CXmlDocument document = NewSettingsDocument();
    auto section = [&](CXmlNode parent, const char* name) {
        CXmlNode element = document.CreateElement(name);
        parent.AppendChild(element);
        return element;
    };
    // Turns a false result into a CXmlError, so that SavePersonalSetting's one handler covers
    // every failed element.
    auto number = [&](CXmlNode parent, const char* name, int32_t value) {
        if (!CreateIntElement(document, name, value, parent))
            throw CXmlError(E_FAIL, name);
    };
    auto game = [&](CXmlNode parent, const std::string& key) {
        if (!CreateTextElement(document, "Game", key, parent))
            throw CXmlError(E_FAIL, "Game");
    };

    CXmlNode root = document.AppendChild(document.CreateElement("CONFIG"));
    CXmlNode basic = section(root, "BASIC");
    number(basic, "UserDefineBossKey", UserDefineBossKey);
    number(basic, "MicActiveType", MicActiveType);
    number(basic, "UserDefineShowTopKey", UserDefineShowTopKey);
    number(basic, "caninvite", caninvite);
    number(basic, "canwatch", canwatch);
    // The cast only changes the type; ReadChatColour casts back to unsigned when the file is
    // loaded.
    number(basic, "fontclr", static_cast<int32_t>(fontclr));
    number(basic, "fontsize", fontsize);

    CXmlNode favourites = section(root, "FavourityGames");
    for (const std::string& key : m_games.Favourites())
        game(favourites, key);
    CXmlNode recent = section(root, "RecentGames");
    for (const std::string& key : m_games.Recent())
        game(recent, key);

    CXmlNode tree = section(root, "TreeSetting");
    number(tree, "DbclkEnter", ReadFlag(DbclkEnter));
    number(tree, "NoShowFull", NoShowFull);
    number(tree, "ShowServer", ShowServer);

    CXmlNode lastRooms = section(root, "LastRoom");
    // Each entry pairs a game key with its room number, written as the Name and Room attributes
    // that the LastRoom branch of ReadPersonalValues looks for.
    for (const auto& entry : m_games.LastRooms()) {
        CXmlNode element = section(lastRooms, "Game");
        element.SetAttribute("Name", entry.first);
        element.SetAttribute("Room", std::to_string(entry.second));
    }
    return document.Save(path);
}
