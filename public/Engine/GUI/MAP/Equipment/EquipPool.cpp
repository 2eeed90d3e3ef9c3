/*
 * Loads the pictures of each combination of person, group, kind and part once and shares them by
 * reference count. A new entry gets two arrays indexed by direction and frame: the base pictures,
 * then the tint pictures, whose transparency is derived from the base. The base load must come
 * first, because it settles the entry's frame count and leaves its array in the store for the tint
 * load. The last DeleteEquip or ReleaseAll frees the arrays, so pointers handed out by the getters
 * end there.
 */
#include "GUI/MAP/Equipment/EquipPool.h"

#include <cstdio>

#include "Engine/AlphaSurface.h"
#include "Engine/DleSurface.h"
#include "Engine/ViewManagerSlot.h"

namespace {

enum EquipLayer
{
    kBaseLayer = 1,
    kTintLayer = 2,
};

constexpr unsigned char kClear = 32;  // transparency byte of an invisible pixel

// Destroys the surfaces of both arrays and the arrays.
void FreeEntry(stEquipSurface& entry)
{
    for (SURFACE*** array : {entry.ppSurface, entry.ppAlphaSurface})
    {
        if (!array)
            continue;
        for (int d = 0; d < kEquipDirections; ++d)
        {
            // Relies on the entry's frame count covering every picture still held; the loader
            // destroys those beyond it.
            for (long f = 0; f < entry.lFrames; ++f)
                delete array[d][f];
            delete[] array[d];
        }
        delete[] array;
    }
    entry.ppSurface = entry.ppAlphaSurface = nullptr;
}

// The pool empties itself when the library is unloaded.
struct EquipPoolStore
{
    std::list<stEquipSurface> entries;
    SURFACE*** lastBase = nullptr;  // the base array being loaded, for its tint layers
    ~EquipPoolStore()
    {
        for (stEquipSurface& entry : entries)
            FreeEntry(entry);
    }
};

EquipPoolStore& Store()
{
    static EquipPoolStore store;
    return store;
}

std::list<stEquipSurface>::iterator Find(long personId, long group, long kind, long part)
{
    auto& entries = Store().entries;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->lPersonId == personId && it->lGroup == group && it->lKind == kind && it->lPart == part)
            return it;
    return entries.end();
}

SURFACE* LoadPicture(const char* id)
{
    CVIEWMANAGE* view = AfxGetViewManager();
    return view ? view->CreateSurfaceFromDLE(id) : nullptr;
}

}  // namespace

void CEquipPool::EquipId(char (&id)[16], long direction, int layer, long group, long personId, long part, long kind,
                         long frame)
{
    // Direction 3, layer 1, group 2, person 7, part 4, kind 5 and frame 12 give "3120740512". The
    // part comes before the kind here, unlike in the pool's other calls.
    std::snprintf(id, sizeof id, "%ld%d%ld%02ld%ld%02ld%02ld", direction, layer, group, personId, part, kind, frame);
}

const std::list<stEquipSurface>& CEquipPool::GetPool()
{
    return Store().entries;
}

bool CEquipPool::CreateEquip(long personId, long group, long kind, long part, int frames)
{
    auto found = Find(personId, group, kind, part);
    if (found != Store().entries.end())
    {
        // The frame count asked for is ignored here: the entry keeps the one its first load
        // settled. Each such call needs its own DeleteEquip.
        ++found->lRefCount;
        return true;
    }
    stEquipSurface entry;
    entry.lPersonId = personId;
    entry.lGroup = group;
    entry.lKind = kind;
    entry.lPart = part;
    entry.lFrames = frames > 0 ? frames : 0;
    entry.lRefCount = 1;
    entry.ppSurface = LoadEquipToSurface(entry, kBaseLayer);
    // Uses the frame count as the base load left it, possibly smaller than requested.
    entry.ppAlphaSurface = LoadEquipToSurface(entry, kTintLayer);
    // Pooled even when no picture was found; the entry then has 0 frames, and later calls do not
    // try to load it again.
    Store().entries.push_back(entry);
    return true;
}

bool CEquipPool::DeleteEquip(long personId, long group, long kind, long part)
{
    auto found = Find(personId, group, kind, part);
    if (found == Store().entries.end())
        return true;
    if (--found->lRefCount <= 0)
    {
        // Otherwise the store would keep pointing at an array that is about to be freed.
        if (Store().lastBase == found->ppSurface)
            Store().lastBase = nullptr;
        FreeEntry(*found);
        Store().entries.erase(found);
    }
    return true;
}

SURFACE*** CEquipPool::GetSurfaceArray(long personId, long group, long kind, long part, long& frames)
{
    auto found = Find(personId, group, kind, part);
    const bool pooled = found != Store().entries.end();
    // Always written, so a caller that loops over the frames does nothing for an entry that is not
    // pooled.
    frames = pooled ? found->lFrames : 0;
    return pooled ? found->ppSurface : nullptr;
}

SURFACE*** CEquipPool::GetAlphaSurfaceArray(long personId, long group, long kind, long part, long& frames)
{
    auto found = Find(personId, group, kind, part);
    const bool pooled = found != Store().entries.end();
    frames = pooled ? found->lFrames : 0;
    return pooled ? found->ppAlphaSurface : nullptr;
}

void CEquipPool::ReleaseAll()
{
    for (stEquipSurface& entry : Store().entries)
        FreeEntry(entry);
    Store().entries.clear();
    Store().lastBase = nullptr;
}

// Builds one layer's array, which the caller stores in the entry that will free it. Loading the
// base layer can lower the entry's frame count; a missing tint picture only leaves a null in its
// place.
SURFACE*** CEquipPool::LoadEquipToSurface(stEquipSurface& entry, int layer)
{
    // Remembered because the entry's count may shrink below, while the cleanup has to reach every
    // slot allotted.
    const long allotted = entry.lFrames;
    auto** array = new SURFACE**[kEquipDirections];
    // The slots start as null, so frames that are never loaded can be deleted harmlessly. At least
    // one slot is made even for 0 frames.
    for (int d = 0; d < kEquipDirections; ++d)
        array[d] = new SURFACE*[allotted > 0 ? allotted : 1]();
    if (layer == kBaseLayer)
        Store().lastBase = array;

    char id[16];
    for (int d = 0; d < kEquipDirections; ++d)
        for (long f = 0; f < entry.lFrames; ++f)
        {
            EquipId(id, d, layer, entry.lGroup, entry.lPersonId, entry.lPart, entry.lKind, f);
            SURFACE* picture = LoadPicture(id);
            array[d][f] = picture;
            // The first missing base picture shortens the whole entry. With 8 frames allotted, if
            // direction 0 loads all 8 and direction 1 lacks frame 5, the count becomes 5, later
            // directions load at most 5, and the cleanup destroys frames 5 to 7 of direction 0.
            if (layer == kBaseLayer && !picture)
            {
                // Every later direction loads fewer frames.
                entry.lFrames = f;
                break;
            }
            SURFACE*** base = Store().lastBase;
            if (layer == kTintLayer && picture && base && base[d][f])
                MixToAlphaSurface(base[d][f], picture);
        }

    // Earlier directions loaded frames that the count no longer reaches:
    // nothing would ever free them.
    for (int d = 0; d < kEquipDirections; ++d)
        for (long f = entry.lFrames; f < allotted; ++f)
        {
            delete array[d][f];
            array[d][f] = nullptr;
        }
    return array;
}

// Rewrites the tint's transparency from the blue channel of the base, pixel by pixel. The base is
// read at the tint's own coordinates, so both pictures must line up from the top left corner.
void CEquipPool::MixToAlphaSurface(SURFACE* base, SURFACE* tint)
{
    if (!base || !tint)
        return;
    const int style = tint->GetStyle();
    // Only these two styles are handled, and the casts below depend on this check; a tint of
    // another style stays unchanged.
    if (style != SURFACE_STYLE_ALPHA && style != SURFACE_STYLE_DLE)
        return;
    for (int y = 0; y < tint->GetHeight(); ++y)
        for (int x = 0; x < tint->GetWidth(); ++x)
        {
            const int blue = base->GetPixel(x, y).GetBlue();
            if (style == SURFACE_STYLE_ALPHA)
            {
                auto* alpha = static_cast<ALPHASURFACE*>(tint);
                // Invisible pixels are skipped in both styles, which keeps the tint's shape.
                if (static_cast<unsigned char>(alpha->GetAlphaPixel(x, y)) != kClear)
                    alpha->PutAlphaPixel(x, y, static_cast<char>(blue));
            }
            else
            {
                auto* dle = static_cast<DLESURFACE*>(tint);
                if (dle->GetAlphaPixel(x, y) != kClear)
                    dle->PutAlphaPixel(x, y, static_cast<unsigned char>(kClear - blue));
            }
        }
}
