// The portal hosts of this installation: the defaults of stPortalHosts,
// each overridden by its key in the section [Hosts] of PortalHosts.ini
// beside the program (Shop, Portal, Payment, AvatarShow, Account,
// CrashReport, ProxyTest, ProxyTunnel,
// Watch). Read once, on first use.
#pragma once

#include "hall/pages/PortalHosts.h"

const stPortalHosts& PortalHosts();
