// The agent's own check of a signed cabinet's signature, made besides the
// system's trust check and never instead of it: not every platform checks
// every link from the signer's key to the cabinet's bytes (Wine's does not
// compare the signed message digest with the content it signs, nor the
// cabinet's bytes with the digest that content carries). Here each link
// is checked with the system's CryptoAPI, from one decoding of the
// signature in the held file's view:
//   1. the signer's signature over its signed attributes verifies with the
//      signer's certificate, which the signature carries;
//   2. the signed messageDigest attribute is the hash of the signed
//      content, the SpcIndirectDataContent (its value, as Authenticode
//      hashes it);
//   3. the digest that content carries is the digest of the bytes the
//      cabinet signing format names (CabinetSignatureLayout).
// The certificate of step 1 is the one the caller compares with the
// component's publisher.
#pragma once

#include <windows.h>

#include <string>

class CFileView;

struct stCabinetSignatureCheck
{
    // ERROR_SUCCESS when every link verified; otherwise why not:
    // TRUST_E_NOSIGNATURE (no signature), TRUST_E_SUBJECT_FORM_UNKNOWN (a
    // signature outside the form, or not one of a cabinet, or not of one
    // signer), CRYPT_E_SIGNER_NOT_FOUND (the signer's certificate is not
    // in it), NTE_BAD_ALGID (a hash other than SHA-1 or SHA-2),
    // TRUST_E_BAD_DIGEST (a digest that does not match), or the system's
    // error of the decoding, the signature's verification or the hash.
    DWORD error = ERROR_SUCCESS;
    // The step that failed, as the install log names it; null on success.
    const char* step = nullptr;
    // With success: the SHA-256 of the certificate whose signature
    // verified, as 64 lower-case hex digits.
    std::string signerHash;
};

stCabinetSignatureCheck CheckCabinetSignature(const CFileView& cabinet);
