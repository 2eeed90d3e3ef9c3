// What widgets need of the system beyond surfaces: the millisecond clock,
// messages to the host window, the system cursor, the clipboard's text and
// the sound effects. Windows has them all; the native build answers
// "none" (no window, no cursor, no clipboard, silence). The clock and the
// message sender can be replaced, so tests drive time and see messages on
// both builds.
#pragma once

#include <cstdint>

class QArea;

namespace engine {

// Milliseconds of the system's multimedia timer (it wraps after 49 days;
// differences are taken unsigned).
using MillisecondClock = uint32_t (*)();
uint32_t WidgetTime();
// Null puts the system's clock back; returns the one before.
MillisecondClock SetWidgetClock(MillisecondClock clock);

// Sends the message (wParam 0, lParam the area) to the view manager's
// main window and returns when the host has handled it; nothing without a
// view manager or window.
void SendToHost(unsigned message, const QArea* area);
// How a message reaches a window: SendMessage on Windows, nothing in the
// native build. Null puts the system's back; returns the one before.
using HostMessageSender = void (*)(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);
HostMessageSender SetHostMessageSender(HostMessageSender sender);

// The system cursor in client coordinates of the main window; false when
// there is no cursor or window to read it from.
bool ReadCursorPosition(int& x, int& y);

// Whether the clipboard holds text.
bool ClipboardHasText();
// At most max bytes of the clipboard's text (no zero added); -1 when no
// text can be taken.
int ReadClipboardText(char* out, int max);

// Plays the WAV file once through the engine's sound device and buffers;
// nothing without a sound device.
void PlayEffect(const char* wavePath);
// The system's wave output volume, both channels in percent.
void SetEffectVolume(int percent);
// The area's own sound (QArea::PlaySoundA) through the engine's device.
void PlayAreaSound(QArea& area);

// The platform's own clock and sender, the defaults of the two above.
uint32_t SystemMilliseconds();
void SystemSendMessage(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);

}  // namespace engine
