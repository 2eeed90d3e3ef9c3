// Before a table room opens, its game's hall files (table layout, ranking,
// table pictures, further files the operator lists) are brought up to date
// from the web base's hallconfig/<game>/ folder into the game's
// "<default folder>\vidudezo\". Every failure is silent: the room opens
// with the files it has.
#pragma once

#include <string>

class CGameRegistry;
class CBoundedXmlDocument;
class TiXmlDocument;

// The user waits through the whole refresh before the room opens: its
// lists and every file share this one bound, whatever the server does.
struct stHallFileTimings
{
    unsigned long refreshMs = 30000;
};
extern stHallFileTimings g_HallFileTimings;

// Fetches the address as the portal's files are fetched (FetchPortalFile)
// and parses it into the document; false when either fails.
bool DownloadXmlToCache(CBoundedXmlDocument& document, const std::string& url);

// The refresh for the game; the server's highest version becomes the
// record's latest version. Nothing for a key that is no plain component
// name (a room without a game key among them).
void RefreshHallFiles(const std::string& webBase, const std::string& gameKey, CGameRegistry& game);
