/*
 * Turns secrets into storable text and back through the Windows data protection calls, with base64
 * as the outer layer. Both directions clear their result first, so a failed call leaves an empty
 * string.
 */
#include "store/DataProtection.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "net/codec/Base64.h"

namespace {

// Frees a blob that the system allocated.
struct LocalBlob : DATA_BLOB
{
    LocalBlob() : DATA_BLOB{0, nullptr} {}
    // LocalFree accepts null, so a blob that was never filled is fine here.
    ~LocalBlob() { LocalFree(pbData); }
    // A copy would free the same memory twice.
    LocalBlob(const LocalBlob&) = delete;
    LocalBlob& operator=(const LocalBlob&) = delete;
};

} // namespace

bool ProtectToBase64(const std::string& secret, ProtectionScope scope, std::string& text)
{
    text.clear();
    DATA_BLOB input{static_cast<DWORD>(secret.size()),
                    reinterpret_cast<BYTE*>(const_cast<char*>(secret.data()))};
    // Where the system would have to prompt, the call fails instead of showing a window.
    DWORD flags = CRYPTPROTECT_UI_FORBIDDEN;
    if (scope == ProtectionScope::Machine)
        flags |= CRYPTPROTECT_LOCAL_MACHINE;
    LocalBlob output;
    if (!CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, flags, &output))
        return false;
    text = Base64EncodeBytes(output.pbData, output.cbData);
    return true;
}

bool UnprotectFromBase64(const std::string& text, std::string& secret)
{
    secret.clear();
    std::vector<uint8_t> bytes;
    if (text.empty() || !Base64DecodeBytes(text.data(), text.size(), bytes) || bytes.empty())
        return false;
    DATA_BLOB input{static_cast<DWORD>(bytes.size()), bytes.data()};
    LocalBlob output;
    // No scope is passed: the protected data itself records which one was used.
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return false;
    secret.assign(reinterpret_cast<const char*>(output.pbData), output.cbData);
    // The plain secret is wiped before the destructor returns the buffer to the heap; the caller's
    // string still holds its copy.
    SecureZeroMemory(output.pbData, output.cbData);
    return true;
}

std::string ReadStoredPassword(const std::string& stored)
{
    std::string secret;
    return UnprotectFromBase64(stored, secret) ? secret : stored;
}
