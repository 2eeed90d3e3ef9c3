/*
 * Each call of Show may take one step: once the period has passed, the live messages are joined
 * into the ring, a window of it is copied into the edit box and the position moves on. AddText
 * only fills a slot; its text appears when a later step rebuilds the ring.
 */
#include "GUI/Controls/LoopLED.h"

#include <algorithm>
#include <cstring>

#include "GUI/Controls/Edit.h"
#include "GUI/Frame/WidgetDrawing.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "GUI/Frame/WidgetRecords.h"

namespace {

constexpr int kLeadSpaces = 16;
// With the lead and the closing zero this fills a slot exactly: 16 + 123 + 1 = 140.
constexpr int kMaxMessage = 123;
// A step comes after more than this many milliseconds.
constexpr uint32_t kStepPeriod = 200;

}  // namespace

QLoopLED::QLoopLED(QEdit* edit) : m_pEdit(edit), m_nPos(0)
{
    ACreate(-1, -1, -1, -1);
    std::memset(m_Slots, 0, sizeof m_Slots);
    std::memset(m_szShow, ' ', kWindowSize - 1);
    m_szShow[kWindowSize - 1] = 0;
    m_szRing[0] = 0;
    SetTag("LLd");
}

QLoopLED::~QLoopLED()
{
    QArea::SetState(AREA_DELETE, nullptr);
}

void QLoopLED::AddText(char* text, int mode)
{
    if (!text || !text[0])
        return;
    int chosen = 0;
    for (int k = 0; k < kSlotCount; ++k)
        if (m_Slots[k].nCount != -1 && m_Slots[k].nCount < m_Slots[chosen].nCount)
            chosen = k;
    Slot& slot = m_Slots[chosen];
    std::memset(slot.szText, ' ', kLeadSpaces);
    engine::CopyText(slot.szText + kLeadSpaces, kMaxMessage + 1, text);
    switch (mode)
    {
    case 1:
        slot.nCount = -1;
        break;
    case 2:
        slot.nCount = 3000;
        break;
    case 3:
        slot.nCount = 300;
        break;
    default:
        break;
    }
}

void QLoopLED::RebuildRing()
{
    size_t length = 0;
    for (Slot& slot : m_Slots)
    {
        // Tested before the count goes down, so a message of mode 3 starts at 300, is joined 299
        // times and rests at 1.
        if (slot.nCount != -1 && slot.nCount < 2)
            continue;
        const size_t add = std::min(std::strlen(slot.szText), sizeof m_szRing - 1 - length);
        std::memcpy(m_szRing + length, slot.szText, add);
        length += add;
        if (slot.nCount != -1)
            --slot.nCount;
    }
    m_szRing[length] = 0;
}

void QLoopLED::Show(SURFACE*)
{
    uint32_t& clock = engine::Records().ledStepClock;
    const uint32_t now = engine::WidgetTime();
    // Zero means that no period is running. A step sets it back to zero, and the next Show of
    // whichever running text comes first starts the new period.
    if (clock == 0)
        clock = now;
    if (now - clock <= kStepPeriod)
        return;
    RebuildRing();
    m_szShow[0] = 0;
    if (m_szRing[0])
    {
        // The ring may have become shorter since the last step because a message ran out.
        if (m_nPos >= static_cast<int>(std::strlen(m_szRing)))
            m_nPos = 0;
        engine::CopyText(m_szShow, kWindowSize, m_szRing + m_nPos);
        const auto* ring = reinterpret_cast<const unsigned char*>(m_szRing);
        // A single-byte character before a double-byte one is passed alone; two bytes there would
        // start the window in the middle of the double-byte character.
        m_nPos += ring[m_nPos] < 0x80 && ring[m_nPos + 1] >= 0x80 ? 1 : 2;
        if (m_nPos >= kRingSize || m_szRing[m_nPos] == 0)
            m_nPos = 0;
        if (m_pEdit)
            m_pEdit->SetText(m_szShow);
    }
    clock = 0;
}
