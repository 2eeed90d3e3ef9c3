// For the tests of waits that must leave the window answering.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>

// A window of this thread that another thread asks every 100 ms whether it
// answers, until Stop; the longest wait for an answer is kept.
class CAnswerWatch
{
public:
    CAnswerWatch()
    {
        m_window = ::CreateWindowA("STATIC", "watched", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        m_thread = std::thread([this] {
            while (!m_stop) {
                const ULONGLONG start = ::GetTickCount64();
                DWORD_PTR result = 0;
                if (!::SendMessageTimeoutA(m_window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result))
                    m_longest = 10000;
                m_longest = std::max<ULONGLONG>(m_longest, ::GetTickCount64() - start);
                ::Sleep(100);
            }
            m_finished = true;
        });
    }
    ~CAnswerWatch()
    {
        Stop();
        ::DestroyWindow(m_window);
    }
    ULONGLONG Stop()
    {
        m_stop = true;
        // The last question may wait for this thread's messages.
        while (!m_finished) {
            MSG message;
            while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&message);
            ::Sleep(10);
        }
        if (m_thread.joinable())
            m_thread.join();
        return m_longest;
    }

private:
    HWND m_window = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::atomic<ULONGLONG> m_longest{0};
    std::thread m_thread;
};
