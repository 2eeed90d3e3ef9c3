/*
 * Computes a cabinet's digest anew and compares it with the one recorded in the PKCS #7 message at
 * its end. Control runs straight through CheckCabinetDigest: the layout says where the message
 * lies and which byte ranges count, the message yields the recorded digest and its algorithm, and
 * HashRanges hashes the ranges. Each stage needs the result of the one before and returns its own
 * error code. The signer's key plays no part, so success means only that bytes and recorded digest
 * agree.
 */
#include "CabinetDigest.h"

#include <wincrypt.h>
#include <wintrust.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CabinetSignatureLayout.h"
#include "FileView.h"

namespace {

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

struct MessageCloser
{
    void operator()(void* message) const { CryptMsgClose(message); }
};
// CRYPT_DECODE_ALLOC_FLAG returns one LocalAlloc block holding the structure and what it points
// to, so a single LocalFree releases it and its inner pointers die with it.
struct LocalCloser
{
    void operator()(void* memory) const { LocalFree(memory); }
};

// A parameter of the decoded message as bytes; empty when it has none.
std::vector<BYTE> MessageParameter(HCRYPTMSG message, DWORD parameter)
{
    DWORD size = 0;
    // The null buffer asks for the size only. Failure and a zero size both give an empty vector,
    // so callers can't tell them apart.
    if (!CryptMsgGetParam(message, parameter, 0, nullptr, &size) || size == 0)
        return {};
    std::vector<BYTE> bytes(size);
    if (!CryptMsgGetParam(message, parameter, 0, bytes.data(), &size))
        return {};
    bytes.resize(size);
    return bytes;
}

bool IsAcceptedHash(ALG_ID algorithm)
{
    return algorithm == CALG_SHA1 || algorithm == CALG_SHA_256 || algorithm == CALG_SHA_384 ||
           algorithm == CALG_SHA_512;
}

// The digest of the ranges, with the system's hash.
DWORD HashRanges(const CFileView& cabinet, const std::vector<stByteRange>& ranges, ALG_ID algorithm,
                 std::vector<BYTE>& digest)
{
    HCRYPTPROV provider = 0;
    // PROV_RSA_AES offers the SHA-2 hashes; CRYPT_VERIFYCONTEXT needs no stored key container.
    if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
        return GetLastError();
    HCRYPTHASH hash = 0;
    DWORD error = ERROR_SUCCESS;
    if (CryptCreateHash(provider, algorithm, 0, 0, &hash)) {
        // One hash takes the ranges in order, as if they were joined. With the signature at offset
        // 1000 they are 0-3, 8-33 and 56-999, so 974 bytes are hashed.
        for (const stByteRange& range : ranges) {
            if (!CryptHashData(hash, cabinet.Data() + range.offset, range.length, 0)) {
                // Saved at once, because the cleanup calls below may change the thread's last
                // error.
                error = GetLastError();
                break;
            }
        }
        DWORD size = 0, sizeBytes = sizeof(size);
        if (error == ERROR_SUCCESS && CryptGetHashParam(hash, HP_HASHSIZE, reinterpret_cast<BYTE*>(&size), &sizeBytes, 0)) {
            digest.resize(size);
            if (!CryptGetHashParam(hash, HP_HASHVAL, digest.data(), &size, 0))
                error = GetLastError();
        } else if (error == ERROR_SUCCESS) {
            error = GetLastError();
        }
        CryptDestroyHash(hash);
    } else {
        error = GetLastError();
    }
    CryptReleaseContext(provider, 0);
    return error;
}

} // namespace

DWORD CheckCabinetDigest(const CFileView& cabinet)
{
    stCabinetSignatureLayout layout;
    switch (ReadCabinetSignatureLayout(cabinet.Data(), cabinet.Size(), layout)) {
    case CabinetSignatureForm::kSigned:
        break;
    case CabinetSignatureForm::kUnsigned:
        return static_cast<DWORD>(TRUST_E_NOSIGNATURE);
    case CabinetSignatureForm::kRefused:
        return static_cast<DWORD>(TRUST_E_SUBJECT_FORM_UNKNOWN);
    }

    const std::unique_ptr<void, MessageCloser> message(CryptMsgOpenToDecode(kEncoding, 0, 0, 0, nullptr, nullptr));
    if (!message || !CryptMsgUpdate(message.get(), cabinet.Data() + layout.signatureOffset, layout.signatureLength, TRUE))
        return GetLastError();
    const std::vector<BYTE> type = MessageParameter(message.get(), CMSG_INNER_CONTENT_TYPE_PARAM);
    const std::vector<BYTE> content = MessageParameter(message.get(), CMSG_CONTENT_PARAM);
    if (type.empty() || lstrcmpA(reinterpret_cast<const char*>(type.data()), SPC_INDIRECT_DATA_OBJID) != 0 ||
        content.empty())
        return static_cast<DWORD>(TRUST_E_SUBJECT_FORM_UNKNOWN);

    SPC_INDIRECT_DATA_CONTENT* indirect = nullptr;
    DWORD size = 0;
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, SPC_INDIRECT_DATA_CONTENT_STRUCT, content.data(),
                             static_cast<DWORD>(content.size()), CRYPT_DECODE_ALLOC_FLAG, nullptr, &indirect, &size))
        return GetLastError();
    const std::unique_ptr<void, LocalCloser> decoded(indirect);
    // Other signed file kinds use the same outer content type; this inner identifier is what ties
    // the digest to a cabinet.
    if (!indirect->Data.pszObjId || lstrcmpA(indirect->Data.pszObjId, SPC_CAB_DATA_OBJID) != 0 ||
        !indirect->DigestAlgorithm.pszObjId)
        return static_cast<DWORD>(TRUST_E_SUBJECT_FORM_UNKNOWN);
    const ALG_ID algorithm = CertOIDToAlgId(indirect->DigestAlgorithm.pszObjId);
    if (!IsAcceptedHash(algorithm))
        return static_cast<DWORD>(NTE_BAD_ALGID);

    std::vector<BYTE> digest;
    if (const DWORD error = HashRanges(cabinet, layout.digested, algorithm, digest))
        return error;
    // The lengths must agree first, since std::equal reads digest.size() bytes from pbData: 32
    // computed bytes against a recorded 20 would run past its end.
    if (digest.size() != indirect->Digest.cbData ||
        !std::equal(digest.begin(), digest.end(), indirect->Digest.pbData))
        return static_cast<DWORD>(TRUST_E_BAD_DIGEST);
    return ERROR_SUCCESS;
}
