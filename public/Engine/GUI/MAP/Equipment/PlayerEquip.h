// One equipment layer of a person: the pooled pictures of its picture
// groups (player states) for eight directions, drawn plainly or recoloured.
#pragma once

#include "Engine/EngineApi.h"
#include "Engine/Pixel.h"
#include "Engine/Surface.h"

constexpr int kEquipGroups = 4;

class ENGINE_API CPlayerEquip
{
public:
    CPlayerEquip() = default;
    // The pictures stay in the pool.
    virtual ~CPlayerEquip() = default;
    CPlayerEquip(const CPlayerEquip&) = delete;
    CPlayerEquip& operator=(const CPlayerEquip&) = delete;

    // Draws frame of direction in group at (x, y): plainly while the colour
    // is 0, else recoloured (brighter with highlight). alpha is not used.
    // Nothing for a group, direction or frame without a picture.
    virtual void Show(SURFACE* target, long x, long y, long group, long direction, long frame, bool alpha,
                      bool highlight);

    // Takes the pictures of groups 1 and 0 (4 frames at most) from the pool.
    bool Init(long personId, long kind, long part, const PIXEL& colour);

    void SetCurColor(const PIXEL& colour) { m_CurColor = colour; }
    PIXEL GetCurColor() const { return m_CurColor; }
    long GetPersonId() const { return m_lPersonId; }
    long GetKind() const { return m_lKind; }
    long GetPart() const { return m_lPart; }
    // Group 0's frames, and the size of its first picture (0 without one).
    long GetFrameNumber() const { return m_Groups[0].lFrames; }
    int GetWidth() const;
    int GetHeight() const;

    // The colour as highlighted: each 5-bit channel c becomes c + 10 while
    // c * 8 is below 175, else 31.
    static PIXEL Highlight(PIXEL colour);

protected:
    // Fills the tint layer with the colour (keeping its transparency), then
    // blits the base picture and the tint layer over it. Always true.
    bool ChangeEquipColor(SURFACE* tint, SURFACE* base, PIXEL colour, SURFACE* target, long x, long y, bool highlight);

private:
    struct Group
    {
        SURFACE*** ppSurface = nullptr;       // the pool's, not owned
        SURFACE*** ppAlphaSurface = nullptr;  // the pool's, not owned
        long lFrames = 0;
    };

    SURFACE* FirstPicture() const;

    long m_lPersonId = 0;
    long m_lKind = 0;
    long m_lPart = 0;
    PIXEL m_CurColor{static_cast<unsigned short>(0)};
    Group m_Groups[kEquipGroups];
};
