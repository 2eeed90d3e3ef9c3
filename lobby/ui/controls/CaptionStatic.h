// A label drawn as an ellipse outline with its caption centred inside.
#pragma once

#include "Static.h"

class CCaptionStatic : public CStatic
{
protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return FALSE; }
};
