// How the install log shows the path of a note: a local path (a drive's,
// a share's, a registry value's) as it stands; anything else is taken for
// an address, in whatever form it came (with or without a scheme, with
// backslashes, a single slash or none after it), and shown without what
// may be secret in it: its user part, query and fragment. No Win32 here,
// so it is also built natively.
#pragma once

#include <string>

std::string ShownPath(const std::string& text);
