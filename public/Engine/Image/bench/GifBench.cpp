// Decoding GIFs from memory: QGifDecoder (all frames at open) against
// giflib's DGifSlurp on the same bytes. For each file both sides run in
// turn for several rounds (the side that goes first alternates); prints
// each side's time per decode (min, median, max of the rounds) and the
// ratio of our time to giflib's in each round (min, median, max): at most 1
// means we take at most giflib's time.
#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Image/GifDecoder.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Memory
{
    const std::vector<unsigned char>* bytes;
    size_t at;
};

int ReadMemory(GifFileType* gif, GifByteType* out, int length)
{
    auto* memory = static_cast<Memory*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(length), memory->bytes->size() - memory->at);
    std::memcpy(out, memory->bytes->data() + memory->at, n);
    memory->at += n;
    return static_cast<int>(n);
}

bool DecodeWithGiflib(const std::vector<unsigned char>& bytes)
{
    Memory memory{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&memory, ReadMemory, &error);
    if (!gif)
        return false;
    const bool ok = DGifSlurp(gif) == GIF_OK;
    DGifCloseFile(gif, &error);
    return ok;
}

bool DecodeWithOurs(const std::vector<unsigned char>& bytes)
{
    QGifDecoder decoder;
    return decoder.Open(bytes.data(), bytes.size());
}

// Both decoders give the same frames (the files are not interlaced).
bool SameFrames(const std::vector<unsigned char>& bytes)
{
    Memory memory{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&memory, ReadMemory, &error);
    QGifDecoder decoder;
    bool same = gif && DGifSlurp(gif) == GIF_OK && decoder.Open(bytes.data(), bytes.size()) &&
                decoder.m_nFrameCount == gif->ImageCount;
    for (int i = 0; same && i < gif->ImageCount; ++i)
    {
        const stGifFrame* frame = decoder.NextFrame();
        const SavedImage& image = gif->SavedImages[i];
        same = frame->wWidth == image.ImageDesc.Width && frame->wHeight == image.ImageDesc.Height &&
               std::memcmp(frame->pIndices, image.RasterBits, size_t{frame->wWidth} * frame->wHeight) == 0;
    }
    if (gif)
        DGifCloseFile(gif, &error);
    return same;
}

// Seconds per decode of count decodes.
template <class Decode>
double TimeDecodes(Decode&& decode, const std::vector<unsigned char>& bytes, int count)
{
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        if (!decode(bytes))
        {
            std::fprintf(stderr, "decoding failed\n");
            std::exit(1);
        }
    return std::chrono::duration<double>(Clock::now() - start).count() / count;
}

struct Spread
{
    double min, median, max;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : LUMO_BENCH_GIFS;
    constexpr int kRounds = 15;
    std::printf("GIF decoding from memory, all frames: QGifDecoder against giflib's DGifSlurp,\n"
                "%d rounds each side in turn; ms per decode min/median/max; ratio = ours / giflib\n", kRounds);
    double worst = 0;
    for (const char* name : {"animation.gif", "photo.gif", "noise.gif"})
    {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.empty())
        {
            std::fprintf(stderr, "missing %s/%s\n", folder.c_str(), name);
            return 1;
        }
        if (!SameFrames(bytes))
        {
            std::fprintf(stderr, "%s: the decoders disagree\n", name);
            return 1;
        }
        // About a tenth of a second per side and round on an idle machine.
        const double once = TimeDecodes(DecodeWithGiflib, bytes, 1);
        const int count = std::max(1, static_cast<int>(0.1 / std::max(once, 1e-6)));
        std::vector<double> giflib, ours, ratio;
        for (int round = 0; round < kRounds; ++round)
        {
            double g, o;
            if (round % 2 == 0)
            {
                g = TimeDecodes(DecodeWithGiflib, bytes, count);
                o = TimeDecodes(DecodeWithOurs, bytes, count);
            }
            else
            {
                o = TimeDecodes(DecodeWithOurs, bytes, count);
                g = TimeDecodes(DecodeWithGiflib, bytes, count);
            }
            giflib.push_back(1000 * g);
            ours.push_back(1000 * o);
            ratio.push_back(o / g);
        }
        const Spread g = SpreadOf(giflib), o = SpreadOf(ours), r = SpreadOf(ratio);
        std::printf("  %-13s %8zu bytes  giflib %7.2f/%7.2f/%7.2f  ours %7.2f/%7.2f/%7.2f  ratio %.2f/%.2f/%.2f\n",
                    name, bytes.size(), g.min, g.median, g.max, o.min, o.median, o.max, r.min, r.median, r.max);
        worst = std::max(worst, r.median);
    }
    std::printf("  largest median ratio %.2f (goal: at most 1)\n", worst);
    return 0;
}
