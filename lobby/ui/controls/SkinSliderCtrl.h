// A slider whose background is what lay behind it when it was first drawn,
// and which ignores the keyboard.
#pragma once

#include "SliderCtrl.h"

class CSkinSliderCtrl : public CSliderCtrl
{
public:
    ~CSkinSliderCtrl() override;

protected:
    LRESULT OnReflectNotify(NMHDR* header) override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
    void OnKeyDown(UINT, UINT, UINT) override {}  // arrows, pages, Home and End do nothing

private:
    void TakeSnapshot();

    HDC m_hSnapshotDC = nullptr;
    HBITMAP m_hSnapshot = nullptr;
    HGDIOBJ m_hPrevious = nullptr;
};
