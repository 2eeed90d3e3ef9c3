/*
 * Keeps a list of named surfaces with user counts, so that repeated requests for a name share one
 * surface. A request searches the list first and goes to the view manager only on a miss; a
 * release lowers the count or destroys the surface together with its entry. The list owns the
 * surfaces, so callers give them back through DeleteSurface and don't delete them.
 */
#include "Image/SurfaceManager.h"

#include <cstring>

#include "Engine/ViewManage.h"
#include "Engine/ViewManagerSlot.h"

namespace {

// One less than the size of szName, which leaves room for the terminating zero that strcpy writes.
constexpr size_t kMaxName = 127;

bool NameFits(const char* name)
{
    return name && std::strlen(name) <= kMaxName;
}

}  // namespace

CSurfaceManager::~CSurfaceManager()
{
    for (stSurfaceEntry& entry : m_Entries)
        delete entry.pSurface;
}

SURFACE* CSurfaceManager::CreateSurface(const char* name, unsigned long style, bool bmpFile)
{
    if (!NameFits(name))
        return nullptr;
    const auto known = Find(name);
    if (known != m_Entries.end())
    {
        // A hit ignores style and bmpFile: the surface stays as its first load made it.
        ++known->nRefCount;
        return known->pSurface;
    }

    CVIEWMANAGE* view = AfxGetViewManager();
    if (!view)
        return nullptr;
    // For bmpFile the style picks the loader; a PSD surface is then created with the alpha style.
    const auto surfaceStyle = static_cast<SURFACE_STYLE>(style);
    SURFACE* surface;
    if (!bmpFile)
        surface = view->CreateSurface(name, surfaceStyle, false);
    else if (surfaceStyle == SURFACE_STYLE_PSD)
        surface = view->CreateSurfaceFromPSD(name, SURFACE_STYLE_ALPHA);
    else if (surfaceStyle == SURFACE_STYLE_DLE)
        surface = view->CreateSurfaceFromDLE(name);
    else
        surface = view->LoadBMP(name, surfaceStyle);
    // A failed load records nothing, so the next call with the name tries again.
    if (!surface)
        return nullptr;

    stSurfaceEntry entry{surface, {}, 1};
    std::strcpy(entry.szName, name);
    m_Entries.push_back(entry);
    return surface;
}

bool CSurfaceManager::DeleteSurface(const char* name)
{
    if (!NameFits(name))
        return false;
    const auto entry = Find(name);
    if (entry == m_Entries.end())
        return false;
    // After one CreateSurface, the first call here takes the count from 1 to 0 and the second
    // destroys; by pointer, the first call already destroys.
    if (entry->nRefCount > 0)
    {
        --entry->nRefCount;
        return false;
    }
    Destroy(entry);
    return true;
}

bool CSurfaceManager::DeleteSurface(SURFACE* surface)
{
    const auto entry = surface ? Find(surface) : m_Entries.end();
    if (entry == m_Entries.end())
        return false;
    if (entry->nRefCount > 1)
    {
        --entry->nRefCount;
        return false;
    }
    Destroy(entry);
    return true;
}

bool CSurfaceManager::IsHaveSurface(SURFACE* surface)
{
    return surface && Find(surface) != m_Entries.end();
}

std::list<stSurfaceEntry>::iterator CSurfaceManager::Find(const char* name)
{
    // The comparison is case-sensitive, so spellings that differ in case get separate entries.
    for (auto entry = m_Entries.begin(); entry != m_Entries.end(); ++entry)
        if (std::strcmp(entry->szName, name) == 0)
            return entry;
    return m_Entries.end();
}

std::list<stSurfaceEntry>::iterator CSurfaceManager::Find(SURFACE* surface)
{
    for (auto entry = m_Entries.begin(); entry != m_Entries.end(); ++entry)
        if (entry->pSurface == surface)
            return entry;
    return m_Entries.end();
}

void CSurfaceManager::Destroy(std::list<stSurfaceEntry>::iterator entry)
{
    delete entry->pSurface;
    m_Entries.erase(entry);
}

CSurfaceManager* GetSurfaceManager()
{
    static CSurfaceManager manager;
    return &manager;
}
