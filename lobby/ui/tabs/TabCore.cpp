/*
 * Keeps the tab list, selection, hot tab and scroll offset of a control, and turns mouse input
 * into changes of them. List changes end in OnItemsChanged, which renumbers the items and calls
 * the virtual Reposition; selection and scroll changes call Reposition directly. Hit testing,
 * scrolling into view and the reorder drag read the item rectangles, so they depend on the last
 * layout. The core owns its buttons and holds one reference to each item in the list.
 */
#include "ui/tabs/TabCore.h"

#include <algorithm>
#include <numeric>

#include "ui/tabs/TabDrawer.h"
#include "ui/tabs/TabStyle.h"

namespace {

const COLORREF kItemColours[8] = {0xE4A88A, 0x75DBFF, 0x9FCDBD, 0x9F9EF0, 0xE1A6BA, 0xB4BF9A, 0x83B6F7, 0xC0ABD8};

}  // namespace

void CTabItem::SetCaption(const std::string& caption)
{
    if (caption == m_strCaption)
        return;
    m_strCaption = caption;
    if (m_pOwner)
        m_pOwner->Reposition();
}

CTabCore::CTabCore()
{
    m_buttons.push_back(new CTabBarButton(this, CTabBarButton::kBack, CTabBarButton::kWhenNeeded));
    m_buttons.push_back(new CTabBarButton(this, CTabBarButton::kForward, CTabBarButton::kWhenNeeded));
    m_buttons.push_back(new CTabBarButton(this, CTabBarButton::kClose, CTabBarButton::kNever));
}

CTabCore::~CTabCore()
{
    for (CTabItem* item : m_items)
        item->Release();
    for (CTabBarButton* button : m_buttons)
        delete button;
}

// The codes start just above the 24-bit colour range, so they can't clash with a real colour:
// 0x1000002 gives entry 2, 0x9FCDBD, while 0x9FCDBD itself comes back unchanged.
COLORREF CTabCore::GetItemColor(const CTabItem* item) const
{
    const COLORREF colour = item->m_nColor;
    if (colour >= kTabColorCode && colour < kTabColorCode + 8)
        return kItemColours[colour - kTabColorCode];
    return colour;
}

void CTabCore::OnItemsChanged()
{
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->m_nIndex = static_cast<int>(i);
    Reposition();
}

BOOL CTabCore::SetCurSel(CTabItem* item)
{
    if (item == m_pSelected)
        return FALSE;
    m_pSelected = item;
    // Laid out before EnsureVisible, which reads the item's new rectangle and may scroll, causing
    // a second layout.
    Reposition();
    if (item)
        EnsureVisible(item);
    return TRUE;
}

void CTabCore::GetItemMetrics(SIZE* defaultSize, SIZE* minimum, SIZE* maximum) const
{
    if (defaultSize)
        *defaultSize = m_sizeDefault;
    if (minimum)
        *minimum = m_sizeMinimum;
    if (maximum)
        *maximum = m_sizeMaximum;
}

BOOL CTabCore::HasStaticFrame() const
{
    return GetDrawer()->m_bStaticFrame;
}

int CTabCore::GetPosition() const
{
    return GetDrawer()->m_nPosition;
}

BOOL CTabCore::OnItemClick(CTabItem* item)
{
    return SetCurSel(item);
}

// Runs its own message loop until the drag ends. The dragged tab is shown as selected by writing
// m_pSelected directly; the real selection change is left to OnItemClick at the end.
void CTabCore::ReorderDrag(HWND window, CTabItem* item)
{
    CTabItem* previous = m_pSelected;
    m_pSelected = item;
    if (GetDrawer()->m_bHotTracking)
        m_pHot = item;
    RedrawControl();
    // The slots keep the rectangles from before the drag. Testing live ones could swap tabs of
    // different widths back and forth on small moves.
    std::vector<RECT> slots;
    for (CTabItem* each : m_items)
        slots.push_back(each->m_rect);
    ::SetCapture(window);
    MSG msg;
    while (::GetCapture() == window && ::GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN || msg.message == WM_CANCELMODE ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        if (msg.message != WM_MOUSEMOVE) {
            ::DispatchMessageA(&msg);
            continue;
        }
        // Under capture the pointer can be left of or above the window, so the words are read as
        // signed: 0xFFFB means -5.
        const POINT point = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
        for (size_t i = 0; i < slots.size(); ++i) {
            if (static_cast<int>(i) != item->m_nIndex && ::PtInRect(&slots[i], point)) {
                // Erasing first makes i the final index: A of A, B, C dropped on slot 2 gives B,
                // C, A. OnItemsChanged then sets A's m_nIndex to 2, so further moves in that slot
                // change nothing.
                m_items.erase(m_items.begin() + item->m_nIndex);
                m_items.insert(m_items.begin() + static_cast<int>(i), item);
                OnItemsChanged();
                break;
            }
        }
    }
    if (::GetCapture() == window)
        ::ReleaseCapture();
    // Put back so that SetCurSel can see a change; with the dragged tab still stored it would
    // return FALSE at once.
    m_pSelected = previous;
    OnItemClick(item);
}

// The list takes over the caller's reference without an AddRef. The colour code follows the count
// of insertions, not the index, so the ninth insertion gets the first code again.
CTabItem* CTabCore::InsertItem(int index, CTabItem* item)
{
    if (!item)
        item = new CTabItem;
    item->m_pOwner = this;
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    m_items.insert(m_items.begin() + index, item);
    item->m_nColor = kTabColorCode + static_cast<COLORREF>(m_nInsertions++ % 8);
    OnItemsChanged();
    return item;
}

BOOL CTabCore::RemoveItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return FALSE;
    CTabItem* item = m_items[index];
    m_items.erase(m_items.begin() + index);
    if (m_pHot == item)
        m_pHot = nullptr;
    // Compared before Release, which may destroy the item.
    const bool wasSelected = item == m_pSelected;
    item->Release();
    if (wasSelected) {
        // Cleared and renumbered before selecting, because code reached from SetCurSel may read
        // both. The same index then picks the tab that followed, or the new last one: removing 2
        // of 0 to 2 selects 1.
        m_pSelected = nullptr;
        for (size_t i = 0; i < m_items.size(); ++i)
            m_items[i]->m_nIndex = static_cast<int>(i);
        SelectItem(index);
    }
    OnItemsChanged();
    return TRUE;
}

void CTabCore::RemoveAllItems()
{
    for (CTabItem* item : m_items)
        item->Release();
    m_items.clear();
    m_pSelected = nullptr;
    m_pHot = nullptr;
    OnItemsChanged();
}

void CTabCore::SelectItem(int index)
{
    // std::clamp needs a high bound not below the low one; with no items it would be -1.
    if (m_items.empty()) {
        SetCurSel(nullptr);
        return;
    }
    SetCurSel(m_items[std::clamp(index, 0, GetItemCount() - 1)]);
}

CTabItem* CTabCore::HitTest(int x, int y) const
{
    const POINT point = {x, y};
    if (!::PtInRect(&m_rcControl, point))
        return nullptr;
    // A scrolled tab's rectangle can reach outside the strip, and only the part inside counts. An
    // empty strip switches this test off.
    if (!::IsRectEmpty(&m_rcStrip) && !::PtInRect(&m_rcStrip, point))
        return nullptr;
    for (CTabItem* item : m_items) {
        if (item->m_bEnabled && item->m_bVisible && ::PtInRect(&item->m_rect, point))
            return item;
    }
    return nullptr;
}

int CTabCore::GetTotalWidth() const
{
    return std::accumulate(m_items.begin(), m_items.end(), 0,
                           [](int sum, const CTabItem* item) { return sum + item->m_nWidth; });
}

void CTabCore::SetScrollOffset(int offset)
{
    offset = std::min(offset, 0);
    if (offset == m_nScrollOffset)
        return;
    m_nScrollOffset = offset;
    Reposition();
}

// Item rectangles already include the scroll offset, so the distance to the strip's edge is added
// to it. With a strip from 0 to 200 and offset -50, a tab at 230 to 300 gives -50 + 200 - 300 =
// -150.
void CTabCore::EnsureVisible(CTabItem* item)
{
    if (!item || ::IsRectEmpty(&m_rcStrip) || ::IsRectEmpty(&item->m_rect))
        return;
    const int marginStart = GetDrawer()->m_pStyle->GetMargins().left;
    const bool horizontal = IsHorizontal();
    const int stripStart = horizontal ? m_rcStrip.left : m_rcStrip.top;
    const int stripEnd = horizontal ? m_rcStrip.right : m_rcStrip.bottom;
    const int itemStart = horizontal ? item->m_rect.left : item->m_rect.top;
    const int itemEnd = horizontal ? item->m_rect.right : item->m_rect.bottom;
    int offset = m_nScrollOffset;
    if (itemStart < stripStart)
        offset += marginStart + stripStart - itemStart;
    else if (itemEnd > stripEnd)
        offset += stripEnd - itemEnd;
    SetScrollOffset(offset);
}

// Lowers the widest items, as a growing group, to the next width until the excess is used up.
// Widths 100, 80, 40 for length 150 have an excess of 70: 100 drops to 80, saving 20, then both
// lose 50 / 2, giving 55, 55, 40.
void CTabCore::FitItems(int length)
{
    const int total = GetTotalWidth();
    if (total <= length || m_items.empty())
        return;
    if (m_items.size() == 1) {
        m_items[0]->m_nWidth = length;
        return;
    }
    std::vector<CTabItem*> order(m_items);
    std::stable_sort(order.begin(), order.end(),
                     [](const CTabItem* a, const CTabItem* b) { return a->m_nWidth > b->m_nWidth; });
    const int count = static_cast<int>(order.size());
    int excess = total - length;
    int groupEnd = 0;
    for (;;) {
        // The group: every item as wide as the widest remaining.
        const int widest = order[0]->m_nWidth;
        while (groupEnd < count && order[groupEnd]->m_nWidth == widest)
            ++groupEnd;
        if (groupEnd == count) {
            for (CTabItem* item : order)
                item->m_nWidth = length / count;
            return;
        }
        const int next = order[groupEnd]->m_nWidth;
        const int saving = (widest - next) * groupEnd;
        if (saving < excess) {
            for (int i = 0; i < groupEnd; ++i)
                order[i]->m_nWidth = next;
            excess -= saving;
            continue;
        }
        for (int i = 0; i < groupEnd; ++i)
            order[i]->m_nWidth -= excess / groupEnd;
        return;
    }
}

BOOL CTabCore::OnLButtonDown(HWND window, int x, int y, BOOL skipItems)
{
    const POINT point = {x, y};
    if (IsHorizontal()) {
        for (CTabBarButton* button : m_buttons) {
            if (::PtInRect(&button->m_rect, point)) {
                // A disabled button still uses up the click, so it doesn't reach a tab at the same
                // place.
                if (button->m_bEnabled)
                    button->RunCaptureLoop(window);
                return TRUE;
            }
        }
    }
    if (skipItems)
        return FALSE;
    CTabItem* item = HitTest(x, y);
    if (!item)
        return FALSE;
    if (GetAllowReorder()) {
        ReorderDrag(window, item);
    } else if (OnItemClick(item)) {
        ::PostMessageA(::GetParent(window), WM_TAB_SELECTED, static_cast<WPARAM>(item->m_nId),
                       reinterpret_cast<LPARAM>(window));
    }
    return TRUE;
}

void CTabCore::OnMouseMove(HWND window, int x, int y)
{
    // The point (-1, -1) skips the active-window test, so hover can be cleared while another
    // window is active.
    if (x != -1 || y != -1) {
        if (::GetAncestor(window, GA_ROOT) != ::GetActiveWindow())
            return;
    }
    if (GetDrawer()->m_bHotTracking) {
        CTabItem* hot = HitTest(x, y);
        if (hot != m_pHot) {
            m_pHot = hot;
            RedrawControl();
            if (hot) {
                TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
                ::TrackMouseEvent(&track);
            }
        }
    }
    for (CTabBarButton* button : m_buttons)
        button->UpdateHover(window, POINT{x, y});
}
