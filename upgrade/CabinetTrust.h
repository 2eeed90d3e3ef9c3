// Whether a downloaded cabinet may be unpacked: an Authenticode signature
// it carries must verify, and when the component names a publisher every
// cabinet must be signed with that publisher's certificate.
#pragma once

#include <string>

// SHA-256 of the signer's certificate as 64 lower-case hex digits; empty
// when the file carries no signature that verifies.
std::string CabinetSignerHash(const std::wstring& path);

// publisherHash empty: an unsigned cabinet passes, a signed one must verify.
// Otherwise the cabinet must carry a verified signature whose signer's
// certificate has that SHA-256 (hex digits, capitals aside). A refusal is
// noted for the install log (InstallFailure.h) with the check's result.
bool IsCabinetTrusted(const std::wstring& path, const std::string& publisherHash);
