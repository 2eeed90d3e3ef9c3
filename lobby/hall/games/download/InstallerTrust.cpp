/*
 * Checks the file's signature first and its signer second, so a publisher hash can only narrow
 * what VerifyFileSignature already accepts.
 */
#include "download/InstallerTrust.h"

#include <wintrust.h>

#include <cctype>

#include "net/util/Authenticode.h"
#include "store/GameRegistry.h"

LONG CheckInstallerTrust(const std::wstring& path, const std::string& publisherHash)
{
    std::string signer;
    const LONG status = VerifyFileSignature(path, &signer);
    if (status != ERROR_SUCCESS || publisherHash.empty())
        return status;
    // Only the wanted hash is lowered; the signer is compared just as VerifyFileSignature wrote
    // it.
    std::string wanted = publisherHash;
    for (char& c : wanted)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return signer == wanted ? ERROR_SUCCESS : TRUST_E_SUBJECT_NOT_TRUSTED;
}

std::string LobbyPublisher()
{
    return CGameRegistry("vidudezo", 1).GetPublisher();
}
