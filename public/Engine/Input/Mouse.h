// The engine's own mouse cursor, drawn into the render surface every
// frame: 15 animation frames, a pressed image, two shadows, and the tip
// box that shows TipText once the frame says a tip is due. The host
// reports the button state; the position is read from the system cursor.
// QKey is the record through which the host hands a key to the focused
// widget's InKey.
#pragma once

#include <cstdint>

#include "Engine/EngineApi.h"

class QDialog;
class SURFACE;

struct QKey
{
    unsigned char cChar;    // the character message's code
    unsigned char nVirtKey; // the virtual-key code
    uint32_t uMsg;          // the message that produced the event; 256 is a key going down
};

class ENGINE_API QMouse
{
public:
    // Cursor images 0 to 14 animate; 15 is the pressed one.
    static constexpr int kFrameCount = 15;
    static constexpr int kPressedFrame = 15;

    QMouse();
    ~QMouse();
    QMouse(const QMouse&) = delete;
    QMouse& operator=(const QMouse&) = delete;

    // The images N00 to N17 of the name N (at least 8 characters); a
    // shorter name is refused with an error box and changes nothing.
    void LoadCursorA(const char* name);
    void SetMousePos(unsigned long x, unsigned long y);
    // A changed value is stored; the same one again sets the keep flag.
    void SetMouseKey(unsigned short key);
    unsigned short GetMouseKey() const { return m_wKey; }
    bool IsKeep() const { return m_bKeep; }
    void SetTip(bool tip) { m_bTip = tip; }
    // Draws the cursor, its shadow and a due tip on the render surface;
    // off screen tells the host window instead (WM_SETCURSOR).
    void Show();

    int32_t m_nX;
    int32_t m_nY;
    uint16_t m_wKey;
    bool m_bKeep;
    int32_t m_nFrame;
    SURFACE* m_pFrames[kFrameCount];
    SURFACE* m_pPressed;
    SURFACE* m_pShadow;
    SURFACE* m_pPressedShadow;
    QDialog* m_pTipDialog;
    bool m_bTip;

private:
    void StepFrame();
    void ShowTip(SURFACE* render);
};

extern "C" {
// Makes the mouse (an earlier one is not freed); null without memory.
ENGINE_API QMouse* AfxCreateMouse();
ENGINE_API QMouse* AfxGetMouse();
// The engine's one key record; it lives as long as the library.
ENGINE_API QKey* AfxGetKey();
}

namespace engine {
// AfxFreeEngine's step: destroys the mouse, when one was made.
void FreeMouse();
}  // namespace engine
