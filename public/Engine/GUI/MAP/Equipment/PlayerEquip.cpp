/*
 * Draws one piece of equipment on a person from picture arrays that the pool shares among wearers.
 * Init registers the use and keeps the array pointers and frame counts per group; Show checks its
 * indexes against them, then blits the base picture alone or hands both layers to
 * ChangeEquipColor. The tint layer is shared too, so it is refilled with this object's colour just
 * before it is blitted.
 */
#include "GUI/MAP/Equipment/PlayerEquip.h"

#include "Engine/AlphaSurface.h"
#include "Engine/DleSurface.h"
#include "GUI/MAP/Equipment/EquipPool.h"

namespace {

constexpr int kEquipFrames = 4;

// The result stays within five bits: 21 gives 168, below 175, and becomes 31, while 22 gives 176
// and takes the fixed 31.
unsigned Brighter(unsigned channel)
{
    return channel * 8 < 175 ? channel + 10 : 31;
}

}  // namespace

bool CPlayerEquip::Init(long personId, long kind, long part, const PIXEL& colour)
{
    m_lPersonId = personId;
    m_lKind = kind;
    m_lPart = part;
    m_CurColor = colour;
    // Groups 2 and 3 keep their null arrays, so Show draws nothing for them.
    for (long group : {1L, 0L})
    {
        // Must come before the lookups, which give null and 0 for equipment that is not pooled.
        CEquipPool::CreateEquip(personId, group, kind, part, kEquipFrames);
        Group& pictures = m_Groups[group];
        pictures.ppSurface = CEquipPool::GetSurfaceArray(personId, group, kind, part, pictures.lFrames);
        pictures.ppAlphaSurface = CEquipPool::GetAlphaSurfaceArray(personId, group, kind, part, pictures.lFrames);
    }
    return true;
}

PIXEL CPlayerEquip::Highlight(PIXEL colour)
{
    // Without the mask, a bit above the five would make Brighter return 31 even for a dark red.
    const unsigned r = Brighter(colour.GetRed() & 31);
    const unsigned g = Brighter(colour.GetGreen());
    const unsigned b = Brighter(colour.GetBlue());
    return PIXEL(static_cast<unsigned short>(r << 10 | g << 5 | b));
}

void CPlayerEquip::Show(SURFACE* target, long x, long y, long group, long direction, long frame, bool, bool highlight)
{
    if (group < 0 || group >= kEquipGroups)
        return;
    const Group& pictures = m_Groups[group];
    if (!pictures.ppSurface || direction < 0 || direction >= kEquipDirections || frame < 0 ||
        frame >= pictures.lFrames)
        return;
    SURFACE* base = pictures.ppSurface[direction][frame];
    // Colour 0 means no recolouring, so highlight has no effect on this path.
    if (m_CurColor.GetColor() == 0)
    {
        if (base && target)
            base->Blit(target, static_cast<int>(x), static_cast<int>(y));
        return;
    }
    SURFACE* tint = pictures.ppAlphaSurface ? pictures.ppAlphaSurface[direction][frame] : nullptr;
    ChangeEquipColor(tint, base, m_CurColor, target, x, y, highlight);
}

bool CPlayerEquip::ChangeEquipColor(SURFACE* tint, SURFACE* base, PIXEL colour, SURFACE* target, long x, long y,
                                    bool highlight)
{
    // True does not mean drawn: with either layer missing, neither is blitted.
    if (!tint || !base || !target)
        return true;
    if (highlight)
        colour = Highlight(colour);
    // The style decides the cast, since each surface class has its own FillRect.
    if (tint->GetStyle() == SURFACE_STYLE_DLE)
        static_cast<DLESURFACE*>(tint)->FillRect(colour);
    else
        static_cast<ALPHASURFACE*>(tint)->FillRect(0, 0, 0, 0, colour);
    base->Blit(target, static_cast<int>(x), static_cast<int>(y));
    tint->Blit(target, static_cast<int>(x), static_cast<int>(y));
    return true;
}

SURFACE* CPlayerEquip::FirstPicture() const
{
    const Group& pictures = m_Groups[0];
    return pictures.ppSurface && pictures.lFrames > 0 ? pictures.ppSurface[0][0] : nullptr;
}

int CPlayerEquip::GetWidth() const
{
    SURFACE* picture = FirstPicture();
    return picture ? picture->GetWidth() : 0;
}

int CPlayerEquip::GetHeight() const
{
    SURFACE* picture = FirstPicture();
    return picture ? picture->GetHeight() : 0;
}
