/*
 * Loads a gradient function by name and draws two-colour fills through it, Fill answering FALSE
 * while no library supplies it.
 */
#include "ui/skin/GradientFiller.h"

#include "FunctionCast.h"

CGradientFiller g_gradientFiller;

void CGradientFiller::Load(const char* libraryName)
{
    Unload();
    m_hModule = ::LoadLibraryA(libraryName);
    if (m_hModule)
        m_pfnGradientFill = FunctionCast<GradientFillProc>(::GetProcAddress(m_hModule, "GradientFill"));
}

void CGradientFiller::Unload()
{
    // Cleared before the library is freed, so the pointer never leads into unloaded code.
    m_pfnGradientFill = nullptr;
    if (m_hModule)
        ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
}

BOOL CGradientFiller::Fill(HDC dc, const RECT& rect, COLORREF from, COLORREF to, BOOL horizontal) const
{
    if (!m_pfnGradientFill)
        return FALSE;
    TRIVERTEX vertices[2] = {};
    vertices[0].x = rect.left;
    vertices[0].y = rect.top;
    // Channels are 16 bits wide here: 255 << 8 gives 65280.
    vertices[0].Red = static_cast<COLOR16>(GetRValue(from) << 8);
    vertices[0].Green = static_cast<COLOR16>(GetGValue(from) << 8);
    vertices[0].Blue = static_cast<COLOR16>(GetBValue(from) << 8);
    vertices[1].x = rect.right;
    vertices[1].y = rect.bottom;
    vertices[1].Red = static_cast<COLOR16>(GetRValue(to) << 8);
    vertices[1].Green = static_cast<COLOR16>(GetGValue(to) << 8);
    vertices[1].Blue = static_cast<COLOR16>(GetBValue(to) << 8);
    GRADIENT_RECT index = {0, 1};
    // The one index pair joins vertices 0 and 1, opposite corners of the rectangle.
    return m_pfnGradientFill(dc, vertices, 2, &index, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}
