// Addresses of embedded web pages: when two addresses name the same page
// and whether a page lies on one of the portal's hosts. No Win32 here.
#pragma once

#include <string>
#include <vector>

struct stHttpAddress;

// True when the two addresses are equal but for the case of their
// single-byte letters; the two bytes of a GB2312 character compare exactly.
bool SameAddressIgnoringCase(const std::string& first, const std::string& second);

// The host of an http:// or https:// address as the suite's one address
// reader reads it, in lower case, without port and trailing dot; empty for
// any other address and for one that reader refuses (user information, a
// backslash before the path, control characters or blanks).
std::string WebAddressHost(const std::string& address);

// True when the page's address, as that reader reads it, is on the host of
// one of the portal's entries. An entry is a host name, a host with a port,
// or a whole address (a web base, a link); an empty entry names nothing.
bool IsOnPortalHost(const std::string& pageAddress, const std::vector<std::string>& portalEntries);

// The same for an address already read: a request made from that reading
// goes to the host judged here.
bool IsOnPortalHost(const stHttpAddress& page, const std::vector<std::string>& portalEntries);
