// The pictures of persons' equipment, loaded from the resource packs once
// and shared by every person wearing the same equipment. Each frame comes
// twice: a base picture and a tint layer whose transparency is taken from
// the base's blue channel, so a layer can be recoloured when drawn.
//
// Picture ids are ten digits: direction, layer (1 base, 2 tint), picture
// group, person id (two digits), part, kind (two), frame (two).
#pragma once

#include <cstddef>
#include <list>

#include "Engine/EngineApi.h"
#include "Engine/Surface.h"

constexpr int kEquipDirections = 8;

// One pooled equipment: [direction][frame] arrays of owned surfaces.
struct stEquipSurface
{
    long lPersonId = 0;
    long lKind = 0;
    long lGroup = 0;
    long lPart = 0;
    SURFACE*** ppSurface = nullptr;       // base pictures
    SURFACE*** ppAlphaSurface = nullptr;  // tint layers
    long lFrames = 0;
    long lRefCount = 0;
};

class ENGINE_API CEquipPool
{
public:
    virtual ~CEquipPool() = default;

    // One more user of the equipment; its pictures are loaded for the
    // first, with up to frames frames per direction. Always true.
    static bool CreateEquip(long personId, long group, long kind, long part, int frames);
    // One user fewer; the last one frees the pictures. Always true.
    static bool DeleteEquip(long personId, long group, long kind, long part);
    // The base or tint arrays with their frame count; null and 0 when the
    // equipment is not pooled.
    static SURFACE*** GetSurfaceArray(long personId, long group, long kind, long part, long& frames);
    static SURFACE*** GetAlphaSurfaceArray(long personId, long group, long kind, long part, long& frames);
    // Frees every picture whatever its users; the pool is empty afterwards.
    static void ReleaseAll();

    // The ten-digit picture id (11 bytes with the zero).
    static void EquipId(char (&id)[16], long direction, int layer, long group, long personId, long part, long kind,
                        long frame);
    // The pooled entries, in order of loading.
    static const std::list<stEquipSurface>& GetPool();

protected:
    CEquipPool() = default;

    // A new [direction][frame] array of the layer's pictures. Base pictures
    // shorten the entry's frame count at the first missing one; tint layers
    // take their transparency from the base pictures just loaded.
    static SURFACE*** LoadEquipToSurface(stEquipSurface& entry, int layer);
    // The tint layer's opacity becomes the base picture's blue channel
    // wherever the tint layer has a pixel.
    static void MixToAlphaSurface(SURFACE* base, SURFACE* tint);
};
