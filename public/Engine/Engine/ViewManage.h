// The view manager: the engine's one display object and the factory of its
// surfaces (empty ones of each kind, and images from the packs, BMP files,
// PSD and DLE data, optionally shared through the surface manager).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Engine/EngineApi.h"
#include "Engine/Surface.h"

#if defined(_WIN32)
#  include <windef.h>
#else
struct HWND__;
typedef HWND__* HWND;
struct HDC__;
typedef HDC__* HDC;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
typedef void* HGDIOBJ;
#endif

class CRes;
struct IDirectDraw7;
struct IDirectDrawSurface7;

// How the view is shown: exclusive full screen at 800 x 600 x 16, or a window.
enum DISPLAY_MODE : int32_t
{
    DISPLAY_MODE_FULLSCREEN = 0,
    DISPLAY_MODE_WINDOW = 1,
};

// The sizes of the engine's text, in pixels.
enum FONTSIZE : int32_t
{
    FONTSIZE_12 = 12,
    FONTSIZE_16 = 16,
    FONTSIZE_24 = 24,
};

// The styles without a class of their own, as CreateSurface takes them
// for pack images.
constexpr SURFACE_STYLE SURFACE_STYLE_PSD = static_cast<SURFACE_STYLE>(4);          // PSD into an ALPHASURFACE
constexpr SURFACE_STYLE SURFACE_STYLE_ALPHA_OF_BLUE = static_cast<SURFACE_STYLE>(6); // transparency from blue

class ENGINE_API CVIEWMANAGE
{
public:
    // Keeps the size and window; ends the process on a processor without
    // MMX. Nothing is built before Initialize.
    CVIEWMANAGE(int width, int height, HWND window);
    virtual ~CVIEWMANAGE();
    CVIEWMANAGE(const CVIEWMANAGE&) = delete;
    CVIEWMANAGE& operator=(const CVIEWMANAGE&) = delete;

    // Keeps the resources that pack images are loaded from and builds the
    // render surface; 1.
    int Initialize(CRes* resources);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    HWND GetMainWnd() const { return m_hWnd; }

    // An empty surface of the style, owned by the caller; null for styles
    // without a class (4, 6, 7 and above). A surface that cannot be made
    // is fatal.
    SURFACE* CreateSurface(int width, int height, SURFACE_STYLE style);
    // The image of the pack resource name made into a surface of the style
    // (0 to 7); null when the resource is missing or damaged. With shared
    // the surface manager gives out one surface per name (bmpFile then
    // means a file, not a resource).
    SURFACE* CreateSurface(const char* name, SURFACE_STYLE style, bool shared = false, bool bmpFile = false);
    // Releases a surface: a shared one through the surface manager (it may
    // stay for other users), any other is destroyed. False for null.
    bool DeleteSurface(SURFACE* surface);

    // A 24-bit BMP file as a surface of style 0 to 3 (2 takes its
    // transparency from the "a_" file beside it); null for other styles or
    // damaged files. A file that cannot be opened is fatal.
    SURFACE* LoadBMP(const char* file, SURFACE_STYLE style);
    // Writes the surface as a 24-bit BMP file; 1. A file that cannot be
    // created is fatal.
    int SaveBMP(SURFACE* surface, const char* file);
    // A PSD document as a surface of style 2 or 5. The first form trusts
    // the caller that the whole document is there.
    SURFACE* LoadPSD(unsigned char* data, SURFACE_STYLE style);
    SURFACE* LoadPSD(const unsigned char* data, size_t length, SURFACE_STYLE style);
    SURFACE* CreateSurfaceFromPSD(const char* name, SURFACE_STYLE style);
    SURFACE* CreateSurfaceFromDLE(const char* name);

private:
    // The rows of a BMP file as stored (bottom-up, padded to 4 bytes) in a
    // new[] buffer, and its size; null when it is not a whole 24-bit BMP.
    unsigned char* LoadBMP(const char* file, int& width, int& height);
    // The DLE image's surface; the first form trusts the caller.
    SURFACE* LoadDLE(unsigned char* data);
    SURFACE* LoadDLE(const unsigned char* data, size_t length);
    // Pack image bytes (without the NUL the packs add) of the style.
    SURFACE* SurfaceOfPackImage(const char* name, const unsigned char* data, size_t length, SURFACE_STYLE style);
    // A packed image (width, height, commands) into a new surface of its
    // size and the style (DIB or alpha).
    SURFACE* DecodePackedImage(const unsigned char* data, size_t length, SURFACE_STYLE style);
    // The alpha surface's transparency from the blue channel of the pack
    // image name; false when that image cannot be loaded.
    bool TransparencyFromBlue(SURFACE* surface, const char* name);
    // The surface's pixels made into a new run-length surface of the style.
    SURFACE* RunLengthOf(SURFACE* pixels, SURFACE_STYLE style);

    // ---- The display: the render surface and how it reaches the screen
    // (ViewDisplay.cpp), the engine's font size and HZK fonts (ViewFont.cpp).
public:
    // Releases everything and builds it again for the new size and window,
    // in window mode, with the resources kept from Initialize.
    void ResetViewManage(int width, int height, HWND window);

    // What every widget, sprite and map draws into; the view's size.
    SURFACE* GetRenderSurface() const { return m_pRenderSurface; }
    int IsFullScreen() const { return m_bFullScreen; }

    // Full screen (800 x 600 x 16, only for a view of that size) or a
    // centred window; 0 for any other mode. A failing set-up step is fatal.
    int SwitchDisplayMode(DISPLAY_MODE mode);
    // To the other mode.
    int SwitchDisplayMode();
    // In full screen: when the back or primary surface is lost and cannot
    // be restored, sets the display up again. For a failed presentation.
    void RestoreDDraw();

    // Puts the render surface on the screen; the copy's result.
    int UpdateScreen();
    // In a window only the rectangle, its right and bottom edges included;
    // in full screen the whole view.
    int UpdateScreen(const RECT& rect);

    // The engine-wide text size; GetFontSize gives 0 for a stored value
    // other than 12, 16 or 24.
    void SetFontSize(FONTSIZE size);
    FONTSIZE GetFontSize() const;
    // Reads "data\hzk12", "data\hzk16" or "data\hzk24" under the folder
    // (with its trailing backslash) into memory once; 0 when the file
    // cannot be read. Other sizes load nothing and give 1.
    int LoadFont(FONTSIZE size, const char* folder);
    void FreeFont(FONTSIZE size);

protected:
    void ReleaseViewManage();

private:
    // The DCs, the DIB section of height + 1 rows and the render surface.
    void BuildRenderSurface();
    int SetUpFullScreen();
    int ReturnToWindow();
    void CentreWindow();
    int UpdateScreenDD();
    void ReleaseDirectDraw();

    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_bFullScreen = 0;
    SURFACE* m_pRenderSurface = nullptr;
    IDirectDraw7* m_pDirectDraw = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    IDirectDrawSurface7* m_pPrimarySurface = nullptr;
    IDirectDrawSurface7* m_pBackSurface = nullptr;
    int32_t m_bRGB555 = 0;
    HWND m_hWnd;
    HDC m_hWindowDC = nullptr;
    HDC m_hMemoryDC = nullptr;
    HBITMAP m_hDibSection = nullptr;
    CRes* m_pRes = nullptr;
};
