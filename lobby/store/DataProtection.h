// Secrets kept in the lobby's files, protected with the system's data
// protection and stored as base64 text.
#pragma once

#include <string>

enum class ProtectionScope
{
    Machine,      // every user of this machine can read it back
    CurrentUser,  // only the user who protected it
};

// The base64 text of the protected secret; false when the system refuses.
bool ProtectToBase64(const std::string& secret, ProtectionScope scope, std::string& text);

// The secret of a text that ProtectToBase64 made on this machine (for the
// current user, when that scope was used); false for any other text.
bool UnprotectFromBase64(const std::string& text, std::string& secret);

// A stored password: unprotected when it was protected, else the text
// itself (a file from before the protection, or edited by hand).
std::string ReadStoredPassword(const std::string& stored);
