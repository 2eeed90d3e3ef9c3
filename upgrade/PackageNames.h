// Names inside a downloaded cabinet or package become file and folder
// names in the temporary folder and in the component's folder. Only plain
// names that stay where they are put are accepted. No Win32 here, so it is
// also built natively.
#pragma once

#include <string>

// One file or folder name: not empty, not "." or "..", no control
// characters, none of \ / : * ? " < > |, not ending in a dot or a blank
// (the file system would drop them and the name would become another), and
// not a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with
// an extension).
bool IsSafeEntryName(const std::wstring& name);
