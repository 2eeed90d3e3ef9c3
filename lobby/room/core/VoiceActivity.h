// Voice activation of a voice group: the voice engine reports talking and
// silence; talking takes the microphone at once, silence releases it only
// once it has lasted longer than the silence period since the last talking
// report, so short pauses keep the microphone. No Win32 here.
#pragma once

#include <cstdint>

// The lobby's default silence period.
constexpr uint32_t kVoiceSilenceMs = 2000;

// The time of the last change or talking report; the lobby keeps one for
// all panels, started by the first report.
struct stVoiceClock
{
    bool bStarted = false;
    uint32_t nLastChange = 0;  // milliseconds of a wrapping tick count
};

enum enVoiceChange
{
    VOICE_UNCHANGED,
    VOICE_STARTED,  // take the microphone
    VOICE_STOPPED,  // release it
};

// One report: heard is true while talking is heard. talking is the panel's
// state, changed here.
enVoiceChange OnVoiceActivity(bool heard, uint32_t now, uint32_t silenceMs, bool& talking, stVoiceClock& clock);
