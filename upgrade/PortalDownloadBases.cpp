/*
 * Collects download bases from configuration XML, given as text or as a file, through one shared
 * walk. Text or a file that cannot be parsed gives an empty list, the same as one without entries.
 */
#include "PortalDownloadBases.h"

#include "net/xml/BoundedXmlDocument.h"

namespace {

std::vector<std::string> DownloadBasesOf(const TiXmlDocument& document)
{
    std::vector<std::string> bases;
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* servers = root ? root->FirstChildElement("upgradesrvcfg") : nullptr;
    if (!servers)
        return bases;
    // Only the first element is sought by name; later siblings count whatever they are called.
    for (const TiXmlElement* entry = servers->FirstChildElement("upgradesrv"); entry;
         entry = entry->NextSiblingElement()) {
        // The text is copied, as the attribute belongs to the document, which ends with the
        // caller.
        if (const char* ip = entry->Attribute("ip"); ip && *ip)
            bases.emplace_back(ip);
    }
    return bases;
}

} // namespace

std::vector<std::string> DownloadBasesFromText(const std::string& configText)
{
    CBoundedXmlDocument document;
    document.Parse(configText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return document.Error() ? std::vector<std::string>() : DownloadBasesOf(document);
}

std::vector<std::string> ReadDownloadBases(const std::string& configPath)
{
    CBoundedXmlDocument document;
    if (!document.LoadFile(configPath.c_str(), TIXML_ENCODING_LEGACY))
        return {};
    return DownloadBasesOf(document);
}
