// Whether a downloaded game installer may run: it must carry a signature
// that the system accepts and, when the lobby's record names a publisher,
// be signed with that publisher's certificate.
#pragma once

#include <windows.h>

#include <string>

// ERROR_SUCCESS when the installer may run; otherwise the reason as the
// system's status: WinVerifyTrust's answer for an unsigned or broken file,
// TRUST_E_SUBJECT_NOT_TRUSTED for a signature by another certificate.
LONG CheckInstallerTrust(const std::wstring& path, const std::string& publisherHash);

// The publisher configured in the lobby's own registry record (as the
// upgrade agent reads it); empty when none is.
std::string LobbyPublisher();
