// Device contexts that release themselves, and a guard that puts back what
// was selected into a device context.
#pragma once

#include <windows.h>

// A device context handle; the derived classes own theirs.
class CDC
{
public:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

protected:
    explicit CDC(HDC dc) : m_hDC(dc) {}
    ~CDC() = default;

    HDC m_hDC;
};

// BeginPaint and EndPaint of a WM_PAINT handler.
class CPaintDC : public CDC
{
public:
    explicit CPaintDC(HWND window) : CDC(nullptr), m_hWnd(window) { m_hDC = ::BeginPaint(window, &m_ps); }
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    const RECT& PaintRect() const { return m_ps.rcPaint; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps;
};

// The client area (GetDC), or the screen for a null window.
class CClientDC : public CDC
{
public:
    explicit CClientDC(HWND window) : CDC(::GetDC(window)), m_hWnd(window) {}
    ~CClientDC() { ::ReleaseDC(m_hWnd, m_hDC); }

private:
    HWND m_hWnd;
};

// The whole window, frame included (GetWindowDC).
class CWindowDC : public CDC
{
public:
    explicit CWindowDC(HWND window) : CDC(::GetWindowDC(window)), m_hWnd(window) {}
    ~CWindowDC() { ::ReleaseDC(m_hWnd, m_hDC); }

private:
    HWND m_hWnd;
};

// A memory device context compatible with another (the screen when null).
class CMemoryDC : public CDC
{
public:
    explicit CMemoryDC(HDC compatible) : CDC(::CreateCompatibleDC(compatible)) {}
    ~CMemoryDC()
    {
        if (m_hDC)
            ::DeleteDC(m_hDC);
    }
};

// Selects a GDI object into a device context and selects the previous one
// back when it goes.
class CSelectObject
{
public:
    CSelectObject(HDC dc, HGDIOBJ object) : m_hDC(dc), m_hOld(object ? ::SelectObject(dc, object) : nullptr) {}
    ~CSelectObject()
    {
        if (m_hOld)
            ::SelectObject(m_hDC, m_hOld);
    }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};
