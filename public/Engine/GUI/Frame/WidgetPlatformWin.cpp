// The widgets' system services on Windows.
#include <windows.h>
#include <mmsystem.h>

#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/Area.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "Sound/SoundSlots.h"

namespace engine {
namespace {

// Null without a view manager. The cursor reading then fails, while the clipboard can still be
// opened, as OpenClipboard accepts a null window.
HWND MainWindow()
{
    CVIEWMANAGE* view = AfxGetViewManager();
    return view ? view->GetMainWnd() : nullptr;
}

}  // namespace

uint32_t SystemMilliseconds()
{
    return timeGetTime();
}

void SystemSendMessage(void* window, unsigned message, uintptr_t wParam, intptr_t lParam)
{
    SendMessageA(static_cast<HWND>(window), message, wParam, lParam);
}

bool ReadCursorPosition(int& x, int& y)
{
    HWND window = MainWindow();
    POINT point;
    // The system reports screen coordinates, hence the conversion. On failure x and y keep the
    // caller's values.
    if (!window || !GetCursorPos(&point) || !ScreenToClient(window, &point))
        return false;
    x = point.x;
    y = point.y;
    return true;
}

bool ClipboardHasText()
{
    return IsClipboardFormatAvailable(CF_TEXT) != 0;
}

int ReadClipboardText(char* out, int max)
{
    // Fails while another window has the clipboard open.
    if (!OpenClipboard(MainWindow()))
        return -1;
    // Stays -1 when there is no text or its memory cannot be locked; an empty text gives 0
    // instead.
    int length = -1;
    if (HANDLE data = GetClipboardData(CF_TEXT))
    {
        if (const char* text = static_cast<const char*>(GlobalLock(data)))
        {
            // The block may be larger than its text, never smaller.
            const SIZE_T size = GlobalSize(data);
            length = 0;
            // Stops at the caller's limit, the end of the block or the zero, whichever comes
            // first: "abc" gives 3 with a max of 10, and 2 with a max of 2.
            while (length < max && static_cast<SIZE_T>(length) < size && text[length])
            {
                out[length] = text[length];
                ++length;
            }
            GlobalUnlock(data);
        }
    }
    // Reached on every path after the successful open, since other programs cannot open the
    // clipboard until it is closed. The data handle still belongs to the clipboard, so it is
    // unlocked but not freed.
    CloseClipboard();
    return length;
}

void PlayEffect(const char* wavePath)
{
    DxSoundBuffer* buffer = AfxGetSoundBuffer();
    if (AfxGetSound() && buffer && buffer->Load(wavePath))
        buffer->Play(0, 0, 0);
}

void SetEffectVolume(int percent)
{
    if (CDXSound* sound = AfxGetSound())
        sound->SetDIGIVolume(static_cast<unsigned char>(percent), static_cast<unsigned char>(percent));
}

void PlayAreaSound(QArea& area)
{
    area.PlaySoundA(AfxGetSound(), AfxGetSoundBuffer());
}

}  // namespace engine

void QArea::PlaySoundA(CDXSound* sound, DxSoundBuffer* buffer)
{
    // An empty wave name means the area has no sound.
    if (sound && buffer && m_szWave[0] && buffer->Load(m_szWave))
        buffer->Play(0, 0, 0);
}
