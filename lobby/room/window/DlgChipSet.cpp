/*
 * Shows each multiple of the stake unit as a caption beside a radio button and, on OK, writes the
 * chosen amount back through the caller's pointer. SetChips must come before the window is
 * created, since OnInitDialog computes the captions from its values, and the stake variable must
 * live until the dialog closes. The buttons start hidden and PlaceChoices arranges them when the
 * window is shown.
 */
#include "room/window/DlgChipSet.h"

#include <algorithm>

#include "DeviceContext.h"
#include "room/window/RoomWindowResource.h"
#include "ui/skin/SkinConfig.h"

namespace {

constexpr int kRadioWidth = 92;
constexpr int kRadioHeight = 33;
constexpr int kCaptionWidth = 71;
constexpr int kCaptionHeight = 39;

// Where the radio buttons stand for n choices.
const std::vector<POINT>& ChoicePositions(size_t count)
{
    static const std::vector<POINT> positions[] = {
        {},
        {{26, 101}},
        {{68, 126}, {202, 126}},
        {{26, 126}, {129, 126}, {232, 126}},
        {{68, 101}, {202, 101}, {68, 151}, {202, 151}},
        {{26, 101}, {129, 101}, {232, 101}, {26, 151}, {129, 151}, {232, 151}},
    };
    // The index is the number of choices, and five and six share the last layout: with five, its
    // sixth place stays empty. The table is static, so the returned reference stays valid.
    return positions[std::min<size_t>(count, 5)];
}

}  // namespace

CDlgChipSet::CDlgChipSet(HWND parent) : CSkinDialog(IDD_CHIP_SET, parent) {}

void CDlgChipSet::SetChips(int32_t* stake, std::vector<int32_t>& multiples, const std::string& hint)
{
    m_pStake = stake;
    m_strHint = hint;
    std::sort(multiples.begin(), multiples.end());
    // The dialog keeps its own copy; later changes to the caller's list do not reach it.
    m_multiples = multiples;
}

BOOL CDlgChipSet::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_strTitle = "注码设置";
    SetWindowText(m_strTitle);
    m_btnOK.SubclassDlgItem(IDOK, m_hWnd);
    m_btnCancel.SubclassDlgItem(IDCANCEL, m_hWnd);
    if (m_pControlSkin && m_pControlSkin->m_mapControlUnit.count(4)) {
        for (CSkinButton* button : {&m_btnOK, &m_btnCancel}) {
            ApplyControlSkin(*button, 4, FALSE);
            button->SetShowText(TRUE);
            ApplyButtonSkin(*button);
        }
    }
    ::SetDlgItemTextA(m_hWnd, IDC_CHIP_HINT, m_strHint.c_str());
    // On the way in the stake variable holds the unit. OnOK overwrites it, so the caller must set
    // the unit again before another opening.
    const int32_t unit = m_pStake ? *m_pStake : 0;
    for (int i = 0; i < kMaxChoices; ++i) {
        m_captions[i].SubclassDlgItem(IDC_CHIP_CAPTION_FIRST + i, m_hWnd);
        ::ShowWindow(GetDlgItem(IDC_CHIP_RADIO_FIRST + i), SW_HIDE);
        m_captions[i].ShowWindow(SW_HIDE);
        // With a unit of 100 and the multiples 1, 2 and 5, the captions read 100, 200 and 500; the
        // remaining ones get 0 and stay hidden.
        const int32_t value = i < static_cast<int>(m_multiples.size()) ? m_multiples[i] * unit : 0;
        m_captions[i].SetWindowText(std::to_string(value));
    }
    // Without multiples no choice is shown, but the first radio button is still checked, so OK
    // writes the unit back unchanged.
    if (m_multiples.empty())
        m_captions[0].SetWindowText(std::to_string(unit));
    ::CheckRadioButton(m_hWnd, IDC_CHIP_RADIO_FIRST, IDC_CHIP_RADIO_FIRST + kMaxChoices - 1, IDC_CHIP_RADIO_FIRST);
    return TRUE;
}

LRESULT CDlgChipSet::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A nonzero wParam means the window is being shown; the choices are placed before the base
    // class handles the message.
    if (msg == WM_SHOWWINDOW && wParam)
        PlaceChoices();
    return CSkinDialog::OnMessage(msg, wParam, lParam);
}

void CDlgChipSet::PlaceChoices()
{
    // More than six multiples are cut to the six smallest, which keeps the index within the
    // captions and the positions.
    const size_t count = std::min<size_t>(m_multiples.size(), kMaxChoices);
    const std::vector<POINT>& positions = ChoicePositions(count);
    for (size_t i = 0; i < count; ++i) {
        const POINT at = positions[i];
        HWND radio = GetDlgItem(IDC_CHIP_RADIO_FIRST + static_cast<int>(i));
        ::MoveWindow(radio, at.x, at.y, kRadioWidth, kRadioHeight, TRUE);
        ::ShowWindow(radio, SW_SHOW);
        // The caption sits 16 to the right of its radio button and 3 above it: a button at (26,
        // 101) has its caption at (42, 98).
        m_captions[i].MoveWindow(at.x + 16, at.y - 3, kCaptionWidth, kCaptionHeight);
        m_captions[i].ShowWindow(SW_SHOW);
    }
}

std::string CDlgChipSet::GetChoiceText(int index) const
{
    if (index < 0 || index >= kMaxChoices || !m_captions[index].m_hWnd)
        return std::string();
    return m_captions[index].GetWindowText();
}

void CDlgChipSet::OnOK()
{
    // The first choice stands when no button is checked.
    int chosen = 0;
    for (int i = 0; i < kMaxChoices; ++i)
        if (::IsDlgButtonChecked(m_hWnd, IDC_CHIP_RADIO_FIRST + i) == BST_CHECKED)
            chosen = i;
    // The amount is read back from the caption, so what was shown is what is stored. The captions
    // must therefore stay plain numbers; an empty one would give 0.
    if (m_pStake)
        *m_pStake = std::atoi(GetChoiceText(chosen).c_str());
    CSkinDialog::OnOK();
}

void CDlgChipSet::OnPaint()
{
    CPaintDC dc(m_hWnd);
    PaintSkin(dc);
}
