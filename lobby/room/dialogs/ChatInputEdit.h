// The chat input line: a one-line rich edit that tells its bar about the
// Up and Down keys and leaves its background unerased.
#pragma once

#include <functional>
#include <string>

#include "RichEditCtrl.h"

class CChatInputEdit : public CRichEditCtrl
{
public:
    // Called with -1 for Up and 1 for Down before the edit handles the key.
    std::function<void(int)> onArrowKey;

    // The whole text in bytes (the window text's length counts characters).
    std::string GetText() const { return GetTextRange(0, GetTextLength()); }

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
};
