// The one-line text input: a GBK text of at most 199 bytes edited by the
// keys the host hands to InKey, drawn scrolled to the caret (or wrapped
// over several lines), optionally masked with '*', with a blinking
// three-frame caret while the box has the focus. Enter confirms: the host
// hears the focus go, the notify target's click runs, then m_pfnOnEnter.
#pragma once

#include <cstdint>

#include "Engine/Pixel.h"
#include "GUI/Frame/Area.h"

// The virtual-key code with which the host asks for a paste.
constexpr unsigned char PASTE_KEY = 0xD6;

extern "C" {
// The click behaviour of a box made with the full constructor: the box
// takes the focus and the host hears it (1027).
ENGINE_API void EditTakeFocus(void* edit);
}

class ENGINE_API QEdit : public QArea
{
public:
    // The text buffer's size: 199 bytes and the zero.
    static constexpr int kTextSize = 200;

    QEdit();
    QEdit(int left, int top, int right, int bottom, int maxLength, char* caretImage, unsigned char* text);
    ~QEdit() override;

    void Show(SURFACE* dest) override;
    void SetState(unsigned long state, QAreaChain* chain) override;
    void InKey(QKey* key) override;

    void Create(int left, int top, int right, int bottom, int maxLength, char* caretImage, unsigned char* text);
    // Keeps the first m_nMaxLength bytes; the caret to 0.
    void SetText(char* text);
    unsigned char* GetText();
    void ClearEdit();
    void SetTextColor(PIXEL colour);
    // Sizes below 2 are refused: half the size divides the box's width.
    void SetFontSize(int size);
    void SetMaxTextLength(int length);
    int IsFirstAlphabetInCharacter(int start, int count);
    // 1 when the byte at start + count - 1 begins a double-byte character.
    int CheckIsHalfChinese(unsigned char* text, int start, int count);

    char m_szText[kTextSize];
    PIXEL m_clrText;
    bool m_bPassword;
    bool m_bSingleLine;
    AreaCallback m_pfnOnEnter;
    SURFACE* m_pCaret[3];
    int32_t m_nCaretFrame;
    int32_t m_nCaretPos;
    int32_t m_nMaxLength;
    uint32_t m_dwCaretClock;
    int32_t m_nFontSize;
    int32_t m_nBoxWidth;

private:
    void SetDefaults();
    void LoadCaret(const char* name);
    void Paste();
    void StepCaret();
    // Draws the text; the caret's x offset from the left edge.
    int DrawText(SURFACE* dest, int y);
    int DrawSingleLine(SURFACE* dest, int y, int bytesPerLine);
    int DrawWrapped(SURFACE* dest, int bytesPerLine);
};
