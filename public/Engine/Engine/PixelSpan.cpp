// Eight pixels per step through GCC's portable vector types: SSE2 on
// x86-64, plain integer code where the target has no vector unit. The tail
// of fewer than eight pixels goes through the single-pixel forms. The plain
// blit, the engine's busiest loop, also has wider forms for processors
// with AVX2 or AVX-512, chosen when it first runs.
#include "Engine/PixelSpan.h"

#include <algorithm>
#include <cstring>

#include "Engine/PixelMath.h"

#if defined(__SSE2__)
#  include <emmintrin.h>
#endif
#if defined(__x86_64__)
#  include <immintrin.h>
#  define ENGINE_WIDE_COPY 1
#endif

// The vector helpers below are local to this file, so the note that their
// calling convention differs without SSE (32-bit builds) does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace engine::span {
namespace {

typedef uint16_t Lanes __attribute__((vector_size(16)));
typedef uint8_t ByteLanes __attribute__((vector_size(8)));
constexpr int kLanes = 8;
constexpr unsigned kAllMarked = 0xAAAA;  // the sign bit of each pixel's high byte
constexpr uint64_t kAllClear = 0x2020202020202020ull;  // eight transparency bytes of 32

Lanes Load(const uint16_t* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(uint16_t* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// The transparency marks of eight pixels as the top bits of an integer:
// 0 when no pixel carries the mark, kAllMarked when every one does.
unsigned Marks(Lanes v)
{
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(v))) & kAllMarked;
#else
    unsigned marks = 0;
    for (int i = 0; i < kLanes; ++i)
        marks |= static_cast<unsigned>(v[i] >> 15) << (2 * i + 1);
    return marks;
#endif
}

// 0xFFFF in every lane whose pixel carries the mark.
Lanes MarkedLanes(Lanes v) { return -(v >> 15); }

Lanes Select(Lanes where, Lanes a, Lanes b) { return (a & where) | (b & ~where); }

#if defined(ENGINE_WIDE_COPY)
// 32 bytes per store; four registers are tested at once, so a picture
// without marks costs one test per 128 bytes.
__attribute__((target("avx2"))) int CopyUnmarkedWide(uint16_t* dst, const uint16_t* src, int n)
{
    constexpr int kWide = 16;  // pixels per 256-bit register
    const __m256i marks = _mm256_set1_epi16(static_cast<short>(0x8000));
    int i = 0;
    for (; i + 4 * kWide <= n; i += 4 * kWide)
    {
        __m256i s[4];
        for (int g = 0; g < 4; ++g)
            s[g] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + g * kWide));
        const __m256i any = _mm256_or_si256(_mm256_or_si256(s[0], s[1]), _mm256_or_si256(s[2], s[3]));
        const bool noneMarked = _mm256_testz_si256(any, marks);
        for (int g = 0; g < 4; ++g)
        {
            auto* out = reinterpret_cast<__m256i*>(dst + i + g * kWide);
            if (noneMarked || _mm256_testz_si256(s[g], marks))
                _mm256_storeu_si256(out, s[g]);
            else if (!_mm256_testc_si256(s[g], marks))  // some, not all, marked
                _mm256_storeu_si256(out, _mm256_blendv_epi8(s[g], _mm256_loadu_si256(out), _mm256_srai_epi16(s[g], 15)));
        }
    }
    return i;
}

// With AVX-512 a store writes 64 bytes and leaves the marked pixels out by
// itself.
__attribute__((target("avx512bw"))) int CopyUnmarkedWidest(uint16_t* dst, const uint16_t* src, int n)
{
    constexpr int kWidest = 32;  // pixels per 512-bit register
    const __m512i marks = _mm512_set1_epi16(static_cast<short>(0x8000));
    int i = 0;
    for (; i + 2 * kWidest <= n; i += 2 * kWidest)
    {
        const __m512i s0 = _mm512_loadu_si512(src + i), s1 = _mm512_loadu_si512(src + i + kWidest);
        const __mmask32 marked0 = _mm512_test_epi16_mask(s0, marks), marked1 = _mm512_test_epi16_mask(s1, marks);
        if ((marked0 | marked1) == 0)
        {
            _mm512_storeu_si512(dst + i, s0);
            _mm512_storeu_si512(dst + i + kWidest, s1);
            continue;
        }
        _mm512_mask_storeu_epi16(dst + i, static_cast<__mmask32>(~marked0), s0);
        _mm512_mask_storeu_epi16(dst + i + kWidest, static_cast<__mmask32>(~marked1), s1);
    }
    return i;
}

__attribute__((target("avx2"))) int CopyWide(uint16_t* dst, const uint16_t* src, int n)
{
    constexpr int kWide = 16;
    int i = 0;
    for (; i + kWide <= n; i += kWide)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
    return i;
}

// The last part of a run goes with a masked load and store: no pixel by
// pixel tail.
__attribute__((target("avx512bw"))) int CopyWidest(uint16_t* dst, const uint16_t* src, int n)
{
    constexpr int kWidest = 32;
    int i = 0;
    for (; i + kWidest <= n; i += kWidest)
        _mm512_storeu_si512(dst + i, _mm512_loadu_si512(src + i));
    if (i < n)
    {
        const __mmask32 rest = static_cast<__mmask32>((1u << (n - i)) - 1);
        _mm512_mask_storeu_epi16(dst + i, rest, _mm512_maskz_loadu_epi16(rest, src + i));
    }
    return n;
}

// The widest forms this processor has; null members for the plain ones.
WideCopyVariant ChooseWideCopies()
{
    if (__builtin_cpu_supports("avx512bw"))
        return {"AVX-512", CopyUnmarkedWidest, CopyWidest};
    if (__builtin_cpu_supports("avx2"))
        return {"AVX2", CopyUnmarkedWide, CopyWide};
    return {"SSE2", nullptr, nullptr};
}
#endif

const WideCopyVariant& WideCopies()
{
#if defined(ENGINE_WIDE_COPY)
    static const WideCopyVariant chosen = ChooseWideCopies();
#else
    static const WideCopyVariant chosen = {"plain", nullptr, nullptr};
#endif
    return chosen;
}

}  // namespace

void CopyUnmarked(uint16_t* dst, const uint16_t* src, int n)
{
    int i = 0;
    if (n >= 64 && WideCopies().copyUnmarked)
        i = WideCopies().copyUnmarked(dst, src, n);
    // Four groups per step: an image without marks is stored at full speed.
    for (; i + 4 * kLanes <= n; i += 4 * kLanes)
    {
        const Lanes s0 = Load(src + i), s1 = Load(src + i + kLanes);
        const Lanes s2 = Load(src + i + 2 * kLanes), s3 = Load(src + i + 3 * kLanes);
        if (Marks(s0 | s1 | s2 | s3) == 0)
        {
            Store(dst + i, s0);
            Store(dst + i + kLanes, s1);
            Store(dst + i + 2 * kLanes, s2);
            Store(dst + i + 3 * kLanes, s3);
            continue;
        }
        const Lanes groups[4] = {s0, s1, s2, s3};
        for (int g = 0; g < 4; ++g)
        {
            uint16_t* out = dst + i + g * kLanes;
            const unsigned marks = Marks(groups[g]);
            if (marks == 0)
                Store(out, groups[g]);
            else if (marks != kAllMarked)
                Store(out, Select(MarkedLanes(groups[g]), Load(out), groups[g]));
        }
    }
    for (; i + kLanes <= n; i += kLanes)
    {
        const Lanes s = Load(src + i);
        const unsigned marks = Marks(s);
        if (marks == 0)
            Store(dst + i, s);
        else if (marks != kAllMarked)
            Store(dst + i, Select(MarkedLanes(s), Load(dst + i), s));
    }
    for (; i < n; ++i)
        if (!IsMarked(src[i]))
            dst[i] = src[i];
}

std::vector<WideCopyVariant> WideCopyVariants()
{
    std::vector<WideCopyVariant> variants;
#if defined(ENGINE_WIDE_COPY)
    if (__builtin_cpu_supports("avx2"))
        variants.push_back({"AVX2", CopyUnmarkedWide, CopyWide});
    if (__builtin_cpu_supports("avx512bw"))
        variants.push_back({"AVX-512", CopyUnmarkedWidest, CopyWidest});
#endif
    return variants;
}

void Translucent(uint16_t* dst, const uint16_t* src, int n, uint16_t k, bool skipMarked)
{
    int i = 0;
    for (; i + kLanes <= n; i += kLanes)
    {
        const Lanes s = Load(src + i);
        if (skipMarked && Marks(s) == kAllMarked)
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

void Copy(uint16_t* dst, const uint16_t* src, int n)
{
    int i = 0;
    if (n >= 16 && WideCopies().copy)
    {
        i = WideCopies().copy(dst, src, n);
        if (i == n)
            return;
    }
    for (; i + 2 * kLanes <= n; i += 2 * kLanes)
    {
        const Lanes a = Load(src + i), b = Load(src + i + kLanes);
        Store(dst + i, a);
        Store(dst + i + kLanes, b);
    }
    if (i + kLanes <= n)
    {
        Store(dst + i, Load(src + i));
        i += kLanes;
    }
    if (i < n && n >= kLanes)
    {
        // The last group, overlapping pixels already copied.
        Store(dst + n - kLanes, Load(src + n - kLanes));
        return;
    }
    for (; i < n; ++i)
        dst[i] = src[i];
}

void Fill(uint16_t* dst, uint16_t colour, int n)
{
    if (n > 0)
        std::fill_n(dst, n, colour);
}

}  // namespace engine::span
