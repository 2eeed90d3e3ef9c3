// A text box: the text is wrapped into a grid of lines without splitting
// a GBK character, drawn with a one-pixel outline over a background
// canvas, and can choose its size and frame from the text's length. In
// picture mode it pulses a frame image instead. Never hit by the mouse;
// the software cursor uses one as its tip box.
#pragma once

#include <cstdint>

#include "GUI/Frame/Area.h"

// A layout for auto-sized dialogs, chosen by the text's length.
struct DialogFormat
{
    int32_t nRows;
    int32_t nCols;
    char szFrameID[11];
};

// Rows of 14 bytes: index = (text length - 1) / 14, the last row for longer
// texts.
constexpr int kDialogFormatCount = 6;
extern const DialogFormat g_DialogFormats[kDialogFormatCount];

class ENGINE_API QDialog : public QArea
{
public:
    // The grid's limits: the line table's size.
    static constexpr int kMaxRows = 30;
    static constexpr int kMaxCols = 69;

    QDialog();
    QDialog(int left, int top, int right, int bottom, char* imageId);
    ~QDialog() override;

    void Show(SURFACE* dest) override;
    bool IsPointed(int x, int y) override;

    // A pack id of exactly 10 characters gives the canvas and the frame;
    // otherwise the canvas is blank, the size of the rectangle.
    void Create(int left, int top, int right, int bottom, char* imageId);
    // Takes effect at the next layout; at most 30 rows of 69 bytes.
    void SetFormat(int rows, int cols, unsigned long textColor, unsigned long outlineColor);
    void SetFontSize(int size);
    // A text (laid out unless it is the one shown), a picture to pulse, or
    // neither: hidden.
    void SetContent(const char* text, char* pictureId);

    bool m_bTrans;
    bool m_bAutoSize;
    char m_szLastText[2000];
    char m_szPicture[30];
    bool m_bCenterLine;
    int32_t m_nRows;
    int32_t m_nCols;
    int32_t m_nFontSize;
    uint32_t m_dwTextColor;
    uint32_t m_dwOutlineColor;
    char m_szLines[kMaxRows][kMaxCols + 1];
    SURFACE* m_pCanvas;
    SURFACE* m_pFrame;
    uint32_t m_dwPulseClock;
    int32_t m_nPulse;
    bool m_bPulseUp;
    SURFACE* m_pTextLayer;

private:
    void SetDefaults();
    void ShowPicture(char* pictureId);
    void LayOutText(const char* text);
    // The text's bytes into the lines, a GBK character never split.
    void Wrap(const char* text);
    // The lines onto the text layer.
    void DrawLines();
};
