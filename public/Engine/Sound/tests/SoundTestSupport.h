// What the sound tests share: the fixture folder, a window for the devices
// and a hook that fails one DirectSound step.
#pragma once

#include <windows.h>

#include <string>

#include "Sound/SoundSeam.h"

namespace soundtest {

inline std::string FixturePath(const std::string& name)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.rfind('\\') + 1) + "sound-fixtures\\" + name;
}

// A hidden top-level window, destroyed with the object.
class HostWindow
{
public:
    HostWindow() : m_window(CreateWindowA("STATIC", "sound", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr)) {}
    ~HostWindow() { DestroyWindow(m_window); }
    HWND get() const { return m_window; }

private:
    HWND m_window;
};

// While alive, the step fails with the result.
class FailStep
{
public:
    FailStep(engine::SoundStep step, HRESULT result)
    {
        s_step = step;
        s_result = result;
        m_before = engine::SetSoundStepHook(&Hook);
    }
    ~FailStep() { engine::SetSoundStepHook(m_before); }

private:
    static HRESULT Hook(engine::SoundStep step) { return step == s_step ? s_result : S_OK; }

    static inline engine::SoundStep s_step{};
    static inline HRESULT s_result = S_OK;
    engine::SoundStepHook m_before;
};

}  // namespace soundtest
