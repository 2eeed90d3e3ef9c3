// Moving test images in and out of the library's surfaces.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "Engine/AlphaSurface.h"
#include "Engine/DibSurface.h"
#include "PixelReference.h"

namespace fixture {

using reference::Clip;
using reference::Image;

inline uint8_t* TransparencyRow(SURFACE& surface, int y, int plane = 0)
{
    auto* block = static_cast<SURFACE_BITMAP*>(surface.GetBitmap());
    return reinterpret_cast<uint8_t*>(block->pRows[y] + block->nWidth) + plane * block->nWidth;
}

inline std::unique_ptr<DIBSURFACE> MakeDib(const Image& image)
{
    auto surface = std::make_unique<DIBSURFACE>(image.width, image.height);
    surface->Initialize();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            surface->SetPixel(x, y, image.at(x, y));
    return surface;
}

// Pixels and first-plane transparency bytes as the image holds them.
inline std::unique_ptr<ALPHASURFACE> MakeAlpha(const Image& image)
{
    auto surface = std::make_unique<ALPHASURFACE>(image.width, image.height);
    surface->Initialize();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            surface->SetPixel(x, y, image.at(x, y));
            TransparencyRow(*surface, y)[x] = image.t(x, y);
        }
    return surface;
}

inline Image ReadBack(SURFACE& surface, bool withTransparency = false)
{
    Image image(surface.GetWidth(), surface.GetHeight());
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            image.at(x, y) = surface.GetPixel(x, y);
            if (withTransparency)
                image.t(x, y) = TransparencyRow(surface, y)[x];
        }
    return image;
}

inline void SetClip(SURFACE& surface, const Clip& clip)
{
    surface.SetClipper(RECT{clip.left, clip.top, clip.right, clip.bottom});
}

// One random blit: a noisy source and destination (marked pixels and the
// key colour included), a random clip rectangle (also reaching past the
// destination) and a position partly or wholly outside.
struct Case
{
    Image src;
    Image dest;
    Clip clip;
    int x;
    int y;
};

inline Case RandomCase(reference::Random& random)
{
    Case c;
    c.src = random.Noise(random.Between(1, 100), random.Between(1, 30));
    c.dest = random.Noise(random.Between(1, 120), random.Between(1, 40));
    c.clip = random.AnyClip(c.dest);
    c.x = random.Between(-c.src.width - 2, c.dest.width + 2);
    c.y = random.Between(-c.src.height - 2, c.dest.height + 2);
    return c;
}

// An image of one colour.
inline Image Filled(int width, int height, uint16_t colour)
{
    Image image(width, height);
    std::fill(image.pixels.begin(), image.pixels.end(), colour);
    return image;
}

inline DRAW_FX Effect(int code)
{
    DRAW_FX fx{};
    fx.nEffect = code;
    return fx;
}

// The first differing pixel, for a readable failure.
inline std::string FirstDifference(const Image& expected, const Image& actual)
{
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (expected.at(x, y) != actual.at(x, y))
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
                       std::to_string(expected.at(x, y)) + ", got " + std::to_string(actual.at(x, y));
    return "";
}

}  // namespace fixture
