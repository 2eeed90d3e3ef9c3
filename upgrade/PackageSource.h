// Where the cabinets of an upgrade come from. No Win32 here, so it is also
// built natively.
#pragma once

#include <string>
#include <vector>

#include "net/http/HttpAddress.h"

// The cabinet of a version: the list's base address, a "/" unless it ends
// with one, the version in decimal and ".cab".
std::string PackageUrl(const std::string& packageBase, int version);

// The scheme, host and port of an http or https address, lower case, as
// "http://host:port"; empty when ParseHttpAddress refuses the address.
std::string UrlOrigin(const std::string& url);

// Downloaded code comes only from the host that published the list or from
// a host the portal's own configuration names (its web bases and download
// bases): the package address must share its scheme, host and port with
// the list's address or with one of the bases. An https address of the
// same host as one of them also counts, on any port: a server moving its
// visitors from http to https keeps its name, and TLS vouches for it.
bool IsTrustedPackageSource(const stHttpAddress& package, const std::string& listUrl,
                            const std::vector<std::string>& portalBases);
// The same for an address not yet read; false when it cannot be read.
bool IsTrustedPackageSource(const std::string& packageUrl, const std::string& listUrl,
                            const std::vector<std::string>& portalBases);
