// Which web pages may start the lobby: those served from the portal's own
// web bases (same scheme, host and port, as the suite's one address reader
// reads them). No windows.h: built natively too.
#pragma once

#include <string>
#include <vector>

bool IsPageFromWebBases(const std::string& pageUrl, const std::vector<std::string>& webBases);
