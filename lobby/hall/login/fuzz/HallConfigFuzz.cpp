// Feeds one input to every reader of the remote hall configuration as each
// of its files: SceneConfig.xml, config.xml, region.xml, gamelist.xml.
// Whatever sizes the message pages name, the prompt that shows them fits
// the work area of any monitor it shows on.
#include <cstddef>
#include <cstdint>
#include <string>

#include <tinyxml.h>

#include "FuzzBytes.h"
#include "hall/login/HallConfigFiles.h"
#include "hall/login/OnlineCountList.h"
#include "net/xml/BoundedXmlDocument.h"
#include "ui/core/WebPromptPlace.h"

namespace {

bool Inside(const stPromptRect& placed, const stPromptRect& work)
{
    return placed.left >= work.left && placed.top >= work.top && placed.right <= work.right &&
           placed.bottom <= work.bottom && placed.left < placed.right && placed.top < placed.bottom;
}

void CheckPagesFit(const stRemoteConfig& config)
{
    const struct {
        stPromptRect over, work;
    } screens[] = {
        {{240, 162, 1040, 762}, {0, 0, 1280, 1024}},       // the owner on the screen
        {{1200, -300, 2400, 500}, {0, 0, 1280, 984}},      // an owner partly off it, a taskbar below
        {{-900, 100, -100, 700}, {-1024, 0, 0, 768}},      // a monitor left of the first
    };
    for (const stStartMessage& page : config.startMessages) {
        for (const auto& screen : screens)
            FUZZ_CHECK(Inside(PlaceWebPrompt(page.cx, page.cy, screen.over, screen.work), screen.work));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBoundedXmlDocument document;
    if (!ParseXmlText(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    stSceneConfig scene;
    ReadSceneConfig(document, scene);
    stRemoteConfig config;
    ReadConfigXml(document, scene.defaultIsp, config);
    CheckPagesFit(config);
    ReadRegionXml(document, 1, config);
    CheckPagesFit(config);
    stOnlineCounts counts;
    ReadOnlineCounts(document, counts);
    return 0;
}
