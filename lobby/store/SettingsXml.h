// What the lobby's settings files (machine and personal settings, table-join
// conditions) share: a GB2312 document rebuilt whole on every save, its
// root the second top-level node, and per-user folders in the program folder.
#pragma once

#include <string>

#include "net/xml/XmlDom.h"

// A new document holding only the declaration of the settings files.
CXmlDocument NewSettingsDocument();

// Loads the file and returns its second top-level node; empty when the
// file is missing or unreadable or has no such node. Throws CXmlError only
// when the DOM component cannot be created.
CXmlNode LoadSettingsRoot(CXmlDocument& document, const std::string& path);

// The program folder followed by the user folder, created (one level) when
// it does not exist yet; false when it cannot be. The result ends in a
// backslash.
bool PrepareUserFolder(const std::string& userFolder, std::string& directory);
