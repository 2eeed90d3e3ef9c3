// Texts the lobby builds to start an installed game, to offer its download
// and to extend the search path. No windows.h: built natively too.
#pragma once

#include <optional>
#include <string>

// The text without blanks, tabs, carriage returns and line feeds at either end.
std::string TrimBlanks(const std::string& text);

// The command line of an installed game: "\"<program>\" <parameters>" when
// the record has parameters (trimmed again), else the update service's form
// "\"<program>\" -4 -<key> -<user> -<password>", which other programs read.
std::string InstalledGameCommandLine(const std::string& programPath, const std::string& parameters,
                                     const std::string& gameKey, const std::string& userName,
                                     const std::string& password);

// The installer's address on the upgrade server, "http://" + base +
// "qudownload/<key>/lumo_<key>.exe" (the base, a host with its port, ends in
// "/"), as the suite's one address reader reads it and writes it out again,
// so that the browser asks the host the reader judged; nothing when the
// reader refuses it.
std::optional<std::string> GameDownloadAddress(const std::string& upgradeBase, const std::string& gameKey);

// A web base or server address with its trailing "/" characters replaced by
// exactly one; empty stays empty.
std::string WithOneTrailingSlash(const std::string& address);

// The new search path: the program folder without its trailing backslash,
// ";", then the old value.
std::string ExtendedSearchPath(const std::string& programFolder, const std::string& oldPath);
