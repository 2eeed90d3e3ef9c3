// What the agent takes from an upgrade list without the XML layer: the
// package base (SrcPath) checked against the list's own address and the
// portal's web bases, the cabinet address made from it, and the version
// numbers. Rules: a cabinet address made from a trusted base goes to the
// same scheme, host and port; an origin is its own origin; an address
// written from what a request asks reads back the same and holds no
// control character or blank.
#include <string>
#include <vector>

#include "AgentCommandLine.h"
#include "FuzzBytes.h"
#include "PackageSource.h"

namespace {

void CheckOrigin(const std::string& url)
{
    const std::string origin = UrlOrigin(url);
    if (!origin.empty())
        FUZZ_CHECK(UrlOrigin(origin) == origin);
    // What a request asks, written out again, reads the same: the host
    // judged is the host asked.
    stHttpAddress address;
    if (ParseHttpAddress(url, address)) {
        FUZZ_CHECK(AddressOrigin(address) == origin);
        // Nothing that would end a request line or a header reaches one.
        for (unsigned char c : ConnectHost(address) + address.target)
            FUZZ_CHECK(c > 0x20 && c != 0x7F);
        stHttpAddress again;
        FUZZ_CHECK(ParseHttpAddress(origin + address.target, again));
        FUZZ_CHECK(OriginOf(again) == OriginOf(address) && again.target == address.target);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);
    const std::string listUrl = in.Take(in.Upto(80));
    const std::string packageBase = in.Take(in.Upto(80));
    std::vector<std::string> webBases;
    for (size_t i = in.Upto(3); i > 0; --i)
        webBases.push_back(in.Take(in.Upto(60)));
    const int version = static_cast<int>(ReadLeadingNumber(in.Rest()));

    for (const std::string* url : {&listUrl, &packageBase})
        CheckOrigin(*url);
    const bool trusted = IsTrustedPackageSource(packageBase, listUrl, webBases);
    if (trusted)
    {
        FUZZ_CHECK(!UrlOrigin(packageBase).empty());
        FUZZ_CHECK(UrlOrigin(PackageUrl(packageBase, version)) == UrlOrigin(packageBase));
    }
    // The list's own host is always trusted for its packages.
    if (!UrlOrigin(listUrl).empty())
        FUZZ_CHECK(IsTrustedPackageSource(listUrl, listUrl, {}));
    return 0;
}
