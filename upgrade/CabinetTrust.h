// Whether a downloaded cabinet may be unpacked: an Authenticode signature
// it carries must verify, and when the component names a publisher every
// cabinet must be signed with that publisher's certificate and its bytes
// must have the digest its signature carries. Each check reads the held
// cabinet through its handle, never by its name.
#pragma once

#include <string>

class CHeldFile;

// SHA-256 of the signer's certificate as 64 lower-case hex digits; empty
// when the file carries no signature that verifies.
std::string CabinetSignerHash(const CHeldFile& cabinet);

// publisherHash empty: an unsigned cabinet passes, a signed one must verify.
// Otherwise the cabinet must carry a verified signature whose signer's
// certificate has that SHA-256 (hex digits, capitals aside). A signature
// verifies when the system's check passes it and the agent's own check of
// every link (CheckCabinetSignature) does too; the certificate compared is
// the one the agent's check verified. A refusal is noted for the install
// log (InstallFailure.h) with the failing step and its result.
bool IsCabinetTrusted(const CHeldFile& cabinet, const std::string& publisherHash);
