// Surfaces shared by name: widgets, sprites and map objects that load the
// same image get one surface and count as its users.
#pragma once

#include <list>

#include "Engine/EngineApi.h"
#include "Engine/Surface.h"

struct stSurfaceEntry
{
    SURFACE* pSurface;   // owned
    char szName[128];
    int nRefCount;
};

class ENGINE_API CSurfaceManager
{
public:
    CSurfaceManager() = default;
    // Destroys every surface still recorded.
    virtual ~CSurfaceManager();
    CSurfaceManager(const CSurfaceManager&) = delete;
    CSurfaceManager& operator=(const CSurfaceManager&) = delete;

    // The surface of the name, loaded through the view manager the first
    // time (from the packs, or with bmpFile from a BMP file; styles 4 and 7
    // then mean a PSD or DLE pack image); each call counts one more user.
    // Null for names over 127 characters or when loading fails.
    SURFACE* CreateSurface(const char* name, unsigned long style, bool bmpFile);
    // By name: a count above 0 goes down by one and the surface stays
    // (false); only a call that finds it at 0 destroys it (true). The entry
    // at count 0 is revived by the next CreateSurface of the name.
    bool DeleteSurface(const char* name);
    // By surface: a count above 1 goes down by one (false); otherwise the
    // surface is destroyed (true).
    bool DeleteSurface(SURFACE* surface);
    bool IsHaveSurface(SURFACE* surface);

private:
    std::list<stSurfaceEntry>::iterator Find(const char* name);
    std::list<stSurfaceEntry>::iterator Find(SURFACE* surface);
    void Destroy(std::list<stSurfaceEntry>::iterator entry);

    std::list<stSurfaceEntry> m_Entries;  // in the order of loading
};

// The process's one manager, made on first use and destroyed when the
// library is unloaded.
ENGINE_API CSurfaceManager* GetSurfaceManager();
