// Characters rendered through GDI into a small memory bitmap made like the
// view manager's window, turned into one-colour glyphs.
#include <windows.h>

#include <cstring>
#include <vector>

#include "Engine/DisplayServices.h"
#include "Engine/GlyphCache.h"
#include "GdiObject.h"

static_assert(sizeof(LOGFONTA) == kLogFontBytes, "a narrow LOGFONT is 60 bytes");

namespace engine {

namespace {

// The engine font: "simsun" at 8 tenths of a point per pixel of font size,
// measured against the memory context.
HFONT CreateEngineFont(HDC reference, int fontSize)
{
    LOGFONTA description{};
    description.lfHeight = -MulDiv(8 * fontSize, GetDeviceCaps(reference, LOGPIXELSY), 720);
    description.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(description.lfFaceName, "simsun");
    return CreateFontIndirectA(&description);
}

// Each pixel that differs from the background is ink at full strength.
bool ReadCell(HDC memory, HBITMAP bitmap, const GlyphRequest& request, uint16_t* cell)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = request.width;
    info.bmiHeader.biHeight = -request.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(request.width) * request.height);
    if (GetDIBits(memory, bitmap, 0, request.height, pixels.data(), &info, DIB_RGB_COLORS) != request.height)
        return false;
    const uint32_t background = pixels[0];
    for (size_t i = 0; i < pixels.size(); ++i)
        cell[i] = pixels[i] == background ? COLOR_KEY : static_cast<uint16_t>(request.colour);
    return true;
}

}  // namespace

bool SystemRenderGlyph(const GlyphRequest& request, uint16_t* cell)
{
    HWND window = static_cast<HWND>(GetDisplayServices().mainWindow());
    HDC windowDc = window ? GetDC(window) : nullptr;
    if (!windowDc)
        return false;
    HDC memory = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, request.width, request.height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HFONT engineFont = request.callerFont ? nullptr : CreateEngineFont(memory, request.fontSize);
    HGDIOBJ oldFont = SelectObject(memory, request.callerFont ? static_cast<HFONT>(request.callerFont) : engineFont);

    // The context's own brush (white) over the whole cell: nothing in a new
    // bitmap is the magenta border.
    ExtFloodFill(memory, 0, 0, RGB(255, 0, 255), FLOODFILLBORDER);
    RECT box{0, 0, request.width - 1, request.height - 1};
    // No prefix processing: an ampersand is a character like any other.
    ::DrawTextA(memory, request.bytes, request.byteCount, &box, DT_LEFT | DT_TOP | DT_NOPREFIX);
    GdiFlush();
    const bool read = ReadCell(memory, bitmap, request, cell);

    SelectObject(memory, oldFont);
    if (engineFont)
        DeleteObject(engineFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, windowDc);
    return read;
}

bool ReadLogFont(CFont& font, uint8_t (&logFont)[kLogFontBytes], void*& handle)
{
    // Zeroed: the system may write the face name only up to its end, and
    // the whole description is the cache key.
    LOGFONTA description{};
    HGDIOBJ object = font.GetSafeHandle();
    if (!object || GetObjectA(object, sizeof description, &description) != sizeof description)
        return false;
    std::memcpy(logFont, &description, kLogFontBytes);
    handle = object;
    return true;
}

}  // namespace engine
