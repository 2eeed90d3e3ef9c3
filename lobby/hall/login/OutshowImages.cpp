#include "hall/login/OutshowImages.h"

#include <cstdio>
#include <vector>

#include "net/util/PictureUtil.h"

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Adds the picture with magenta as its transparent colour. The mask is made
// here, comparing colours only: a decoded GIF is a 32-bit bitmap whose
// fourth byte makes the system's own colour match fail (measured under
// Wine), so the image list would draw the magenta.
void AddMasked(CImageList& images, const CBitmap& picture)
{
    BITMAP info = {};
    if (!picture.GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return;
    const int width = info.bmWidth, height = info.bmHeight;
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC screen = ::GetDC(nullptr);
    const bool read = ::GetDIBits(screen, picture, 0, static_cast<UINT>(height), pixels.data(), &format,
                                  DIB_RGB_COLORS) == height;
    if (!read) {
        ::ReleaseDC(nullptr, screen);
        return;
    }
    // Mask rows are whole 16-bit words; a set bit is transparent, and the
    // colour under it turns black so that drawing leaves the background.
    const size_t stride = static_cast<size_t>((width + 15) / 16 * 2);
    std::vector<BYTE> maskBits(stride * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            RGBQUAD& pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            if (RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue) != kTransparent)
                continue;
            maskBits[static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
            pixel = RGBQUAD{0, 0, 0, 0};
        }
    }
    HBITMAP colour = ::CreateCompatibleBitmap(screen, width, height);
    ::SetDIBits(screen, colour, 0, static_cast<UINT>(height), pixels.data(), &format, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    HBITMAP mask = ::CreateBitmap(width, height, 1, 1, maskBits.data());
    ::ImageList_Add(images, colour, mask);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
}

} // namespace

int COutshowImages::Load(const std::string& folder)
{
    constexpr UINT kFlags = ILC_COLOR24 | ILC_MASK;
    m_large.Create(32, 32, kFlags, 10, 10);
    m_small.Create(16, 16, kFlags, 10, 10);
    m_smallSpare.Create(16, 16, kFlags, 10, 10);
    int loaded = 0;
    for (; loaded < kMostFigures; ++loaded) {
        char name[32];
        std::snprintf(name, sizeof name, "outshow\\%d\\", loaded);
        CBitmap small, large;
        if (!LoadPictureFile(folder + name + "16.gif", small) || !LoadPictureFile(folder + name + "32.gif", large))
            break;
        AddMasked(m_small, small);
        AddMasked(m_large, large);
    }
    return loaded;
}
