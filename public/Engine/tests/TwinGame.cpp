// A game built as game clients are, on the public headers and Engine.dll
// alone, for 64-bit and for 32-bit Windows: it blits surfaces, decodes a
// GIF and keeps a score table, and prints what came of each. Both builds
// must print the same lines (twin_game_expected.txt).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/DibSurface.h"
#include "GifBytes.h"
#include "Image/GifDecoder.h"
#include "Pack/Dbf.h"

namespace {

// FNV-1a over bytes, as a short fingerprint of what a step produced.
uint32_t Fingerprint(const std::vector<uint8_t>& bytes)
{
    // The FNV offset basis, which is also the result for no bytes at all. The product wraps modulo
    // 2^32, so the width of the build's pointers plays no part.
    uint32_t hash = 2166136261u;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 16777619u;
    return hash;
}

// Draws one small sprite in several ways over a pattern and prints a single fingerprint of the
// whole screen.
void Blits()
{
    DIBSURFACE screen(64, 48);
    DIBSURFACE sprite(20, 12);
    screen.Initialize();
    sprite.Initialize();
    // The largest value is 63 * 512 + 47 * 7 = 32585, so the top bit of a pixel stays clear.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            screen.SetPixel(x, y, PIXEL(static_cast<unsigned short>(x * 512 + y * 7)));
    // The products reach 228 and 220 at most and fit into a byte.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            sprite.SetPixel(x, y, PIXEL(static_cast<unsigned char>(x * 12), 200, static_cast<unsigned char>(y * 20)));
    sprite.Blit(&screen, 2, 3);
    // The braces zero the fields that are not set below.
    DRAW_FX half{};
    half.nEffect = FX_TRANS;
    half.nAlpha = 16;
    sprite.Blit(&screen, 30, 10, half);
    DRAW_FX mirror{};
    mirror.nEffect = FX_MIRROR;
    // From (50, 40) on, 14 of the 20 columns and 8 of the 12 rows fit on the screen.
    sprite.Blit(&screen, 50, 40, mirror);  // clipped at the right and bottom
    sprite.Blit(&screen, 4, 2, 10, 30, 12, 8);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const unsigned short colour = screen.GetPixel(x, y);
            // Split by value, low byte first, so the fingerprint does not depend on how the
            // surface lays out its rows.
            pixels.push_back(static_cast<uint8_t>(colour));
            pixels.push_back(static_cast<uint8_t>(colour >> 8));
        }
    std::printf("blits %08x\n", Fingerprint(pixels));
}

// LZW codes of minimum code size 2 that stay 3 bits wide: a clear code
// before every second colour index keeps the table from growing to 8.
std::vector<uint8_t> UncompressedLzw(const std::vector<uint8_t>& indices)
{
    // With this code size 0 to 3 are colours, 4 clears the table and 5 ends the data. The indices
    // 1, 0, 1 become 4, 1, 0, 4, 1, 5.
    std::vector<int> codes;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            codes.push_back(4);
        codes.push_back(indices[i]);
    }
    codes.push_back(5);
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        // A new code goes above the bits still waiting. The codes 4, 1, 0 give 4 + (1 << 3) = 0x0C
        // as the first byte, with one bit left over.
        bits |= static_cast<uint32_t>(code) << count;
        count += 3;
        while (count >= 8) {
            bytes.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    // The last byte is filled up with zero bits.
    if (count > 0)
        bytes.push_back(static_cast<uint8_t>(bits));
    return bytes;
}

void Gif()
{
    std::vector<uint8_t> indices;
    // The formula repeats 0, 0, 0, 1, 1, 1, so each row of six has a left half of 0 and a right
    // half of 1.
    for (int i = 0; i < 6 * 5; ++i)
        indices.push_back(static_cast<uint8_t>((i * 7 / 3) % 2));
    // The number of indices has to match the size of each image: 6 * 5 = 30 and 8 * 6 = 48.
    const std::vector<uint8_t> gif = fixture::GifBytes(8, 6, true)
                                         .Control()
                                         .Image(1, 1, 6, 5, UncompressedLzw(indices))
                                         .Control()
                                         .Image(0, 0, 8, 6, UncompressedLzw(std::vector<uint8_t>(48, 1)))
                                         .Finish();
    QGifDecoder decoder;
    if (!decoder.Open(gif.data(), gif.size())) {
        std::printf("gif refused\n");
        return;
    }
    std::printf("gif %s %ux%u, %d frames\n", decoder.m_szVersion, decoder.m_wScreenWidth, decoder.m_wScreenHeight,
                decoder.m_nFrameCount);
    for (int i = 0; i < decoder.m_nFrameCount; ++i) {
        const stGifFrame* frame = decoder.NextFrame();
        // One byte per pixel, in width * height bytes without padding.
        const std::vector<uint8_t> decoded(frame->pIndices,
                                           frame->pIndices + frame->wWidth * frame->wHeight);
        std::printf("  frame at (%u, %u) %ux%u, delay %d, indices %08x\n", frame->wLeft, frame->wTop,
                    frame->wWidth, frame->wHeight, frame->nDelay, Fingerprint(decoded));
    }
}

// An empty dBase III table with a name and a score field.
void WriteEmptyScoreTable(const char* path)
{
    // Bytes left at zero matter too: 4 to 7 hold the number of records, which is none yet.
    std::vector<uint8_t> header(32, 0);
    header[0] = 0x03;
    header[1] = 126;  // last changed 2026-12-17
    header[2] = 12;
    header[3] = 17;
    // The header, two field descriptors of 32 bytes and the end mark 0x0D make 97 bytes.
    const uint16_t headerSize = 32 + 2 * 32 + 1;
    // The leading byte of a record is its deletion flag, so a record has 17 bytes.
    const uint16_t recordSize = 1 + 10 + 6;
    header[8] = static_cast<uint8_t>(headerSize);
    header[9] = static_cast<uint8_t>(headerSize >> 8);
    header[10] = static_cast<uint8_t>(recordSize);
    header[11] = static_cast<uint8_t>(recordSize >> 8);
    const struct {
        const char* name;
        char type;
        uint8_t length;
    } fields[] = {{"NAME", 'C', 10}, {"SCORE", 'N', 6}};
    for (const auto& field : fields) {
        std::vector<uint8_t> descriptor(32, 0);
        // The name is padded by the zeros already in the descriptor.
        std::copy(field.name, field.name + std::char_traits<char>::length(field.name), descriptor.begin());
        descriptor[11] = static_cast<uint8_t>(field.type);
        descriptor[16] = field.length;
        header.insert(header.end(), descriptor.begin(), descriptor.end());
    }
    header.push_back(0x0D);
    header.push_back(0x1A);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anyone opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header.data()), header.size());
}

void Table()
{
    WriteEmptyScoreTable("score.dbf");
    {
        // The inner block ends the table's life before the file is read back below.
        DBF table("score.dbf", 1);
        if (!table.IsOpen()) {
            std::printf("table refused\n");
            return;
        }
        const struct {
            const char* name;
            double score;
        } rows[] = {{"玩家", 1200}, {"player2", 875}, {"第三名", 40}};
        for (const auto& row : rows) {
            // The writes that follow fill the record just appended.
            table.AppendBlank();
            table.Write("NAME", row.name);
            table.Write("SCORE", row.score);
        }
        std::printf("table %ld records\n", table.RecCount());
        for (bool more = table.GoTop(); more && !table.Eof(); more = table.Skip()) {
            // Ten bytes of the field and a terminating zero.
            char name[11] = {};
            long score = 0;
            table.Read(name, "NAME");
            table.Read(score, "SCORE");
            std::printf("  [%s] %ld\n", name, score);
        }
    }
    std::ifstream file("score.dbf", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The header's date is the day of the last change.
    std::vector<uint8_t> kept = bytes;
    // Cleared so that the fingerprint is the same on any day; the second bound covers a file
    // shorter than its header.
    for (size_t i = 1; i < 4 && i < kept.size(); ++i)
        kept[i] = 0;
    std::printf("  file %zu bytes %08x\n", bytes.size(), Fingerprint(kept));
}

} // namespace

int main()
{
    // The order of the steps is the order of the lines in the expected output.
    Blits();
    Gif();
    Table();
    return 0;
}
