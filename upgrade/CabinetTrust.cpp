#include "CabinetTrust.h"

#include <cctype>

#include "CabinetDigest.h"
#include "FileView.h"
#include "gate/HeldFile.h"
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

std::string CabinetSignerHash(const CHeldFile& cabinet)
{
    std::string hash;
    return VerifyFileSignature(cabinet.Path(), cabinet.Handle(), &hash) == ERROR_SUCCESS ? hash : std::string();
}

bool IsCabinetTrusted(const CHeldFile& cabinet, const std::string& publisherHash)
{
    const std::wstring& path = cabinet.Path();
    if (publisherHash.empty()) {
        const LONG status = VerifyFileSignature(path, cabinet.Handle(), nullptr);
        return status == ERROR_SUCCESS || IsUnsignedStatus(status) ||
               NoteInstallFailure("验证签名", path, static_cast<DWORD>(status));
    }
    std::string signer;
    const LONG status = VerifyFileSignature(path, cabinet.Handle(), &signer);
    if (status != ERROR_SUCCESS)
        return NoteInstallFailure("验证发布者的签名", path, static_cast<DWORD>(status));
    if (signer != Lower(publisherHash))
        return NoteRefusal(("签名者 " + signer + " 不是组件的发布者:").c_str(), path);
    CFileView view;
    if (!view.Map(cabinet.Handle()))
        return NoteInstallFailure("读取升级包", path);
    const DWORD digest = CheckCabinetDigest(view);
    return digest == ERROR_SUCCESS || NoteInstallFailure("核对升级包的摘要", path, digest);
}
