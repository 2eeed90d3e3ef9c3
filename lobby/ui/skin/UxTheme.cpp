/*
 * Binds the visual-styles library at run time, so the program still starts where it is missing.
 * The constructor loads whatever library name is set at that moment, and each wrapper gets its
 * export through Lookup, which caches the address in the object. Without the export, wrappers
 * return E_FAIL, FALSE or 0. Open and Close manage the one theme handle that DrawBackground paints
 * with.
 */
#include "ui/skin/UxTheme.h"

#include "FunctionCast.h"

#include <algorithm>
#include <cwctype>

namespace {

std::string g_libraryName = "UxTheme.dll";

using OpenThemeDataProc = void*(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataProc = HRESULT(WINAPI*)(void*);
using DrawThemeBackgroundProc = HRESULT(WINAPI*)(void*, HDC, int, int, const RECT*, const RECT*);
using GetCurrentThemeNameProc = HRESULT(WINAPI*)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
using IsAppThemedProc = BOOL(WINAPI*)();

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

}  // namespace

void CUxTheme::SetLibraryName(const char* name)
{
    g_libraryName = name;
}

CUxTheme::CUxTheme() : m_hModule(::LoadLibraryA(g_libraryName.c_str())) {}

CUxTheme::~CUxTheme()
{
    // The theme handle is closed first, because CloseThemeData lives in the library that is about
    // to be unloaded.
    Close();
    if (m_hModule)
        ::FreeLibrary(m_hModule);
}

FARPROC CUxTheme::Lookup(FARPROC& slot, const char* name)
{
    if (!m_hModule)
        return nullptr;
    // A failed lookup leaves the slot null, so the next call tries again.
    if (!slot)
        slot = ::GetProcAddress(m_hModule, name);
    return slot;
}

void CUxTheme::Open(HWND window, const wchar_t* className)
{
    if (!m_hModule)
        return;
    // An object holds one theme at a time; closing the old handle keeps a second Open from leaking
    // it.
    Close();
    if (auto open = FunctionCast<OpenThemeDataProc>(Lookup(m_pfnOpen, "OpenThemeData")))
        m_hTheme = open(window, className);
}

void CUxTheme::Close()
{
    if (m_hModule && m_hTheme) {
        if (auto close = FunctionCast<CloseThemeDataProc>(Lookup(m_pfnClose, "CloseThemeData")))
            close(m_hTheme);
    }
    // Cleared even when nothing could be closed, so IsOpen turns FALSE and a repeated Close does
    // nothing.
    m_hTheme = nullptr;
}

HRESULT CUxTheme::DrawBackground(HDC dc, int part, int state, const RECT* rect, const RECT* clip)
{
    auto draw = FunctionCast<DrawThemeBackgroundProc>(Lookup(m_pfnDraw, "DrawThemeBackground"));
    return draw ? draw(m_hTheme, dc, part, state, rect, clip) : E_FAIL;
}

HRESULT CUxTheme::GetCurrentThemeName(wchar_t* fileName, int fileChars, wchar_t* colourName, int colourChars,
                                      wchar_t* sizeName, int sizeChars)
{
    auto name = FunctionCast<GetCurrentThemeNameProc>(Lookup(m_pfnThemeName, "GetCurrentThemeName"));
    return name ? name(fileName, fileChars, colourName, colourChars, sizeName, sizeChars) : E_FAIL;
}

BOOL CUxTheme::IsAppThemed()
{
    auto themed = FunctionCast<IsAppThemedProc>(Lookup(m_pfnIsAppThemed, "IsAppThemed"));
    return themed ? themed() : FALSE;
}

int CUxTheme::GetLunaVariant()
{
    wchar_t file[260] = {}, colour[260] = {};
    if (FAILED(GetCurrentThemeName(file, 260, colour, 260, nullptr, 0)))
        return 0;
    return LunaVariantFromNames(file, colour);
}

int LunaVariantFromNames(const std::wstring& themeFile, const std::wstring& colourName)
{
    // The file is matched as a substring because it may come with its full path, while the colour
    // must match whole: "Luna.msstyles" in some folder with "Metallic" gives 3, and with an
    // unlisted colour 0.
    if (Lower(themeFile).find(L"luna.msstyles") == std::wstring::npos)
        return 0;
    const std::wstring colour = Lower(colourName);
    if (colour == L"normalcolor")
        return 1;
    if (colour == L"homestead")
        return 2;
    if (colour == L"metallic")
        return 3;
    return 0;
}
