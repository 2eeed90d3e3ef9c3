#include "Engine/RunEncoding.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int kFieldMax = 255;  // skip and count each fit in one byte

uint16_t ControlWord(int skip, int count)
{
    return static_cast<uint16_t>(skip << 8 | count);
}

// One row of the encoder: the state machine that turns a row of opaque and
// transparent pixels into control words.
class RowEncoder
{
public:
    RowEncoder(RunRows& out, const std::vector<uint16_t>& row, bool withPixels)
        : m_out(out), m_row(row), m_withPixels(withPixels)
    {
    }

    void Encode()
    {
        const int width = static_cast<int>(m_row.size());
        for (int x = 0; x < width; ++x)
        {
            const bool opaque = m_row[static_cast<size_t>(x)] != COLOR_KEY;
            if (x == 0)
                Start(opaque);
            else if (opaque)
                Opaque(x);
            else
                Transparent(x);
        }
        if (m_opaque && (m_skip || m_count))
            WriteRun(width);
        m_out.words.push_back(0);
    }

private:
    void Start(bool opaque)
    {
        m_opaque = opaque;
        m_count = opaque ? 1 : 0;
        m_skip = opaque ? 0 : 1;
    }

    void Opaque(int x)
    {
        if (!m_opaque)
        {
            m_opaque = true;
            m_count = 1;
            return;
        }
        if (++m_count == kFieldMax)
        {
            WriteRun(x + 1);
            m_skip = m_count = 0;
        }
    }

    void Transparent(int x)
    {
        if (!m_opaque)
        {
            if (++m_skip == kFieldMax)
            {
                m_out.words.push_back(ControlWord(kFieldMax, 0));
                m_skip = 0;
            }
            return;
        }
        if (m_skip || m_count)  // both 0 right after a run split at 255
            WriteRun(x);
        m_opaque = false;
        m_skip = 1;
        m_count = 0;
    }

    // The pending run, which ends before column end.
    void WriteRun(int end)
    {
        m_out.words.push_back(ControlWord(m_skip, m_count));
        if (m_withPixels)
            m_out.words.insert(m_out.words.end(), m_row.begin() + (end - m_count), m_row.begin() + end);
    }

    RunRows& m_out;
    const std::vector<uint16_t>& m_row;
    const bool m_withPixels;
    bool m_opaque = false;
    int m_skip = 0;
    int m_count = 0;
};

// The packed-image decoder: commands build a pending run (a skip, then a
// count of pixels) that is written out as control words when it ends.
// Pixels past the surface's width are dropped as they come, so a row never
// holds more than the width, whatever the commands' counts add up to; the
// columns still count them, so what follows lands where the words say.
class PackedDecoder
{
public:
    PackedDecoder(RunRows& out, int width, int height) : m_out(out), m_width(width), m_height(height) {}

    // False once every row of the surface is complete.
    bool Wanted() const { return m_rows < m_height; }

    void Skip(int n)
    {
        if (m_taken > 0)
            WriteRun();
        m_skip += n;
    }

    void Literal(const uint16_t* pixels, int n)
    {
        const int kept = Take(n);
        m_pixels.insert(m_pixels.end(), pixels, pixels + kept);
    }

    void Fill(uint16_t pixel, int n)
    {
        m_pixels.insert(m_pixels.end(), static_cast<size_t>(Take(n)), pixel);
    }

    void NextRow()
    {
        if (m_taken > 0)
            WriteRun();
        Drop();
        EndRow();
    }

    void SkipRows(int n)
    {
        Drop();
        for (int i = 0; i < n && Wanted(); ++i)
            EndRow();
    }

    void Finish()
    {
        Drop();
        while (Wanted())
            EndRow();
    }

private:
    // Adds n pixels to the pending run; returns how many of them lie
    // inside the row.
    int Take(int n)
    {
        const long long column = m_written + m_skip + m_taken;
        m_taken += n;
        return static_cast<int>(std::clamp<long long>(m_width - column, 0, n));
    }

    // Fields hold at most 255: a longer skip goes first in words of 255
    // columns, a longer count is split into runs of 255 pixels. A run that
    // lies wholly past the edge writes no words but still moves the column.
    void WriteRun()
    {
        m_written += m_skip + m_taken;
        if (!m_pixels.empty())
        {
            for (; m_skip > kFieldMax; m_skip -= kFieldMax)
                m_out.words.push_back(ControlWord(kFieldMax, 0));
            for (size_t done = 0; done < m_pixels.size();)
            {
                const size_t count = std::min<size_t>(m_pixels.size() - done, kFieldMax);
                m_out.words.push_back(ControlWord(static_cast<int>(m_skip), static_cast<int>(count)));
                m_out.words.insert(m_out.words.end(), m_pixels.begin() + static_cast<std::ptrdiff_t>(done),
                                   m_pixels.begin() + static_cast<std::ptrdiff_t>(done + count));
                done += count;
                m_skip = 0;
            }
        }
        Drop();
    }

    // Forgets the pending skip and run: the column goes back to the end of
    // the runs written.
    void Drop()
    {
        m_skip = 0;
        m_taken = 0;
        m_pixels.clear();
    }

    // The next row starts at column 0.
    void EndRow()
    {
        m_out.words.push_back(0);
        m_written = 0;
        ++m_rows;
        if (Wanted())
            m_out.rowStarts.push_back(m_out.words.size());
    }

    RunRows& m_out;
    const int m_width;
    const int m_height;
    int m_rows = 0;
    long long m_written = 0;  // the column after the runs written in this row
    long long m_skip = 0;     // the pending skip
    long long m_taken = 0;    // the pending run's pixels, those past the edge too
    std::vector<uint16_t> m_pixels;  // the pending run's pixels inside the row
};

}  // namespace

RunRows EncodeSurface(SURFACE& src, int width, int height, bool withPixels)
{
    RunRows out;
    std::vector<uint16_t> row(static_cast<size_t>(std::max(width, 0)));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const bool inside = x < src.GetWidth() && y < src.GetHeight();
            row[static_cast<size_t>(x)] = inside ? static_cast<uint16_t>(src.GetPixel(x, y)) : COLOR_KEY;
        }
        out.rowStarts.push_back(out.words.size());
        RowEncoder(out, row, withPixels).Encode();
    }
    return out;
}

RunRows DecodePackedImage(const uint16_t* commands, size_t wordCount, int width, int height)
{
    RunRows out;
    if (height <= 0)
        return out;
    out.rowStarts.push_back(0);
    PackedDecoder decoder(out, std::max(width, 0), height);
    size_t at = 0;
    while (decoder.Wanted() && at < wordCount)
    {
        const uint16_t command = commands[at++];
        const int n = command & 0x0FFF;
        const size_t available = wordCount - at;
        switch (command >> 12)
        {
        case 0x0:
            decoder.Skip(n);
            break;
        case 0x1:
            if (static_cast<size_t>(n) > available)
            {
                at = wordCount;  // the pixels are cut off: the image ends here
                break;
            }
            decoder.Literal(commands + at, n);
            at += static_cast<size_t>(n);
            break;
        case 0x2:
            if (available < 1)
                break;
            decoder.Fill(commands[at++], n);
            break;
        case 0x4:
            decoder.SkipRows(n);
            break;
        case 0x8:
            decoder.NextRow();
            break;
        case 0xF:
            at = wordCount;
            break;
        default:  // no words, no effect
            break;
        }
    }
    decoder.Finish();
    return out;
}

}  // namespace engine
