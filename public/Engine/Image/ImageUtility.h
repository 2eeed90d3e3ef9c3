// Tools over packed images and 24-bit BMP files for game clients and their
// editors: recolouring and stamping packed images onto surfaces, a hit
// test, packing a BMP into a resource pack and cutting a BMP into cells.
#pragma once

#include "Engine/EngineApi.h"
#include "Engine/Surface.h"

class QRES;

// Every pixel of the packed image from RGB565 to RGB555, in place.
ENGINE_API void Color16To15(unsigned short* image);
// Recolours dst where the mark image has pixels: the mark picks one of the
// four textures (or white), dst's blue channel shades it.
ENGINE_API bool MarkMix(SURFACE* dst, unsigned short* mark, SURFACE* red, SURFACE* green, SURFACE* blue,
                        SURFACE* other);
// Paints the image at (x, y) over the opaque part of dst; its 0 pixels cut
// transparent holes.
ENGINE_API bool Burrow(SURFACE* dst, unsigned short* image, int x, int y);
// Whether a run of the image covers (x, y), its right neighbour included.
ENGINE_API bool ImagePointed(unsigned short* image, int ignored, int x, int y);
// The BMP file as a packed image, stored in the pack under id. False when
// the file cannot be read whole as a 24-bit BMP.
ENGINE_API bool AddBmpToPack(const char* path, QRES* res, char* id, char* pack, char* extra);
// Cuts the BMP into cells of the template's size, written as
// "<prefix>C00000.BMP" onward (the template's headers, the cell's pixels);
// the number of cells written, 0 when the sizes do not divide.
ENGINE_API int PartitionBmp(const char* bmpPath, const char* templatePath, const char* prefix);
