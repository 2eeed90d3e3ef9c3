/*
 * Forwards mixer requests to the Windows mixer functions and decides which implementation callers
 * get. GetMixerApi returns the system-backed object until SetMixerApi has stored another pointer,
 * and CMixerControl asks again in each operation, so a swap also reaches controls that already
 * exist. The pointer is a plain global with neither locking nor ownership: whoever sets it keeps
 * the object alive until it is reset with null.
 */
#include "settings/MixerApi.h"

#include "Dialog.h"

namespace {

class CSystemMixer : public IMixerApi
{
public:
    UINT GetDeviceCount() override { return ::mixerGetNumDevs(); }
    MMRESULT Open(HMIXER* mixer, UINT device, HWND notify) override
    {
        // CALLBACK_WINDOW makes the API read the third argument as a window handle, so the flag is
        // left out when there is no window.
        return ::mixerOpen(mixer, device, reinterpret_cast<DWORD_PTR>(notify), 0,
                           MIXER_OBJECTF_MIXER | (notify ? CALLBACK_WINDOW : 0));
    }
    MMRESULT GetCaps(HMIXER mixer, MIXERCAPSA* caps) override
    {
        return ::mixerGetDevCapsA(reinterpret_cast<UINT_PTR>(mixer), caps, sizeof(*caps));
    }
    MMRESULT GetLineInfo(HMIXER mixer, MIXERLINEA* line, DWORD flags) override
    {
        return ::mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(mixer), line, MIXER_OBJECTF_HMIXER | flags);
    }
    MMRESULT GetLineControl(HMIXER mixer, MIXERLINECONTROLSA* controls) override
    {
        return ::mixerGetLineControlsA(reinterpret_cast<HMIXEROBJ>(mixer), controls,
                                       MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
    }
    MMRESULT GetDetails(HMIXER mixer, MIXERCONTROLDETAILS* details) override
    {
        return ::mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(mixer), details,
                                         MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE);
    }
    MMRESULT SetDetails(HMIXER mixer, MIXERCONTROLDETAILS* details) override
    {
        return ::mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer), details,
                                        MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
    }
    void Close(HMIXER mixer) override { ::mixerClose(mixer); }
    void ReportLineFailure() override { SystemMessageBox(nullptr, "GetLinInfo Resource faile!", nullptr, MB_OK); }
};

IMixerApi* g_pStandIn = nullptr;

} // namespace

IMixerApi& GetMixerApi()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static CSystemMixer system;
    return g_pStandIn ? *g_pStandIn : system;
}

void SetMixerApi(IMixerApi* api)
{
    g_pStandIn = api;
}
