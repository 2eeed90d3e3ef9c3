// The agent's own check of a signed cabinet's content, made besides the
// system's trust check and never instead of it: the system's check
// verifies the signature over the signed content, but not every platform
// compares a cabinet's bytes with the digest that content carries (Wine's
// does not). Here the digest of the bytes the cabinet signing format names
// (CabinetSignatureLayout) is computed with the system's hash over the
// held file's view and compared with the digest in the signature's
// SpcIndirectDataContent, which the system's CryptoAPI decodes.
#pragma once

#include <windows.h>

class CFileView;

// ERROR_SUCCESS when the cabinet is in the signed form and its bytes have
// the digest its signature carries; otherwise why not: TRUST_E_NOSIGNATURE
// (no signature), TRUST_E_SUBJECT_FORM_UNKNOWN (a signature outside the
// form, or not one of a cabinet), NTE_BAD_ALGID (a hash other than SHA-1
// or SHA-2), TRUST_E_BAD_DIGEST (the bytes were changed after signing), or
// the system's error of the decoding or the hash.
DWORD CheckCabinetDigest(const CFileView& cabinet);
