// Where the sound effects meet DirectSound and the system mixer. Each
// DirectSound call is preceded by a step hook: a test puts one in place to
// make a chosen step fail with a chosen result. The mixer volumes go
// through a table of three operations that a test can replace to see the
// exact volume words (Wine refuses the volumes of output device 0).
#pragma once

#include <windows.h>

namespace engine {

enum class SoundStep
{
    CreateDevice,
    CooperativeLevel,
    GetCaps,
    CreateBuffer,
    Lock,
    Unlock,
    GetStatus,
    SetPan,
    SetVolume,
    SetFrequency,
    Play,
    Stop,
    SetPosition,
};

// Returns S_OK to let the step run, or the failure the step reports instead.
using SoundStepHook = HRESULT (*)(SoundStep step);

// Replaces the hook (null: every step runs); returns the one before.
SoundStepHook SetSoundStepHook(SoundStepHook hook);
// S_OK, or the hook's failure for this step.
HRESULT InjectedSoundResult(SoundStep step);

enum class MixerOutput
{
    Midi,
    Wave,
    Aux,
};

// Output device 0 of each kind. Results are the system's MMRESULT codes.
struct MixerOperations
{
    bool (*hasVolumeControl)(MixerOutput output);
    unsigned (*setVolume)(MixerOutput output, DWORD word);
    unsigned (*getVolume)(MixerOutput output, DWORD* word);
};

// Replaces the operations (a null member keeps the system's); returns the
// ones before.
MixerOperations SetMixerOperations(const MixerOperations& operations);
const MixerOperations& GetMixerOperations();

}  // namespace engine
