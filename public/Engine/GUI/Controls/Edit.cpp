/*
 * Holds a line of text as bytes, edits it from key events and draws it with an animated caret.
 * InKey sorts each key into caret movement, deletion, paste or insertion; Show steps the caret
 * animation, has the text drawn, and places the caret at the offset DrawText returns. The caret
 * position is a byte offset into m_szText, and characters may take two bytes, so movement and line
 * cuts ask IsFirstAlphabetInCharacter where a character would be split. Focus changes are reported
 * to the host by message.
 */
#include "GUI/Controls/Edit.h"

#include <algorithm>
#include <cstring>

#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/AreaChain.h"
#include "GUI/Frame/WidgetDrawing.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "Input/Mouse.h"
#include "public/GbkText.h"

namespace {

// One byte of the buffer is kept for the terminator; the setters of m_nMaxLength cap it here.
constexpr int kMaxLength = QEdit::kTextSize - 1;
// The caret's frame changes after this many milliseconds.
constexpr uint32_t kCaretPeriod = 100;
constexpr int kCaretFrames = 3;
// The caret images' ids: nine characters of the name and the frame digit.
constexpr size_t kCaretIdPrefix = 9;
// The key-down message, on which typing sounds.
constexpr uint32_t kKeyDownMessage = 256;

constexpr const char* kTypeSound = "wav\\MsgType.wav";
constexpr const char* kBackSound = "wav\\MsgBack.wav";
constexpr const char* kBellSound = "wav\\MsgBell.wav";

enum : unsigned char
{
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
    kKeyLeft = 0x25,
    kKeyRight = 0x27,
    kKeyDelete = 0x2E,
};

enum : unsigned char
{
    kCharBackspace = 8,
    kCharEnter = 13,
    kCharEscape = 27,
};

bool IsTypable(unsigned char c)
{
    return (c >= 0x14 && c <= 0x7E) || c >= 0x80;
}

}  // namespace

// The click callback of an edit: it marks the box as focused, which makes Show draw the caret, and
// then tells the host. Only the constructor with arguments installs it.
void EditTakeFocus(void* edit)
{
    auto* box = static_cast<QEdit*>(edit);
    box->m_bFocus = true;
    engine::SendToHost(WM_AREA_GETFOCUS, box);
}

QEdit::QEdit()
{
    SetDefaults();
}

QEdit::QEdit(int left, int top, int right, int bottom, int maxLength, char* caretImage, unsigned char* text)
{
    SetDefaults();
    m_dwState = AREA_DELETE;
    Create(left, top, right, bottom, maxLength, caretImage, text);
    m_pfnClick = EditTakeFocus;
}

void QEdit::SetDefaults()
{
    SetTag("Edt");
    m_szText[0] = 0;
    m_clrText = PIXEL(static_cast<unsigned short>(0x7FFF));
    m_bPassword = false;
    m_bSingleLine = true;
    m_pfnOnEnter = DoNothing;
    m_pCaret[0] = m_pCaret[1] = m_pCaret[2] = nullptr;
    m_nCaretFrame = 0;
    m_nCaretPos = 0;
    m_nMaxLength = 0;
    m_dwCaretClock = 0;
    m_nFontSize = 12;
    m_nBoxWidth = 0;
}

QEdit::~QEdit()
{
    QEdit::SetState(AREA_DELETE, nullptr);
    for (SURFACE*& frame : m_pCaret)
        engine::DestroySurface(frame);
}

void QEdit::Create(int left, int top, int right, int bottom, int maxLength, char* caretImage, unsigned char* text)
{
    ACreate(left, top, right, bottom);
    m_nBoxWidth = right - left;
    // The limit is capped only from above, so a negative one can be stored; the code that uses it
    // as a size clamps it to zero first.
    m_nMaxLength = std::min(maxLength, kMaxLength);
    if (text)
    {
        const int length = std::clamp(m_nMaxLength, 0, kMaxLength);
        engine::CopyText(m_szText, length + 1, reinterpret_cast<char*>(text));
    }
    if (caretImage && caretImage[0])
        LoadCaret(caretImage);
}

// Numbers the frames in the tenth character: "CaretImg0" gives "CaretImg00", "CaretImg01" and
// "CaretImg02". A name shorter than nine characters is used unchanged for all three frames.
void QEdit::LoadCaret(const char* name)
{
    CVIEWMANAGE* view = AfxGetViewManager();
    for (int i = 0; i < kCaretFrames; ++i)
    {
        engine::DestroySurface(m_pCaret[i]);
        char id[kCaretIdPrefix + 2];
        if (std::strlen(name) < kCaretIdPrefix)
            engine::CopyText(id, sizeof id, name);
        else
        {
            std::memcpy(id, name, kCaretIdPrefix);
            id[kCaretIdPrefix] = static_cast<char>('0' + i);
            id[kCaretIdPrefix + 1] = 0;
        }
        if (view)
            m_pCaret[i] = view->CreateSurface(id, SURFACE_STYLE_DIB, false, false);
    }
}

// The text must not be null. It is cut to the length limit, counted in bytes, and the caret goes
// back to the start.
void QEdit::SetText(char* text)
{
    const int length = std::min(static_cast<int>(std::strlen(text)), std::max(m_nMaxLength, 0));
    std::memcpy(m_szText, text, length);
    m_szText[length] = 0;
    m_nCaretPos = 0;
}

unsigned char* QEdit::GetText()
{
    return reinterpret_cast<unsigned char*>(m_szText);
}

void QEdit::ClearEdit()
{
    std::memset(m_szText, 0, std::clamp(m_nMaxLength, 0, kMaxLength));
    m_nCaretPos = 0;
}

void QEdit::SetTextColor(PIXEL colour)
{
    m_clrText = colour;
}

void QEdit::SetFontSize(int size)
{
    if (size >= 2)
        m_nFontSize = size;
}

void QEdit::SetMaxTextLength(int length)
{
    m_nMaxLength = std::min(length, kMaxLength);
}

int QEdit::IsFirstAlphabetInCharacter(int start, int count)
{
    return CheckIsHalfChinese(reinterpret_cast<unsigned char*>(m_szText), start, count);
}

int QEdit::CheckIsHalfChinese(unsigned char* text, int start, int count)
{
    return IsHalfChinese(reinterpret_cast<const char*>(text), start, count);
}

// A chain passed in is remembered for later calls with null. Without any chain nothing happens and
// even m_dwState keeps its value. Hiding or removing a focused box also tells the host that the
// focus is lost, and AREA_CREATED empties the text.
void QEdit::SetState(unsigned long state, QAreaChain* chain)
{
    if (chain)
        m_pAreaChain = chain;
    else if (!m_pAreaChain)
        return;
    switch (state)
    {
    case AREA_SHOW:
        m_pAreaChain->Add(this);
        break;
    case AREA_HIDE:
        if (m_bFocus)
            engine::SendToHost(WM_AREA_LOSTFOCUS, this);
        break;
    case AREA_CREATED:
        ClearEdit();
        break;
    case AREA_DELETE:
        m_pAreaChain->Delete(this);
        if (m_bFocus)
            engine::SendToHost(WM_AREA_LOSTFOCUS, this);
        break;
    default:
        break;
    }
    m_dwState = static_cast<uint32_t>(state);
}

// The tests run in a fixed order: Enter first, then the virtual keys, then control characters, and
// what is left is inserted if it is typable.
void QEdit::InKey(QKey* key)
{
    if (key->cChar == kCharEnter)
    {
        engine::PlayEffect(kBellSound);
        engine::SendToHost(WM_AREA_LOSTFOCUS, this);
        // The notify area must be set, as it is used untested. Its click callback runs before the
        // box's own Enter callback.
        m_pNotify->m_pfnClick(m_pNotify);
        m_pfnOnEnter(this);
        return;
    }
    const int length = static_cast<int>(std::strlen(m_szText));
    switch (key->nVirtKey)
    {
    case kKeyEnd:
        engine::PlayEffect(kBackSound);
        m_nCaretPos = length;
        return;
    case kKeyHome:
        engine::PlayEffect(kBackSound);
        m_nCaretPos = 0;
        return;
    case kKeyLeft:
        // When one byte back would land inside a character, the caret moves two: from 4, after two
        // double-byte characters, position 3 is a split, so it goes to 2. The right arrow mirrors
        // this, and both stay within the text.
        if (m_nCaretPos >= 0)
            m_nCaretPos = std::max(m_nCaretPos - (IsFirstAlphabetInCharacter(0, m_nCaretPos - 1) ? 2 : 1), 0);
        return;
    case kKeyRight:
        if (m_nCaretPos <= length)
            m_nCaretPos = std::min(m_nCaretPos + (IsFirstAlphabetInCharacter(0, m_nCaretPos + 1) ? 2 : 1), length);
        return;
    case kKeyDelete:
        engine::PlayEffect(kBackSound);
        DeleteCharAt(m_szText, m_nCaretPos, true);
        return;
    case PASTE_KEY:
        Paste();
        return;
    default:
        break;
    }
    if (key->cChar == kCharBackspace)
    {
        engine::PlayEffect(kBackSound);
        DeleteCharAt(m_szText, m_nCaretPos, false);
        return;
    }
    // Escape is 27, which lies within the range IsTypable accepts, so without this return it would
    // be inserted as text.
    if (key->cChar == kCharEscape)
        return;
    // Only the sound depends on the message; a character that arrives with another message is
    // inserted silently.
    if (key->uMsg == kKeyDownMessage)
        engine::PlayEffect(kTypeSound);
    if (IsTypable(key->cChar))
        InsertCharAt(static_cast<char>(key->cChar), m_szText, m_nCaretPos, m_nMaxLength);
}

void QEdit::Paste()
{
    if (!engine::ClipboardHasText())
        return;
    engine::PlayEffect(kBackSound);
    char pasted[kTextSize];
    const int length = engine::ReadClipboardText(pasted, std::clamp(m_nMaxLength, 0, kMaxLength));
    // Pasted bytes go in one at a time through the same call as typed ones, with the same caret
    // and length limit.
    for (int i = 0; i < length; ++i)
        InsertCharAt(pasted[i], m_szText, m_nCaretPos, m_nMaxLength);
}

// Frames run 0, 1, 2 and back to 0, each step after more than 100 ms. Zero in the clock means that
// the next call starts a new wait.
void QEdit::StepCaret()
{
    const uint32_t now = engine::WidgetTime();
    if (m_dwCaretClock == 0)
        m_dwCaretClock = now;
    if (now - m_dwCaretClock > kCaretPeriod)
    {
        m_nCaretFrame = (m_nCaretFrame + 1) % kCaretFrames;
        m_dwCaretClock = 0;
    }
}

void QEdit::Show(SURFACE* dest)
{
    // Centres the text and lifts it by 3 pixels: a box 30 high with its top at 100 and a font of
    // 12 gives 100 + 9 - 3 = 106.
    const int y = m_rcArea.top + (m_rcArea.bottom - m_rcArea.top - CurrentFontSize()) / 2 - 3;
    StepCaret();
    int caretX;
    {
        engine::ScopedFontSize size(m_nFontSize);
        caretX = DrawText(dest, y);
    }
    if (m_bFocus && m_pCaret[m_nCaretFrame])
        m_pCaret[m_nCaretFrame]->Blit(dest, m_rcArea.left + caretX, y);
}

// Returns the caret's distance in pixels from the left edge of the box.
int QEdit::DrawText(SURFACE* dest, int y)
{
    if (m_bPassword)
    {
        char mask[kTextSize];
        // One star per byte, not per character, so the caret's byte offset fits the mask without
        // conversion.
        FillChar(mask, '*', static_cast<int>(std::strlen(m_szText)));
        constexpr unsigned short kWhite = 0x7FFF;
        dest->DrawTextA(m_rcArea.left + 1, y + 1, kWhite, mask);
        dest->DrawTextA(m_rcArea.left, y, kWhite, mask);
        return SubTextWidth(mask, 0, m_nCaretPos, m_nFontSize);
    }
    // The size is public: a host's value below 2 counts as 2.
    const int bytesPerLine = m_nBoxWidth / std::max(m_nFontSize / 2, 1);
    return m_bSingleLine ? DrawSingleLine(dest, y, bytesPerLine) : DrawWrapped(dest, bytesPerLine);
}

int QEdit::DrawSingleLine(SURFACE* dest, int y, int bytesPerLine)
{
    const int length = static_cast<int>(std::strlen(m_szText));
    char line[kTextSize];
    int offset = m_nCaretPos;
    if (length <= bytesPerLine)
        engine::CopyText(line, sizeof line, m_szText);
    else
    {
        if (m_nCaretPos < 0)
            m_nCaretPos = 0;
        // A text too long for the box scrolls so that the caret stays in view. With 30 bytes, room
        // for 20 and the caret at 25, the window starts at 5 and the caret sits at offset 20; with
        // the caret at 10 it starts at 0.
        int start = std::clamp(m_nCaretPos - bytesPerLine, 0, std::max(length - bytesPerLine, 0));
        offset = m_nCaretPos - start;
        // The window never begins on a second byte nor ends on a first.
        if (IsFirstAlphabetInCharacter(0, start))
            ++start;
        const int count = bytesPerLine - (IsFirstAlphabetInCharacter(start, bytesPerLine) ? 1 : 0);
        engine::CopyText(line, std::clamp(count, 0, length - start) + 1, m_szText + start);
    }
    dest->DrawTextA(m_rcArea.left, y, m_clrText, line);
    return SubTextWidth(line, 0, offset, m_nFontSize);
}

int QEdit::DrawWrapped(SURFACE* dest, int bytesPerLine)
{
    int caretX = 0;
    const int length = static_cast<int>(std::strlen(m_szText));
    char line[kTextSize];
    for (int start = 0, row = 0; start < length && bytesPerLine > 0; ++row)
    {
        const int count = bytesPerLine - (IsFirstAlphabetInCharacter(start, bytesPerLine) ? 1 : 0);
        // At least one byte is taken on each pass, or the loop would not end. If the last byte of
        // a row is the first half of a character, the row is one byte shorter and the character
        // opens the next row.
        const int taken = std::clamp(count, 1, length - start);
        engine::CopyText(line, taken + 1, m_szText + start);
        dest->DrawTextA(m_rcArea.left, m_rcArea.top + row * m_nFontSize, m_clrText, line);
        caretX = SubTextWidth(line, 0, m_nCaretPos, m_nFontSize);
        start += taken;
    }
    return caretX;
}
