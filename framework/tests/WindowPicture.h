// Test helpers for windows: a picture of a window as the screen shows it,
// saved as a BMP file for a person to look at, and a way to act on a modal
// dialog while its loop runs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class WindowPicture
{
public:
    // Copies what the screen shows of the whole window (frame included) from
    // its window DC; PrintWindow would need WM_PRINTCLIENT support.
    explicit WindowPicture(HWND window);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The colour at (x, y) of the picture, window coordinates.
    COLORREF Pixel(int x, int y) const;
    // How well text in the area (window coordinates) reads: the brightness
    // (0-255) between the area's commonest colour, its background, and the
    // pixel farthest from it. White on a light skin gives about 20.
    int InkContrast(const RECT& area) const;
    // The area of the child, or of the client area when child is the window
    // itself, in the window coordinates of this picture of window.
    static RECT AreaOf(HWND window, HWND child);
    // Writes a 24-bit BMP into the folder "pictures" of the current folder
    // (the test's build folder); TRUE on success.
    bool Save(const std::string& name) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_rows;  // bottom-up BGR rows, 4-byte aligned
};

// Lets the window's pending messages run (paint, timers) for about the
// given time.
void PumpMessages(DWORD milliseconds);

// Runs the action once, the given time after the calling thread's message
// loop (a modal dialog's, say) next runs.
void RunLater(DWORD milliseconds, std::function<void()> action);
