#include "CabinetTrust.h"

#include <cctype>

#include "CabinetSignatureCheck.h"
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

// The agent's own check of every link of the cabinet's signature, read
// through its handle; a cabinet that cannot be mapped fails at its read.
stCabinetSignatureCheck CheckHeldSignature(const CHeldFile& cabinet)
{
    CFileView view;
    if (!view.Map(cabinet.Handle())) {
        stCabinetSignatureCheck check;
        check.error = GetLastError();
        check.step = "读取升级包";
        return check;
    }
    return CheckCabinetSignature(view);
}

} // namespace

std::string CabinetSignerHash(const CHeldFile& cabinet)
{
    if (VerifyFileSignature(cabinet.Path(), cabinet.Handle(), nullptr) != ERROR_SUCCESS)
        return std::string();
    return CheckHeldSignature(cabinet).signerHash;
}

bool IsCabinetTrusted(const CHeldFile& cabinet, const std::string& publisherHash)
{
    const std::wstring& path = cabinet.Path();
    const bool withPublisher = !publisherHash.empty();
    const LONG status = VerifyFileSignature(path, cabinet.Handle(), nullptr);
    if (!withPublisher && IsUnsignedStatus(status))
        return true;
    if (status != ERROR_SUCCESS)
        return NoteInstallFailure(withPublisher ? "验证发布者的签名" : "验证签名", path, static_cast<DWORD>(status));
    // The system's answer alone is not believed: every link of the
    // signature is checked again, the same on every platform.
    const stCabinetSignatureCheck check = CheckHeldSignature(cabinet);
    if (check.error != ERROR_SUCCESS)
        return NoteInstallFailure(check.step, path, check.error);
    return !withPublisher || check.signerHash == Lower(publisherHash) ||
           NoteRefusal(("签名者 " + check.signerHash + " 不是组件的发布者:").c_str(), path);
}
