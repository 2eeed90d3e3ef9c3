// Addresses of embedded web pages: when two addresses name the same page
// and whether a page lies on one of the portal's hosts. No Win32 here.
#pragma once

#include <string>
#include <vector>

// True when the two addresses are equal but for the case of their
// single-byte letters; the two bytes of a GB2312 character compare exactly.
bool SameAddressIgnoringCase(const std::string& first, const std::string& second);

// The host of an http:// or https:// address, in lower case, without user
// information and port; empty for any other address.
std::string WebAddressHost(const std::string& address);

// True when the page's address is an http:// or https:// address whose host
// is the host of one of the portal's entries. An entry is a host name, a
// host with a port, or a whole address (a web base, a link); an empty entry
// names nothing.
bool IsOnPortalHost(const std::string& pageAddress, const std::vector<std::string>& portalEntries);
