// The version stamp of the local game tree file: attribute mycode of its
// root element holds the tree code of the login reply with which the copy
// was fetched. No Win32 here.
#pragma once

#include <string>

// Reads the stamp (empty when the root has none); false when the file is
// missing or no XML.
bool ReadTreeCode(const std::string& path, std::string& code);
// Writes the stamp and saves the file; false when it cannot be loaded or
// saved.
bool WriteTreeCode(const std::string& path, const std::string& code);
