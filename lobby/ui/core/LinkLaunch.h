// Opening links written in chat text by other users, or named by the
// portal's files: only web addresses are opened, and the browser gets the
// address as one quoted argument. No Win32 here.
#pragma once

#include <string>

// True for an http or https address that the suite's one address reader
// reads: not for another scheme, a path or a program, nor for a text whose
// host web clients read apart (user information, a backslash before the
// path, control characters or blanks).
bool IsWebLink(const std::string& text);
// The browser's command line for the link: the registered command cut
// where its "%1" stands (a quoted "%1" loses its opening quote too), then
// the link as one quoted argument whose quotes, blanks and control bytes
// are percent-encoded so that it cannot end the argument, and whose
// trailing backslashes are doubled so that they do not escape its closing
// quote.
std::string BuildBrowserCommandLine(const std::string& registeredCommand, const std::string& link);
