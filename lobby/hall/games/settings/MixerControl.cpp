/*
 * Reads and writes one volume control of mixer device 0 through the interface that GetMixerApi
 * returns. Open goes from the destination line, optionally by way of one of its sources, to the
 * control and keeps its id, bounds and channel count. GetValue and SetValue build their requests
 * from these through DetailsOver, so Open has to run first; without a mixer handle both return an
 * error value.
 */
#include "settings/MixerControl.h"

#include "settings/MixerApi.h"

CMixerControl::~CMixerControl()
{
    if (m_hMixer)
        GetMixerApi().Close(m_hMixer);
}

void CMixerControl::Open(HWND owner, DWORD destinationKind, DWORD sourceKind, DWORD controlKind)
{
    IMixerApi& api = GetMixerApi();
    m_hOwner = owner;
    MIXERCAPSA caps = {};
    // With no device the mixer is not opened at all. The handle is set back to null on failure
    // because the other methods and the destructor take null as "no mixer".
    if (api.GetDeviceCount() == 0 || api.Open(&m_hMixer, 0, owner) != MMSYSERR_NOERROR) {
        m_hMixer = nullptr;
        return;
    }
    if (api.GetCaps(m_hMixer, &caps) != MMSYSERR_NOERROR) {
        api.Close(m_hMixer);
        m_hMixer = nullptr;
        return;
    }
    MIXERLINEA line = {};
    line.cbStruct = sizeof(line);
    line.dwComponentType = destinationKind;
    // From here on a failure leaves the mixer open but m_bHasControl false; HasControl reports
    // that, and the destructor closes the handle.
    if (api.GetLineInfo(m_hMixer, &line, MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR)
        return;
    if (sourceKind != static_cast<DWORD>(-1)) {
        const DWORD destination = line.dwDestination;
        const DWORD sources = line.cConnections;
        bool found = false;
        for (DWORD i = 0; i < sources && !found; ++i) {
            MIXERLINEA source = {};
            source.cbStruct = sizeof(source);
            source.dwDestination = destination;
            source.dwSource = i;
            if (api.GetLineInfo(m_hMixer, &source, MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR) {
                api.ReportLineFailure();
                continue;
            }
            if (source.dwComponentType == sourceKind) {
                // Replaces the whole record, so the channel count and line id used below are those
                // of the source, not of the destination.
                line = source;
                found = true;
            }
        }
        if (!found) {
            api.ReportLineFailure();
            return;
        }
    }
    m_nChannels = line.cChannels;
    MIXERCONTROLA control = {};
    control.cbStruct = sizeof(control);
    MIXERLINECONTROLSA controls = {};
    controls.cbStruct = sizeof(controls);
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = controlKind;
    controls.cControls = 1;
    controls.cbmxctrl = sizeof(control);
    controls.pamxctrl = &control;
    if (api.GetLineControl(m_hMixer, &controls) != MMSYSERR_NOERROR)
        return;
    m_nControlId = control.dwControlID;
    m_nMinimum = static_cast<long>(control.Bounds.dwMinimum);
    m_nMaximum = static_cast<long>(control.Bounds.dwMaximum);
    m_bHasControl = true;
}

MIXERCONTROLDETAILS CMixerControl::DetailsOver(MIXERCONTROLDETAILS_UNSIGNED* values) const
{
    MIXERCONTROLDETAILS details = {};
    details.cbStruct = sizeof(details);
    details.dwControlID = m_nControlId;
    // Six channels give 2 and zero give 1, so the count stays within the caller's two values.
    details.cChannels = ChannelsUsed();
    details.cbDetails = sizeof(values[0]);
    details.paDetails = values;
    return details;
}

int CMixerControl::GetValue(long& left, long& right)
{
    left = right = -1;
    if (!m_hMixer)
        return -1;
    MIXERCONTROLDETAILS_UNSIGNED values[2] = {};
    MIXERCONTROLDETAILS details = DetailsOver(values);
    if (GetMixerApi().GetDetails(m_hMixer, &details) != MMSYSERR_NOERROR)
        return -1;
    left = static_cast<long>(values[0].dwValue);
    if (m_nChannels >= 2)
        right = static_cast<long>(values[1].dwValue);
    return 1;
}

MMRESULT CMixerControl::SetValue(long left, long right)
{
    if (!m_hMixer)
        return MMSYSERR_INVALHANDLE;
    // On a one-channel line the request covers only the first value, and right has no effect.
    MIXERCONTROLDETAILS_UNSIGNED values[2] = {{static_cast<DWORD>(left)}, {static_cast<DWORD>(right)}};
    MIXERCONTROLDETAILS details = DetailsOver(values);
    return GetMixerApi().SetDetails(m_hMixer, &details);
}
