/*
 * Turns a game's two XML lists into plain values and decides which hall files to fetch and what
 * each must read as. The text variants parse into a bounded document and pass it to the document
 * variants, so both routes follow the same reading rules. Names from extfile.xml are added to the
 * list the caller brings, and HallFilesToFetch filters that list afterwards.
 */
#include "hallfiles/HallFileLists.h"

#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include "net/xml/BoundedXmlDocument.h"
#include "store/ComponentRules.h"

namespace {

int32_t Number(const char* text)
{
    // A missing attribute and text without a leading number both give 0; "12abc" gives 12.
    return text ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : 0;
}

}  // namespace

bool ReadUpgradeInfo(const TiXmlDocument& document, stUpgradeInfo& info)
{
    // Reset before the root is looked at, so a reused record keeps nothing of an earlier document
    // when this one has no root.
    info = stUpgradeInfo();
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return false;
    info.extFiles = Number(root->Attribute("extfile"));
    if (const char* stamp = root->Attribute("hallconfig"))
        info.stamp = stamp;
    // The highest ID starts at 0: IDs 3, 12 and 7 leave 12, while missing or negative IDs leave 0.
    for (const TiXmlElement* version = root->FirstChildElement("version"); version;
         version = version->NextSiblingElement("version"))
        if (const int32_t id = Number(version->Attribute("ID")); id > info.highest)
            info.highest = id;
    return true;
}

bool ReadUpgradeInfoText(const std::string& text, stUpgradeInfo& info)
{
    CBoundedXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return ReadUpgradeInfo(document, info);
}

bool ReadExtFileNames(const std::string& text, std::vector<std::string>& names)
{
    CBoundedXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return ReadExtFileDocument(document, names);
}

bool ReadExtFileDocument(const TiXmlDocument& document, std::vector<std::string>& names)
{
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return false;
    const TiXmlElement* first = root->FirstChildElement();
    for (const TiXmlElement* file = first; file; file = file->NextSiblingElement("file")) {
        const char* name = file->GetText();
        names.push_back(name ? name : "");
    }
    return true;
}

std::vector<std::string> StandardHallFiles()
{
    return {"upgrade.xml", "HallConfig.xml", "rank.xml", "gametable1.bmp", "gametable2.bmp"};
}

std::vector<std::string> HallFilesToFetch(const std::vector<std::string>& names, bool changed,
                                          const std::function<bool(const std::string&)>& existsLocally)
{
    std::vector<std::string> fetch;
    // existsLocally is asked only about names that passed the first two tests, and not at all when
    // changed is true. A name listed twice is kept twice.
    for (const std::string& name : names)
        if (!name.empty() && IsPlainFileName(name) && (changed || !existsLocally(name)))
            fetch.push_back(name);
    return fetch;
}

FileReading HallFileReading(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    const auto endsWith = [&lower](const char* suffix) {
        const std::size_t length = std::strlen(suffix);
        // Without the size test a name shorter than the suffix would wrap the subtraction and make
        // compare throw.
        return lower.size() >= length && lower.compare(lower.size() - length, length, suffix) == 0;
    };
    // The exact names come before the suffixes: "upgrade.xml" also ends in ".xml" and would
    // otherwise be held only to the looser XML check.
    if (lower == "upgrade.xml")
        return XmlRootNamed("versions");
    if (lower == "hallconfig.xml")
        return XmlRootNamed("HallInfo");
    if (lower == "rank.xml" || lower == "coinrank.xml")
        return XmlRootHolding("rank");
    if (endsWith(".bmp"))
        return ReadsAsBitmap;
    if (endsWith(".xml"))
        return ReadsAsXmlData;
    return ReadsAsAnyFile;
}
