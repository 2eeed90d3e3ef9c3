// Decoding GIFs from memory: QGifDecoder (all frames at open) against
// giflib's DGifSlurp on the same bytes, each file alternately many times
// in one run. Prints giflib's time over ours (above 1: ours is faster).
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

// The fastest of several timings of count decodes, in seconds.
template <class Decode>
double Best(Decode&& decode, const std::vector<unsigned char>& bytes, int count)
{
    double best = 1e30;
    for (int round = 0; round < 5; ++round)
    {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i)
            if (!decode(bytes))
            {
                std::fprintf(stderr, "decoding failed\n");
                std::exit(1);
            }
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : LUMO_BENCH_GIFS;
    std::printf("GIF decoding from memory, all frames: giflib DGifSlurp time / QGifDecoder time\n");
    double giflibTotal = 0, oursTotal = 0;
    for (const char* name : {"animation.gif", "photo.gif"})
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
        const int count = 10;
        const double giflib = Best(DecodeWithGiflib, bytes, count);
        const double ours = Best(DecodeWithOurs, bytes, count);
        giflibTotal += giflib;
        oursTotal += ours;
        std::printf("  %-14s %7zu bytes  giflib %7.2f ms  ours %7.2f ms  ratio %.2f\n", name, bytes.size(),
                    1000 * giflib / count, 1000 * ours / count, giflib / ours);
    }
    std::printf("  both files: ratio %.2f (goal: at least 1)\n", giflibTotal / oursTotal);
    return 0;
}
