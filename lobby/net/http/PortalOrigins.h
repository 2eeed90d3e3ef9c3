// The origins the portal's own configuration names: its web bases
// (SceneConfig.xml) and its download base (config.xml), each with its
// scheme and port. A request whose answer decides where the lobby or the
// upgrade agent connects, or that carries the user's name, password,
// ticket or session, follows a redirect only to the origin it asked or to
// one of these: a redirect anywhere else fails the request and that
// address is never asked. No windows.h: built natively too.
#pragma once

#include <string>

#include "net/http/HttpRedirect.h"

// Adds the origin of the address, as the one address reader reads it; an
// address it refuses adds nothing.
void AddPortalOriginOf(const std::string& address);

bool IsPortalOrigin(const stHttpOrigin& origin);

// Forgets every origin; for tests.
void ForgetPortalOrigins();

// The filter of one request: it takes the first address asked, and
// afterwards only addresses of that address's origin or of an origin of
// the portal. A filter serves one request.
AddressFilter SameOriginOrPortal();
