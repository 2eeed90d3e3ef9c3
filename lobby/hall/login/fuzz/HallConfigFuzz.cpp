// Feeds one input to every reader of the remote hall configuration as each
// of its files: SceneConfig.xml, config.xml, region.xml, gamelist.xml.
#include <cstddef>
#include <cstdint>
#include <string>

#include <tinyxml.h>

#include "hall/login/HallConfigFiles.h"
#include "hall/login/OnlineCountList.h"
#include "net/xml/BoundedXmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBoundedXmlDocument document;
    if (!ParseXmlText(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    stSceneConfig scene;
    ReadSceneConfig(document, scene);
    stRemoteConfig config;
    ReadConfigXml(document, scene.defaultIsp, config);
    ReadRegionXml(document, 1, config);
    stOnlineCounts counts;
    ReadOnlineCounts(document, counts);
    return 0;
}
