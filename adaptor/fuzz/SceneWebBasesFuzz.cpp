// The web bases read from any SceneConfig.xml. Rule: no base is empty.
#include <string>

#include "FuzzBytes.h"
#include "SceneWebBases.h"
#include "ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch;
    const std::string& path = scratch.Write(std::string(reinterpret_cast<const char*>(data), size));
    for (const std::string& base : ReadSceneWebBases(path))
        FUZZ_CHECK(!base.empty());
    return 0;
}
