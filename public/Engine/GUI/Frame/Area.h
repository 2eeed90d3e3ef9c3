// The base of every widget: a rectangle on the view manager's render
// surface with a display state, eight mouse callbacks, a tip, a click
// sound and links to the chain that draws it and to a parent widget.
//
// The engine has no window procedure. The host program feeds mouse and
// keys in and calls the frame (CChainManager::RefreshAll, ShowAll); the
// frame decides which area lies under the mouse and runs its enter and
// leave callbacks, the host runs the click, press and user hooks of the
// area that AfxGetNowArea reports. Widgets tell the host about focus
// changes with messages to the view manager's main window.
#pragma once

#include <cstdint>

#include "Engine/EngineApi.h"
#include "Engine/Surface.h"

class QArea;
class QAreaChain;
struct QKey;
class CDXSound;
class DxSoundBuffer;

// A callback of an area; the frame always passes the area itself.
typedef void (*AreaCallback)(void* area);

// Display states of an area.
enum : uint32_t
{
    AREA_SHOW = 1,     // in its chain: drawn and hit-tested
    AREA_HIDE = 2,     // in its chain, neither drawn nor hit-tested
    AREA_CREATED = 3,  // placed, not yet in a chain
    AREA_DELETE = 4,   // out of its chain
};

// Messages to the host window, lParam the widget, wParam 0.
enum : unsigned
{
    WM_AREA_LOSTFOCUS = 1026,
    WM_AREA_GETFOCUS = 1027,
};

// The engine-wide tip: 100 characters and the zero. Enter callbacks fill
// it and the software cursor shows it when a tip is due.
constexpr int kTipTextLength = 100;

extern "C" {
ENGINE_API extern char TipText[kTipTextLength + 1];
// The callback that does nothing: every callback's default.
ENGINE_API void DoNothing(void* area);
// The area that holds the keyboard focus, or null (not owned).
ENGINE_API QArea* AfxGetNowFocus();
// Makes the area the focus and calls its GetFocus; null is ignored. The
// area that held the focus before is not told.
ENGINE_API void AfxSetNowFocus(QArea* area);
}

class ENGINE_API QArea
{
public:
    // Untagged areas hold ACreate's defaults with an empty rectangle.
    QArea();
    QArea(int left, int top, int right, int bottom);
    QArea(const QArea&) = delete;
    QArea& operator=(const QArea&) = delete;

    // The virtual operations, in the order of the engine's vtable.
    virtual ~QArea();
    virtual void Show(SURFACE* dest);
    virtual void Move(int x, int y);
    virtual void Resize(int left, int top, int right, int bottom);
    virtual bool IsPointed(int x, int y);
    virtual void SetState(unsigned long state, QAreaChain* chain);
    virtual void GetFocus();
    virtual void LostFocus();
    virtual void InKey(QKey* key);

    // Places the area (right and bottom inclusive) and resets callbacks,
    // tip, sound and state; a negative size is refused with an error box.
    void ACreate(int left, int top, int right, int bottom);
    void SetAreaChain(QAreaChain* chain);
    void SetParentArea(QArea* parent);

    // Every byte is half a character cell: length x fontSize / 2.
    int GetTextWidth(const char* text, int fontSize);
    // The text at (x, y) with the surface's own text drawing, in the given
    // size when it is 12, 16 or 24 (restored after), ringed by the outline
    // colour when asked. Colours are 0x00RRGGBB.
    void TextOutA(SURFACE* surface, int x, int y, char* text, int fontSize, bool outline, unsigned long color,
                  unsigned long outlineColor);
    // Loads m_szWave into the buffer and plays it once.
    void PlaySoundA(CDXSound* sound, DxSoundBuffer* buffer);

    AreaCallback m_pfnClick;
    AreaCallback m_pfnUser1;
    AreaCallback m_pfnUser2;
    AreaCallback m_pfnPress;
    AreaCallback m_pfnUser3;
    AreaCallback m_pfnMouseStand;
    AreaCallback m_pfnMouseEnter;
    AreaCallback m_pfnMouseLeave;
    RECT m_rcArea;
    int32_t m_nWidth;
    int32_t m_nHeight;
    bool m_bMovable;
    uint32_t m_dwState;
    bool m_bFocus;
    char m_szTip[20];
    char m_szWave[20];
    QArea* m_pNotify;
    uint32_t m_dwData;
    char m_szTag[4];
    QAreaChain* m_pAreaChain;
    QArea* m_pParentArea;

protected:
    // The chain rule of SetState: a non-null chain is stored; with none
    // stored nothing happens (false). State 1 joins the chain, 4 leaves
    // it; the state is stored whatever its value.
    bool ApplyChainState(unsigned long state, QAreaChain* chain);
    // The width of the bytes [from, to) of the text, at most 199 of them,
    // stopping at its end.
    static int SubTextWidth(const char* text, int from, int to, int fontSize);
    // The view manager's font size (0 without a view manager).
    static int CurrentFontSize();
    void SetTag(const char* tag);

private:
    // ACreate's defaults of everything but the rectangle.
    void SetDefaults();
};
