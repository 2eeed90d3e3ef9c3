// Games installed on the machine by the portal's installer, and the upgrade
// server their installers are downloaded from.
#pragma once

#include <string>

// Reads the install record of the game key under HKEY_LOCAL_MACHINE
// "SOFTWARE\Vendrel\<key>": the folder (with a trailing backslash), the
// program path and the parameters (one blank for parameters that are
// empty, nothing when the value is missing). A record without parameters
// starts the update service's program instead ("SOFTWARE\Vendrel\Update").
// TRUE when the record is usable; a key that is not a plain component
// name has no record.
bool ReadInstallRecord(const std::string& gameKey, std::string& folder, std::string& programPath,
                       std::string& parameters);

// The upgrade server's address with one trailing "/", from the portal's
// configuration (the first web base of SceneConfig.xml beside the program,
// its lumogameconfig/config.xml); empty when any of them is missing.
std::string GetUpgradeServerBase();
