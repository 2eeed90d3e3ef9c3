// A game client's window in miniature: 800 x 600 pixels without frame at
// the top-left corner of the screen. It records every message it gets, so
// a test can see what the engine sent it.
#pragma once

#include <windows.h>

#include <vector>

namespace fixture {

struct HostMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class HostWindow
{
public:
    explicit HostWindow(int width = 800, int height = 600)
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = Record;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = "LumoEngineHost";
        RegisterClassA(&windowClass);
        m_window = CreateWindowExA(0, "LumoEngineHost", "Engine host", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                   nullptr, nullptr, windowClass.hInstance, nullptr);
        Messages().clear();
        Pump();
    }
    ~HostWindow() { DestroyWindow(m_window); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND Handle() const { return m_window; }

    // Every message since the window was made, in order.
    static std::vector<HostMessage>& Messages()
    {
        static std::vector<HostMessage> messages;
        return messages;
    }
    static bool Got(UINT message)
    {
        for (const HostMessage& got : Messages())
            if (got.message == message)
                return true;
        return false;
    }

    // Lets the posted and sent messages arrive.
    static void Pump()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }

private:
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        Messages().push_back({message, wParam, lParam});
        // Nothing of the engine is drawn by painting: the frame is shown by
        // UpdateScreen, so a paint only validates.
        if (message == WM_PAINT)
        {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
};

}  // namespace fixture
