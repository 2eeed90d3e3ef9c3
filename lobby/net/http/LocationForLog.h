// What a log shows of a location (a web address, a path, a registry key),
// for the lobby and the upgrade agent alike: nothing of it where a user
// name, a password or a token may stand. No windows.h: built natively too.
#pragma once

#include <string>

// An address the suite's one address reader reads is shown as it was
// read: the scheme, the host and port and the path, without the query and
// the fragment (it holds no user part), and without what of the path lies
// before the last thing that may end a user part. Any other text, a drive's, a
// share's or a registry key's path among them, is cut at its query or
// fragment ("?", "#"), and all before the last thing that may end a user
// part ("@", "%40", GB2312's full-width "＠") goes but a scheme standing
// first; what is left of nothing shows as the text's kind and length.
// Control characters and blanks show as %XX. The text is GB2312.
std::string LocationForLog(const std::string& text);
