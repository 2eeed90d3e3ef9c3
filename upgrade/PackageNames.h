// Names inside a downloaded cabinet or package become file and folder
// names in the temporary folder and in the component's folder. Only plain
// names that stay where they are put are accepted. No Win32 here, so it is
// also built natively.
#pragma once

#include <cstddef>
#include <string>

// What one package may hold: its storages and streams together at most as
// many as a cabinet, which carries it, holds files (a cabinet counts them
// in 16 bits); each one's path, joined to the folder it is written into,
// within MAX_PATH - 1 characters. Whatever is derived from a package (the
// record of its install) is bounded by the same.
constexpr std::size_t kMostPackageElements = 65535;
constexpr std::size_t kMostPackagePath = 259;

// One file or folder name: not empty, not "." or "..", no control
// characters, none of \ / : * ? " < > |, not ending in a dot or a blank
// (the file system would drop them and the name would become another), and
// not a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, the ports
// also with a superscript 1, 2 or 3, each also with an extension).
bool IsSafeEntryName(const std::wstring& name);
