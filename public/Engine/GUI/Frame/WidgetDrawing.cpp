/*
 * Switches the view manager's font size for the length of a scope, packs colours into 15-bit
 * pixels and copies text within a bound.
 */
#include "GUI/Frame/WidgetDrawing.h"

#include "Engine/ViewManagerSlot.h"

namespace {

bool IsEngineFontSize(int size)
{
    return size == FONTSIZE_12 || size == FONTSIZE_16 || size == FONTSIZE_24;
}

}  // namespace

namespace engine {

ScopedFontSize::ScopedFontSize(int size) : m_nRemembered(0)
{
    if (CVIEWMANAGE* view = AfxGetViewManager())
    {
        m_nRemembered = view->GetFontSize();
        if (IsEngineFontSize(size))
            view->SetFontSize(static_cast<FONTSIZE>(size));
    }
}

ScopedFontSize::~ScopedFontSize()
{
    CVIEWMANAGE* view = AfxGetViewManager();
    // A remembered 0, left when there was no view manager at the start, fails the size check and
    // restores nothing.
    if (view && IsEngineFontSize(m_nRemembered))
        view->SetFontSize(static_cast<FONTSIZE>(m_nRemembered));
}

PIXEL PixelOfColor(unsigned long color)
{
    // For example 0x00FF8040 has channels 255, 128 and 64, which become 31, 16 and 8 and pack to
    // 0x7E08.
    return PIXEL(static_cast<unsigned short>(((color >> 9) & 0x7C00) | ((color >> 6) & 0x3E0) | ((color >> 3) & 0x1F)));
}

// Null text gives an empty string. The size must be at least 1, because the zero is written in any
// case.
void CopyText(char* out, int size, const char* text)
{
    int i = 0;
    for (; text && i < size - 1 && text[i]; ++i)
        out[i] = text[i];
    out[i] = 0;
}

}  // namespace engine
