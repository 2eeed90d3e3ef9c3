// The web search of the search bar: the typed text without blanks,
// percent-encoded as GB2312 bytes into the search-page address. Needs no
// Windows headers.
#pragma once

#include <string>

// Every byte but the unreserved ASCII characters (A-Z a-z 0-9 - . _ ~) as
// %XX with upper-case hex digits.
std::string PercentEncode(const std::string& bytes);
// The GB2312 text without ASCII blanks and full-width blanks (A1 A1); a
// double-byte character's trail byte is never taken for a blank.
std::string RemoveBlanks(const std::string& text);
// The pattern with its one "%s" replaced by the encoded text; empty when
// the text has nothing but blanks.
std::string BuildSearchAddress(const std::string& pattern, const std::string& typed);
