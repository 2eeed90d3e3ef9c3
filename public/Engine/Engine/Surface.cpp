/*
 * Holds the state shared by the surface classes. The first constructor to run fills the alpha
 * table. The block pointer starts null, is set through SetData and is released with free() by the
 * destructor, so a block must come from malloc.
 */
#include "Engine/Surface.h"

#include <cstdlib>
#include <cstring>

#include "Engine/SurfaceBlock.h"

extern "C" ENGINE_API unsigned short g_AlphaTable[33][33];
unsigned short g_AlphaTable[33][33];

namespace {

bool s_bAlphaTableBuilt = false;

// The two 8s in a sum make 16, half of the 32 that the shift divides by: weight 32 on 31 and 0 on
// 0 gives (1000 + 8) >> 5 = 31.
void BuildAlphaTable()
{
    for (int a = 0; a <= 32; ++a)
        for (int b = 0; b <= 32; ++b)
            g_AlphaTable[a][b] = static_cast<unsigned short>(a * b + 8);
    s_bAlphaTableBuilt = true;
}

}  // namespace

SURFACE::SURFACE(int width, int height) : m_nWidth(width), m_nHeight(height)
{
    if (!s_bAlphaTableBuilt)
        BuildAlphaTable();
}

SURFACE::~SURFACE()
{
    std::free(m_pBitmap);
    m_pBitmap = nullptr;
}

void* SURFACE::GetBitmap()
{
    return m_pBitmap;
}

void SURFACE::SetAttachedSurface(SURFACE* surface, SURFACE_FLAG flag)
{
    // Only borrowed: the destructor does not delete it.
    m_pAttached = surface;
    m_eFlag = flag;
}

void SURFACE::DrawTextA(int, int, PIXEL, char*, CFont&) {}

void SURFACE::DrawTextA(int, int, PIXEL, char*) {}

void SURFACE::SetData(void* block)
{
    m_pBitmap = block;
}

// Only classes whose block starts with the row-table header have a clip
// rectangle; for the others, and before Initialize, these do nothing.
void SURFACE::GetClipper(RECT& clip)
{
    if (m_pBitmap && engine::HasRowTableHeader(m_eStyle))
        clip = static_cast<SURFACE_BITMAP*>(m_pBitmap)->rcClip;
}

void SURFACE::SetClipper(const RECT& clip)
{
    if (m_pBitmap && engine::HasRowTableHeader(m_eStyle))
        static_cast<SURFACE_BITMAP*>(m_pBitmap)->rcClip = clip;
}
