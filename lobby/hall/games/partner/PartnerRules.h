// Rules of the partner-game start that need no Win32: which credential a
// partner game code takes, how its registry path reads, and which download
// addresses may be handed to the shell.
#pragma once

#include <string>

enum class enPartnerCredential
{
    None,         // not a partner game the lobby knows how to start
    EncryptUser,  // "fwtj", "tjpk": the partner's CheckPwd.dll makes it
    DoubleDigest, // "mojie": the MD5 hex of the MD5 hex of the password
};

// By the code in lower case.
enPartnerCredential PartnerCredentialOf(const std::string& gameCode);

// The EXEPATH text without blanks at both ends and without a pair of
// enclosing double quotes.
std::string CleanExePath(const std::string& text);

// Folder and file of a program path, split at its last backslash; false
// when it has none.
bool SplitProgramPath(const std::string& path, std::string& folder, std::string& file);
