#include "net/util/Authenticode.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

namespace {

std::string Hex(const BYTE* bytes, DWORD size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (DWORD i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

} // namespace

std::string CertificateHash(PCCERT_CONTEXT certificate)
{
    BYTE hash[32];
    DWORD size = sizeof(hash);
    if (!CryptHashCertificate(0, CALG_SHA_256, 0, certificate->pbCertEncoded, certificate->cbCertEncoded, hash,
                              &size))
        return std::string();
    return Hex(hash, size);
}

LONG VerifyFileSignature(const std::wstring& path, std::string* signerHash)
{
    return VerifyFileSignature(path, nullptr, signerHash);
}

LONG VerifyFileSignature(const std::wstring& path, HANDLE handle, std::string* signerHash)
{
    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path.c_str();
    if (handle && handle != INVALID_HANDLE_VALUE) {
        // The check reads from where the handle stands.
        const LARGE_INTEGER start = {};
        SetFilePointerEx(handle, start, nullptr, FILE_BEGIN);
        file.hFile = handle;
    }
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

    if (status == ERROR_SUCCESS && signerHash) {
        CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(data.hWVTStateData);
        CRYPT_PROVIDER_SGNR* signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        if (signer && signer->csCertChain > 0 && signer->pasCertChain[0].pCert)
            *signerHash = CertificateHash(signer->pasCertChain[0].pCert);
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return status;
}

bool IsUnsignedStatus(LONG status)
{
    return status == TRUST_E_NOSIGNATURE || status == TRUST_E_SUBJECT_FORM_UNKNOWN;
}
