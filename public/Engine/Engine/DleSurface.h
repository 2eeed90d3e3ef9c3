// A DLE image in memory: each row is a list of segments, each with its
// pixels and one transparency byte per pixel (0 opaque to 32 clear), so
// wide transparent areas cost nothing. Never a blit destination.
#pragma once

#include <cstdint>

#include "Engine/Surface.h"

class ENGINE_API DLESURFACE : public SURFACE
{
public:
    // Allocates the header and an empty row table.
    DLESURFACE(int width, int height);
    ~DLESURFACE() override;

    // Does nothing and answers 0: the rows come with Initialize(data).
    int Initialize() override;
    // Reads one record per row: 0xFFFF for a row without pixels, or a byte
    // count n and n bytes of segments (x, n, n pixels, n transparency
    // bytes; 0xFEFE in place of x ends the row).
    int Initialize(unsigned char* data);

    // Replaces a pixel inside a segment; segments never grow.
    void SetPixel(int x, int y, PIXEL colour) override;
    // The segment's pixel; 0 (not COLOR_KEY) wherever there is none.
    PIXEL GetPixel(int x, int y) override;
    void Blit(SURFACE* dest, int x, int y, DRAW_FX& fx) override;  // fatal
    // Blends the segments over the destination.
    void Blit(SURFACE* dest, int x, int y) override;
    void Blit(SURFACE* dest, int sx, int sy, int dx, int dy, int w, int h) override;  // fatal

    // The pixel's t byte; 32 where there is no pixel.
    unsigned char GetAlphaPixel(int x, int y);
    // Stores t as it is (no conversion from opacity) where a pixel exists.
    void PutAlphaPixel(int x, int y, unsigned char t);
    // Every segment pixel takes the colour; transparency stays.
    void FillRect(const PIXEL& colour);

protected:
    int32_t m_bInitialized = 0;

private:
    SURFACE_BITMAP* Block() const { return static_cast<SURFACE_BITMAP*>(m_pBitmap); }
    void FreeRows();
    // The pixel and t byte of column x of row y; false where there is none.
    bool Locate(int x, int y, uint16_t*& pixel, uint8_t*& transparency) const;
};
