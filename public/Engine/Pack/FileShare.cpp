#include "Pack/FileShare.h"

#include <cstring>

namespace engine {

bool MakeTableFileName(const char* name, const char* extension, char (&path)[kMaxTableFileName + 1])
{
    if (!name)
    {
        path[0] = '\0';
        return false;
    }
    const bool addExtension = !std::strchr(name, '.');
    // The name as far as it fits, for the message when it does not.
    const int written = std::snprintf(path, sizeof path, "%s%s", name, addExtension ? extension : "");
    return written >= 0 && static_cast<size_t>(written) <= kMaxTableFileName;
}

}  // namespace engine
