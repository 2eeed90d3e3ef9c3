/*
 * Shows either wrapped text or a pulsing picture, prepared once in SetContent and only blitted in
 * Show. For text, LayOutText picks the format, wraps into m_szLines, repaints the canvas from the
 * frame and draws the lines on a separate text layer. For a picture, ShowPicture puts the image on
 * the canvas. A non-empty m_szPicture is what tells Show which mode is on, so each path has to
 * keep it and m_szLastText in step.
 */
#include "GUI/Controls/Dialog.h"

#include <algorithm>
#include <cstring>

#include "Engine/ErrorBox.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/WidgetDrawing.h"
#include "GUI/Frame/WidgetPlatform.h"

const DialogFormat g_DialogFormats[kDialogFormatCount] = {
    {2, 8, "PPlyDlg000"},  {2, 14, "PPlyDlg001"}, {3, 14, "PPlyDlg002"},
    {4, 14, "PPlyDlg003"}, {5, 14, "PPlyDlg004"}, {6, 14, "PPlyDlg005"},
};

namespace {

constexpr int kPackIdLength = 10;
constexpr int kBytesPerFormatRow = 14;
// The canvas of a text is drawn at this translucency.
constexpr int kCanvasAlpha = 18;
// The picture pulses by this step every kPulsePeriod ms between the turns.
constexpr int kPulseStep = 2;
constexpr uint32_t kPulsePeriod = 50;
constexpr int kPulseTop = 30;
constexpr int kPulseBottom = 10;

// The test alone cannot tell a first byte from a second one, as the second may lie in the same
// range. Wrap therefore also tracks whether the byte before was a lead.
bool IsLeadByte(unsigned char byte)
{
    return byte >= 0xA1 && byte <= 0xFE;
}

}  // namespace

QDialog::QDialog()
{
    SetDefaults();
}

QDialog::QDialog(int left, int top, int right, int bottom, char* imageId)
{
    SetDefaults();
    Create(left, top, right, bottom, imageId);
}

void QDialog::SetDefaults()
{
    SetTag("Dlg");
    m_bTrans = true;
    m_bAutoSize = false;
    m_szLastText[0] = 0;
    m_szPicture[0] = 0;
    m_bCenterLine = true;
    m_nFontSize = 12;
    std::memset(m_szLines, 0, sizeof m_szLines);
    // The surfaces must be null before Create or any content call, because these and the
    // destructor test them or pass them to DestroySurface.
    m_pCanvas = m_pFrame = m_pTextLayer = nullptr;
    m_dwPulseClock = 0;
    m_nPulse = 0;
    m_bPulseUp = true;
    SetFormat(6, 14, 0xFFFFFF, 0);
}

QDialog::~QDialog()
{
    QArea::SetState(AREA_DELETE, nullptr);
    engine::DestroySurface(m_pCanvas);
    engine::DestroySurface(m_pFrame);
    engine::DestroySurface(m_pTextLayer);
}

void QDialog::Create(int left, int top, int right, int bottom, char* imageId)
{
    ACreate(left, top, right, bottom);
    m_dwState = AREA_DELETE;
    CVIEWMANAGE* view = AfxGetViewManager();
    if (!view)
        return;
    if (imageId && std::strlen(imageId) == kPackIdLength)
    {
        // The same image is loaded twice on purpose: the canvas is painted over with each new
        // content, while the frame stays a clean source to repaint it from.
        m_pCanvas = view->CreateSurface(imageId, SURFACE_STYLE_DIB);
        m_pFrame = view->CreateSurface(imageId, SURFACE_STYLE_DIB);
        if (!m_pCanvas || !m_pFrame)
            ErrorBox("Failed to find image data from Pack!%s\n %s %ld", imageId, __FILE_NAME__,
                     static_cast<long>(__LINE__));
        return;
    }
    m_pCanvas = view->CreateSurface(right - left, bottom - top, SURFACE_STYLE_DIB);
    if (m_pCanvas)
        engine::FillWithKey(m_pCanvas);
    else
        ErrorBox("Could not create surface!\n %s %d", __FILE_NAME__, __LINE__);
}

void QDialog::SetFormat(int rows, int cols, unsigned long textColor, unsigned long outlineColor)
{
    // The limits keep Wrap inside m_szLines: a row holds 70 bytes, which is 69 of text and the
    // terminator.
    m_nRows = std::clamp(rows, 0, kMaxRows);
    m_nCols = std::clamp(cols, 0, kMaxCols);
    m_dwTextColor = static_cast<uint32_t>(textColor);
    m_dwOutlineColor = static_cast<uint32_t>(outlineColor);
}

void QDialog::SetFontSize(int size)
{
    m_nFontSize = size;
}

bool QDialog::IsPointed(int, int)
{
    return false;
}

// Two null arguments change nothing, while an empty text without a picture hides the box. A
// non-empty text wins when a picture is given as well.
void QDialog::SetContent(const char* text, char* pictureId)
{
    if (!text && !pictureId)
        return;
    const bool noText = !text || !text[0];
    if (noText && !pictureId)
    {
        m_dwState = AREA_HIDE;
        m_szLastText[0] = 0;
        m_szLines[0][0] = 0;
        m_szPicture[0] = 0;
        return;
    }
    m_dwState = AREA_SHOW;
    // The same text again only needs the state above, so a caller may repeat it every frame
    // without a new layout. The text cannot be null here: without a picture, a null or empty one
    // has already returned.
    if (!pictureId && std::strcmp(text, m_szLastText) == 0)
        return;
    // Wrap writes only the rows it fills, and DrawLines goes through all rows of the format, so
    // rows of a longer earlier text would show again.
    std::memset(m_szLines, 0, sizeof m_szLines);
    if (noText)
        ShowPicture(pictureId);
    else
        LayOutText(text);
}

void QDialog::ShowPicture(char* pictureId)
{
    // Forgetting the text makes SetContent lay it out afresh when the same one follows the
    // picture.
    m_szLastText[0] = 0;
    engine::DestroySurface(m_pFrame);
    CVIEWMANAGE* view = AfxGetViewManager();
    if (view)
        m_pFrame = view->CreateSurface(pictureId, SURFACE_STYLE_DIB);
    if (!m_pFrame || !m_pCanvas)
        return;
    engine::FillWithKey(m_pCanvas);
    // Centred across and resting on the bottom edge: a picture of 80 by 60 on a canvas of 200 by
    // 100 goes to (60, 40).
    m_pFrame->Blit(m_pCanvas, (m_pCanvas->GetWidth() - m_pFrame->GetWidth()) / 2,
                   m_pCanvas->GetHeight() - m_pFrame->GetHeight());
    // Stored last, so picture mode is entered only when there is something on the canvas to pulse.
    engine::CopyText(m_szPicture, sizeof m_szPicture, pictureId);
}

void QDialog::LayOutText(const char* text)
{
    m_szPicture[0] = 0;
    engine::CopyText(m_szLastText, sizeof m_szLastText, text);
    const DialogFormat* format = nullptr;
    if (m_bAutoSize)
    {
        // The text is not empty here, so the index is never negative. 14 bytes give 0 and 15 give
        // 1; 30 give 29 / 14 = 2, the format of three rows; 100 give 7, which is cut to the last
        // entry, 5.
        const int index = (static_cast<int>(std::strlen(m_szLastText)) - 1) / kBytesPerFormatRow;
        format = &g_DialogFormats[std::min(index, kDialogFormatCount - 1)];
        SetFormat(format->nRows, format->nCols, m_dwTextColor, m_dwOutlineColor);
    }
    // Wrapping uses the row and column counts, so it must follow SetFormat.
    Wrap(m_szLastText);
    CVIEWMANAGE* view = AfxGetViewManager();
    if (!view)
        return;
    if (format)
    {
        engine::DestroySurface(m_pFrame);
        m_pFrame = view->CreateSurface(format->szFrameID, SURFACE_STYLE_DIB);
    }
    if (m_pCanvas)
    {
        engine::FillWithKey(m_pCanvas);
        if (m_pFrame)
            m_pFrame->Blit(m_pCanvas, 0, 0);
    }
    // Created at the first layout and reused from then on, with the size the rectangle had at that
    // time.
    if (!m_pTextLayer)
        m_pTextLayer = view->CreateSurface(m_rcArea.right - m_rcArea.left, m_rcArea.bottom - m_rcArea.top,
                                           SURFACE_STYLE_DIB);
    if (!m_pTextLayer)
        return;
    engine::FillWithKey(m_pTextLayer);
    if (m_szLines[0][0])
        DrawLines();
}

// Text beyond the last row is dropped. With five columns and three two-byte characters, the fifth
// byte is a lead; it is given back, the first row keeps four bytes and the third character opens
// the next row. A newline right after a full row is consumed with it, so it does not add an empty
// one.
void QDialog::Wrap(const char* text)
{
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    for (int row = 0; row < m_nRows && *at; ++row)
    {
        char* line = m_szLines[row];
        int length = 0;
        bool lead = false;
        while (length < m_nCols && *at && *at != '\n')
        {
            lead = IsLeadByte(*at) && !lead;
            line[length++] = static_cast<char>(*at++);
        }
        if (length == m_nCols && lead)
        {
            // The first half of a character goes to the next line.
            --length;
            --at;
        }
        else if (*at == '\n')
            ++at;
        line[length] = 0;
    }
}

// Centres the block by its non-empty rows: three rows of 13 pixels in a box 100 high start at (100
// - 39) / 2 = 30.
void QDialog::DrawLines()
{
    engine::ScopedFontSize size(m_nFontSize);
    const int lineHeight = CurrentFontSize() + 1;
    int filled = 0;
    for (int row = 0; row < m_nRows; ++row)
        filled += m_szLines[row][0] != 0;
    const int width = m_rcArea.right - m_rcArea.left;
    const int y0 = ((m_rcArea.bottom - m_rcArea.top) - filled * lineHeight) / 2;
    const PIXEL ring = engine::PixelOfColor(m_dwOutlineColor);
    const PIXEL colour = engine::PixelOfColor(m_dwTextColor);
    for (int row = 0; row < m_nRows; ++row)
    {
        char* line = m_szLines[row];
        const int y = y0 + row * lineHeight;
        const int x = m_bCenterLine ? (width - SubTextWidth(line, 0, kMaxCols, m_nFontSize)) / 2 : 0;
        // Four copies, one pixel off to each side, form the outline; the text itself must come
        // last to lie on top of them.
        m_pTextLayer->DrawTextA(x - 1, y, ring, line);
        m_pTextLayer->DrawTextA(x + 1, y, ring, line);
        m_pTextLayer->DrawTextA(x, y - 1, ring, line);
        m_pTextLayer->DrawTextA(x, y + 1, ring, line);
        m_pTextLayer->DrawTextA(x, y, colour, line);
    }
}

void QDialog::Show(SURFACE* dest)
{
    if (!m_szPicture[0])
    {
        if (!m_szLines[0][0])
            return;
        if (m_pCanvas)
        {
            // Only the canvas is blended. The text has a layer of its own so that it stays fully
            // opaque and readable over it.
            if (m_bTrans)
                engine::BlitTranslucent(m_pCanvas, dest, m_rcArea.left, m_rcArea.top, kCanvasAlpha);
            else
                m_pCanvas->Blit(dest, m_rcArea.left, m_rcArea.top);
        }
        if (m_pTextLayer)
            m_pTextLayer->Blit(dest, m_rcArea.left, m_rcArea.top);
        return;
    }
    const uint32_t now = engine::WidgetTime();
    if (m_dwPulseClock == 0)
        m_dwPulseClock = now;
    if (now - m_dwPulseClock > kPulsePeriod)
    {
        // The direction turns only after a bound is passed, so in steps of 2 the strength swings
        // between 8 and 32. It starts at 0 and climbs from there.
        m_nPulse += m_bPulseUp ? kPulseStep : -kPulseStep;
        if (m_nPulse > kPulseTop)
            m_bPulseUp = false;
        else if (m_nPulse < kPulseBottom)
            m_bPulseUp = true;
        m_dwPulseClock = 0;
    }
    if (m_pCanvas)
        engine::BlitTranslucent(m_pCanvas, dest, m_rcArea.left, m_rcArea.top, m_nPulse);
}
