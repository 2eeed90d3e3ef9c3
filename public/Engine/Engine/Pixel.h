// One RGB555 colour: blue in bits 0-4, green 5-9, red 10-14. Bit 15 is the
// transparency mark; the engine's own colours never carry it.
#pragma once

#include "Engine/EngineApi.h"

// The colour that marks a transparent pixel in images, and what GetPixel
// answers outside a surface: magenta with the transparency mark.
constexpr unsigned short COLOR_KEY = 0xFC1F;

class ENGINE_API PIXEL
{
public:
    PIXEL() {}  // value left undefined, like a plain integer
    PIXEL(unsigned char r, unsigned char g, unsigned char b) { SetColor(r, g, b); }
    PIXEL(unsigned short value) : m_wColor(value) {}
    PIXEL(const PIXEL& other) = default;

    unsigned short GetColor() const { return m_wColor; }
    operator unsigned short() const { return m_wColor; }

    // Red includes the transparency mark: a marked pixel reads 32 more.
    unsigned char GetRed() const { return static_cast<unsigned char>(m_wColor >> 10); }
    unsigned char GetGreen() const { return (m_wColor >> 5) & 31; }
    unsigned char GetBlue() const { return m_wColor & 31; }

    void SetColor(unsigned char r, unsigned char g, unsigned char b)
    {
        m_wColor = static_cast<unsigned short>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    }
    void SetColor(unsigned short value) { m_wColor = value; }
    PIXEL& operator=(const PIXEL& other) = default;

private:
    unsigned short m_wColor;
};
