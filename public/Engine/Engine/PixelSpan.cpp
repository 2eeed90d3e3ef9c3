// Eight pixels per step through GCC's portable vector types: SSE2 on
// x86-64, plain integer code where the target has no vector unit. The tail
// of fewer than eight pixels goes through the single-pixel forms.
#include "Engine/PixelSpan.h"

#include <algorithm>
#include <cstring>

#include "Engine/PixelMath.h"

#if defined(__SSE2__)
#  include <emmintrin.h>
#endif

namespace engine::span {
namespace {

typedef uint16_t Lanes __attribute__((vector_size(16)));
typedef uint8_t ByteLanes __attribute__((vector_size(8)));
constexpr int kLanes = 8;
constexpr unsigned kAllMarked = 0xFF;
constexpr uint64_t kAllClear = 0x2020202020202020ull;  // eight transparency bytes of 32

Lanes Load(const uint16_t* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(uint16_t* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// One bit per pixel that carries the transparency mark.
unsigned MarkedBits(Lanes v)
{
#if defined(__SSE2__)
    // The sign bits of the high bytes are the marks.
    const unsigned bytes = static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(v)));
    const unsigned high = bytes & 0xAAAA;
    if (high == 0 || high == 0xAAAA)
        return high ? kAllMarked : 0;
    unsigned bits = 0;
    for (int i = 0; i < kLanes; ++i)
        bits |= ((high >> (2 * i + 1)) & 1u) << i;
    return bits;
#else
    unsigned bits = 0;
    for (int i = 0; i < kLanes; ++i)
        bits |= static_cast<unsigned>(v[i] >> 15) << i;
    return bits;
#endif
}

// 0xFFFF in every lane whose pixel carries the mark.
Lanes MarkedLanes(Lanes v) { return -(v >> 15); }

Lanes Select(Lanes where, Lanes a, Lanes b) { return (a & where) | (b & ~where); }

}  // namespace

void CopyUnmarked(uint16_t* dst, const uint16_t* src, int n)
{
    int i = 0;
    for (; i + kLanes <= n; i += kLanes)
    {
        const Lanes s = Load(src + i);
        const unsigned marked = MarkedBits(s);
        if (marked == 0)
            Store(dst + i, s);
        else if (marked != kAllMarked)
            Store(dst + i, Select(MarkedLanes(s), Load(dst + i), s));
    }
    for (; i < n; ++i)
        if (!IsMarked(src[i]))
            dst[i] = src[i];
}

void Translucent(uint16_t* dst, const uint16_t* src, int n, uint16_t k, bool skipMarked)
{
    int i = 0;
    for (; i + kLanes <= n; i += kLanes)
    {
        const Lanes s = Load(src + i);
        if (skipMarked && MarkedBits(s) == kAllMarked)
            continue;
        const Lanes d = Load(dst + i);
        const Lanes r = ((((d >> 5) - (s >> 5)) * k) + s) & 0xFC00;
        const Lanes g = (((((d & 0x3E0) - (s & 0x3E0)) * k) >> 5) + (s & 0x3E0)) & 0x3E0;
        const Lanes b = (((((d & 0x1F) - (s & 0x1F)) * k) >> 5) + (s & 0x1F)) & 0x1F;
        const Lanes mixed = r | g | b;
        Store(dst + i, skipMarked ? Select(MarkedLanes(s), d, mixed) : mixed);
    }
    for (; i < n; ++i)
        if (!skipMarked || !IsMarked(src[i]))
            dst[i] = TranslucentPixel(src[i], dst[i], k);
}

void Blend(uint16_t* dst, const uint16_t* src, const uint8_t* transparency, int n)
{
    int i = 0;
    for (; i + kLanes <= n; i += kLanes)
    {
        uint64_t group;
        std::memcpy(&group, transparency + i, sizeof group);
        if (group == kAllClear)
            continue;
        const Lanes s = Load(src + i);
        if (group == 0)
        {
            Store(dst + i, s);
            continue;
        }
        ByteLanes bytes;
        std::memcpy(&bytes, transparency + i, sizeof bytes);
        const Lanes t = __builtin_convertvector(bytes, Lanes);
        const Lanes o = 32 - t;
        const Lanes d = Load(dst + i);
        const Lanes r = ((((d >> 10) & 31) * t >> 5) + (((s >> 10) & 31) * o >> 5)) & 31;
        const Lanes g = ((((d >> 5) & 31) * t >> 5) + (((s >> 5) & 31) * o >> 5)) & 31;
        const Lanes b = (((d & 31) * t >> 5) + ((s & 31) * o >> 5)) & 31;
        const Lanes blended = (r << 10) | (g << 5) | b;
        const Lanes opaque = (Lanes)(t == 0);
        const Lanes clear = (Lanes)(t >= 32);
        Store(dst + i, Select(opaque, s, Select(clear, d, blended)));
    }
    for (; i < n; ++i)
        dst[i] = BlendPixel(src[i], dst[i], transparency[i]);
}

void Fill(uint16_t* dst, uint16_t colour, int n)
{
    if (n > 0)
        std::fill_n(dst, n, colour);
}

}  // namespace engine::span
