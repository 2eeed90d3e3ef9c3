#include "hall/pages/RegionFile.h"

#include "net/wire/CurrentUser.h"
#include "net/util/FileUtil.h"
#include "net/xml/XmlDom.h"

namespace {

std::string RegionFilePath(const std::string& programFolder, int regionId)
{
    return programFolder + "region\\" + std::to_string(regionId) + "\\Region.xml";
}

// The text under RegionCfg/<section>/<name>; false when the file, RegionCfg
// or the section is missing (the name's element may be missing).
bool ReadRegionText(const std::string& path, const char* section, const std::string& name, std::string& text)
{
    text.clear();
    try {
        CXmlDocument document = CXmlDocument::Create();
        if (!document.Load(path))
            return false;
        const CXmlNode root = document.RootElement("RegionCfg");
        const CXmlNode part = root ? root.ChildElement(section) : CXmlNode();
        if (!part)
            return false;
        if (const CXmlNode element = part.ChildElement(name))
            text = element.Text();
        return true;
    } catch (const CXmlError&) {
        return false;
    }
}

} // namespace

std::string ReadRegionLink(const std::string& programFolder, int regionId, const std::string& key,
                           const stPortalHosts& hosts)
{
    std::string address;
    if (!ReadRegionText(RegionFilePath(programFolder, regionId), "LinkConfig", key, address))
        return {};
    return address.empty() ? DefaultRegionLink(key, hosts) : address;
}

std::string ReadRegionName(const std::string& programFolder, int regionId)
{
    std::string name;
    ReadRegionText(RegionFilePath(programFolder, regionId), "Region", "Name", name);
    return name;
}

std::string GetRegionName()
{
    return ReadRegionName(GetAppFolder(), g_HallRecord.nRegion);
}
