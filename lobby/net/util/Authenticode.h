// The Authenticode signature embedded in a file (a program, a cabinet):
// whether the system accepts it and which certificate signed it. Each
// caller decides what it lets through; the checks ask nothing of the user
// and do not go to the network for revocation lists.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <string>

// WinVerifyTrust's answer for the file: ERROR_SUCCESS when its signature
// verifies, TRUST_E_NOSIGNATURE (or TRUST_E_SUBJECT_FORM_UNKNOWN) when it
// carries none, another error when it is broken or not trusted. With
// signerHash, a verified file also hands back the SHA-256 of its signer's
// certificate as 64 lower-case hex digits.
LONG VerifyFileSignature(const std::wstring& path, std::string* signerHash);
// The same for a file the caller holds open for reading: the check reads
// it through that handle, never opening the name again (the path only
// names it).
LONG VerifyFileSignature(const std::wstring& path, HANDLE file, std::string* signerHash);

// The SHA-256 of the certificate as 64 lower-case hex digits; empty when
// it cannot be hashed.
std::string CertificateHash(PCCERT_CONTEXT certificate);

// TRUE when the status says the file carries no signature at all.
bool IsUnsignedStatus(LONG status);
