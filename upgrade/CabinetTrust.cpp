#include "CabinetTrust.h"

#include <cctype>

#include "net/util/Authenticode.h"

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string CabinetSignerHash(const std::wstring& path)
{
    std::string hash;
    return VerifyFileSignature(path, &hash) == ERROR_SUCCESS ? hash : std::string();
}

bool IsCabinetTrusted(const std::wstring& path, const std::string& publisherHash)
{
    if (publisherHash.empty()) {
        const LONG status = VerifyFileSignature(path, nullptr);
        return status == ERROR_SUCCESS || IsUnsignedStatus(status);
    }
    const std::string signer = CabinetSignerHash(path);
    return !signer.empty() && signer == Lower(publisherHash);
}
