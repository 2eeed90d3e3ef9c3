// For tests against the test portal's TLS web bases (tests/portal/tls_certificate.py).
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <fstream>
#include <iterator>
#include <string>

#include "net/util/FileUtil.h"

// Trusts the portal's certificate authority of this run (written beside
// the program) for as long as it lives: a root of the machine in the test's
// own prefix, taken out again afterwards. Each change goes to the machine's
// registry store of roots, opened for it alone: Wine writes that store back
// when it is closed, and forgets a removal made through the system store.
class TrustedPortalAuthority
{
public:
    TrustedPortalAuthority()
    {
        std::ifstream file(GetAppFolder() + "portal-tls.der", std::ios::binary);
        const std::string der((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        m_authority = CertCreateCertificateContext(X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                                   static_cast<DWORD>(der.size()));
        HCERTSTORE roots = OpenMachineRoots();
        m_trusted = m_authority && roots &&
                    CertAddCertificateContextToStore(roots, m_authority, CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
        if (roots)
            CertCloseStore(roots, 0);
    }
    ~TrustedPortalAuthority()
    {
        HCERTSTORE roots = m_trusted ? OpenMachineRoots() : nullptr;
        if (roots) {
            if (PCCERT_CONTEXT added =
                    CertFindCertificateInStore(roots, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, m_authority, nullptr))
                CertDeleteCertificateFromStore(added);  // frees the found context too
            CertCloseStore(roots, 0);
        }
        if (m_authority)
            CertFreeCertificateContext(m_authority);
    }
    TrustedPortalAuthority(const TrustedPortalAuthority&) = delete;
    TrustedPortalAuthority& operator=(const TrustedPortalAuthority&) = delete;

    bool IsTrusted() const { return m_trusted; }

private:
    static HCERTSTORE OpenMachineRoots()
    {
        return CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    }

    PCCERT_CONTEXT m_authority = nullptr;
    bool m_trusted = false;
};
