// The stake settings dialog ("注码设置"): the first player at a table of a
// wealth game chooses the stake as one of up to six multiples of the room's
// stake unit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/CaptionStatic.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgChipSet : public CSkinDialog
{
public:
    static constexpr int kMaxChoices = 6;

    explicit CDlgChipSet(HWND parent);

    // The stake holds the unit on the way in and the chosen stake on the way
    // out (IDOK). The multiples are sorted, the caller's list too.
    void SetChips(int32_t* stake, std::vector<int32_t>& multiples, const std::string& hint);

    // The caption of choice i as shown, for tests.
    std::string GetChoiceText(int index) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    void PlaceChoices();

    CSkinButton m_btnOK;
    CSkinButton m_btnCancel;
    std::array<CCaptionStatic, kMaxChoices> m_captions;
    int32_t* m_pStake = nullptr;
    std::vector<int32_t> m_multiples;
    std::string m_strHint;
};
