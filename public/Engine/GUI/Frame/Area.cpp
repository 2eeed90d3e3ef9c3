/*
 * The common base of the widgets: an inclusive rectangle, a state, callbacks and membership in an
 * area chain. State changes run through ApplyChainState, which derived classes call before passing
 * the state on to their parts. Which area has the focus is kept outside the objects, in the
 * engine's records, and decides whether the host is told of a change.
 */
#include "GUI/Frame/Area.h"

#include <cstring>

#include "Engine/ErrorBox.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/AreaChain.h"
#include "GUI/Frame/WidgetDrawing.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "GUI/Frame/WidgetRecords.h"

char TipText[kTipTextLength + 1];

namespace {

// The default enter callback: the area's tip becomes the engine's tip.
void CopyTipToTipText(void* area)
{
    engine::CopyText(TipText, sizeof TipText, static_cast<QArea*>(area)->m_szTip);
}

}  // namespace

void DoNothing(void*) {}

QArea* AfxGetNowFocus()
{
    return engine::Records().focusArea;
}

void AfxSetNowFocus(QArea* area)
{
    // Null is ignored, so the focus can't be cleared this way.
    if (!area)
        return;
    // Stored first: the host already knows, GetFocus sends it nothing.
    engine::Records().focusArea = area;
    area->GetFocus();
}

// Right and bottom of -1 make the inclusive rectangle empty, matching the width and height of 0.
QArea::QArea() : m_rcArea{0, 0, -1, -1}, m_nWidth(0), m_nHeight(0), m_dwData(0xFFFFFFFF), m_pAreaChain(nullptr),
                 m_pParentArea(nullptr)
{
    SetDefaults();
    SetTag("Ara");
}

QArea::QArea(int left, int top, int right, int bottom) : QArea()
{
    ACreate(left, top, right, bottom);
}

QArea::~QArea()
{
    // Overrides in derived classes no longer run at this point, so a class with attached areas
    // must take them out of the chain in its own destructor.
    QArea::SetState(AREA_DELETE, nullptr);
    // Also an area that never was in a chain leaves no record behind.
    engine::ForgetArea(this);
}

void QArea::SetDefaults()
{
    m_bMovable = true;
    m_dwState = AREA_CREATED;
    m_bFocus = false;
    m_pNotify = this;
    // Each callback gets a function that does nothing, so they can be called without a null test.
    m_pfnClick = m_pfnUser1 = m_pfnUser2 = m_pfnPress = m_pfnUser3 = m_pfnMouseStand = m_pfnMouseLeave = DoNothing;
    m_pfnMouseEnter = CopyTipToTipText;
    m_szTip[0] = 0;
    engine::CopyText(m_szWave, sizeof m_szWave, "wav\\click.WAV");
}

void QArea::SetTag(const char* tag)
{
    engine::CopyText(m_szTag, sizeof m_szTag, tag);
}

void QArea::ACreate(int left, int top, int right, int bottom)
{
    // Both edges count: left 10 and right 19 are 10 wide. A size of 0 is accepted, a negative one
    // is reported after it has been stored.
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    m_rcArea = RECT{left, top, right, bottom};
    m_nWidth = width;
    m_nHeight = height;
    if (width < 0 || height < 0)
    {
        ErrorBox("Set QArea coordinate error!");
        return;
    }
    // Wipes the callbacks, the tip and the notify target, so these are set after ACreate, not
    // before.
    SetDefaults();
}

void QArea::Show(SURFACE*)
{
    m_dwState = AREA_SHOW;
}

void QArea::Move(int x, int y)
{
    if (!m_bMovable)
        return;
    // The far edges move first, while the old left and top are still there to measure the shift.
    m_rcArea.right += x - m_rcArea.left;
    m_rcArea.bottom += y - m_rcArea.top;
    m_rcArea.left = x;
    m_rcArea.top = y;
}

void QArea::Resize(int left, int top, int right, int bottom)
{
    m_rcArea = RECT{left, top, right, bottom};
    m_nWidth = right - left + 1;
    m_nHeight = bottom - top + 1;
    if (m_nWidth >= 1 && m_nHeight >= 1)
        Move(left, top);
    else
        ErrorBox("Resize QWindow coordinate error!");
}

bool QArea::IsPointed(int x, int y)
{
    return m_dwState == AREA_SHOW && x >= m_rcArea.left && x <= m_rcArea.right && y >= m_rcArea.top &&
           y <= m_rcArea.bottom;
}

void QArea::SetState(unsigned long state, QAreaChain* chain)
{
    ApplyChainState(state, chain);
}

bool QArea::ApplyChainState(unsigned long state, QAreaChain* chain)
{
    // The chain is remembered even after AREA_DELETE, so a later call with null can show the area
    // again. Only AREA_SHOW and AREA_DELETE alter the chain; a hidden area keeps its place in it.
    if (chain)
        m_pAreaChain = chain;
    else if (!m_pAreaChain)
        return false;
    if (state == AREA_SHOW)
        m_pAreaChain->Add(this);
    else if (state == AREA_DELETE)
        m_pAreaChain->Delete(this);
    m_dwState = static_cast<uint32_t>(state);
    return true;
}

void QArea::GetFocus()
{
    m_bFocus = true;
    if (AfxGetNowFocus() != this)
        engine::SendToHost(WM_AREA_GETFOCUS, this);
}

void QArea::LostFocus()
{
    m_bFocus = false;
    // The host hears only from the area still on record; if another has taken over, just the flag
    // falls. The record itself is not changed here.
    if (AfxGetNowFocus() == this)
        engine::SendToHost(WM_AREA_LOSTFOCUS, this);
}

void QArea::InKey(QKey*) {}

void QArea::SetAreaChain(QAreaChain* chain)
{
    if (chain)
        m_pAreaChain = chain;
}

void QArea::SetParentArea(QArea* parent)
{
    m_pParentArea = parent;
}

int QArea::GetTextWidth(const char* text, int fontSize)
{
    // Counts bytes at half the font size each, so a double-byte character is one full size wide: 3
    // bytes at size 16 give 24. Multiplying first keeps the half of odd sizes: 3 bytes at 15 give
    // 22, not 21.
    return text ? static_cast<int>(std::strlen(text)) * fontSize / 2 : 0;
}

int QArea::SubTextWidth(const char* text, int from, int to, int fontSize)
{
    constexpr int kMostMeasured = 199;
    int count = 0;
    // Stops at the text's end if that comes before the given one: from 2 to 6 in "abcde" counts 3
    // bytes. The start must lie within the text, which may not be null.
    for (int i = from; i < to && count < kMostMeasured && text[i]; ++i)
        ++count;
    return count * fontSize / 2;
}

int QArea::CurrentFontSize()
{
    CVIEWMANAGE* view = AfxGetViewManager();
    return view ? view->GetFontSize() : 0;
}

void QArea::TextOutA(SURFACE* surface, int x, int y, char* text, int fontSize, bool outline, unsigned long color,
                     unsigned long outlineColor)
{
    engine::ScopedFontSize size(fontSize);
    if (!text || !text[0])
        return;
    // The ring is the text drawn one pixel off in four directions; it comes first so that the text
    // itself lies on top.
    if (outline)
    {
        const PIXEL ring = engine::PixelOfColor(outlineColor);
        surface->DrawTextA(x - 1, y, ring, text);
        surface->DrawTextA(x + 1, y, ring, text);
        surface->DrawTextA(x, y - 1, ring, text);
        surface->DrawTextA(x, y + 1, ring, text);
    }
    surface->DrawTextA(x, y, engine::PixelOfColor(color), text);
}
