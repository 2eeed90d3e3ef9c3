/*
 * Turns caller records into buttons the menu owns and passes its state on to them. With unfolding
 * on, SetState blanks the items when the menu is shown, and each call of Show then advances the
 * reveal by at most one step. The look flags and font size are copied into a button as it is
 * built, so a later change to the menu's fields does not reach existing items. The reveal's clock
 * and delay live in the shared widget records, not in the menu.
 */
#include "GUI/Controls/BtMenu.h"

#include "GUI/Frame/WidgetPlatform.h"
#include "GUI/Frame/WidgetRecords.h"

QBtMenu::QBtMenu()
{
    ACreate(-1, -1, -1, -1);
    m_nFontSize = 12;
    SetDefaults();
}

QBtMenu::QBtMenu(int count, InItem* items)
{
    m_nFontSize = 16;
    SetDefaults();
    Create(count, items);
    m_dwState = AREA_DELETE;
}

void QBtMenu::SetDefaults()
{
    SetTag("Bmu");
    m_bUnfold = true;
    m_bTrans = false;
    m_bFlash = true;
    m_nUnfold = 0;
}

QBtMenu::~QBtMenu()
{
    QBtMenu::SetState(AREA_DELETE, nullptr);
    DeleteAll();
}

int QBtMenu::Create(int count, InItem* items)
{
    ACreate(-1, -1, -1, -1);
    SetContent(count, items);
    return 1;
}

void QBtMenu::SetContent(int count, InItem* items)
{
    if (!items)
        return;
    m_nUnfold = 0;
    DeleteAll();
    for (int i = 0; i < count; ++i)
        Append(i, BuildItem(items[i], true));
}

void QBtMenu::AddItem(InItem& item, bool center)
{
    m_nUnfold = 0;
    Append(GetCount(), BuildItem(item, center));
}

QButton* QBtMenu::BuildItem(InItem& item, bool center)
{
    auto* button = new QButton;
    // Create resets the look flags, the font size and the click callback, so the menu's own values
    // have to be applied after it.
    button->Create(item.rcItem, item.szCaption, item.szTip, item.szImageID, center);
    if (item.pfnClick)
        button->m_pfnClick = item.pfnClick;
    button->m_bUnfold = m_bUnfold;
    button->m_dwData = static_cast<uint32_t>(item.nID);
    button->SetFontSize(m_nFontSize);
    button->m_bTrans = m_bTrans;
    button->m_bFlash = m_bFlash;
    button->SetParentArea(this);
    return button;
}

void QBtMenu::SetBtMouseStand(bool stand)
{
    for (auto& entry : m_ItemList)
        entry.second->m_pfnMouseStand = stand ? QButton::OnMouseStand : DoNothing;
}

QButton* QBtMenu::GetItem(unsigned index)
{
    return At(index);
}

void QBtMenu::SetState(unsigned long state, QAreaChain* chain)
{
    if (!SetGroupState(state, chain) || state != AREA_SHOW || !m_bUnfold)
        return;
    // A button in the image state "none" is neither drawn nor hit by the mouse, so each item stays
    // inert until Show reaches it.
    for (auto& entry : m_ItemList)
        entry.second->m_nImage = BUTTON_IMAGE_NONE;
    m_nUnfold = 0;
}

void QBtMenu::Show(SURFACE*)
{
    if (!m_bUnfold || m_nUnfold >= GetCount())
        return;
    engine::WidgetRecords& records = engine::Records();
    const uint32_t now = engine::WidgetTime();
    if (records.unfoldClock == 0)
        records.unfoldClock = now;
    if (now - records.unfoldClock <= records.unfoldDelay)
        return;
    QButton* item = GetItem(static_cast<unsigned>(m_nUnfold));
    if (!item)
        return;
    // Each item takes two steps. With a delay of 400 its over image comes once more than 400 ms
    // have passed, its normal one after the same wait again, and the next item then waits 200.
    if (item->m_nImage == BUTTON_IMAGE_NONE)
        item->m_nImage = BUTTON_IMAGE_OVER;
    else
    {
        item->m_nImage = BUTTON_IMAGE_NORMAL;
        ++m_nUnfold;
        records.unfoldDelay /= 2;
    }
    records.unfoldClock = 0;
}
