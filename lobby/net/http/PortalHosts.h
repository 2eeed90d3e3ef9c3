// The hosts the portal's own configuration names: its web bases
// (SceneConfig.xml) and its download base (config.xml). A file of the
// portal that decides where the lobby connects or what it shows as the
// portal's is taken only from the host it was asked of or from one of
// these: a redirect anywhere else is a failed download, and that host is
// never asked. No windows.h: built natively too.
#pragma once

#include <string>

#include "net/http/HttpRedirect.h"

// Adds the host of the address, as the one address reader reads it; an
// address it refuses adds nothing.
void AddPortalHostOf(const std::string& address);

bool IsPortalHost(const std::string& host);

// Forgets every host; for tests.
void ForgetPortalHosts();

// The filter of one download of a portal file: it takes the first address
// asked, and afterwards only addresses on that address's host or on a host
// of the portal. A filter serves one download.
AddressFilter PortalFileFilter();
