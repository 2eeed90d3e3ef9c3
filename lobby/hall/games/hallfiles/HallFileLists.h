// The lists behind a game's hall files: the game's upgrade.xml (the stamp
// of its current hall files, its highest version, whether extfile.xml
// names further files) and extfile.xml, and which files a refresh fetches.
// No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/http/FileReading.h"

class TiXmlDocument;

struct stUpgradeInfo
{
    std::string stamp;     // root attribute "hallconfig"
    int32_t highest = 0;   // the largest "ID" of the root's "version" children
    int32_t extFiles = 0;  // root attribute "extfile": non-zero names extfile.xml
};

// False (with everything empty) when the document has no root element.
bool ReadUpgradeInfo(const TiXmlDocument& document, stUpgradeInfo& info);
bool ReadUpgradeInfoText(const std::string& text, stUpgradeInfo& info);

// Appends the text of the root's first child and of every following
// element named "file" (empty for one without text); false when the text
// or the document has no root element.
bool ReadExtFileNames(const std::string& text, std::vector<std::string>& names);
bool ReadExtFileDocument(const TiXmlDocument& document, std::vector<std::string>& names);

// The hall files every table game has, upgrade.xml first.
std::vector<std::string> StandardHallFiles();

// The names to fetch, in order: every one when the stamp changed, else
// those the local folder lacks. A name that is not a plain file name is
// never fetched (it would leave the game's folder), nor an empty one.
std::vector<std::string> HallFilesToFetch(const std::vector<std::string>& names, bool changed,
                                          const std::function<bool(const std::string&)>& existsLocally);

// What a hall file must read as before a download replaces the game's copy:
// upgrade.xml a list (root "versions"), HallConfig.xml a table layout (root
// "HallInfo"), rank.xml and coinrank.xml a level table (a root holding
// "rank" rows), a picture (".bmp") a bitmap, any other XML file a data file
// and not a web page; a file of another kind, whose content the lobby never
// reads, anything but nothing. Names are compared whatever their capitals.
FileReading HallFileReading(const std::string& name);
