// Optional access to the visual-styles library: loaded by name, each
// function looked up on first use, every call failing cleanly when the
// library or the function is missing.
#pragma once

#include <windows.h>

#include <string>

class CUxTheme
{
public:
    CUxTheme();
    virtual ~CUxTheme();
    CUxTheme(const CUxTheme&) = delete;
    CUxTheme& operator=(const CUxTheme&) = delete;

    // The library later objects load; tests name one that does not exist to
    // see the program without visual styles.
    static void SetLibraryName(const char* name);

    BOOL IsLoaded() const { return m_hModule != nullptr; }
    void Open(HWND window, const wchar_t* className);
    void Close();
    BOOL IsOpen() const { return m_hTheme != nullptr; }
    HRESULT DrawBackground(HDC dc, int part, int state, const RECT* rect, const RECT* clip);
    HRESULT GetCurrentThemeName(wchar_t* fileName, int fileChars, wchar_t* colourName, int colourChars,
                                wchar_t* sizeName, int sizeChars);
    BOOL IsAppThemed();
    int GetLunaVariant();

private:
    // Resolves the export into the cache slot on first use; null when
    // missing.
    FARPROC Lookup(FARPROC& slot, const char* name);

    HMODULE m_hModule = nullptr;
    void* m_hTheme = nullptr;
    FARPROC m_pfnOpen = nullptr;
    FARPROC m_pfnClose = nullptr;
    FARPROC m_pfnDraw = nullptr;
    FARPROC m_pfnThemeName = nullptr;
    FARPROC m_pfnIsAppThemed = nullptr;
};

// The luna colour variant for a theme file and a colour name (any case):
// 1 "normalcolor", 2 "homestead", 3 "metallic" with a file whose name
// contains "luna.msstyles"; 0 otherwise.
int LunaVariantFromNames(const std::wstring& themeFile, const std::wstring& colourName);
