// The upgrade agent's command line. Rules: a component name is kept only
// when the agent accepts it (it becomes a key, a folder and a mutex); a
// line written from the fields read reads the same again.
#include <climits>
#include <string>

#include "AgentCommandLine.h"
#include "FuzzBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const stAgentCommandLine fields = ParseAgentCommandLine(line);
    FUZZ_CHECK(fields.component.empty() || IsAgentComponentName(fields.component));
    FUZZ_CHECK(fields.listUrl.find(';') == std::string::npos);
    const long number = ReadLeadingNumber(line);
    FUZZ_CHECK(number >= INT32_MIN && number <= INT32_MAX);

    if (fields.component.empty())
        return 0;
    const stAgentCommandLine again =
        ParseAgentCommandLine(fields.component + ";" + std::to_string(fields.startFlag) + ";" + fields.listUrl);
    FUZZ_CHECK(again.component == fields.component && again.startFlag == fields.startFlag &&
               again.listUrl == fields.listUrl);
    return 0;
}
