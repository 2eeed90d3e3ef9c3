// The configuration web base: the address prefix (ending in "/") of the web
// base whose configuration file the game tree panel loaded first. The
// panel's configuration threads set it; empty until then.
#pragma once

#include <string>

extern std::string g_strConfigBase;
