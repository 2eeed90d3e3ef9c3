/*
 * Turns pixels into window regions by colour. Both functions feed small rectangles to
 * CRegionBuilder, which merges them in batches, and Take hands the result over.
 * CreateRegionFromBitmap collects the runs of pixels to keep, whereas CreateCornerRegion collects
 * the key-coloured pixels to cut and subtracts them from the full rectangle.
 */
#include "net/util/WindowRegion.h"

#include <algorithm>
#include <vector>

namespace {

// Collects one-pixel-high rectangles and ORs them into a region in batches:
// one region from a very long list would be slow to build.
class CRegionBuilder
{
public:
    ~CRegionBuilder()
    {
        if (m_region)
            DeleteObject(m_region);
    }

    void Add(const RECT& rect)
    {
        m_rects.push_back(rect);
        if (m_rects.size() == kBatch)
            Flush();
    }

    // The region built so far, owned by the caller; null when out of memory.
    HRGN Take()
    {
        // The last batch is usually short of kBatch, so it is merged here. With no rectangle added
        // at all the caller gets an empty region, not null.
        Flush();
        if (!m_region)
            m_region = CreateRectRgn(0, 0, 0, 0);
        HRGN region = m_region;
        // Ownership passes to the caller; left set, the destructor would delete the region under
        // it.
        m_region = nullptr;
        return region;
    }

private:
    static constexpr size_t kBatch = 2000;

    void Flush()
    {
        if (m_rects.empty())
            return;
        // ExtCreateRegion reads one block, the header with the rectangles directly behind it: 2000
        // rectangles of 16 bytes make 32000 bytes after the header.
        std::vector<BYTE> data(sizeof(RGNDATAHEADER) + m_rects.size() * sizeof(RECT));
        auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
        header->dwSize = sizeof(RGNDATAHEADER);
        header->iType = RDH_RECTANGLES;
        header->nCount = static_cast<DWORD>(m_rects.size());
        header->nRgnSize = static_cast<DWORD>(m_rects.size() * sizeof(RECT));
        // The bounds start from the first rectangle and grow by union until they enclose the whole
        // batch.
        SetRect(&header->rcBound, m_rects.front().left, m_rects.front().top,
                m_rects.front().right, m_rects.front().bottom);
        for (const RECT& rect : m_rects)
            UnionRect(&header->rcBound, &header->rcBound, &rect);
        std::copy(m_rects.begin(), m_rects.end(),
                  reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER)));
        m_rects.clear();

        HRGN part = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                    reinterpret_cast<RGNDATA*>(data.data()));
        if (!part)
            return;
        if (!m_region) {
            m_region = part;
        } else {
            // CombineRgn copies the result into m_region, so the part stays ours to delete; the
            // first part is kept as m_region itself.
            CombineRgn(m_region, m_region, part, RGN_OR);
            DeleteObject(part);
        }
    }

    std::vector<RECT> m_rects;
    HRGN m_region = nullptr;
};

struct ColourRange
{
    BYTE low, high;
    bool Contains(BYTE value) const { return value >= low && value <= high; }
};

ColourRange RangeOf(BYTE key, BYTE tolerance)
{
    // The sum is an int and is capped before the cast, which would otherwise wrap: key 250 with
    // tolerance 10 gives 250..255, not 250..4. Magenta as key and tolerance gives 255..255 for red
    // and blue and 0..0 for green.
    return {key, static_cast<BYTE>(std::min(key + tolerance, 255))};
}

} // namespace

HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance, const RECT* source)
{
    BITMAP info;
    if (!bitmap || GetObject(bitmap, sizeof info, &info) != sizeof info)
        return nullptr;
    RECT area = {0, 0, info.bmWidth, info.bmHeight};
    if (source)
        area = *source;
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return CreateRectRgn(0, 0, 0, 0);

    // A 32-bit top-down copy: rows from the top, pixels as B, G, R, unused.
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so its first row in memory is the top one and
    // the loop below can simply walk forward.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!copy)
        return nullptr;
    HDC copyDC = CreateCompatibleDC(nullptr);
    HDC sourceDC = CreateCompatibleDC(nullptr);
    HGDIOBJ oldCopy = SelectObject(copyDC, copy);
    HGDIOBJ oldSource = SelectObject(sourceDC, bitmap);
    BitBlt(copyDC, 0, 0, width, height, sourceDC, area.left, area.top, SRCCOPY);
    SelectObject(sourceDC, oldSource);
    SelectObject(copyDC, oldCopy);
    DeleteDC(sourceDC);
    DeleteDC(copyDC);
    // GDI may batch its calls; the flush makes sure the BitBlt has reached the section's memory
    // before bits is read directly.
    GdiFlush();

    const ColourRange red = RangeOf(GetRValue(key), GetRValue(tolerance));
    const ColourRange green = RangeOf(GetGValue(key), GetGValue(tolerance));
    const ColourRange blue = RangeOf(GetBValue(key), GetBValue(tolerance));
    auto transparent = [&](const BYTE* pixel) {
        return blue.Contains(pixel[0]) && green.Contains(pixel[1]) && red.Contains(pixel[2]);
    };

    CRegionBuilder builder;
    const BYTE* row = static_cast<const BYTE*>(bits);
    // Rows of 32-bit pixels are always DWORD-aligned, so the stride is exactly width * 4 with no
    // padding.
    for (int y = 0; y < height; ++y, row += width * 4) {
        int x = 0;
        while (x < width) {
            while (x < width && transparent(row + x * 4))
                ++x;
            int start = x;
            while (x < width && !transparent(row + x * 4))
                ++x;
            // One rectangle per run, its right edge exclusive: in a row of 8 where pixels 0, 1 and
            // 5 are transparent, the runs are 2..5 and 6..8. A row that ends in transparent pixels
            // leaves x == start and adds nothing.
            if (x > start)
                builder.Add(RECT{start, y, x, y + 1});
        }
    }
    DeleteObject(copy);
    return builder.Take();
}

HRGN CreateCornerRegion(HWND window, HDC skin)
{
    RECT bounds;
    GetWindowRect(window, &bounds);
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    HRGN region = CreateRectRgn(0, 0, width, height);
    if (!skin)
        return region;

    const int kCorner = 10;
    // In a window smaller than kCorner the second value is negative: a width of 6 gives -4, and
    // the loops clamp it to 0..5. The corner squares then overlap, and adding a pixel twice is
    // harmless because the builder ORs.
    const int lefts[] = {0, width - kCorner};
    const int tops[] = {0, height - kCorner};
    CRegionBuilder corners;
    for (int top : tops)
        for (int left : lefts)
            for (int y = std::max(top, 0); y < top + kCorner && y < height; ++y)
                for (int x = std::max(left, 0); x < left + kCorner && x < width; ++x)
                    if (GetPixel(skin, x, y) == kSkinKeyColour)
                        corners.Add(RECT{x, y, x + 1, y + 1});
    HRGN cut = corners.Take();
    if (cut) {
        CombineRgn(region, region, cut, RGN_DIFF);
        DeleteObject(cut);
    }
    return region;
}
