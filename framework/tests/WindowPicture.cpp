/*
 * Copies a window's pixels through GDI into memory once, in the constructor; reading a colour,
 * measuring contrast and saving then work on that copy and not on the live window. If the copy
 * fails, the rows stay empty, and those calls answer with CLR_INVALID, 0 and false. Apart from
 * that, it runs a thread's messages for a time and starts delayed actions from thread timers,
 * which need a message loop on the calling thread to fire.
 */
#include "WindowPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
// Rows of a 24-bit bitmap are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes,
// rounded up to 16.
int RowBytes(int width)
{
    return (width * 3 + 3) & ~3;
}
}  // namespace

WindowPicture::WindowPicture(HWND window)
{
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    m_width = rect.right - rect.left;
    m_height = rect.bottom - rect.top;
    if (m_width <= 0 || m_height <= 0)
        return;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_width;
    // A positive height makes the rows bottom-up, which Pixel and Save both rely on.
    info.bmiHeader.biHeight = m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC windowDC = ::GetWindowDC(window);
    HDC memoryDC = ::CreateCompatibleDC(windowDC);
    HBITMAP dib = ::CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib) {
        HGDIOBJ old = ::SelectObject(memoryDC, dib);
        ::BitBlt(memoryDC, 0, 0, m_width, m_height, windowDC, 0, 0, SRCCOPY);
        ::GdiFlush();
        // GDI may batch its drawing, so the flush has to come before the bits are read. They are
        // copied because deleting the bitmap frees them.
        const auto* first = static_cast<const unsigned char*>(bits);
        m_rows.assign(first, first + static_cast<size_t>(RowBytes(m_width)) * m_height);
        ::SelectObject(memoryDC, old);
        ::DeleteObject(dib);
    }
    ::DeleteDC(memoryDC);
    ::ReleaseDC(window, windowDC);
}

COLORREF WindowPicture::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_rows.empty())
        return CLR_INVALID;
    // The top row is stored last: with a height of 100, y = 0 reads row 99. The bytes of a pixel
    // lie blue, green, red, hence the reversed order below.
    const unsigned char* p = &m_rows[static_cast<size_t>(m_height - 1 - y) * RowBytes(m_width) + x * 3];
    return RGB(p[2], p[1], p[0]);
}

int WindowPicture::InkContrast(const RECT& area) const
{
    // The weights add up to 1000, so the result stays within 0 to 255.
    auto brightness = [](COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; };
    std::map<COLORREF, int> counts;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (const COLORREF c = Pixel(x, y); c != CLR_INVALID)
                ++counts[c];
    if (counts.empty())
        return 0;
    // On a tie the lowest colour value wins, since the map is sorted and max_element keeps the
    // first.
    const COLORREF background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                    return a.second < b.second;
                                })->first;
    // Black text on RGB(200, 200, 200) gives 200; an area of one colour gives 0.
    int farthest = 0;
    for (const auto& entry : counts)
        farthest = std::max(farthest, std::abs(brightness(entry.first) - brightness(background)));
    return farthest;
}

RECT WindowPicture::AreaOf(HWND window, HWND child)
{
    RECT frame = {}, area = {};
    ::GetWindowRect(window, &frame);
    // The client rectangle starts at 0, 0 and must be mapped to the screen first, while a child's
    // window rectangle is there already. Taking off the frame's corner then gives picture
    // coordinates: a child at 130 in a window at 100 lies at 30.
    if (child == window) {
        ::GetClientRect(window, &area);
        ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
    } else {
        ::GetWindowRect(child, &area);
    }
    ::OffsetRect(&area, -frame.left, -frame.top);
    return area;
}

bool WindowPicture::Save(const std::string& name) const
{
    if (m_rows.empty())
        return false;
    ::CreateDirectoryA("pictures", nullptr);
    // The folder may exist already, so the result of creating it is ignored; a folder that can't
    // be used shows up here.
    FILE* file = std::fopen(("pictures\\" + name).c_str(), "wb");
    if (!file)
        return false;
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = m_width;
    header.biHeight = m_height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<DWORD>(m_rows.size());
    BITMAPFILEHEADER fileHeader = {};
    fileHeader.bfType = 0x4D42;  // "BM"
    // The pixels follow the two headers directly, at 14 + 40 = 54 bytes, and m_rows already has
    // the row layout of the format.
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + header.biSizeImage;
    bool ok = std::fwrite(&fileHeader, sizeof fileHeader, 1, file) == 1 &&
              std::fwrite(&header, sizeof header, 1, file) == 1 &&
              std::fwrite(m_rows.data(), m_rows.size(), 1, file) == 1;
    // Closing comes first in the condition so that it happens even after a failed write, and it
    // catches errors in flushing the buffer.
    return std::fclose(file) == 0 && ok;
}

void PumpMessages(DWORD milliseconds)
{
    const DWORD end = ::GetTickCount() + milliseconds;
    // The queue is emptied at least once, even for 0 milliseconds. The signed difference keeps the
    // end test right when the tick count wraps.
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (static_cast<int>(end - ::GetTickCount()) > 0);
}

namespace {
std::map<UINT_PTR, std::function<void()>>& LaterActions()
{
    static std::map<UINT_PTR, std::function<void()>> actions;
    return actions;
}

void CALLBACK RunLaterTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    auto found = LaterActions().find(id);
    if (found == LaterActions().end())
        return;
    // Taken out of the map before it runs, because the action may call RunLater again or start a
    // loop in which other timers change the map.
    std::function<void()> action = std::move(found->second);
    LaterActions().erase(found);
    action();
}
}  // namespace

void RunLater(DWORD milliseconds, std::function<void()> action)
{
    // Without a window the system picks the id. Storing the action afterwards is in time, as the
    // callback runs only when this thread dispatches messages.
    UINT_PTR id = ::SetTimer(nullptr, 0, milliseconds, RunLaterTimer);
    LaterActions()[id] = std::move(action);
}
