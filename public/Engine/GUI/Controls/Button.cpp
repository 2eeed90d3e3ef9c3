/*
 * Prepares a button's four state images ahead of time, so that drawing is mostly one blit of the
 * image m_nImage selects. ChangeImage loads the images and draws the caption into them; the static
 * callbacks and Enable then only switch m_nImage. A disabled button ignores its callbacks and is
 * not hit by the mouse. The tip text and the blink clock are shared by all buttons, while the
 * surfaces belong to the button that loaded them.
 */
#include "GUI/Controls/Button.h"

#include <cstdio>
#include <cstring>

#include "Engine/RleSurface.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/WidgetDrawing.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "GUI/Frame/WidgetRecords.h"

namespace {

// Captions and tips this long or longer are ignored.
constexpr size_t kTextLimit = 105;
// The characters of an image id before its state digit.
constexpr size_t kImageIdLength = 9;
// A left-aligned caption starts this far in.
constexpr int kCaptionIndent = 5;
// A translucent button is drawn at this opacity.
constexpr int kTransAlpha = 21;
// The highlight blinks every this many milliseconds.
constexpr uint32_t kFlashPeriod = 200;

constexpr unsigned short kCaptionLight = 0x7FFF;
constexpr unsigned short kCaptionDark = 0;

QButton* AsButton(void* button)
{
    return static_cast<QButton*>(button);
}

}  // namespace

// The image pointers must start out null, because ChangeImage passes each one to DestroySurface
// before it loads a replacement.
QButton::QButton()
    : m_bEnable(true), m_bFlash(false), m_bUnfold(false), m_bCenter(false), m_bTrans(false), m_szCaption{},
      m_nImage(BUTTON_IMAGE_NORMAL), m_pImage{}, m_nFontSize(12), m_szImageID{}
{
    SetTag("Btn");
}

QButton::QButton(RECT rect, const char* caption, char* tip, const char* imageId) : QButton()
{
    Create(rect, caption, tip, imageId, true);
}

QButton::~QButton()
{
    QArea::SetState(AREA_DELETE, nullptr);
    for (SURFACE*& image : m_pImage)
        engine::DestroySurface(image);
}

void QButton::Create(RECT rect, const char* caption, char* tip, const char* imageId, bool center)
{
    ACreate(rect.left, rect.top, rect.right, rect.bottom);
    m_bCenter = center;
    m_nImage = BUTTON_IMAGE_NORMAL;
    m_bUnfold = m_bTrans = m_bFlash = false;
    m_dwState = AREA_DELETE;
    // The size has to be set before ChangeImage, which measures and draws the caption with it. The
    // flags cleared above are also why a container sets its own values only after this call.
    m_nFontSize = 12;
    ChangeImage(caption, tip, imageId);
    m_pfnPress = OnPress;
    m_pfnClick = OnClick;
    m_pfnMouseEnter = OnMouseEnter;
    m_pfnMouseLeave = OnMouseLeave;
    m_pfnMouseStand = OnMouseStand;
}

// Each argument is optional: a null or overlong caption or tip keeps the old one. A new caption
// becomes visible only when a usable image id comes with it, since the images are rebuilt past
// that check alone.
void QButton::ChangeImage(const char* caption, char* tip, const char* imageId)
{
    if (caption && std::strlen(caption) < kTextLimit)
        engine::CopyText(m_szCaption, sizeof m_szCaption, caption);
    if (tip && std::strlen(tip) < kTextLimit)
        engine::CopyText(m_szTip, sizeof m_szTip, tip);
    if (!imageId || std::strlen(imageId) < kImageIdLength)
        return;
    engine::CopyText(m_szImageID, sizeof m_szImageID, imageId);
    engine::ScopedFontSize size(m_nFontSize);
    // A width of zero means there is no caption, and the images are then kept just as they were
    // loaded.
    const int captionWidth = SubTextWidth(m_szCaption, 0, sizeof m_szCaption, m_nFontSize);
    for (int i = 0; i < 4; ++i)
    {
        engine::DestroySurface(m_pImage[i]);
        SURFACE* image = LoadStateImage(i);
        m_pImage[i] = image && captionWidth ? Compose(image, captionWidth) : image;
    }
    // Without a disabled image the plain normal one stands in.
    if (!m_pImage[BUTTON_IMAGE_DISABLED])
        m_pImage[BUTTON_IMAGE_DISABLED] = LoadStateImage(BUTTON_IMAGE_NORMAL);
}

// Appends the state digit to the stored id: "ABCDEFGHI" with index 2 asks for "ABCDEFGHI2". The
// alpha style is tried first and run-length is the fallback. Null when there is no view manager or
// neither style gives a surface.
SURFACE* QButton::LoadStateImage(int index)
{
    CVIEWMANAGE* view = AfxGetViewManager();
    if (!view)
        return nullptr;
    char id[16];
    std::snprintf(id, sizeof id, "%s%d", m_szImageID, index);
    SURFACE* image = view->CreateSurface(id, SURFACE_STYLE_PSD);
    return image ? image : view->CreateSurface(id, SURFACE_STYLE_RLE);
}

// Takes over the image and deletes it; the caller owns the surface returned. The caption is drawn
// on a plain surface filled with the key colour, so that what the image leaves uncovered stays
// transparent when the result is encoded as runs. The view manager is not tested because a loaded
// image implies that LoadStateImage found one.
SURFACE* QButton::Compose(SURFACE* image, int captionWidth)
{
    CVIEWMANAGE* view = AfxGetViewManager();
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    SURFACE* composed = view->CreateSurface(width, height, SURFACE_STYLE_DIB);
    engine::FillWithKey(composed);
    image->Blit(composed, 0, 0);
    // Placement goes by the button's rectangle, not the image's size: a caption 36 wide in a
    // button 100 wide starts at (100 - 36) / 2 = 32.
    const int x = m_bCenter ? ((m_rcArea.right - m_rcArea.left) - captionWidth) / 2 : kCaptionIndent;
    const int y = ((m_rcArea.bottom - m_rcArea.top) - CurrentFontSize()) / 2;
    DrawCaption(composed, x, y);
    delete image;
    auto* runs = static_cast<RLESURFACE*>(view->CreateSurface(width, height, SURFACE_STYLE_RLE));
    runs->Initialize(composed);
    delete composed;
    return runs;
}

void QButton::DrawCaption(SURFACE* dest, int x, int y)
{
    // The light copy, one pixel down and right, has to come first so that the dark text covers it
    // and leaves only a rim.
    dest->DrawTextA(x + 1, y + 1, kCaptionLight, m_szCaption);
    dest->DrawTextA(x, y, kCaptionDark, m_szCaption);
}

// The caption is part of the images, so a new size means loading and composing them again. That
// makes this a costly call, not one for every frame.
void QButton::SetFontSize(int size)
{
    m_nFontSize = size;
    char tip[sizeof m_szTip];
    engine::CopyText(tip, sizeof tip, m_szTip);
    char imageId[sizeof m_szImageID];
    engine::CopyText(imageId, sizeof imageId, m_szImageID);
    ChangeImage(m_szCaption, tip, imageId);
}

void QButton::Enable(bool enable)
{
    m_bEnable = enable;
    // Set directly and not through ShowImage, so the state changes even when its image is missing;
    // Show then draws nothing.
    m_nImage = enable ? BUTTON_IMAGE_NORMAL : BUTTON_IMAGE_DISABLED;
}

void QButton::SetFlash(bool flash)
{
    m_bFlash = flash;
}

void QButton::Show(SURFACE* dest)
{
    // The test for a negative state must come first, since BUTTON_IMAGE_NONE is -1 and would index
    // before the array.
    if (m_nImage < 0 || !m_pImage[m_nImage])
        return;
    SURFACE* image = m_pImage[m_nImage];
    if (!m_bTrans)
    {
        image->Blit(dest, m_rcArea.left, m_rcArea.top);
        return;
    }
    CVIEWMANAGE* view = AfxGetViewManager();
    if (!view)
        return;
    SURFACE* flat = view->CreateSurface(image->GetWidth(), image->GetHeight(), SURFACE_STYLE_DIB);
    engine::FillWithKey(flat);
    image->Blit(flat, 0, 0);
    engine::BlitTranslucent(flat, dest, m_rcArea.left, m_rcArea.top, kTransAlpha);
    delete flat;
    // The caption inside the image was dimmed with it, so it is drawn once more at full strength,
    // at the place Compose would give it, shifted by the button's corner.
    engine::ScopedFontSize size(m_nFontSize);
    const int width = SubTextWidth(m_szCaption, 0, sizeof m_szCaption, m_nFontSize);
    if (!width)
        return;
    const int x = m_rcArea.left + (m_bCenter ? ((m_rcArea.right - m_rcArea.left) - width) / 2 : kCaptionIndent);
    const int y = m_rcArea.top + ((m_rcArea.bottom - m_rcArea.top) - CurrentFontSize()) / 2;
    DrawCaption(dest, x, y);
}

bool QButton::IsPointed(int x, int y)
{
    // The last condition also guards the array access below, because a folded menu item has image
    // state -1.
    if (!m_bEnable || m_dwState != AREA_SHOW || x < m_rcArea.left || x > m_rcArea.right || y < m_rcArea.top ||
        y > m_rcArea.bottom || m_nImage < 0)
        return false;
    SURFACE* image = m_pImage[m_nImage];
    // Without the state's image the rectangle decides; alpha images count
    // everywhere inside it.
    if (!image || (image->GetStyle() & 6))
        return true;
    // Pixels in the key colour are see-through, so the mouse passes through the gaps of an
    // irregular shape.
    return image->GetPixel(x - m_rcArea.left, y - m_rcArea.top) != COLOR_KEY;
}

// The state must be 0 to 3, as it indexes the array unchecked. A missing image leaves the current
// one in place.
void QButton::ShowImage(int32_t state)
{
    if (m_pImage[state])
        m_nImage = state;
}

void QButton::OnPress(void* button)
{
    if (AsButton(button)->m_bEnable)
        AsButton(button)->ShowImage(BUTTON_IMAGE_DOWN);
}

void QButton::OnClick(void* button)
{
    if (AsButton(button)->m_bEnable)
        AsButton(button)->ShowImage(BUTTON_IMAGE_NORMAL);
}

void QButton::OnMouseEnter(void* button)
{
    QButton* self = AsButton(button);
    if (!self->m_bEnable)
        return;
    // An item its menu has not revealed yet must stay blank, so entering it does not change the
    // image; the tip is published either way.
    if (self->m_nImage != BUTTON_IMAGE_NONE)
        self->ShowImage(BUTTON_IMAGE_OVER);
    engine::CopyText(TipText, sizeof TipText, self->m_szTip);
}

void QButton::OnMouseLeave(void* button)
{
    QButton* self = AsButton(button);
    if (!self->m_bEnable)
        return;
    self->ShowImage(BUTTON_IMAGE_NORMAL);
    TipText[0] = 0;
}

void QButton::OnMouseStand(void* button)
{
    QButton* self = AsButton(button);
    if (!self->m_bEnable)
        return;
    // A flashing button alternates its images while the mouse rests on it. In both branches a
    // pressed button keeps its down image.
    if (self->m_bFlash)
        self->FlashStep();
    else if (self->m_nImage != BUTTON_IMAGE_NORMAL && self->m_nImage != BUTTON_IMAGE_DOWN &&
             self->m_nImage != BUTTON_IMAGE_NONE)
        self->ShowImage(BUTTON_IMAGE_OVER);
}

// Swaps the normal and over images once more than 200 ms have passed: with the clock at 1000
// nothing happens at 1200, and the swap comes at 1201. A clock of zero means no wait is running,
// so the next call starts one. The unsigned difference stays right when the time wraps.
void QButton::FlashStep()
{
    if (m_nImage == BUTTON_IMAGE_DOWN)
        return;
    uint32_t& clock = engine::Records().flashClock;
    const uint32_t now = engine::WidgetTime();
    if (clock == 0)
        clock = now;
    if (now - clock <= kFlashPeriod)
        return;
    ShowImage(m_nImage == BUTTON_IMAGE_NORMAL ? BUTTON_IMAGE_OVER : BUTTON_IMAGE_NORMAL);
    clock = 0;
}
