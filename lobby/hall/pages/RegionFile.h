// The region file of an installation, "<program folder>region\<id>\Region.xml":
// the addresses of the link keys (RegionCfg/LinkConfig/<key>) and the
// region's name (RegionCfg/Region/Name).
#pragma once

#include <string>

#include "hall/pages/PortalHosts.h"

// The address of the link key; the key's built-in page when the file has
// LinkConfig but no text for the key; empty when the file does not load or
// lacks RegionCfg or LinkConfig.
std::string ReadRegionLink(const std::string& programFolder, int regionId, const std::string& key,
                           const stPortalHosts& hosts);

// The region's display name; empty when anything on the way is missing.
std::string ReadRegionName(const std::string& programFolder, int regionId);

// The same for this installation's region (the hall record's REGION).
std::string GetRegionName();
