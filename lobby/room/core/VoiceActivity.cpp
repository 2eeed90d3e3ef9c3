/*
 * Turns talking and silence reports into start and stop changes, remembering state in the caller's
 * flag and clock.
 */
#include "room/core/VoiceActivity.h"

enVoiceChange OnVoiceActivity(bool heard, uint32_t now, uint32_t silenceMs, bool& talking, stVoiceClock& clock)
{
    if (!clock.bStarted) {
        // Without this, silence before the first report would be measured from 0.
        clock.bStarted = true;
        clock.nLastChange = now;
    }
    if (heard) {
        clock.nLastChange = now;
        if (talking)
            return VOICE_UNCHANGED;
        talking = true;
        return VOICE_STARTED;
    }
    // Unsigned difference: right across the tick count's wrap.
    if (!talking || now - clock.nLastChange <= silenceMs)
        return VOICE_UNCHANGED;
    // With a period of 2000, a gap of 2000 changes nothing and 2001 stops.
    talking = false;
    clock.nLastChange = now;
    return VOICE_STOPPED;
}
