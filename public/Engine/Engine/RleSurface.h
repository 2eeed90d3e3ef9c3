// Run-length surfaces. RLESURFACE keeps only the opaque pixels of each row,
// in runs, and blits them plain or translucent; RLEMASKSURFACE keeps the
// runs alone, as the mask of a DIB surface's mask blit. Neither is ever a
// blit destination.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Engine/Surface.h"

// Block of an RLESURFACE: the row table, then the run words of all rows
// back to back (each control word followed by its pixels, each row ended
// by a 0 word).
struct RLE_BITMAP
{
    int32_t nWidth;
    int32_t nHeight;
    uint16_t* pRows[];
};

// Block of an RLEMASKSURFACE: the run words of all rows back to back,
// without pixels, following in the same allocation.
struct RLEMASK_BITMAP
{
    int32_t nWidth;
    int32_t nHeight;
    uint16_t* pRuns;
};

class ENGINE_API RLESURFACE : public SURFACE
{
public:
    RLESURFACE(int width, int height);

    // Does nothing: the surface is made by one of the encoding calls.
    int Initialize() override;
    // Encodes src's pixels over this surface's size; COLOR_KEY pixels (and
    // those outside src) are transparent. Only the first encoding counts.
    int Initialize(SURFACE* src);
    // Decodes the command words of a packed image (those after its width
    // and height); 0 when memory runs out.
    int Initialize(unsigned short* words);
    // The same, reading at most wordCount words.
    int Initialize(const unsigned short* words, size_t wordCount);

    void SetPixel(int x, int y, PIXEL colour) override;  // fatal
    PIXEL GetPixel(int x, int y) override;
    // FX_TRANS draws translucent; every other effect does nothing.
    void Blit(SURFACE* dest, int x, int y, DRAW_FX& fx) override;
    void Blit(SURFACE* dest, int x, int y) override;
    void Blit(SURFACE* dest, int sx, int sy, int dx, int dy, int w, int h) override;  // fatal

    // The number of empty rows at the top.
    int GetFirstLinePos();

protected:
    int32_t m_bInitialized = 0;

private:
    RLE_BITMAP* Block() const { return static_cast<RLE_BITMAP*>(m_pBitmap); }
    // Takes a newly encoded block; 0 when there is none.
    int Adopt(RLE_BITMAP* block);
    void TransBlit(SURFACE* dest, int x, int y, int level);
};

class ENGINE_API RLEMASKSURFACE : public SURFACE
{
public:
    RLEMASKSURFACE(int width, int height);

    int Initialize() override;  // does nothing
    void SetPixel(int x, int y, PIXEL colour) override;  // fatal
    // 0x7FFF inside a run, COLOR_KEY elsewhere.
    PIXEL GetPixel(int x, int y) override;
    void Blit(SURFACE* dest, int x, int y, DRAW_FX& fx) override;  // fatal
    void Blit(SURFACE* dest, int x, int y) override;  // fatal
    void Blit(SURFACE* dest, int sx, int sy, int dx, int dy, int w, int h) override;  // fatal

    // The first run word of row y, or null before the mask is made.
    const uint16_t* RowRuns(int y) const;

protected:
    friend class CVIEWMANAGE;

    // Encodes which of src's pixels are not COLOR_KEY; for the class and
    // the loaders that make masks.
    int Initialize(SURFACE* src);

    int32_t m_bInitialized = 0;

private:
    RLEMASK_BITMAP* Block() const { return static_cast<RLEMASK_BITMAP*>(m_pBitmap); }
};
