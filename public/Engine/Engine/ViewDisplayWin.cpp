// The view on a Windows screen: the render surface over a GDI DIB section,
// copied into the host window by GDI, or shown in exclusive full screen at
// 800 x 600 x 16 through DirectDraw.
#include <windows.h>

#include <ddraw.h>
#include <imm.h>

#include "Engine/DebugOut.h"
#include "Engine/DibSurface.h"
#include "Engine/DisplaySeam.h"
#include "Engine/ScreenCopy.h"
#include "Engine/SurfaceBlock.h"
#include "Engine/ViewManage.h"

using engine::DisplayCall;
using engine::DisplayStep;

namespace {

// Engine-wide, as the back surface is locked once per frame.
DDSURFACEDESC2 g_lockDescription;

// 16-bit DIB rows are padded to four bytes.
int DibRowBytes(int width)
{
    // A width of 801 needs 1602 bytes and gets 1604; a width of 800 needs no padding.
    return (width * 2 + 3) / 4 * 4;
}

// Accepts null and clears the pointer, so a second release does nothing.
template <class Interface>
void ReleaseInterface(Interface*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// True when the surface says it is lost and cannot be restored.
bool IsLostForGood(IDirectDrawSurface7* surface, DisplayStep lost, DisplayStep restore)
{
    if (DisplayCall(lost, [&] { return surface->IsLost(); }) != DDERR_SURFACELOST)
        return false;
    // Restore gives back the memory but not the pixels; the next UpdateScreenDD writes the whole
    // frame again.
    return FAILED(DisplayCall(restore, [&] { return surface->Restore(); }));
}

}  // namespace

// Sets up two ways to the same pixels: GDI reads the DIB section through m_hMemoryDC, while blits
// reach it through the render surface's row table. The size and window must be set before, and an
// earlier set of handles released, because they are overwritten here.
void CVIEWMANAGE::BuildRenderSurface()
{
    // This DC covers the whole window, frame included, so (0, 0) in UpdateScreen is the window's
    // corner rather than the client area's.
    m_hWindowDC = GetWindowDC(m_hWnd);
    m_hMemoryDC = CreateCompatibleDC(m_hWindowDC);
    // Top-down (negative height), one row more than the view.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_nWidth;
    info.bmiHeader.biHeight = -(m_nHeight + 1);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_hDibSection = CreateDIBSection(m_hWindowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_hDibSection || !bits)
        ENGINE_FATAL("Can't create surface");
    // The DC's first bitmap is kept so that ReleaseViewManage can select it again.
    m_hOldBitmap = SelectObject(m_hMemoryDC, m_hDibSection);

    // The render surface's rows are the DIB section's.
    SURFACE_BITMAP* block = engine::AllocateRowTable(m_nWidth, m_nHeight, 0);
    if (!block)
        ENGINE_FATAL("Can't create surface");
    // The table was allocated with pitch 0 and so without pixel memory; the real pitch and row
    // addresses are filled in here.
    block->nPitch = DibRowBytes(m_nWidth);
    for (int y = 0; y < m_nHeight; ++y)
        block->pRows[y] = reinterpret_cast<uint16_t*>(static_cast<unsigned char*>(bits) +
                                                       static_cast<size_t>(block->nPitch) * y);
    m_pRenderSurface = new DIBSURFACE(m_nWidth, m_nHeight);
    // The surface now owns the header and row table only. The pixels belong to the DIB section and
    // go when that is deleted.
    m_pRenderSurface->SetData(block);
    m_pRenderSurface->SetClipper(RECT{0, 0, m_nWidth, m_nHeight});
    m_pRenderSurface->m_pOwner = this;
}

// Each handle is tested and then cleared, so this can run before anything was built or twice in a
// row. The render surface goes first, as its rows point into the DIB section.
void CVIEWMANAGE::ReleaseViewManage()
{
    delete m_pRenderSurface;
    m_pRenderSurface = nullptr;
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // before DeleteObject.
    if (m_hMemoryDC && m_hOldBitmap)
        SelectObject(m_hMemoryDC, m_hOldBitmap);
    m_hOldBitmap = nullptr;
    if (m_hDibSection)
        DeleteObject(m_hDibSection);
    m_hDibSection = nullptr;
    if (m_hMemoryDC)
        DeleteDC(m_hMemoryDC);
    m_hMemoryDC = nullptr;
    // Needs the window the DC came from, which is why ResetViewManage calls this before it changes
    // m_hWnd.
    if (m_hWindowDC)
        ReleaseDC(m_hWnd, m_hWindowDC);
    m_hWindowDC = nullptr;
    ReleaseInterface(m_pPrimarySurface);
    ReleaseInterface(m_pBackSurface);
    ReleaseInterface(m_pDirectDraw);
    m_bFullScreen = 0;
    m_bRGB555 = 0;
}

// Drops the DirectDraw objects only; the render surface and its GDI handles live on, so the
// picture survives a change of mode.
void CVIEWMANAGE::ReleaseDirectDraw()
{
    ReleaseInterface(m_pBackSurface);
    ReleaseInterface(m_pPrimarySurface);
    ReleaseInterface(m_pDirectDraw);
}

// Builds the full-screen chain in the order DirectDraw needs: the object, exclusive level, mode,
// primary surface with its clipper, then the back surface. The primary's pixel format is read on
// the way, because it decides whether frames are converted.
int CVIEWMANAGE::SetUpFullScreen()
{
    // A second switch to full screen starts from a clean slate rather than
    // asking for exclusive mode beside the first DirectDraw object.
    ReleaseDirectDraw();

    if (FAILED(DisplayCall(DisplayStep::CreateDirectDraw, [&] {
            return DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&m_pDirectDraw), IID_IDirectDraw7, nullptr);
        })))
        ENGINE_FATAL("Fail to initialize Direct Draw!!!");
    if (FAILED(DisplayCall(DisplayStep::CooperativeLevel, [&] {
            return m_pDirectDraw->SetCooperativeLevel(m_hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        })))
        ENGINE_FATAL("Fail to Set Cooperative Level!!!");
    if (FAILED(DisplayCall(DisplayStep::DisplayMode, [&] {
            return m_pDirectDraw->SetDisplayMode(engine::kFullScreenWidth, engine::kFullScreenHeight, 16, 0, 0);
        })))
        ENGINE_FATAL("Fail to Set Display Mode!!!");
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, engine::kFullScreenWidth, engine::kFullScreenHeight, 0);

    DDSURFACEDESC2 primary{};
    primary.dwSize = sizeof primary;
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FAILED(DisplayCall(DisplayStep::CreatePrimary,
                           [&] { return m_pDirectDraw->CreateSurface(&primary, &m_pPrimarySurface, nullptr); })))
        ENGINE_FATAL("Fail to create primary surface");

    IDirectDrawClipper* clipper = nullptr;
    if (FAILED(DisplayCall(DisplayStep::CreateClipper,
                           [&] { return m_pDirectDraw->CreateClipper(0, &clipper, nullptr); })))
        ENGINE_FATAL("Create Clipper FAILED");
    // The clipper follows the window's visible region, so the Blt in UpdateScreenDD leaves other
    // windows' pixels alone.
    if (FAILED(DisplayCall(DisplayStep::ClipperWindow, [&] { return clipper->SetHWnd(0, m_hWnd); })))
        ENGINE_FATAL("Set HWnd FAILED");
    if (FAILED(DisplayCall(DisplayStep::AttachClipper, [&] { return m_pPrimarySurface->SetClipper(clipper); })))
        ENGINE_FATAL("Set Clipper FAILED!!!!\nYour Video Card doesn't support clipper so you can't run the game in "
                     "full screen!");
    clipper->Release();  // the primary surface keeps it

    DDPIXELFORMAT format{};
    format.dwSize = sizeof format;
    if (FAILED(DisplayCall(DisplayStep::PixelFormat, [&] { return m_pPrimarySurface->GetPixelFormat(&format); })))
        ENGINE_FATAL("Fail to get the pixel format!!!");
    if (engine::GetDisplayHooks().pixelFormat)
        engine::GetDisplayHooks().pixelFormat(format);
    // 0x03E0 is green in bits 5 to 9, the 5-5-5 layout; with any other mask the frame is converted
    // to 5-6-5.
    m_bRGB555 = format.dwGBitMask == 0x03E0 ? 1 : 0;

    DDSURFACEDESC2 back{};
    back.dwSize = sizeof back;
    // No pixel format is asked for, so the back surface takes the primary's and m_bRGB555 holds
    // for it too.
    back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    back.dwWidth = engine::kFullScreenWidth;
    back.dwHeight = engine::kFullScreenHeight;
    if (FAILED(DisplayCall(DisplayStep::CreateBack,
                           [&] { return m_pDirectDraw->CreateSurface(&back, &m_pBackSurface, nullptr); })))
        ENGINE_FATAL("Fail to Create Back surface!!!This program need 2M Video Ram");

    // The input method's composition window at the top-left corner.
    if (HIMC context = ImmGetContext(m_hWnd))
    {
        COMPOSITIONFORM form{};
        form.dwStyle = CFS_POINT;
        form.ptCurrentPos = POINT{0, 0};
        ImmSetCompositionWindow(context, &form);
        ImmReleaseContext(m_hWnd, context);
    }
    return 1;
}

// A view of 800 x 600 on a 1920 x 1080 screen goes to (560, 240). SWP_FRAMECHANGED makes a style
// set just before, as in ReturnToWindow, take effect.
void CVIEWMANAGE::CentreWindow()
{
    const int left = (GetSystemMetrics(SM_CXSCREEN) - m_nWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - m_nHeight) / 2;
    SetWindowPos(m_hWnd, nullptr, left, top, m_nWidth, m_nHeight, SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

// Centres twice because the screen size changes in between: the first call still sees the
// full-screen mode, the second the desktop's, which comes back when DirectDraw is released.
int CVIEWMANAGE::ReturnToWindow()
{
    // Of the old style only the visible bit is kept; the rest gives way to a borderless popup.
    SetWindowLongPtrA(m_hWnd, GWL_STYLE, (GetWindowLongPtrA(m_hWnd, GWL_STYLE) & WS_VISIBLE) | WS_POPUP);
    CentreWindow();
    // Without DirectDraw (never in full screen) there is nothing to leave.
    if (m_pDirectDraw &&
        FAILED(DisplayCall(DisplayStep::NormalLevel,
                           [&] { return m_pDirectDraw->SetCooperativeLevel(m_hWnd, DDSCL_NORMAL); })))
        ENGINE_FATAL("Fail to Set Cooperative Level");
    ReleaseDirectDraw();
    CentreWindow();
    return 1;
}

void CVIEWMANAGE::RestoreDDraw()
{
    if (!m_bFullScreen || !m_pBackSurface || !m_pPrimarySurface)
        return;
    // The primary surface is asked only when the back surface is usable, since one surface lost
    // for good is enough to rebuild both.
    if (IsLostForGood(m_pBackSurface, DisplayStep::BackLost, DisplayStep::RestoreBack) ||
        IsLostForGood(m_pPrimarySurface, DisplayStep::PrimaryLost, DisplayStep::RestorePrimary))
    {
        // Going through window mode releases the DirectDraw object and both surfaces, and the
        // second switch creates them anew.
        SwitchDisplayMode(DISPLAY_MODE_WINDOW);
        SwitchDisplayMode(DISPLAY_MODE_FULLSCREEN);
    }
}

int CVIEWMANAGE::UpdateScreen()
{
    if (m_bFullScreen)
        return UpdateScreenDD();
    return BitBlt(m_hWindowDC, 0, 0, m_nWidth, m_nHeight, m_hMemoryDC, 0, 0, SRCCOPY);
}

// Treats right and bottom as inclusive: left 10 and right 19 copy 10 columns. In full screen the
// rectangle is ignored and the whole frame is shown.
int CVIEWMANAGE::UpdateScreen(const RECT& rect)
{
    if (m_bFullScreen)
        return UpdateScreenDD();
    return BitBlt(m_hWindowDC, rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1, m_hMemoryDC,
                  rect.left, rect.top, SRCCOPY);
}

// Carries one frame from the render surface to the locked back surface and from there to the
// primary; returns 0 when a surface is absent or a step fails.
int CVIEWMANAGE::UpdateScreenDD()
{
    if (!m_pBackSurface || !m_pPrimarySurface)
        return 0;
    // Lock requires dwSize to be set and fills in the rest, including the address and pitch used
    // below.
    g_lockDescription = DDSURFACEDESC2{};
    g_lockDescription.dwSize = sizeof g_lockDescription;
    if (FAILED(DisplayCall(DisplayStep::LockBack, [&] {
            return m_pBackSurface->Lock(nullptr, &g_lockDescription, DDLOCK_WAIT, nullptr);
        })))
        return 0;
    const engine::DisplayHooks& hooks = engine::GetDisplayHooks();
    if (hooks.lockedBack)
        hooks.lockedBack(g_lockDescription);
    // Full screen is allowed only at 800 x 600, where a DIB row is exactly 1600 bytes. The rows
    // therefore follow each other without gaps and the first row's address is enough.
    const auto* block = static_cast<SURFACE_BITMAP*>(m_pRenderSurface->GetBitmap());
    engine::CopyFrameToDisplay(block->pRows[0], g_lockDescription.lpSurface, g_lockDescription.lPitch,
                               m_bRGB555 != 0);
    if (hooks.copiedBack)
        hooks.copiedBack(g_lockDescription);
    // The surface must be unlocked before it can be blitted, and lpSurface is not valid after
    // this.
    if (FAILED(DisplayCall(DisplayStep::UnlockBack, [&] { return m_pBackSurface->Unlock(nullptr); })))
        return 0;
    return SUCCEEDED(DisplayCall(DisplayStep::PresentBack, [&] {
               // Null rectangles mean the whole of both surfaces.
               return m_pPrimarySurface->Blt(nullptr, m_pBackSurface, nullptr, 0, nullptr);
           }))
               ? 1
               : 0;
}
