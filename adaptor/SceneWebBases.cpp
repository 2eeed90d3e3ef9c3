#include "SceneWebBases.h"

#include <tinyxml.h>

#include "net/xml/BoundedXmlDocument.h"

std::vector<std::string> ReadSceneWebBases(const std::string& sceneConfigPath)
{
    std::vector<std::string> bases;
    CBoundedXmlDocument document;
    if (!document.LoadFile(sceneConfigPath.c_str(), TIXML_ENCODING_LEGACY))
        return bases;
    const TiXmlElement* root = document.FirstChildElement("SceneConfig");
    const TiXmlElement* webUrls = root ? root->FirstChildElement("weburls") : nullptr;
    if (!webUrls)
        return bases;
    for (const TiXmlElement* base = webUrls->FirstChildElement(); base; base = base->NextSiblingElement()) {
        if (const char* config = base->Attribute("config"); config && *config)
            bases.emplace_back(config);
    }
    return bases;
}
