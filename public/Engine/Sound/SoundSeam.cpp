/*
 * Holds the two replaceable points between the sound code and the system: a step hook, null at the
 * start, and a table of mixer operations, which starts as the system's own. The setters return
 * what was installed before, so a caller can put it back afterwards. The system operations choose
 * the MIDI, wave or auxiliary call by the output asked for and address device 0.
 */
#include "Sound/SoundSeam.h"

#include <mmsystem.h>

namespace engine {

namespace {

SoundStepHook g_soundStepHook = nullptr;

bool SystemHasVolumeControl(MixerOutput output)
{
    switch (output)
    {
    case MixerOutput::Midi:
    {
        MIDIOUTCAPSA caps{};
        // A failed capability query counts as having no volume control, and the support flags are
        // then not looked at.
        return midiOutGetDevCapsA(0, &caps, sizeof caps) == MMSYSERR_NOERROR && (caps.dwSupport & MIDICAPS_VOLUME);
    }
    case MixerOutput::Wave:
    {
        WAVEOUTCAPSA caps{};
        return waveOutGetDevCapsA(0, &caps, sizeof caps) == MMSYSERR_NOERROR && (caps.dwSupport & WAVECAPS_VOLUME);
    }
    case MixerOutput::Aux:
    {
        AUXCAPSA caps{};
        return auxGetDevCapsA(0, &caps, sizeof caps) == MMSYSERR_NOERROR && (caps.dwSupport & AUXCAPS_VOLUME);
    }
    }
    return false;
}

// Device 0 given as a handle selects the first device of the kind.
unsigned SystemSetVolume(MixerOutput output, DWORD word)
{
    switch (output)
    {
    case MixerOutput::Midi: return midiOutSetVolume(reinterpret_cast<HMIDIOUT>(0), word);
    case MixerOutput::Wave: return waveOutSetVolume(reinterpret_cast<HWAVEOUT>(0), word);
    case MixerOutput::Aux: return auxSetVolume(0, word);
    }
    // Reached only for a value outside the enumeration.
    return MMSYSERR_BADDEVICEID;
}

unsigned SystemGetVolume(MixerOutput output, DWORD* word)
{
    switch (output)
    {
    case MixerOutput::Midi: return midiOutGetVolume(reinterpret_cast<HMIDIOUT>(0), word);
    case MixerOutput::Wave: return waveOutGetVolume(reinterpret_cast<HWAVEOUT>(0), word);
    case MixerOutput::Aux: return auxGetVolume(0, word);
    }
    return MMSYSERR_BADDEVICEID;
}

// Kept apart from the live table so that a null member has something to fall back on.
const MixerOperations kSystemMixer{SystemHasVolumeControl, SystemSetVolume, SystemGetVolume};
MixerOperations g_mixer = kSystemMixer;

}  // namespace

SoundStepHook SetSoundStepHook(SoundStepHook hook)
{
    SoundStepHook before = g_soundStepHook;
    g_soundStepHook = hook;
    return before;
}

HRESULT InjectedSoundResult(SoundStep step)
{
    return g_soundStepHook ? g_soundStepHook(step) : S_OK;
}

// A null member goes back to the system's operation, not to the one installed before: passing only
// setVolume also resets the other two. The returned copy has no null members, so handing it back
// restores the earlier table exactly.
MixerOperations SetMixerOperations(const MixerOperations& operations)
{
    MixerOperations before = g_mixer;
    g_mixer.hasVolumeControl = operations.hasVolumeControl ? operations.hasVolumeControl : kSystemMixer.hasVolumeControl;
    g_mixer.setVolume = operations.setVolume ? operations.setVolume : kSystemMixer.setVolume;
    g_mixer.getVolume = operations.getVolume ? operations.getVolume : kSystemMixer.getVolume;
    return before;
}

const MixerOperations& GetMixerOperations()
{
    // This is the live table, so a later SetMixerOperations shows through a reference held from
    // here.
    return g_mixer;
}

}  // namespace engine
