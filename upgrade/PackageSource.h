// Where the cabinets of an upgrade come from. No Win32 here, so it is also
// built natively.
#pragma once

#include <string>
#include <vector>

// The cabinet of a version: the list's base address, a "/" unless it ends
// with one, the version in decimal and ".cab".
std::string PackageUrl(const std::string& packageBase, int version);

// The scheme, host and port of an http or https address, lower case, as
// "http://host:port"; empty when the address is no such address or names a
// user ("@") or a backslash in its authority, which hide the real host.
std::string UrlOrigin(const std::string& url);

// Downloaded code comes only from the host that published the list or from
// a host the portal's own configuration names (its web bases and download
// bases): the package base address must share its scheme, host and port
// with the list's address or with one of the bases. An https address of the
// same host as one of them also counts, on any port: a server moving its
// visitors from http to https keeps its name, and TLS vouches for it.
bool IsTrustedPackageSource(const std::string& packageBase, const std::string& listUrl,
                            const std::vector<std::string>& portalBases);
