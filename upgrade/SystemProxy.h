// How the agent's GET requests reach servers: through the proxy the
// system is set to, as the user's other downloads do. Windows finds it
// itself (the user's settings, an auto-configuration script, detection)
// with WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY; where it cannot, the user's
// configured proxy and its bypass list are named, or the request goes
// direct when none is set.
#pragma once

#include "WinHttpGet.h"

// The access to try first, and the one to open with when the system
// refuses it.
stWinHttpAccess SystemProxyAccess();
stWinHttpAccess UserProxyAccess();
