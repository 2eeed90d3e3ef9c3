// Addresses of embedded web pages: when two addresses name the same page,
// and the origins that the lists of the portal's pages name. No Win32
// here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "net/http/HttpAddress.h"

// True when the two addresses are equal but for the case of their
// single-byte letters; the two bytes of a GB2312 character compare exactly.
bool SameAddressIgnoringCase(const std::string& first, const std::string& second);

// The origin an entry of the portal's hosts names: a whole address (a web
// base, a link) as ReadOrigin reads it, or a host with or without a port,
// which names that host's http origin; nothing for an empty entry.
std::optional<stHttpOrigin> EntryOrigin(const std::string& entry);
