#include "CabinetTrust.h"

#include <cctype>

#include "InstallFailure.h"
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
        return status == ERROR_SUCCESS || IsUnsignedStatus(status) ||
               NoteInstallFailure("验证签名", path, static_cast<DWORD>(status));
    }
    std::string signer;
    const LONG status = VerifyFileSignature(path, &signer);
    if (status != ERROR_SUCCESS)
        return NoteInstallFailure("验证发布者的签名", path, static_cast<DWORD>(status));
    return signer == Lower(publisherHash) || NoteRefusal(("签名者 " + signer + " 不是组件的发布者:").c_str(), path);
}
