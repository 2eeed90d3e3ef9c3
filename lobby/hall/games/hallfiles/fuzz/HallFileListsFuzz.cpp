// Reads the input as a game's upgrade.xml and as its extfile.xml; the
// names a refresh would fetch stay inside the game's folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "hallfiles/HallFileLists.h"
#include "store/ComponentRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    stUpgradeInfo info;
    if (ReadUpgradeInfoText(text, info) && info.highest < 0)
        std::abort();  // the highest version starts at 0
    std::vector<std::string> names = StandardHallFiles();
    ReadExtFileNames(text, names);
    for (const std::string& name : HallFilesToFetch(names, true, [](const std::string&) { return false; }))
        if (!IsPlainFileName(name))
            std::abort();
    return 0;
}
