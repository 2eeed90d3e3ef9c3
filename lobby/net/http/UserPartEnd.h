// Where the user part of a location (a user name and a password) ends, in
// every form some reader of addresses takes for its end. The log's
// cleaning drops all before it. No windows.h: built natively too.
#pragma once

#include <cstddef>
#include <string_view>

// The place just after the last end of a user part in the text, or 0 when
// none stands in it. Searched in the whole text: a "?", "#" or ";" before
// it may stand inside the password. What ends a user part, as one reader or
// another takes it:
//  - "@";
//  - the full-width "＠" (U+FF20) and the small "﹫" (U+FE6B), which
//    Unicode's compatibility folding (NFKC, the mapping of international
//    host names) turns into "@": in UTF-8 (EF BC A0, EF B9 AB) and in
//    GBK/GB2312 (A3 C0, A9 88);
//  - "@" in the overlong UTF-8 forms a lax decoder takes for it (C1 80,
//    E0 81 80, F0 80 81 80);
//  - any of these percent-encoded, once or again and again, in parts or
//    whole ("%40", "%2540", "%25%34%30", "%EF%BC%A0", "%a9%88"; hex digits in
//    either case), and in the "%uXXXX" form that some servers decode
//    ("%u0040", "%uFF20", "%U002540");
//  - any of these with tabs or line breaks inside, which browsers drop
//    from an address before they read it.
// Searched byte by byte: a match across two GB2312 characters cuts more,
// never less. An HTML entity ("&#64;") is no address's text: the XML and
// HTML readers resolve it before an address is read.
std::size_t AfterLastUserPart(std::string_view text);
