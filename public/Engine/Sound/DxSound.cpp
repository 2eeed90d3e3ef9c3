/*
 * Opens the default DirectSound device for a window and turns percentage volumes into calls on the
 * system mixer. Device calls are preceded by the sound-step hook and mixer calls go through the
 * replaceable operations table, so a failure or another mixer can be put in place of the real
 * ones. Until Create succeeds, both flags stay at 1 and the device counts as disabled and switched
 * off.
 */
#include "Sound/DxSound.h"

#include "Engine/DirectXError.h"
#include "Sound/SoundSeam.h"

namespace {

int SetOutputVolume(engine::MixerOutput output, unsigned char left, unsigned char right)
{
    const engine::MixerOperations& mixer = engine::GetMixerOperations();
    if (!mixer.hasVolumeControl(output))
        return 1;
    // For left 50 and right 100 the word is 0xFFFF7FFF: 50 * 65535 / 100 gives 32767 in the low
    // half, 65535 fills the high half.
    return static_cast<int>(mixer.setVolume(output, engine::VolumeWord(left, right)));
}

unsigned long GetOutputVolume(engine::MixerOutput output)
{
    DWORD word = 0;
    if (engine::GetMixerOperations().getVolume(output, &word) != 0)
        return 0;
    return word;
}

}  // namespace

CDXSound::~CDXSound()
{
    if (m_pDirectSound)
        m_pDirectSound->Release();
}

int CDXSound::Create(HWND window)
{
    HRESULT result = engine::InjectedSoundResult(engine::SoundStep::CreateDevice);
    if (SUCCEEDED(result))
        result = DirectSoundCreate(nullptr, &m_pDirectSound, nullptr);
    if (SUCCEEDED(result))
    {
        result = engine::InjectedSoundResult(engine::SoundStep::CooperativeLevel);
        if (SUCCEEDED(result))
            result = m_pDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
    }
    if (FAILED(result))
    {
        DSError(result);
        // The device exists here when only the cooperative level failed. Clearing the pointer
        // keeps the destructor from releasing it a second time.
        if (m_pDirectSound)
        {
            m_pDirectSound->Release();
            m_pDirectSound = nullptr;
        }
        m_bDisabled = 1;
        m_bSoundOff = 1;
        return 0;
    }
    m_bDisabled = 0;
    m_bSoundOff = 0;
    return 1;
}

int CDXSound::GetCaps()
{
    if (m_bDisabled)
        return 0;
    // DirectSound reads dwSize to learn which structure it is given, so it must be set before the
    // call.
    m_caps.dwSize = sizeof m_caps;
    if (FAILED(engine::InjectedSoundResult(engine::SoundStep::GetCaps)))
        return 0;
    return SUCCEEDED(m_pDirectSound->GetCaps(&m_caps)) ? 1 : 0;
}

void CDXSound::SoundOnOff(int value)
{
    if (!m_bDisabled)
        m_bSoundOff = value;
}

int CDXSound::SetMIDIVolume(unsigned char left, unsigned char right)
{
    return SetOutputVolume(engine::MixerOutput::Midi, left, right);
}

int CDXSound::SetDIGIVolume(unsigned char left, unsigned char right)
{
    return SetOutputVolume(engine::MixerOutput::Wave, left, right);
}

int CDXSound::SetCDVolume(unsigned char left, unsigned char right)
{
    return SetOutputVolume(engine::MixerOutput::Aux, left, right);
}

unsigned long CDXSound::GetMIDIVolume()
{
    return GetOutputVolume(engine::MixerOutput::Midi);
}

unsigned long CDXSound::GetDIGIVolume()
{
    return GetOutputVolume(engine::MixerOutput::Wave);
}

unsigned long CDXSound::GetCDVolume()
{
    return GetOutputVolume(engine::MixerOutput::Aux);
}
