// The online-count list gamelist.xml: per game or room id the number of
// users online, and the total of the whole list. No Win32 here.
#pragma once

#include <map>

class TiXmlDocument;

struct stOnlineCount
{
    int id = 0;
    int count = 0;
};

struct stOnlineCounts
{
    // Kept across lists: an id missing from a newer list keeps its count.
    std::map<int, stOnlineCount> byId;
    int total = 0;
};

// Reads a gamelist root's children (attributes i and c) into the counts: a
// repeated id keeps the later count, the total adds every child. False,
// with the counts unchanged, when the root is not gamelist.
bool ReadOnlineCounts(const TiXmlDocument& document, stOnlineCounts& counts);
