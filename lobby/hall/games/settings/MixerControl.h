// One volume control of the system mixer (device 0): the microphone input
// volume of the game settings. The mixer stays open for the object's life.
#pragma once

#include <windows.h>
#include <mmsystem.h>

class CMixerControl
{
public:
    CMixerControl() = default;
    ~CMixerControl();
    CMixerControl(const CMixerControl&) = delete;
    CMixerControl& operator=(const CMixerControl&) = delete;

    // Finds the control of the given kind on the destination line of the
    // given kind, or on its first source of the source kind (-1: none).
    // Leaves the object without a mixer or control when that fails.
    void Open(HWND owner, DWORD destinationKind, DWORD sourceKind, DWORD controlKind);
    // 1 with the channels' values (right stays -1 on a one-channel line);
    // -1 when there is no mixer or the values cannot be read.
    int GetValue(long& left, long& right);
    // The mixer's result of writing the values.
    MMRESULT SetValue(long left, long right);

    bool HasControl() const { return m_hMixer && m_bHasControl; }
    long GetMinimum() const { return m_nMinimum; }
    long GetMaximum() const { return m_nMaximum; }

private:
    // The values buffer holds two channels; a line with more is read and
    // written on its first two.
    DWORD ChannelsUsed() const { return m_nChannels > 2 ? 2 : (m_nChannels ? m_nChannels : 1); }
    // The details record of the control over a two-value buffer.
    MIXERCONTROLDETAILS DetailsOver(MIXERCONTROLDETAILS_UNSIGNED* values) const;

    HWND m_hOwner = nullptr;
    HMIXER m_hMixer = nullptr;
    long m_nMinimum = 0;
    long m_nMaximum = 0;
    DWORD m_nChannels = 0;
    DWORD m_nControlId = 0;
    bool m_bHasControl = false;
};
