// The part of the system's mixer API that CMixerControl uses, behind an
// interface so that tests can stand in for a sound card (Wine refuses to
// set the volumes of its mixer device 0). The system's own is the default.
#pragma once

#include <windows.h>
#include <mmsystem.h>

class IMixerApi
{
public:
    virtual ~IMixerApi() = default;

    virtual UINT GetDeviceCount() = 0;
    // mixerOpen with change notifications to the window.
    virtual MMRESULT Open(HMIXER* mixer, UINT device, HWND notify) = 0;
    virtual MMRESULT GetCaps(HMIXER mixer, MIXERCAPSA* caps) = 0;
    // mixerGetLineInfo with MIXER_GETLINEINFOF_COMPONENTTYPE or _SOURCE.
    virtual MMRESULT GetLineInfo(HMIXER mixer, MIXERLINEA* line, DWORD flags) = 0;
    // mixerGetLineControls with MIXER_GETLINECONTROLSF_ONEBYTYPE.
    virtual MMRESULT GetLineControl(HMIXER mixer, MIXERLINECONTROLSA* controls) = 0;
    virtual MMRESULT GetDetails(HMIXER mixer, MIXERCONTROLDETAILS* details) = 0;
    virtual MMRESULT SetDetails(HMIXER mixer, MIXERCONTROLDETAILS* details) = 0;
    virtual void Close(HMIXER mixer) = 0;
    // A line that cannot be read is reported in a plain message box.
    virtual void ReportLineFailure() = 0;
};

// The system's mixer, unless a test has put another in its place.
IMixerApi& GetMixerApi();
// Puts a stand-in in place of the system's mixer; null restores it.
void SetMixerApi(IMixerApi* api);
