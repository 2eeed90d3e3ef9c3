// Which web pages may start the lobby: the origin of any page address
// against the portal's web bases. Rules: an origin written out as an
// address reads as the same origin; a page is accepted only when a web
// base has its origin, and a base always accepts its own pages.
#include <optional>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "PortalOrigin.h"
#include "net/http/HttpAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);
    std::vector<std::string> webBases;
    for (size_t i = in.Upto(3); i > 0; --i)
        webBases.push_back(in.Take(in.Upto(60)));
    const std::string page = in.Rest();

    const std::optional<stHttpOrigin> origin = ReadOrigin(page);
    if (origin)
    {
        const std::string written = OriginText(*origin) + "/";
        const std::optional<stHttpOrigin> again = ReadOrigin(written);
        FUZZ_CHECK(again && *again == *origin);
        FUZZ_CHECK(IsPageFromWebBases(page, {page}));
    }
    const bool accepted = IsPageFromWebBases(page, webBases);
    if (accepted)
    {
        FUZZ_CHECK(origin);
        bool found = false;
        for (const std::string& base : webBases)
            found = found || ReadOrigin(base) == origin;
        FUZZ_CHECK(found);
    }
    return 0;
}
