// Straightforward per-pixel forms of the blits, written from their
// definitions and independent of the library's row kernels and clipping:
// the tests and the benchmark compare the library against them.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace reference {

constexpr uint16_t kKey = 0xFC1F;

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> transparency;  // alpha images only

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h), transparency(pixels.size(), 0) {}
    uint16_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t& t(int x, int y) { return transparency[static_cast<size_t>(y) * width + x]; }
    uint8_t t(int x, int y) const { return transparency[static_cast<size_t>(y) * width + x]; }
};

struct Clip
{
    int left, top, right, bottom;
    // The clip as blits use it: inside the destination as well.
    bool Holds(const Image& dest, int x, int y) const
    {
        return x >= left && x < right && y >= top && y < bottom && x >= 0 && y >= 0 && x < dest.width &&
               y < dest.height;
    }
};

inline int R(uint16_t p) { return (p >> 10) & 31; }
inline int G(uint16_t p) { return (p >> 5) & 31; }
inline int B(uint16_t p) { return p & 31; }
inline uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

// FX_TRANS: 16-bit arithmetic modulo 65536, logical shifts.
inline uint16_t Translucent(uint16_t s, uint16_t d, int level)
{
    const unsigned lv = static_cast<uint16_t>(level);
    const unsigned k = lv <= 32 ? 32 - lv : 0;
    const unsigned r = ((((static_cast<unsigned>(d >> 5) - (s >> 5)) & 0xFFFF) * k + s) & 0xFFFF) & 0xFC00;
    const unsigned g = (((((static_cast<unsigned>(d & 0x3E0) - (s & 0x3E0)) & 0xFFFF) * k & 0xFFFF) >> 5) + (s & 0x3E0)) & 0x3E0;
    const unsigned b = (((((static_cast<unsigned>(d & 0x1F) - (s & 0x1F)) & 0xFFFF) * k & 0xFFFF) >> 5) + (s & 0x1F)) & 0x1F;
    return static_cast<uint16_t>(r | g | b);
}

// MixPixel: a weighted t / 32 against b, rounded to nearest.
inline uint16_t Mix(uint16_t a, uint16_t b, int t)
{
    if (a == b)
        return a;
    if (t == 0)
        return b;
    if (t == 32)
        return a;
    auto channel = [&](int ca, int cb) { return (t * ca + (32 - t) * cb + 16) / 32; };
    return Pack(channel(R(a), R(b)), channel(G(a), G(b)), channel(B(a), B(b)));
}

// BlendPixel: t = 0 gives s, t = 32 keeps d, else the truncated products.
inline uint16_t Blend(uint16_t s, uint16_t d, int t)
{
    if (t == 0)
        return s;
    if (t >= 32)
        return d;
    auto channel = [&](int cs, int cd) { return cd * t / 32 + cs * (32 - t) / 32; };
    return Pack(channel(R(s), R(d)), channel(G(s), G(d)), channel(B(s), B(d)));
}

// Source pixel (i, j) drawn at (x + i, y + j) wherever the clip holds it.
template <class Draw>
void ForEachDrawn(const Image& src, const Image& dest, const Clip& clip, int x, int y, Draw&& draw)
{
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            if (clip.Holds(dest, x + i, y + j))
                draw(i, j, x + i, y + j);
}

inline void PlainBlit(const Image& src, Image& dest, const Clip& clip, int x, int y)
{
    ForEachDrawn(src, dest, clip, x, y, [&](int i, int j, int dx, int dy) {
        if (!(src.at(i, j) & 0x8000))
            dest.at(dx, dy) = src.at(i, j);
    });
}

inline void TransBlit(const Image& src, Image& dest, const Clip& clip, int x, int y, int level, bool testMark = true)
{
    ForEachDrawn(src, dest, clip, x, y, [&](int i, int j, int dx, int dy) {
        if (!testMark || !(src.at(i, j) & 0x8000))
            dest.at(dx, dy) = Translucent(src.at(i, j), dest.at(dx, dy), level);
    });
}

inline void MirrorBlit(const Image& src, Image& dest, const Clip& clip, int x, int y)
{
    ForEachDrawn(src, dest, clip, x, y, [&](int i, int j, int dx, int dy) {
        const uint16_t p = src.at(src.width - 1 - i, j);
        if (p != kKey)
            dest.at(dx, dy) = p;
    });
}

// Blocks start at the first drawn pixel; partial blocks are not drawn.
inline void MosaicBlit(const Image& src, Image& dest, const Clip& clip, int x, int y, int n)
{
    int firstI = -1, firstJ = -1, lastI = -1, lastJ = -1;
    ForEachDrawn(src, dest, clip, x, y, [&](int i, int j, int, int) {
        if (firstI < 0)
            firstI = i, firstJ = j;
        lastI = i, lastJ = j;
    });
    if (firstI < 0)
        return;
    const int across = (lastI - firstI + 1) / n, down = (lastJ - firstJ + 1) / n;
    for (int j = 0; j < down * n; ++j)
        for (int i = 0; i < across * n; ++i)
        {
            const uint16_t p = src.at(firstI + i / n * n, firstJ + j / n * n);
            if (p != kKey)
                dest.at(x + firstI + i, y + firstJ + j) = p;
        }
}

// Copies where the mask's own image is not the key colour.
inline void MaskBlit(const Image& src, const Image& maskImage, Image& dest, const Clip& clip, int x, int y)
{
    ForEachDrawn(src, dest, clip, x, y, [&](int i, int j, int dx, int dy) {
        if (maskImage.at(i, j) != kKey)
            dest.at(dx, dy) = src.at(i, j);
    });
}

// The rectangle copy: a negative source corner moves the drawing instead
// of cutting it; the source size and the clip cut it. combine(s, d, t)
// gives the new destination pixel (by default the source pixel).
template <class Combine>
void RectangleBlit(const Image& src, Image& dest, const Clip& clip, int sx, int sy, int dx, int dy, int w, int h,
                   Combine&& combine)
{
    if (sx < 0)
        dx -= sx, sx = 0;
    if (sy < 0)
        dy -= sy, sy = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (sx + i < src.width && sy + j < src.height && clip.Holds(dest, dx + i, dy + j))
                dest.at(dx + i, dy + j) = combine(src.at(sx + i, sy + j), dest.at(dx + i, dy + j),
                                                  src.transparency.empty() ? 0 : src.t(sx + i, sy + j));
}

inline void RectangleCopy(const Image& src, Image& dest, const Clip& clip, int sx, int sy, int dx, int dy, int w, int h)
{
    RectangleBlit(src, dest, clip, sx, sy, dx, dy, w, h, [](uint16_t s, uint16_t, int) { return s; });
}

// Transparency bytes of the given plane (planes follow each other in
// src.transparency).
inline void AlphaBlit(const Image& src, Image& dest, const Clip& clip, int x, int y, int plane = 0)
{
    const size_t offset = static_cast<size_t>(plane) * src.pixels.size();
    ForEachDrawn(src, dest, clip, x, y, [&](int i, int j, int dx, int dy) {
        const int t = src.transparency[offset + static_cast<size_t>(j) * src.width + i];
        dest.at(dx, dy) = Blend(src.at(i, j), dest.at(dx, dy), t);
    });
}

// The rotated blit, stepping u and v along each row in 16.16 fixed point.
// Without transparency bytes the colour is written; with them it is
// composited (or copied with its transparency when copy is set). False
// when the rotated box misses the clip.
inline bool RotateBlit(const Image& src, bool withTransparency, Image& dest, const Clip& clip, int x, int y, float angle,
                       bool copy)
{
    const int w = src.width, h = src.height;
    const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
    const double X0 = x + w / 2.0 - (w * c + h * s) / 2, Y0 = y + h / 2.0 - (h * c - w * s) / 2;
    const double xs[4] = {X0, X0 + w * c, X0 + h * s, X0 + w * c + h * s};
    const double ys[4] = {Y0, Y0 - w * s, Y0 + h * c, Y0 - w * s + h * c};
    double left = xs[0], right = xs[0], top = ys[0], bottom = ys[0];
    for (int i = 1; i < 4; ++i)
    {
        left = std::fmin(left, xs[i]), right = std::fmax(right, xs[i]);
        top = std::fmin(top, ys[i]), bottom = std::fmax(bottom, ys[i]);
    }
    left = std::fmax(left, std::fmax(clip.left, 0)), right = std::fmin(right, std::fmin(clip.right, dest.width));
    top = std::fmax(top, std::fmax(clip.top, 0)), bottom = std::fmin(bottom, std::fmin(clip.bottom, dest.height));
    if (!(right - left > 0) || !(bottom - top > 0))
        return false;
    const int W = static_cast<int>(right - left), H = static_cast<int>(bottom - top);
    const int x0 = static_cast<int>(left + 0.5);
    const long long du = static_cast<long long>(c * 65536), dv = static_cast<long long>(s * 65536);
    auto tmix = [](int a, int b, int f) { return (a == b || f == 0) ? a : (f * b + (32 - f) * a + 16) / 32; };
    for (int r = 0; r < H; ++r)
    {
        const int yr = static_cast<int>(top + r + 0.5);
        long long u = static_cast<long long>(((x0 - X0) * c - (yr - Y0) * s) * 65536);
        long long v = static_cast<long long>(((x0 - X0) * s + (yr - Y0) * c) * 65536);
        for (int i = 0; i < W; ++i, u += du, v += dv)
        {
            const long long iu = u >> 16, iv = v >> 16;
            if (u < 0 || v < 0 || iu >= w - 1 || iv >= h - 1)
                continue;
            const int fx = static_cast<int>((u - iu * 65536) >> 11), fy = static_cast<int>((v - iv * 65536) >> 11);
            const int cu = static_cast<int>(iu), cv = static_cast<int>(iv);
            const uint16_t top2 = Mix(src.at(cu + 1, cv), src.at(cu, cv), fx);
            const uint16_t bottom2 = Mix(src.at(cu + 1, cv + 1), src.at(cu, cv + 1), fx);
            const uint16_t colour = Mix(bottom2, top2, fy);
            uint16_t& out = dest.at(x0 + i, yr);
            if (!withTransparency)
            {
                out = colour;
                continue;
            }
            const int t = tmix(tmix(src.t(cu, cv), src.t(cu + 1, cv), fx), tmix(src.t(cu, cv + 1), src.t(cu + 1, cv + 1), fx), fy);
            if (copy)
            {
                out = colour;
                if (!dest.transparency.empty())
                    dest.t(x0 + i, yr) = static_cast<uint8_t>(t);
            }
            else
            {
                out = Mix(colour, out, 32 - t);
            }
        }
    }
    return true;
}

// Random images for the tests and the benchmark.
class Random
{
public:
    explicit Random(uint32_t seed) : m_engine(seed) {}

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    uint16_t AnyPixel() { return static_cast<uint16_t>(Between(0, 0xFFFF)); }
    uint16_t Colour() { return static_cast<uint16_t>(Between(0, 0x7FFF)); }

    // Transparency bytes: mostly 0 or 32 in groups, so that the shortcuts of
    // the blend are taken too, else anything from 0 to 32.
    void Transparency(std::vector<uint8_t>& bytes)
    {
        for (size_t i = 0; i < bytes.size();)
        {
            const int kind = Between(0, 2);
            const int run = Between(1, 20);
            for (int n = 0; n < run && i < bytes.size(); ++n, ++i)
                bytes[i] = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 32 : Between(0, 32));
        }
    }

    // Any 16-bit values, so marked pixels and the key colour both occur.
    Image Noise(int w, int h)
    {
        Image image(w, h);
        for (auto& p : image.pixels)
        {
            const int kind = Between(0, 9);
            p = kind == 0 ? kKey : kind == 1 ? static_cast<uint16_t>(0x8000 | Colour()) : Colour();
        }
        return image;
    }

    // Unmarked colours in runs of random length separated by holes of the
    // key colour; some holes and runs are long.
    Image Sprite(int w, int h)
    {
        Image image(w, h);
        for (int y = 0; y < h; ++y)
        {
            bool opaque = Between(0, 1) == 1;
            for (int x = 0; x < w;)
            {
                const int run = Between(0, 9) == 0 ? Between(200, 700) : Between(1, 12);
                for (int i = 0; i < run && x < w; ++i, ++x)
                    image.at(x, y) = opaque ? Colour() : kKey;
                opaque = !opaque;
            }
        }
        return image;
    }

    Clip AnyClip(const Image& dest)
    {
        const int left = Between(-5, dest.width), top = Between(-5, dest.height);
        return Clip{left, top, Between(left, dest.width + 5), Between(top, dest.height + 5)};
    }

private:
    std::mt19937 m_engine;
};

}  // namespace reference
