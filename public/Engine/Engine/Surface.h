// The engine's surface model: a two-dimensional array of RGB555 pixels with
// a kind (style), an optional attached surface and a clip rectangle. Six
// concrete classes derive from SURFACE; every blit reads the destination
// through its SURFACE_BITMAP block.
#pragma once

#include <cstdint>

#include "Engine/EngineApi.h"
#include "Engine/Pixel.h"

#if defined(_WIN32)
#  include <windef.h>
#else
// The Win32 rectangle: right and bottom exclusive.
struct RECT
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
#endif

class CFont;
class CVIEWMANAGE;

enum SURFACE_STYLE : int32_t
{
    SURFACE_STYLE_DIB = 0,
    SURFACE_STYLE_RLE = 1,
    SURFACE_STYLE_ALPHA = 2,
    SURFACE_STYLE_RLEMASK = 3,
    SURFACE_STYLE_DOUBLEALPHA = 5,
    SURFACE_STYLE_DLE = 7,
};

// Stored with the attached surface and handed back; the engine gives the
// values no meaning.
enum SURFACE_FLAG : int32_t
{
    SURFACE_FLAG_NONE = 0,
};

// The block of the row-table classes: header, row table, then the rows in
// the same allocation. rcClip decides where blits onto the surface write.
struct SURFACE_BITMAP
{
    int32_t nWidth;
    int32_t nHeight;
    int32_t nPitch;
    RECT rcClip;
    uint16_t* pRows[];  // nHeight entries; row y+1 starts nPitch bytes after row y
};

enum DRAW_FX_CODE : int32_t
{
    FX_FILL = 0,
    FX_TRANS = 1,
    FX_MOSAIC = 2,
    FX_MIRROR = 3,
    FX_MASK = 4,
    FX_ROTATE = 5,
    FX_SECOND_ALPHA = 6,
    FX_RECTFILL = 7,
    FX_ROTATE_COPY = 8,
};

struct DRAW_FX
{
    int32_t nEffect;   // DRAW_FX_CODE
    int32_t nWidth;    // FX_RECTFILL
    int32_t nHeight;   // FX_RECTFILL
    PIXEL clrFill;     // FX_FILL, FX_RECTFILL; low half of a 32-bit slot
    uint16_t nReserved;
    int32_t nAlpha;    // FX_TRANS: source opacity 0 (invisible) to 32 (opaque)
    int32_t nMosaic;   // FX_MOSAIC: block size in pixels
    float fAngle;      // FX_ROTATE, FX_ROTATE_COPY: radians
};
static_assert(sizeof(DRAW_FX) == 28, "DRAW_FX is seven 32-bit fields");

// [a][b] = a * b + 8, built by the first SURFACE constructor: two entries
// summed and shifted right by 5 give a rounded weighted average of two
// 5-bit channels.
extern "C" ENGINE_API unsigned short g_AlphaTable[33][33];

class ENGINE_API SURFACE
{
public:
    SURFACE(int width, int height);
    SURFACE(const SURFACE&) = delete;
    SURFACE& operator=(const SURFACE&) = delete;

    // The virtual operations, in the order of the engine's vtable.
    virtual ~SURFACE();
    virtual void* GetBitmap();
    virtual void SetAttachedSurface(SURFACE* surface, SURFACE_FLAG flag);
    virtual int Initialize() = 0;
    virtual void SetPixel(int x, int y, PIXEL colour) = 0;
    virtual PIXEL GetPixel(int x, int y) = 0;
    virtual void DrawTextA(int x, int y, PIXEL colour, char* text, CFont& font);
    virtual void DrawTextA(int x, int y, PIXEL colour, char* text);
    // The surface whose Blit is called is the source; dest receives it with
    // the source's top-left corner at (x, y).
    virtual void Blit(SURFACE* dest, int x, int y, DRAW_FX& fx) = 0;
    virtual void Blit(SURFACE* dest, int x, int y) = 0;
    virtual void Blit(SURFACE* dest, int sx, int sy, int dx, int dy, int w, int h) = 0;

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    SURFACE_STYLE GetStyle() const { return m_eStyle; }
    SURFACE_FLAG GetFlag() const { return m_eFlag; }
    SURFACE* GetAttachedSurface() const { return m_pAttached; }

    // Replaces the block pointer; the old block is not freed, the new one
    // becomes owned (freed with free()).
    void SetData(void* block);
    void GetClipper(RECT& clip);
    void SetClipper(const RECT& clip);

protected:
    friend class CVIEWMANAGE;

    int32_t m_nWidth;
    int32_t m_nHeight;
    SURFACE_FLAG m_eFlag = SURFACE_FLAG_NONE;
    SURFACE_STYLE m_eStyle = SURFACE_STYLE_DIB;
    SURFACE* m_pAttached = nullptr;
    CVIEWMANAGE* m_pOwner = nullptr;  // recorded by the view manager that made the surface
    void* m_pBitmap = nullptr;
};
