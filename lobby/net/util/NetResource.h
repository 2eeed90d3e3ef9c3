// Resource ids of the network and common helpers (NetStrings.rc); the
// lobby program links that script.
#pragma once

#define IDS_MEMBER_TITLE_BASE 32786
#define IDS_MEMBER_GOLD 32787
#define IDS_MEMBER_PLATINUM 32788
#define IDS_MEMBER_GM 32789
