// Where the view manager meets DirectDraw. Each DirectDraw call of the full
// screen is preceded by a step hook: a test puts one in place to make a
// chosen step fail with a chosen result. Two more hooks see, and may
// change, the primary surface's pixel format and the locked back surface
// (its memory and pitch), so a test can present through a 5-5-5 format or
// an odd pitch that the display at hand does not have, and a third reads
// the frame as the back surface holds it.
#pragma once

#include <windows.h>

#include <ddraw.h>

namespace engine {

enum class DisplayStep
{
    CreateDirectDraw,
    CooperativeLevel,
    DisplayMode,
    CreatePrimary,
    CreateClipper,
    ClipperWindow,
    AttachClipper,
    PixelFormat,
    CreateBack,
    NormalLevel,
    LockBack,
    UnlockBack,
    PresentBack,
    BackLost,
    RestoreBack,
    PrimaryLost,
    RestorePrimary,
};

struct DisplayHooks
{
    // S_OK lets the step run; a failure is reported by the step instead.
    HRESULT (*step)(DisplayStep step);
    // Called with the primary surface's pixel format once it is read.
    void (*pixelFormat)(DDPIXELFORMAT& format);
    // Called with the back surface's description once it is locked.
    void (*lockedBack)(DDSURFACEDESC2& locked);
    // Called with the same description after the frame is copied, before
    // the unlock.
    void (*copiedBack)(const DDSURFACEDESC2& locked);
};

// Replaces the hooks (a null member: nothing changed there); returns the
// ones before.
DisplayHooks SetDisplayHooks(const DisplayHooks& hooks);
const DisplayHooks& GetDisplayHooks();

// Runs the call unless the step hook makes the step fail.
template <class Call>
HRESULT DisplayCall(DisplayStep step, Call call)
{
    const DisplayHooks& hooks = GetDisplayHooks();
    if (hooks.step)
    {
        const HRESULT injected = hooks.step(step);
        if (FAILED(injected))
            return injected;
    }
    return call();
}

}  // namespace engine
