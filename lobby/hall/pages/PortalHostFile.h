// The portal hosts of this installation: the defaults of stPortalHosts,
// each overridden by its key in the section [Hosts] of PortalHosts.ini
// beside the program (Shop, Portal, Payment, AvatarShow, Account,
// CrashReport, ProxyTest, ProxyTunnel, Watch, Registration, GameIntro). Read
// once, on first use.
#pragma once

#include <string>

#include "hall/pages/PortalHosts.h"

const stPortalHosts& PortalHosts();

// What window.external.rynrwf answers the portal's pages: [Web]
// ExternalAnswer of PortalHosts.ini, the portal's own answer by default.
std::string ReadWebExternalAnswer();
