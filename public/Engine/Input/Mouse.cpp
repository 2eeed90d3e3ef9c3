#include "Input/Mouse.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Engine/EngineSingletons.h"
#include "Engine/ErrorBox.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/Controls/Dialog.h"
#include "GUI/Frame/WidgetDrawing.h"
#include "GUI/Frame/WidgetPlatform.h"

namespace {

QMouse* g_pMouse = nullptr;
QKey g_key;

// A cursor's name is at least this long.
constexpr size_t kMinNameLength = 8;
// The tip box: its size, and where it flips to the cursor's other side.
constexpr int kTipWidth = 120;
constexpr int kTipHeight = 40;
constexpr int kTipFlipX = 400;
constexpr int kTipFlipY = 500;
constexpr int kTipShiftY = 20;
// Shadows are drawn at this translucency.
constexpr int kShadowAlpha = 20;
// The message that asks the host for the system's cursor.
constexpr unsigned kSetCursorMessage = 32;

// Image `index` of the cursor as its own surface; null when missing.
SURFACE* LoadCursorImage(CVIEWMANAGE* view, const char* name, int index, SURFACE_STYLE style)
{
    char id[64];
    std::snprintf(id, sizeof id, index < QMouse::kFrameCount ? "%s%02d" : "%s%-2d", name, index);
    return view ? view->CreateSurface(id, style) : nullptr;
}

}  // namespace

QMouse* AfxCreateMouse()
{
    QMouse* mouse = new (std::nothrow) QMouse;
    if (mouse)
        g_pMouse = mouse;
    return mouse;
}

QMouse* AfxGetMouse()
{
    return g_pMouse;
}

QKey* AfxGetKey()
{
    return &g_key;
}

void engine::FreeMouse()
{
    delete g_pMouse;
    g_pMouse = nullptr;
}

QMouse::QMouse()
    : m_nX(0), m_nY(0), m_wKey(0), m_bKeep(false), m_nFrame(0), m_pFrames{}, m_pPressed(nullptr),
      m_pShadow(nullptr), m_pPressedShadow(nullptr), m_bTip(false)
{
    m_pTipDialog = new QDialog(0, 0, kTipWidth, kTipHeight, nullptr);
    m_pTipDialog->SetFormat(2, 10, 0xFFFFFF, 0);
    m_pTipDialog->SetFontSize(12);
}

QMouse::~QMouse()
{
    for (SURFACE*& frame : m_pFrames)
        engine::DestroySurface(frame);
    engine::DestroySurface(m_pPressed);
    engine::DestroySurface(m_pShadow);
    engine::DestroySurface(m_pPressedShadow);
    delete m_pTipDialog;
}

void QMouse::LoadCursorA(const char* name)
{
    if (!name || std::strlen(name) < kMinNameLength)
    {
        ErrorBox("Null ID to loadCursor!\n%s %ld", __FILE_NAME__, static_cast<long>(__LINE__));
        return;
    }
    CVIEWMANAGE* view = AfxGetViewManager();
    for (int i = 0; i < kFrameCount; ++i)
    {
        engine::DestroySurface(m_pFrames[i]);
        m_pFrames[i] = LoadCursorImage(view, name, i, SURFACE_STYLE_RLE);
    }
    engine::DestroySurface(m_pPressed);
    m_pPressed = LoadCursorImage(view, name, kPressedFrame, SURFACE_STYLE_RLE);
    engine::DestroySurface(m_pShadow);
    m_pShadow = LoadCursorImage(view, name, 16, SURFACE_STYLE_DIB);
    engine::DestroySurface(m_pPressedShadow);
    m_pPressedShadow = LoadCursorImage(view, name, 17, SURFACE_STYLE_DIB);
}

void QMouse::SetMousePos(unsigned long x, unsigned long y)
{
    m_nX = static_cast<int32_t>(x);
    m_nY = static_cast<int32_t>(y);
}

void QMouse::SetMouseKey(unsigned short key)
{
    if (key != m_wKey)
    {
        m_wKey = key;
        m_bKeep = false;
    }
    else
        m_bKeep = true;
}

void QMouse::StepFrame()
{
    switch (m_wKey)
    {
    case 0:
    case 8:
    case 32:
    case 128:
        m_nFrame = m_nFrame + 1 >= kFrameCount ? 0 : m_nFrame + 1;
        break;
    case 1:
    case 2:
    case 4:
        m_nFrame = kPressedFrame;
        break;
    default:
        break;
    }
}

void QMouse::ShowTip(SURFACE* render)
{
    char tip[sizeof TipText];
    engine::CopyText(tip, sizeof tip, TipText);
    const int x = m_nX >= kTipFlipX ? m_nX - kTipWidth : m_nX;
    const int y = m_nY >= kTipFlipY ? m_nY - kTipShiftY : m_nY;
    m_pTipDialog->Move(x, y);
    m_pTipDialog->SetContent(tip, nullptr);
    m_pTipDialog->Show(render);
}

void QMouse::Show()
{
    CVIEWMANAGE* view = AfxGetViewManager();
    if (!view)
        return;
    engine::ReadCursorPosition(m_nX, m_nY);
    if (m_nX < 0 || m_nY < 0 || m_nX >= AfxGetScreenWidth() || m_nY >= AfxGetScreenHeight())
    {
        engine::SendToHost(kSetCursorMessage, nullptr);
        return;
    }
    StepFrame();
    SURFACE* render = view->GetRenderSurface();
    if (m_bTip)
        ShowTip(render);
    if (m_nFrame == kPressedFrame)
    {
        if (m_pPressedShadow)
            engine::BlitTranslucent(m_pPressedShadow, render, m_nX, m_nY, kShadowAlpha);
    }
    else if (m_pShadow)
        engine::BlitTranslucent(m_pShadow, render, m_nX, m_nY + 2, kShadowAlpha);
    SURFACE* image = m_nFrame == kPressedFrame ? m_pPressed : m_pFrames[m_nFrame];
    if (image)
        image->Blit(render, m_nX, m_nY);
}
