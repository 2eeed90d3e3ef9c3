// What a log shows of a location (a web address, a path, a registry key),
// for the lobby and the upgrade agent alike: nothing of it where a user
// name, a password or a token may stand. No windows.h: built natively too.
#pragma once

#include <string>

// An address the suite's one address reader reads is shown as it was
// read: the scheme, the host and port and the path, without the query,
// the fragment and the path's parameters (";..."), and without what of the
// path lies before the last thing that may end a user part (UserPartEnd.h).
// Any other text, a drive's, a share's or a registry key's path among
// them, loses all before the last thing that may end a user part but a
// scheme standing first, and is cut at its query, fragment or parameters
// ("?", "#", ";"). A user part may hold these, so the end of a user part is
// searched in the whole text, and where one of them stands before it
// nothing of the path or text is shown; what is left of nothing shows as
// the text's kind and length. Control characters and blanks show as %XX.
// The text is GB2312.
std::string LocationForLog(const std::string& text);
