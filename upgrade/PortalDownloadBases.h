// The download bases the portal's hall configuration (config.xml, which the
// lobby keeps in its program folder) names: one per network provider. No
// Win32 here, so it is also built natively.
#pragma once

#include <string>
#include <vector>

// The ip attribute of the first upgradesrv element under the root's
// upgradesrvcfg and of every element after it, as the lobby walks them,
// in document order; empty ones are left out. None when the text is no
// XML or has no such entries.
std::vector<std::string> DownloadBasesFromText(const std::string& configText);

// The same from the file; none when it cannot be read.
std::vector<std::string> ReadDownloadBases(const std::string& configPath);
