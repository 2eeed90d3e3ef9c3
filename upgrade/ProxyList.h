// The user's proxy setting as the system's Internet options keep it, read
// for one request as Windows reads it. No Win32 here, so it is also built
// natively.
//
// The proxy list holds entries apart by ";" or blanks, each
// "[scheme=][scheme://]host[:port]": an entry that names a scheme ("http=",
// "https=", "ftp=", "socks=") serves requests of that scheme, one that
// names none serves every scheme no entry names. The scheme before "://"
// is how the proxy itself is spoken to. The bypass list holds host
// patterns apart by ";" or blanks ("<local>", "*.example.com", "10.*").
#pragma once

#include <string>

// The proxy ("host[:port]") a request of the scheme ("http" or "https")
// goes through: the first entry named for the scheme, or else the first
// that names none. Empty, the request going direct, when no entry serves
// it, when the entry names no host, or when its proxy is spoken to other
// than by HTTP (a SOCKS proxy: WinHTTP speaks only HTTP to a proxy).
std::wstring ProxyForScheme(const std::wstring& list, const std::wstring& scheme);

// The bypass list as WinHTTP takes it: its entries apart by ";" alone,
// blanks and empty entries dropped.
std::wstring ProxyBypassList(const std::wstring& bypass);
