// The widgets' system services of the native build: a steady clock, and
// no window, cursor, clipboard or sound.
#include <chrono>

#include "GUI/Frame/Area.h"
#include "GUI/Frame/WidgetPlatform.h"

namespace engine {

uint32_t SystemMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemSendMessage(void*, unsigned, uintptr_t, intptr_t) {}

bool ReadCursorPosition(int&, int&)
{
    return false;
}

bool ClipboardHasText()
{
    return false;
}

int ReadClipboardText(char*, int)
{
    return -1;
}

void PlayEffect(const char*) {}

void SetEffectVolume(int) {}

void PlayAreaSound(QArea&) {}

}  // namespace engine

void QArea::PlaySoundA(CDXSound*, DxSoundBuffer*) {}
