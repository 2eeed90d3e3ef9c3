// The DirectSound device of the sound effects, the engine-wide mute flag
// and the system mixer volumes of the MIDI, wave and auxiliary (CD)
// outputs. One instance, made by AfxCreateSound.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "Engine/EngineApi.h"

class ENGINE_API CDXSound
{
public:
    CDXSound() = default;
    CDXSound(const CDXSound&) = delete;
    CDXSound& operator=(const CDXSound&) = delete;
    ~CDXSound();

    // The default driver at the normal cooperative level for the window:
    // 1, sound on. On failure the result goes to DSError and the device
    // stays disabled and silent: 0.
    int Create(HWND window);
    // 1 when the device reported its capabilities; 0 when disabled.
    int GetCaps();
    // Non-zero silences Play; a disabled device stays as it is.
    void SoundOnOff(int value);

    // Left and right are percentages 0 to 100. 1 when output device 0 has
    // no volume control (nothing set); otherwise the system's result.
    int SetMIDIVolume(unsigned char left, unsigned char right);
    int SetDIGIVolume(unsigned char left, unsigned char right);
    int SetCDVolume(unsigned char left, unsigned char right);
    // The volume word as the system reports it (left low, right high, each
    // 0 to 0xFFFF); 0 when the query fails.
    unsigned long GetMIDIVolume();
    unsigned long GetDIGIVolume();
    unsigned long GetCDVolume();

    bool IsDisabled() const { return m_bDisabled != 0; }
    bool IsSoundOff() const { return m_bSoundOff != 0; }
    IDirectSound* GetDirectSound() const { return m_pDirectSound; }
    const DSCAPS& GetCapsRecord() const { return m_caps; }

private:
    int m_bDisabled = 1;
    int m_bSoundOff = 1;
    IDirectSound* m_pDirectSound = nullptr;
    DSCAPS m_caps{};
};

namespace engine {

// The mixer's volume word for two percentages.
inline unsigned long VolumeWord(unsigned char left, unsigned char right)
{
    return ((right * 65535u / 100) & 0xFFFF) << 16 | ((left * 65535u / 100) & 0xFFFF);
}

}  // namespace engine
