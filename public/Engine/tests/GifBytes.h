// GIF89a streams written byte by byte for tests: a logical screen, graphic
// control extensions and images with the LZW data they are given.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fixture {

class GifBytes
{
public:
    // With a global table of black and white, or none.
    GifBytes(uint16_t screenWidth, uint16_t screenHeight, bool blackAndWhite)
        : m_gif{'G', 'I', 'F', '8', '9', 'a'}
    {
        Word(screenWidth);
        Word(screenHeight);
        m_gif.insert(m_gif.end(), {static_cast<uint8_t>(blackAndWhite ? 0x80 : 0), 0, 0});
        if (blackAndWhite)
            m_gif.insert(m_gif.end(), {0, 0, 0, 255, 255, 255});
    }

    // A control extension with a delay of 10 and no transparency.
    GifBytes& Control()
    {
        m_gif.insert(m_gif.end(), {0x21, 0xF9, 4, 0, 10, 0, 0, 0});
        return *this;
    }

    // An image of minimum code size 2, its data in sub-blocks of up to 255
    // bytes (none when it is empty).
    GifBytes& Image(uint16_t left, uint16_t top, uint16_t width, uint16_t height, const std::vector<uint8_t>& lzw,
                    bool interlaced = false)
    {
        m_gif.push_back(',');
        Word(left);
        Word(top);
        Word(width);
        Word(height);
        m_gif.insert(m_gif.end(), {static_cast<uint8_t>(interlaced ? 0x40 : 0), 2});
        for (size_t at = 0; at < lzw.size(); at += 255)
        {
            const size_t size = std::min<size_t>(255, lzw.size() - at);
            m_gif.push_back(static_cast<uint8_t>(size));
            m_gif.insert(m_gif.end(), lzw.begin() + at, lzw.begin() + at + size);
        }
        m_gif.push_back(0);
        return *this;
    }

    std::vector<uint8_t> Finish()
    {
        m_gif.push_back(';');
        return m_gif;
    }

private:
    void Word(uint16_t value)
    {
        m_gif.push_back(static_cast<uint8_t>(value));
        m_gif.push_back(static_cast<uint8_t>(value >> 8));
    }

    std::vector<uint8_t> m_gif;
};

}  // namespace fixture
