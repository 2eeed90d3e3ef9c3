/*
 * Follows a chain from the signer's certificate to the cabinet's bytes and returns the
 * certificate's hash when every link holds. CheckCabinetSignature decodes the signature once, and
 * the helpers take the signer, its attributes and the content from that one message. The signature
 * is verified first, then the digest among the signed attributes, then the digest inside the
 * content, so each value compared is already vouched for by the step before. The first link that
 * does not hold ends the check through Failed, which pairs an error code with the step's log text.
 */
#include "CabinetSignatureCheck.h"

#include <wincrypt.h>
#include <wintrust.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "CabinetSignatureLayout.h"
#include "DerSequence.h"
#include "FileView.h"
#include "net/util/Authenticode.h"

namespace {

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

// The steps as the install log names them.
constexpr char kReadSignature[] = "读取升级包的签名";
constexpr char kSignerSignature[] = "核对签名者对签名属性的签名";
constexpr char kMessageDigest[] = "核对签名的消息摘要";
constexpr char kCabinetDigest[] = "核对升级包的摘要";

struct MessageCloser
{
    void operator()(void* message) const { CryptMsgClose(message); }
};
// Flag 0 gives up this reference without forcing the store's memory free, so a certificate context
// taken from it stays valid.
struct StoreCloser
{
    void operator()(void* store) const { CertCloseStore(store, 0); }
};
struct CertificateCloser
{
    void operator()(PCCERT_CONTEXT certificate) const { CertFreeCertificateContext(certificate); }
};
struct LocalCloser
{
    void operator()(void* memory) const { LocalFree(memory); }
};
using Certificate = std::unique_ptr<std::remove_pointer_t<PCCERT_CONTEXT>, CertificateCloser>;

// Leaves signerHash empty, so a caller that reads only the hash gets no signer from a failed
// check.
stCabinetSignatureCheck Failed(const char* step, DWORD error)
{
    stCabinetSignatureCheck check;
    check.error = error;
    check.step = step;
    return check;
}

// The TRUST_E_, NTE_ and CRYPT_E_ constants are signed HRESULTs while GetLastError gives a DWORD.
// This overload keeps the bits as they are, so 0x800B0100 stays 0x800B0100.
stCabinetSignatureCheck Failed(const char* step, HRESULT error)
{
    return Failed(step, static_cast<DWORD>(error));
}

// A parameter of the decoded message as bytes; empty when it has none.
std::vector<BYTE> MessageParameter(HCRYPTMSG message, DWORD parameter)
{
    DWORD size = 0;
    if (!CryptMsgGetParam(message, parameter, 0, nullptr, &size) || size == 0)
        return {};
    std::vector<BYTE> bytes(size);
    if (!CryptMsgGetParam(message, parameter, 0, bytes.data(), &size))
        return {};
    // The second call may report fewer bytes than the first one reserved; the surplus is cut off
    // so that size() is the parameter's true length.
    bytes.resize(size);
    return bytes;
}

bool IsAcceptedHash(ALG_ID algorithm)
{
    return algorithm == CALG_SHA1 || algorithm == CALG_SHA_256 || algorithm == CALG_SHA_384 ||
           algorithm == CALG_SHA_512;
}

// The accepted hash an algorithm's identifier names, or 0.
ALG_ID AcceptedHash(const CRYPT_ALGORITHM_IDENTIFIER& identifier)
{
    // CertOIDToAlgId gives 0 for an identifier it does not know, and 0 is not an accepted hash, so
    // missing, unknown and unaccepted algorithms all come back as 0.
    const ALG_ID algorithm = identifier.pszObjId ? CertOIDToAlgId(identifier.pszObjId) : 0;
    return IsAcceptedHash(algorithm) ? algorithm : 0;
}

// The digest of the ranges of the bytes, with the system's hash.
DWORD Hash(const BYTE* bytes, const std::vector<stByteRange>& ranges, ALG_ID algorithm, std::vector<BYTE>& digest)
{
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
        return GetLastError();
    HCRYPTHASH hash = 0;
    DWORD error = ERROR_SUCCESS;
    if (CryptCreateHash(provider, algorithm, 0, 0, &hash)) {
        // Offsets count from bytes, which is the signed content in step 2 and the whole cabinet in
        // step 3. The caller must keep each range inside its buffer, as nothing here knows the
        // buffer's size.
        for (const stByteRange& range : ranges) {
            if (!CryptHashData(hash, bytes + range.offset, range.length, 0)) {
                // Kept before the hash and provider are released, as those calls may replace the
                // last error.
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

bool SameBytes(const std::vector<BYTE>& digest, const BYTE* bytes, DWORD size)
{
    // The size test comes first and guards the read of bytes, which has no bound of its own in
    // std::equal.
    return digest.size() == size && std::equal(digest.begin(), digest.end(), bytes);
}

// The signer's certificate as the signature carries it: the one its
// issuer and serial number name, from the certificates in the message.
Certificate SignerCertificate(HCRYPTMSG message)
{
    const std::unique_ptr<void, StoreCloser> store(
        CertOpenStore(CERT_STORE_PROV_MSG, kEncoding, 0, 0, message));
    // The CERT_INFO's issuer and serial number point into this same buffer, so it has to live
    // until the lookup returns.
    const std::vector<BYTE> info = MessageParameter(message, CMSG_SIGNER_CERT_INFO_PARAM);
    if (!store || info.empty())
        return nullptr;
    // The context keeps its store open while it lives.
    return Certificate(CertGetSubjectCertificateFromStore(
        store.get(), kEncoding, reinterpret_cast<CERT_INFO*>(const_cast<BYTE*>(info.data()))));
}

// The one value of the signed messageDigest attribute; false when the
// signer signed none, or more than one.
bool SignedMessageDigest(const CMSG_SIGNER_INFO& signer, std::vector<BYTE>& digest)
{
    const CRYPT_ATTRIBUTE* found = nullptr;
    // The loop runs on after a match, because only a full pass shows that there is no second
    // messageDigest attribute.
    for (DWORD i = 0; i < signer.AuthAttrs.cAttr; ++i) {
        const CRYPT_ATTRIBUTE& attribute = signer.AuthAttrs.rgAttr[i];
        if (attribute.pszObjId && lstrcmpA(attribute.pszObjId, szOID_PKCS_9_MESSAGE_DIGEST) == 0) {
            if (found)
                return false;
            found = &attribute;
        }
    }
    // An attribute holds a set of values; with none or several there is no single digest to
    // compare, and rgValue[0] may be read only once the count is known.
    if (!found || found->cValue != 1)
        return false;
    CRYPT_DATA_BLOB* value = nullptr;
    DWORD size = 0;
    // The value is itself a DER OCTET STRING. For SHA-256 it is 34 bytes, 04 20 and then the
    // digest; decoding leaves the 32 that can be compared.
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_OCTET_STRING, found->rgValue[0].pbData, found->rgValue[0].cbData,
                             CRYPT_DECODE_ALLOC_FLAG, nullptr, &value, &size))
        return false;
    digest.assign(value->pbData, value->pbData + value->cbData);
    LocalFree(value);
    return true;
}

} // namespace

stCabinetSignatureCheck CheckCabinetSignature(const CFileView& cabinet)
{
    stCabinetSignatureLayout layout;
    switch (ReadCabinetSignatureLayout(cabinet.Data(), cabinet.Size(), layout)) {
    case CabinetSignatureForm::kSigned:
        break;
    case CabinetSignatureForm::kUnsigned:
        return Failed(kReadSignature, TRUST_E_NOSIGNATURE);
    case CabinetSignatureForm::kRefused:
        return Failed(kReadSignature, TRUST_E_SUBJECT_FORM_UNKNOWN);
    }

    // The one decoding every step below reads.
    const std::unique_ptr<void, MessageCloser> message(CryptMsgOpenToDecode(kEncoding, 0, 0, 0, nullptr, nullptr));
    // signatureLength stops at the end of the DER encoding, before the padding, and TRUE marks
    // this as the last piece, so the message has to be complete in it.
    if (!message || !CryptMsgUpdate(message.get(), cabinet.Data() + layout.signatureOffset, layout.signatureLength, TRUE))
        return Failed(kReadSignature, GetLastError());
    DWORD signers = 0, signersSize = sizeof(signers);
    const std::vector<BYTE> type = MessageParameter(message.get(), CMSG_INNER_CONTENT_TYPE_PARAM);
    // The content as signed: the SpcIndirectDataContent's whole encoding,
    // of which its signer hashed the value.
    const std::vector<BYTE> content = MessageParameter(message.get(), CMSG_CONTENT_PARAM);
    stDerSequence sequence;
    // Exactly one signer makes index 0 below the only choice. The closing NUL is tested before
    // lstrcmpA so that the comparison stays inside the vector, and the sequence must fill the
    // content, leaving no bytes outside what step 2 hashes.
    if (!CryptMsgGetParam(message.get(), CMSG_SIGNER_COUNT_PARAM, 0, &signers, &signersSize) || signers != 1 ||
        type.empty() || type.back() != 0 || lstrcmpA(reinterpret_cast<const char*>(type.data()), SPC_INDIRECT_DATA_OBJID) != 0 ||
        !ReadDerSequence(content.data(), content.size(), sequence) || sequence.length != content.size())
        return Failed(kReadSignature, TRUST_E_SUBJECT_FORM_UNKNOWN);
    const std::vector<BYTE> signerBytes = MessageParameter(message.get(), CMSG_SIGNER_INFO_PARAM);
    if (signerBytes.empty())
        return Failed(kReadSignature, GetLastError());
    // A view into signerBytes, whose attribute pointers lead into the same buffer; signerBytes
    // must stay unchanged while signer is in use.
    const CMSG_SIGNER_INFO& signer = *reinterpret_cast<const CMSG_SIGNER_INFO*>(signerBytes.data());
    const Certificate certificate = SignerCertificate(message.get());
    if (!certificate)
        return Failed(kReadSignature, CRYPT_E_SIGNER_NOT_FOUND);

    // 1. The signer's key signed the attributes.
    CMSG_CTRL_VERIFY_SIGNATURE_EX_PARA verify = {};
    verify.cbSize = sizeof(verify);
    verify.dwSignerIndex = 0;
    verify.dwSignerType = CMSG_VERIFY_SIGNER_CERT;
    verify.pvSigner = const_cast<CERT_CONTEXT*>(certificate.get());
    // When there are signed attributes, the signature covers them and not the content directly.
    // That is why the content still has to be tied to them by its digest in step 2.
    if (!CryptMsgControl(message.get(), 0, CMSG_CTRL_VERIFY_SIGNATURE_EX, &verify))
        return Failed(kSignerSignature, GetLastError());

    // 2. The attributes' message digest is the content's.
    const ALG_ID signedHash = AcceptedHash(signer.HashAlgorithm);
    // This is the signer's own hash algorithm; the one for the cabinet's bytes is named separately
    // in the content and looked up in step 3, and the two may differ.
    if (!signedHash)
        return Failed(kMessageDigest, NTE_BAD_ALGID);
    std::vector<BYTE> signedDigest, contentDigest;
    if (!SignedMessageDigest(signer, signedDigest))
        return Failed(kMessageDigest, TRUST_E_BAD_DIGEST);
    // Skips the SEQUENCE's tag and length bytes. A content of 100 bytes starting 30 62 has a
    // two-byte header, giving offset 2 and length 98.
    const stByteRange value = {static_cast<std::uint32_t>(sequence.headerLength),
                               static_cast<std::uint32_t>(sequence.length - sequence.headerLength)};
    if (const DWORD error = Hash(content.data(), {value}, signedHash, contentDigest))
        return Failed(kMessageDigest, error);
    if (!SameBytes(contentDigest, signedDigest.data(), static_cast<DWORD>(signedDigest.size())))
        return Failed(kMessageDigest, TRUST_E_BAD_DIGEST);

    // 3. The content's digest is the cabinet's.
    SPC_INDIRECT_DATA_CONTENT* indirect = nullptr;
    DWORD size = 0;
    // Decoding takes the whole encoding, header included, unlike the hash above. The bytes are the
    // same ones step 2 matched, so the digest read from them is the signed one.
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, SPC_INDIRECT_DATA_CONTENT_STRUCT, content.data(),
                             static_cast<DWORD>(content.size()), CRYPT_DECODE_ALLOC_FLAG, nullptr, &indirect, &size))
        return Failed(kCabinetDigest, GetLastError());
    // Holds the block until the function returns, as the Digest.pbData compared below lies inside
    // it.
    const std::unique_ptr<void, LocalCloser> decoded(indirect);
    if (!indirect->Data.pszObjId || lstrcmpA(indirect->Data.pszObjId, SPC_CAB_DATA_OBJID) != 0)
        return Failed(kCabinetDigest, TRUST_E_SUBJECT_FORM_UNKNOWN);
    const ALG_ID cabinetHash = AcceptedHash(indirect->DigestAlgorithm);
    if (!cabinetHash)
        return Failed(kCabinetDigest, NTE_BAD_ALGID);
    std::vector<BYTE> cabinetDigest;
    if (const DWORD error = Hash(cabinet.Data(), layout.digested, cabinetHash, cabinetDigest))
        return Failed(kCabinetDigest, error);
    if (!SameBytes(cabinetDigest, indirect->Digest.pbData, indirect->Digest.cbData))
        return Failed(kCabinetDigest, TRUST_E_BAD_DIGEST);

    stCabinetSignatureCheck check;
    // Taken only after all three links held, and from the same certificate context that verified
    // the signature in step 1, so the hash names the key that was really used.
    check.signerHash = CertificateHash(certificate.get());
    if (check.signerHash.empty())
        return Failed(kReadSignature, GetLastError());
    return check;
}
